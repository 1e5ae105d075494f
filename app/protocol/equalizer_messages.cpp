/*
 * Serialises equalizer and crossover settings of one output from the store's active mode. Values
 * are read when payload runs, so an edit must be in the active mode before the message is built.
 * The whole-channel messages write one value for each band and then the band mask; the single-band
 * ones name channel and band and carry no mask.
 */
#include "app/protocol/equalizer_messages.h"

#include "app/platform/byte_writer.h"
#include "app/platform/log.h"
#include "app/protocol/wire_encoding.h"
#include "app/store/data_center.h"

namespace orlivo {

namespace {
// Returns a reference into the store, not a copy; the channel must be a valid index of eqBands.
const std::array<EqualizerModel, kBandCount>& bandsOf(const MessageScope& scope, int channel) {
  return scope.store.activeMode.eqBands[channel];
}
}  // namespace

Bytes EqualizerGainMessage::payload(const MessageScope& scope) const {
  const auto& bands = bandsOf(scope, _channel);
  // 36 two-byte gains and a five-byte mask: 72 + 5 = 77.
  ByteWriter w(77);
  for (const EqualizerModel& band : bands) {
    w.u16(band.gain);
  }
  std::uint64_t mask = bandMaskOf(bands);
  scope.log.debug("MASK: " + std::to_string(mask));
  writeBandMask(w, mask);
  return w.take();
}

Bytes EqualizerQValueMessage::payload(const MessageScope& scope) const {
  const auto& bands = bandsOf(scope, _channel);
  // Q values take one byte each, so 36 + 5 = 41.
  ByteWriter w(41);
  for (const EqualizerModel& band : bands) {
    w.u8(band.qValue);
  }
  writeBandMask(w, bandMaskOf(bands));
  return w.take();
}

Bytes EqualizerFrequencyMessage::payload(const MessageScope& scope) const {
  const auto& bands = bandsOf(scope, _channel);
  ByteWriter w(77);
  for (const EqualizerModel& band : bands) {
    w.u16(band.frequency);
  }
  writeBandMask(w, bandMaskOf(bands));
  return w.take();
}

Bytes GainMessage::payload(const MessageScope& scope) const {
  // The band indexes the channel's array directly and must be below kBandCount.
  return ByteWriter().u8(_channel).u8(_band).u16(bandsOf(scope, _channel)[_band].gain).take();
}

Bytes QValueMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(_channel).u8(_band).u8(bandsOf(scope, _channel)[_band].qValue).take();
}

Bytes FrequencyMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(_channel).u8(_band).u16(bandsOf(scope, _channel)[_band].frequency).take();
}

Bytes CrossOverMessage::payload(const MessageScope& scope) const {
  const CrossOverModel& x = scope.store.activeMode.crossOvers[_channel];
  // The high-pass pair goes before the low-pass pair; 1 + 2 + 1 + 2 + 1 gives the 7 bytes of
  // payloadLength.
  return ByteWriter()
      .u8(_channel)
      .u16(x.highFrequency)
      .u8(x.highSlope)
      .u16(x.lowFrequency)
      .u8(x.lowSlope)
      .take();
}

}  // namespace orlivo
