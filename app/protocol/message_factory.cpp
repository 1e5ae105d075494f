/*
 * Maps the code of a received frame to a new message object that holds no frame yet;
 * Message::from() and MessageV2::from() store it afterwards. The two code spaces are separate:
 * code 0 is an InitMessage in v1 but a LoadMessage in v2.
 */
#include "app/protocol/message_factory.h"

#include "app/protocol/ack_message_v2.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/device_replies.h"
#include "app/protocol/load_message.h"

namespace orlivo {

std::unique_ptr<Message> createIncomingV1(int code) {
  switch (code) {
    case 0x00:
      return std::make_unique<InitMessage>();
    case 0x09:
      return std::make_unique<DeviceMessage>();
    case 0xF6:
      return std::make_unique<ReplyMessage>();
    case 0xF9:
      return std::make_unique<EqualizerMaskMessage>();
    case 0xFE:
      return std::make_unique<ReserveButtonsMessage>();
    default:
      return nullptr;
  }
}

std::unique_ptr<Message> createIncomingV2(int code) {
  switch (code) {
    case 0:
      return std::make_unique<LoadMessage>();
    case 1:
      return std::make_unique<AckMessageV2>();
    default:
      return nullptr;
  }
}

}  // namespace orlivo
