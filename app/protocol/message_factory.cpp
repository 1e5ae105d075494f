#include "app/protocol/message_factory.h"

#include "app/protocol/device_messages.h"

namespace orlivo {

std::unique_ptr<Message> createIncomingV1(int code) {
  switch (code) {
    case 0x00:
      return std::make_unique<InitMessage>();
    default:
      return nullptr;
  }
}

std::unique_ptr<Message> createIncomingV2(int code) {
  switch (code) {
    default:
      return nullptr;
  }
}

}  // namespace orlivo
