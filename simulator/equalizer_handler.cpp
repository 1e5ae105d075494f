/*
 * Turns equalizer and crossover payloads into changes of the processor's memory. apply() picks the
 * path by code: a whole-channel code carries its output in the low four bits, while the other
 * storing messages name it in their first payload byte. Whichever path runs, the payload is read
 * into local values first and stored only if the reader is still ok.
 */
#include "simulator/equalizer_handler.h"

#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/range_check.h"

namespace orlivo {

namespace codes = processor_codes;

// apply() leans on this test: its default branch takes any code without a case of its own for a
// whole-channel one.
bool EqualizerHandler::handles(int code) {
  return codes::inChannelFamily(code, codes::kChannelGainsFirst) ||
         codes::inChannelFamily(code, codes::kChannelQsFirst) ||
         codes::inChannelFamily(code, codes::kChannelFrequenciesFirst) ||
         code == codes::kBandGain || code == codes::kBandQ || code == codes::kBandFrequency ||
         code == codes::kCrossOver || code == codes::kBandMaskAnswer;
}

Status EqualizerHandler::apply(int code, ByteReader& in, DataCenter& memory) {
  switch (code) {
    case codes::kCrossOver:
      return applyCrossOver(in, memory.activeMode);
    case codes::kBandGain:
    case codes::kBandQ:
    case codes::kBandFrequency:
      return applyBand(code, in, memory);
    case codes::kBandMaskAnswer:
      return Status::success();  // this processor never asks the question
    default:
      return applyChannel(code, in, memory.activeMode);
  }
}

Status EqualizerHandler::applyChannel(int code, ByteReader& in, ModeModel& live) {
  // For example, 0x72 lies in the Q family 0x70..0x7F, and 0x72 & 0x0F gives output 2.
  const int channel = codes::channelOf(code);
  // Works on a copy, so a message that ends halfway leaves no band changed.
  ProcessorLayout::Bands bands = live.eqBands[channel];
  for (EqualizerModel& band : bands) {
    if (codes::inChannelFamily(code, codes::kChannelGainsFirst)) {
      band.gain = in.s16("band gain");
    } else if (codes::inChannelFamily(code, codes::kChannelQsFirst)) {
      band.qValue = in.u8("band Q");
    } else {
      band.frequency = in.u16("band frequency");
    }
  }
  // The mask follows the values of all bands, so it must be read after the loop.
  ProcessorLayout::readBandMask(in, bands);
  if (in.ok()) {
    live.eqBands[channel] = bands;
  }
  return Status::fromReader(in);
}

Status EqualizerHandler::applyBand(int code, ByteReader& in, DataCenter& memory) {
  const int channel = in.u8("channel");
  const int band = in.u8("band");
  int value = 0;
  if (code == codes::kBandGain) {
    value = in.s16("gain");
  } else if (code == codes::kBandQ) {
    value = in.u8("Q");
  } else {
    value = in.u16("frequency");
  }
  // Both checks must come before the indexing below, because channel and band come straight from
  // the message.
  checkRange(in, channel, kOutputCount, "band address");
  checkRange(in, band, kBandCount, "band address");
  if (!in.ok()) {
    return Status::fromReader(in);
  }
  EqualizerModel& target = memory.activeMode.eqBands[channel][band];
  if (code == codes::kBandQ) {
    target.qValue = value;
  } else if (code == codes::kBandFrequency) {
    target.frequency = value;
  } else {
    setBandGain(memory, channel, band, value);
  }
  return Status::success();
}

void EqualizerHandler::setBandGain(DataCenter& memory, int channel, int band, int gain) {
  // A single-band gain carries no band mask: a band is in use while its gain is not 0, as far
  // as the output's band limit allows.
  ProcessorLayout::Bands& bands = memory.activeMode.eqBands[channel];
  bands[band].gain = gain;
  if (gain == 0) {
    bands[band].active = 0;
    return;
  }
  // The count includes this band if it is already active. With a limit of 10 and 10 others in use,
  // the new gain is stored but the band is not switched on; a band already active stays so.
  int inUse = 0;
  for (const EqualizerModel& b : bands) {
    inUse += b.active == 1 ? 1 : 0;
  }
  if (inUse < memory.eqValidNumbers[channel]) {
    bands[band].active = 1;
  }
}

Status EqualizerHandler::applyCrossOver(ByteReader& in, ModeModel& live) {
  const int channel = in.u8("channel");
  const CrossOverModel c = ProcessorLayout::readCrossOver(in);
  checkRange(in, channel, kOutputCount, "channel");
  if (in.ok()) {
    live.crossOvers[channel] = c;
  }
  return Status::fromReader(in);
}

}  // namespace orlivo
