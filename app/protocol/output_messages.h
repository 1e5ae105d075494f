#pragma once

#include "app/protocol/message.h"

namespace orlivo {

// Outgoing per-output and mode-wide level messages. Payloads are read from the working copy
// when the frame is built.

// 0x10 + channel: output level in 0.25 dB steps (1/100 dB / 25, truncated toward zero).
class VolumeMessage : public Message {
 public:
  explicit VolumeMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "VolumeMessage"; }
  int code() const override { return 0x10 + _channel; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0x20 + channel: output delay as a word (steps of 0.02 ms).
class DelayMessage : public Message {
 public:
  explicit DelayMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "DelayMessage"; }
  int code() const override { return 0x20 + _channel; }
  int payloadLength() const override { return 2; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0x30 + channel: output polarity 0/1.
class PhaseMessage : public Message {
 public:
  explicit PhaseMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "PhaseMessage"; }
  int code() const override { return 0x30 + _channel; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0x03: channel and its mute state (1 muted, 0 playing).
class MuteMessage : public Message {
 public:
  explicit MuteMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "MuteMessage"; }
  int code() const override { return 0x03; }
  int payloadLength() const override { return 2; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0x07: master level in dB, signed byte.
class MasterVolumeMessage : public Message {
 public:
  std::string name() const override { return "MasterVolumeMessage"; }
  int code() const override { return 0x07; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;
};

}  // namespace orlivo
