#pragma once

#include "app/protocol/message.h"

namespace orlivo {

// Outgoing equalizer and crossover messages of one output. The whole-channel messages carry all
// 36 values and the band mask; the single-band ones carry one band.

// 0x40 + channel: 36 signed gains (1/100 dB) and the band mask.
class EqualizerGainMessage : public Message {
 public:
  explicit EqualizerGainMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "EqualizerGainMessage"; }
  int code() const override { return 0x40 + _channel; }
  int payloadLength() const override { return 77; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0x70 + channel: 36 Q values (Q x 10) and the band mask.
class EqualizerQValueMessage : public Message {
 public:
  explicit EqualizerQValueMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "EqualizerQValueMessage"; }
  int code() const override { return 0x70 + _channel; }
  int payloadLength() const override { return 41; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0x80 + channel: 36 centre frequencies (Hz) and the band mask.
class EqualizerFrequencyMessage : public Message {
 public:
  explicit EqualizerFrequencyMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "EqualizerFrequencyMessage"; }
  int code() const override { return 0x80 + _channel; }
  int payloadLength() const override { return 77; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

// 0xE0: channel, band, signed gain (1/100 dB).
class GainMessage : public Message {
 public:
  GainMessage(int channel, int band) : _channel(channel), _band(band) {}
  std::string name() const override { return "GainMessage"; }
  int code() const override { return 0xE0; }
  int payloadLength() const override { return 4; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
  int _band;
};

// 0xE1: channel, band, Q x 10.
class QValueMessage : public Message {
 public:
  QValueMessage(int channel, int band) : _channel(channel), _band(band) {}
  std::string name() const override { return "QValueMessage"; }
  int code() const override { return 0xE1; }
  int payloadLength() const override { return 3; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
  int _band;
};

// 0xE2: channel, band, centre frequency (Hz).
class FrequencyMessage : public Message {
 public:
  FrequencyMessage(int channel, int band) : _channel(channel), _band(band) {}
  std::string name() const override { return "FrequencyMessage"; }
  int code() const override { return 0xE2; }
  int payloadLength() const override { return 4; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
  int _band;
};

// 0x51: channel, high-pass corner and slope, low-pass corner and slope.
class CrossOverMessage : public Message {
 public:
  explicit CrossOverMessage(int channel) : _channel(channel) {}
  std::string name() const override { return "CrossOverMessage"; }
  int code() const override { return 0x51; }
  int payloadLength() const override { return 7; }
  Bytes payload(const MessageScope& scope) const override;

 private:
  int _channel;
};

}  // namespace orlivo
