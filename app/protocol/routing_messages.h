#pragma once

#include "app/protocol/message.h"

namespace orlivo {

// Outgoing routing, mixing, source, mode and noise-gate messages.

// 0x0D: one routing entry with the input's phase in bit 7. Mix slots (group 3) go out as
// digital-group inputs numbered from 2.
class MixMessage : public Message {
 public:
  MixMessage(int group, int input, int output) : _group(group), _input(input), _output(output) {}
  std::string name() const override { return "MixMessage"; }
  int code() const override { return 0x0D; }
  int payloadLength() const override { return 4; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _group;
  int _input;
  int _output;
};

// 0xF8: the high-level input feeding each of the six mix slots (255 = empty).
class MixMaskMessage : public Message {
 public:
  std::string name() const override { return "MixMaskMessage"; }
  int code() const override { return 0xF8; }
  int payloadLength() const override { return 6; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0xF2: frequency mix switch, front level, rear level.
class FrequencyMixMessage : public Message {
 public:
  std::string name() const override { return "FrequencyMixMessage"; }
  int code() const override { return 0xF2; }
  int payloadLength() const override { return 3; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0x05: the selected input source 0..7.
class SourceMessage : public Message {
 public:
  std::string name() const override { return "SourceMessage"; }
  int code() const override { return 0x05; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0x01: the mode 0..5 just made active.
class EffectMessage : public Message {
 public:
  std::string name() const override { return "EffectMessage"; }
  int code() const override { return 0x01; }
  int payloadLength() const override { return 1; }
  Bytes payload(const MessageScope& scope) const override;
};

// 0x0E: gate flags (bit g on, bit 3+g standby), then threshold and time of each gate.
class NoiseMessage : public Message {
 public:
  std::string name() const override { return "NoiseMessage"; }
  int code() const override { return 0x0E; }
  int payloadLength() const override { return 7; }
  Bytes payload(const MessageScope& scope) const override;
};

}  // namespace orlivo
