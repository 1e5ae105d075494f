/*
 * Applies routing and mixing messages to the processor's memory. Routes, mix sources and the
 * frequency mix change the live mode, while the input source is device-wide. Each value is read in
 * full and checked before it is stored, so a short message changes nothing.
 */
#include "simulator/routing_handler.h"

#include "simulator/processor_codes.h"
#include "simulator/range_check.h"

namespace orlivo {

namespace codes = processor_codes;

// Must list the same codes as apply, whose default case takes any other code for a source message.
bool RoutingHandler::handles(int code) {
  return code == codes::kRoute || code == codes::kMixSources || code == codes::kFrequencyMix ||
         code == codes::kSource;
}

Status RoutingHandler::apply(int code, ByteReader& in, DataCenter& memory) {
  switch (code) {
    case codes::kRoute:
      return applyRoute(in, memory.activeMode);
    case codes::kMixSources:
      applyMixSources(in, memory.activeMode);
      break;
    case codes::kFrequencyMix:
      applyFrequencyMix(in, memory.activeMode);
      break;
    default: {
      const int source = in.u8("source");
      if (in.ok()) {
        memory.source = source;
      }
    }
  }
  return Status::fromReader(in);
}

Status RoutingHandler::applyRoute(ByteReader& in, ModeModel& live) {
  int group = in.u8("group");
  int input = in.u8("input");
  const int output = in.u8("output");
  const int routeByte = in.u8("route");
  if (!in.ok()) {
    return Status::fromReader(in);
  }
  // Mix slots travel as further digital inputs numbered from 2.
  if (group == kDigitalGroup && input >= kDigitalInputCount) {
    group = kMixGroup;
    // With two digital inputs, digital input 3 becomes mix slot 1.
    input -= kDigitalInputCount;
  }
  // The group is checked first because the input limit below is looked up by group.
  if (!inRange(group, kRouteGroupCount)) {
    return Status::failure(ErrorCode::kOutOfRange, {"route group"});
  }
  if (!inRange(input, inputCountOfGroup(group)) || !inRange(output, kOutputCount)) {
    return Status::failure(ErrorCode::kOutOfRange, {"route address"});
  }
  live.routes(group)[input][output] = routeByte & codes::kRoutePercentMask;
  // Phase belongs to the input, so a message for one output changes it for the input's whole row.
  live.inputs(group)[input].phase = (routeByte & codes::kRoutePhaseBit) != 0 ? 1 : 0;
  return Status::success();
}

void RoutingHandler::applyMixSources(ByteReader& in, ModeModel& live) {
  std::array<int, kMixSlotCount> sources{};
  for (int& s : sources) {
    s = in.u8("mix source");
  }
  if (in.ok()) {
    live.mixSources = sources;
  }
}

void RoutingHandler::applyFrequencyMix(ByteReader& in, ModeModel& live) {
  // decltype keeps this buffer the same size as the field it replaces.
  decltype(ModeModel::frequencyMix) mix{};
  for (int& v : mix) {
    v = in.u8("frequency mix");
  }
  if (in.ok()) {
    live.frequencyMix = mix;
  }
}

}  // namespace orlivo
