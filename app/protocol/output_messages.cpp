#include "app/protocol/output_messages.h"

#include "app/platform/byte_writer.h"
#include "app/store/data_center.h"

namespace orlivo {

namespace {
const ModeModel& active() { return DataCenter::instance().activeMode; }
}  // namespace

Bytes VolumeMessage::payload() const {
  // Integer division truncates toward zero: -1037 / 25 = -41.
  return ByteWriter().u8(active().outputVolumes[_channel] / 25).take();
}

Bytes DelayMessage::payload() const { return ByteWriter().u16(active().delays[_channel]).take(); }

Bytes PhaseMessage::payload() const { return ByteWriter().u8(active().phases[_channel]).take(); }

Bytes MuteMessage::payload() const {
  return ByteWriter().u8(_channel).u8(DataCenter::instance().mutes[_channel]).take();
}

Bytes MasterVolumeMessage::payload() const { return ByteWriter().u8(active().masterVolume).take(); }

}  // namespace orlivo
