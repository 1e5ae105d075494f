#pragma once

#include "app/protocol/message.h"

namespace orlivo {

// The processor's short v1 replies (start byte 0xEF). Each checks its payload before it reads
// it: a short payload, an impossible channel or a malformed name fails the receive, keeping what
// was stored before the failing field.

// 9: the processor's self-description (protocol version, model name, firmware text).
class DeviceMessage : public Message {
 public:
  std::string name() const override { return "DeviceMessage"; }
  int code() const override { return 0x09; }
  int payloadLength() const override { return 64; }
  Status receive(const MessageScope& scope) override;
};

// 246: the verdict on the connection request or on a password.
class ReplyMessage : public Message {
 public:
  std::string name() const override { return "ReplyMessage"; }
  int code() const override { return 0xF6; }
  int payloadLength() const override { return 3; }
  Status receive(const MessageScope& scope) override;
};

// 249: the processor asks whether its band mask of one output equals the application's; the
// answer is an AckMessage with flag 0 (equal) or 1 (different).
class EqualizerMaskMessage : public Message {
 public:
  std::string name() const override { return "EqualizerMaskMessage"; }
  int code() const override { return 0xF9; }
  int payloadLength() const override { return 6; }
  Status receive(const MessageScope& scope) override;
};

// 254: the names of the three reserve buttons, 20 UTF-8 bytes each.
class ReserveButtonsMessage : public Message {
 public:
  std::string name() const override { return "ReserveButtonsMessage"; }
  int code() const override { return 0xFE; }
  int payloadLength() const override { return 60; }
  Status receive(const MessageScope& scope) override;
};

}  // namespace orlivo
