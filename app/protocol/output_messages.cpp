/*
 * Reads levels out of the store at the moment a frame is built, so a message object carries at
 * most its channel and sends the value held by then.
 */
#include "app/protocol/output_messages.h"

#include "app/platform/byte_writer.h"
#include "app/store/data_center.h"

namespace orlivo {

namespace {
const ModeModel& active(const MessageScope& scope) { return scope.store.activeMode; }
}  // namespace

Bytes VolumeMessage::payload(const MessageScope& scope) const {
  // Integer division truncates toward zero: -1037 / 25 = -41.
  return ByteWriter().u8(active(scope).outputVolumes[_channel] / 25).take();
}

Bytes DelayMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u16(active(scope).delays[_channel]).take();
}

Bytes PhaseMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(active(scope).phases[_channel]).take();
}

// The code is the same for every output, so the channel leads the payload. Mutes sit in the store
// itself, outside the active mode.
Bytes MuteMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(_channel).u8(scope.store.mutes[_channel]).take();
}

Bytes MasterVolumeMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(active(scope).masterVolume).take();
}

}  // namespace orlivo
