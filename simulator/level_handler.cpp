/*
 * Applies level, delay, phase, mute and noise gate messages to the processor's memory. The helpers
 * return nothing: a failed read or range check stays in the reader, which keeps them from storing,
 * and apply() turns the reader's state into the answer at the end.
 */
#include "simulator/level_handler.h"

#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/range_check.h"

namespace orlivo {

namespace codes = processor_codes;

bool LevelHandler::handles(int code) {
  return codes::inChannelFamily(code, codes::kOutputLevelFirst) ||
         codes::inChannelFamily(code, codes::kDelayFirst) ||
         codes::inChannelFamily(code, codes::kPhaseFirst) || code == codes::kMasterLevel ||
         code == codes::kMute || code == codes::kNoiseGates;
}

Status LevelHandler::apply(int code, ByteReader& in, DataCenter& memory) {
  if (code == codes::kMasterLevel) {
    const int master = in.s8("master level");
    if (in.ok()) {
      memory.activeMode.masterVolume = master;
    }
  } else if (code == codes::kMute) {
    applyMute(in, memory);
  } else if (code == codes::kNoiseGates) {
    applyNoiseGates(in, memory.activeMode);
  } else {
    // Any code not matched above is taken for a per-output one, so handles() must have accepted it
    // first.
    applyOutput(code, in, memory.activeMode);
  }
  return Status::fromReader(in);
}

void LevelHandler::applyOutput(int code, ByteReader& in, ModeModel& live) {
  const int channel = codes::channelOf(code);
  if (codes::inChannelFamily(code, codes::kOutputLevelFirst)) {
    const int steps = in.s8("output level");
    if (in.ok()) {
      // The signed byte counts quarter-dB steps and the memory keeps hundredths: -8 becomes -200,
      // which is -2 dB. The master level is stored unscaled.
      live.outputVolumes[channel] = steps * codes::kHundredthsPerStep;
    }
  } else if (codes::inChannelFamily(code, codes::kDelayFirst)) {
    const int delay = in.u16("delay");
    if (in.ok()) {
      live.delays[channel] = delay;
    }
  } else {
    const int phase = in.u8("phase");
    if (in.ok()) {
      live.phases[channel] = phase;
    }
  }
}

void LevelHandler::applyMute(ByteReader& in, DataCenter& memory) {
  const int channel = in.u8("channel");
  const int muted = in.u8("mute");
  checkRange(in, channel, kOutputCount, "channel");
  if (in.ok()) {
    // Mutes sit beside the live mode, not in it, hence the whole memory as parameter.
    memory.mutes[channel] = muted;
  }
}

void LevelHandler::applyNoiseGates(ByteReader& in, ModeModel& live) {
  // The message carries the gates exactly as a mode block does.
  ProcessorLayout::Gates gates = live.noiseGates;
  // Reads into a copy, so a message cut short cannot replace only some gates.
  ProcessorLayout::readGates(in, gates);
  if (in.ok()) {
    live.noiseGates = gates;
  }
}

}  // namespace orlivo
