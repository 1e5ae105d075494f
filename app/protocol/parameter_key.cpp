#include "app/protocol/parameter_key.h"

#include <array>

#include "app/protocol/message.h"

namespace orlivo {

namespace {

constexpr int kNeverMerged = -1;
constexpr std::size_t kHeaderBytes = 3;  // start byte, code, payload length

// Per v1 code: how many leading payload bytes address the parameter, or kNeverMerged.
struct CodeRange {
  int first;
  int last;
  int addressBytes;
};

constexpr std::array kCodes = {
    CodeRange{0x03, 0x03, 1},  // MuteMessage: channel
    CodeRange{0x05, 0x05, 0},  // SourceMessage
    CodeRange{0x07, 0x07, 0},  // MasterVolumeMessage
    CodeRange{0x0D, 0x0D, 3},  // MixMessage: group, input, output
    CodeRange{0x0E, 0x0E, 0},  // NoiseMessage: all three gates
    CodeRange{0x10, 0x3F, 0},  // Volume, Delay, Phase: the code holds the channel
    CodeRange{0x40, 0x4F, 0},  // EqualizerGainMessage of one channel
    CodeRange{0x51, 0x51, 1},  // CrossOverMessage: channel
    CodeRange{0x70, 0x8F, 0},  // EqualizerQValue / EqualizerFrequency of one channel
    CodeRange{0xE0, 0xE2, 2},  // Gain, QValue, Frequency: channel, band
    CodeRange{0xF2, 0xF2, 0},  // FrequencyMixMessage
    CodeRange{0xF4, 0xF4, 2},  // RenameMessage: kind, index
    CodeRange{0xF5, 0xF5, 0},  // BluetoothSlaveMessage
    CodeRange{0xFA, 0xFC, 0},  // Reserve1..3Message
};

int addressBytesOf(int code) {
  for (const CodeRange& range : kCodes) {
    if (code >= range.first && code <= range.last) {
      return range.addressBytes;
    }
  }
  return kNeverMerged;
}

}  // namespace

std::optional<Bytes> parameterKeyOf(ByteView frame) {
  if (frame.size() < kHeaderBytes + 1 || frame[0] != kAppStartByte) {
    return std::nullopt;
  }
  int addressBytes = addressBytesOf(frame[1]);
  std::size_t payloadBytes = frame[2];
  if (addressBytes == kNeverMerged || frame.size() != kHeaderBytes + payloadBytes + 1 ||
      payloadBytes < static_cast<std::size_t>(addressBytes)) {
    return std::nullopt;
  }
  Bytes key{frame[1]};
  auto address = frame.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes);
  key.insert(key.end(), address, address + addressBytes);
  return key;
}

}  // namespace orlivo
