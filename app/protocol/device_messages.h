#pragma once

#include <cstdint>

#include "app/protocol/message.h"

namespace orlivo {

// Outgoing device-wide messages: password, settings, names, memory and the acknowledgement.

// 0xF0: the connection password as a 32-bit number. Never logged with its payload.
class AuthenticateMessage : public Message {
 public:
  explicit AuthenticateMessage(std::uint32_t password) : _password(password) {}
  std::string name() const override { return "AuthenticateMessage"; }
  int code() const override { return 0xF0; }
  int payloadLength() const override { return 9; }
  Bytes payload(const MessageScope& scope) const override;
  bool carriesSecret() const override { return true; }

 private:
  std::uint32_t _password;
};

// 0xF1: a new connection password. Never logged with its payload.
class PasswordMessage : public Message {
 public:
  explicit PasswordMessage(std::uint32_t password) : _password(password) {}
  std::string name() const override { return "PasswordMessage"; }
  int code() const override { return 0xF1; }
  int payloadLength() const override { return 4; }
  Bytes payload(const MessageScope& scope) const override;
  bool carriesSecret() const override { return true; }

 private:
  std::uint32_t _password;
};

// 0xF7 sent / 0x00 received: the local date and time; the processor answers with its password
// request or its self-description. A received one is accepted and ignored.
class InitMessage : public Message {
 public:
  std::string name() const override { return "InitMessage"; }
  int code() const override { return 0xF7; }
  int payloadLength() const override { return 8; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0xF3: store the live settings into memory mode `slot` (0..5).
class SaveMessage : public Message {
 public:
  explicit SaveMessage(int slot) : _slot(slot) {}
  std::string name() const override { return "SaveMessage"; }
  int code() const override { return 0xF3; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _slot;
};

// 0x0F: factory reset.
class ResetMessage : public Message {
 public:
  std::string name() const override { return "ResetMessage"; }
  int code() const override { return 0x0F; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0xF4: kind (0 input, 1 output), index and the 10-byte name field.
class RenameMessage : public Message {
 public:
  RenameMessage(int kind, int index) : _kind(kind), _index(index) {}
  std::string name() const override { return "RenameMessage"; }
  int code() const override { return 0xF4; }
  int payloadLength() const override { return 12; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _kind;
  int _index;
};

// 0xF5: Bluetooth slave mode 1/0.
class BluetoothSlaveMessage : public Message {
 public:
  std::string name() const override { return "BluetoothSlaveMessage"; }
  int code() const override { return 0xF5; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0xFA, 0xFB, 0xFC: the checked state of reserve button 1, 2 or 3.
class ReserveMessage : public Message {
 public:
  ReserveMessage(int button, bool checked) : _button(button), _checked(checked) {}
  std::string name() const override;
  int code() const override { return 0xFA + _button; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _button;  // 0..2
  bool _checked;
};

class Reserve1Message : public ReserveMessage {
 public:
  explicit Reserve1Message(bool checked) : ReserveMessage(0, checked) {}
};
class Reserve2Message : public ReserveMessage {
 public:
  explicit Reserve2Message(bool checked) : ReserveMessage(1, checked) {}
};
class Reserve3Message : public ReserveMessage {
 public:
  explicit Reserve3Message(bool checked) : ReserveMessage(2, checked) {}
};

// 0xFD: answer to the band-mask query: 249 and 1 when the masks differ, 0 when equal.
class AckMessage : public Message {
 public:
  explicit AckMessage(int flag) : _flag(flag) {}
  std::string name() const override { return "AckMessage"; }
  int code() const override { return 0xFD; }
  int payloadLength() const override { return 2; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _flag;
};

}  // namespace orlivo
