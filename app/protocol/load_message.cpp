/*
 * Decodes the processor's full parameter dump into the store and device state. The reader walks
 * the payload strictly in order: header, one block for each mode, then the tail. The header yields
 * the protocol version, which decides the layout of everything after it. Decoding works on copies,
 * and only a complete, valid dump replaces the live data and is announced on the bus.
 */
#include "app/protocol/load_message.h"

#include <span>
#include <type_traits>

#include "app/platform/byte_reader.h"
#include "app/platform/log.h"
#include "app/protocol/dump_layout.h"
#include "app/protocol/wire_encoding.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/packed_fields.h"

namespace orlivo {

namespace {

// Masks for the header's flags word; a word of 0x0005 turns both settings on.
constexpr int kRoutingEditableBit = 0x0001;
constexpr int kChannelsLinkedBit = 0x0004;
constexpr int kVolumeStep = 25;  // one 0.25 dB step in 1/100 dB

template <class Sequence>
std::string joined(const Sequence& values) {
  std::string text = "[";
  for (const auto& v : values) {
    if (text.size() > 1) {
      text += ", ";
    }
    // std::to_string has no overload for strings, so the branch must be chosen at compile time.
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
      text += v;
    } else {
      text += std::to_string(v);
    }
  }
  return text + "]";
}

void readHeader(ByteReader& r, DataCenter& store, DeviceState& state, const Logger& log) {
  r.skip(1, "code");
  // Must be read before the rest: the masks below, the mode blocks and the tail all depend on it.
  state.protocolVersion = r.u8("protocol version");
  log.debug("protocolVersion: " + std::to_string(state.protocolVersion));
  int flags = r.u16("flags word");
  state.routingEditable = (flags & kRoutingEditableBit) != 0;
  state.channelsLinked = (flags & kChannelsLinkedBit) != 0;
  r.skip(2);
  LocalDateTime at;
  at.year = r.u16("activation year");
  at.month = r.u8("activation month");
  at.day = r.u8("activation day");
  at.hour = r.u8("activation hour");
  at.minute = r.u8("activation minute");
  at.second = r.u8("activation second");
  // Year 0 leaves the previous activation time in place, and the check on the reader keeps a date
  // cut short from being stored.
  if (r.ok() && at.year != 0) {
    state.activationTime = at;
  }
  r.skip(8);
  for (int& mute : store.mutes) {
    mute = r.u8("mutes");
  }
  // Version 1 has no masks, but its header is equally long, so the bytes are skipped to keep later
  // fields aligned. The stored masks then keep their earlier values.
  if (isVersion1(state.protocolVersion)) {
    r.skip(16);
  } else {
    for (int& mask : store.masks) {
      mask = r.u16("masks");
    }
    log.debug("MASKS: " + joined(store.masks));
  }
  store.eqBandCount = r.u8("band layout code");
  // One byte serves two neighbouring outputs: pair 3 sets entries 6 and 7.
  for (int pair = 0; pair < kOutputCount / 2; ++pair) {
    int valid = r.u8("valid band numbers");
    store.eqValidNumbers[2 * pair] = valid;
    store.eqValidNumbers[2 * pair + 1] = valid;
  }
}

// Every byte of a row writes the row's input, so its last byte decides phase and availability.
void readRoutes(ByteReader& r, std::span<RouteRow> rows, std::span<InputModel> inputs) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (int& percentage : rows[row]) {
      int b = r.u8("route byte");
      // 255 has to be recognised first, or it would decode as 127 percent with phase 1.
      bool absent = b == kUnavailableRouteByte;
      // The low seven bits are the percentage and the top bit is the phase: 0xE4 gives 100 with
      // phase 1, 0x64 gives 100 with phase 0.
      percentage = absent ? 0 : b & 0x7F;
      inputs[row].phase = !absent && b >= 0x80 ? 1 : 0;
      inputs[row].unavailable = absent ? 1 : 0;
    }
  }
}

void readEqualizer(ByteReader& r, ModeModel& mode) {
  // The tables are stored by kind, not by channel: masks, crossovers, gains, Q values and
  // frequencies, each for all outputs. Merging these loops would read the wrong bytes.
  for (auto& bands : mode.eqBands) {
    applyBandMask(bands, readBandMask(r));
  }
  for (CrossOverModel& x : mode.crossOvers) {
    x.highFrequency = r.u16("high-pass frequency");
    x.highSlope = r.s8("high-pass slope");
    x.lowFrequency = r.u16("low-pass frequency");
    x.lowSlope = r.s8("low-pass slope");
  }
  for (auto& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      // The signed byte counts quarter-decibel steps: 0xF4 is -12, which becomes -300, or -3 dB.
      band.gain = r.s8("band gain") * kVolumeStep;
    }
  }
  for (auto& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.qValue = r.u8("band Q");
    }
  }
  for (auto& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.frequency = r.u16("band frequency");
    }
  }
}

void readNoiseAndMix(ByteReader& r, ModeModel& mode) {
  // One flags byte for all gates comes ahead of their threshold and time pairs.
  applyNoiseGateFlags(mode.noiseGates, r.u8("noise flags"));
  for (NoiseModel& gate : mode.noiseGates) {
    gate.value = r.s8("noise threshold");
    gate.time = r.s8("noise time");
  }
  // Read unsigned: front and rear levels of 255 mark a mix switched from the mixing tab.
  for (int& v : mode.frequencyMix) {
    v = r.u8("frequency mix");
  }
}

