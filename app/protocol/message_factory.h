#pragma once

#include <memory>

namespace orlivo {

class Message;

// The dispatch tables of received frames: the message class for a v1 code (start byte 0xEF) and
// for a v2 code (start byte 0xFA). None for a code without a class.
std::unique_ptr<Message> createIncomingV1(int code);
std::unique_ptr<Message> createIncomingV2(int code);

}  // namespace orlivo