void readModeBlock(ByteReader& r, ModeModel& mode, int version, const Logger& log) {
  // The mode number is not used; a block belongs to a mode by its position in the dump.
  r.skip(1, "mode number");
  for (int& v : mode.outputVolumes) {
    v = r.s8("output volume") * kVolumeStep;
  }
  for (int& v : mode.delays) {
    v = r.u16("delay");
  }
  for (int& v : mode.phases) {
    v = r.u8("phase");
  }
  readEqualizer(r, mode);
  for (int& v : mode.reserved) {
    v = r.u8("reserved");
  }
  mode.masterVolume = r.s8("master volume");
  // These four bytes are unused here, but must be passed over for the routes to line up.
  r.skip(4);
  for (int group : {kHighLevelGroup, kLowLevelGroup, kDigitalGroup}) {
    readRoutes(r, mode.routes(group), mode.inputs(group));
  }
  readNoiseAndMix(r, mode);
  if (isVersion1(version)) {
    return;  // the mix-slot fields keep their values
  }
  for (int& v : mode.mixSources) {
    v = r.u8("mix source");
  }
  log.debug("frequencyMixMap: " + joined(mode.mixSources));
  readRoutes(r, mode.routes(kMixGroup), mode.inputs(kMixGroup));
}

void readNames(ByteReader& r, std::span<std::string> names) {
  for (std::string& name : names) {
    // Decoded into a temporary so that a name that fails leaves its old entry intact; the names
    // after it are not touched either.
    std::string decoded = r.utf8Name(kNameBytes, "channel name");
    if (!r.ok()) {
      return;
    }
    name = std::move(decoded);
  }
}

// The tail; returns the processor's current mode (-1 after an error).
int readTail(ByteReader& r, DataCenter& store, int version, const Logger& log) {
  store.source = r.u8("input source");
  store.bluetoothSlave = r.u8("bluetooth slave") != 0;
  store.savedModes = r.u8("saved modes");
  readNames(r, store.inputNames);
  readNames(r, store.outputNames);
  log.debug("outputNames: " + joined(store.outputNames));
  log.debug("outputNames offset: " + std::to_string(r.offset()));
  // Version 1 has no such byte, and reading one would take the current mode for flags. The stored
  // flags stay as they were.
  if (!isVersion1(version)) {
    int flags = r.u8("reserve flags");
    for (int n = 0; n < kReserveButtonCount; ++n) {
      // Bit n belongs to button n: a value of 5 sets buttons 0 and 2 and clears button 1.
      store.reserveFlags[n] = ((flags >> n) & 1) != 0;
    }
  }
  int mode = r.u8("current mode");
  if (r.ok() && mode >= kModeCount) {
    // The range error is recorded in the reader, so decode reports it just like a short payload.
    r.fail(ErrorCode::kValueOutOfRange, {"current mode", std::to_string(mode)});
  }
  return r.ok() ? mode : -1;
}

}  // namespace

int LoadMessage::payloadLength() const {
  // Received only: the length is the frame's, whichever protocol version sent it.
  return static_cast<int>(storedPayload().size());
}

Status LoadMessage::decode(ByteView payload, DataCenter& store, DeviceState& state,
                           const Logger& log) {
  // Fields are written into store and state as they are read, so a failure leaves both partly
  // changed. Callers that need all or nothing must pass copies, as receive does.
  ByteReader r(payload);
  readHeader(r, store, state, log);
  for (ModeModel& mode : store.modes) {
    // Once a read has failed, the remaining modes are left alone.
    if (!r.ok()) {
      break;
    }
    readModeBlock(r, mode, state.protocolVersion, log);
  }
  int current = r.ok() ? readTail(r, store, state.protocolVersion, log) : -1;
  if (!r.ok()) {
    return Status::fromReader(r);
  }
  // Reached only with a mode index below kModeCount, because readTail returns -1 only when the
  // reader has failed. It comes after all mode blocks have been filled in.
  store.selectMode(current);
  log.debug(std::to_string(current) + " offset: " + std::to_string(r.offset()));
  return Status::success();
}

Status LoadMessage::receive(const MessageScope& scope) {
  scope.log.info("接收初始化参数");
  // The copies start from the live values, not from defaults, because some fields are left
  // untouched by a dump, such as the mix slots with version 1.
  DataCenter store = scope.store;
  DeviceState state = scope.deviceState;
  Bytes body = payload(scope);
  Status status = decode(body, store, state, scope.log);
  if (!status.ok()) {
    // A failed decode drops the copies: the live store and state stay unchanged and nothing is
    // published.
    return status;
  }
  // Both are replaced before publishing, so listeners that look at the scope's store or state find
  // the new values.
  scope.store = std::move(store);
  scope.deviceState = std::move(state);
  BroadcastReceiver& bus = scope.bus;
  bus.publish(topics::kConnection, ConnectionStage::kInitialised);
  bus.publish(topics::kDataUpdated);
  return Status::success();
}

}  // namespace orlivo
