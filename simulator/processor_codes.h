#pragma once

// The processor's own table of message codes and wire numbers, written from the byte tables.
// Keep it apart from the application's message classes and never share code with them: the
// simulator is a second, independent implementation of the protocol, and the two sides only
// check each other while each keeps its own reading of the tables.

#include <cstddef>
#include <cstdint>

namespace orlivo::processor_codes {

// Start bytes of the two framings.
inline constexpr std::uint8_t kAppStart = 0xEE;     // a v1 frame from the application
inline constexpr std::uint8_t kDeviceStart = 0xEF;  // a v1 frame from the processor
inline constexpr std::uint8_t kV2Start = 0xFA;      // a v2 frame, either way

// v1 frame: start, code, payload length, payload, checksum over the payload.
inline constexpr std::size_t kV1CodeOffset = 1;
inline constexpr std::size_t kV1LengthOffset = 2;
inline constexpr std::size_t kV1HeaderBytes = 3;
inline constexpr std::size_t kV1OverheadBytes = 4;  // header and checksum
// v2 frame: start, 16-bit body length L, header checksum, body (code, data), body checksum.
// L counts the code, the data and the body checksum.
inline constexpr std::size_t kV2LengthOffset = 1;  // most significant byte first
inline constexpr std::size_t kV2HeaderBytes = 4;
inline constexpr std::size_t kV2OverheadBytes = 4;  // the frame is L + 4 bytes long
inline constexpr std::size_t kV2SmallestBody = 2;   // a code and the checksum

// v1 messages the application sends. Codes "First" plus an output channel 0..15 address that
// channel; the channel sits in the low four bits of the code.
inline constexpr int kSelectMode = 0x01;
inline constexpr int kMute = 0x03;
inline constexpr int kSource = 0x05;
inline constexpr int kMasterLevel = 0x07;
inline constexpr int kRoute = 0x0D;
inline constexpr int kNoiseGates = 0x0E;
inline constexpr int kFactoryReset = 0x0F;
inline constexpr int kOutputLevelFirst = 0x10;
inline constexpr int kDelayFirst = 0x20;
inline constexpr int kPhaseFirst = 0x30;
inline constexpr int kChannelGainsFirst = 0x40;
inline constexpr int kCrossOver = 0x51;
inline constexpr int kChannelQsFirst = 0x70;
inline constexpr int kChannelFrequenciesFirst = 0x80;
inline constexpr int kBandGain = 0xE0;
inline constexpr int kBandQ = 0xE1;
inline constexpr int kBandFrequency = 0xE2;
inline constexpr int kAuthenticate = 0xF0;
inline constexpr int kNewPassword = 0xF1;
inline constexpr int kFrequencyMix = 0xF2;
inline constexpr int kSaveMode = 0xF3;
inline constexpr int kRename = 0xF4;
inline constexpr int kBluetoothSlave = 0xF5;
inline constexpr int kInit = 0xF7;
inline constexpr int kMixSources = 0xF8;
inline constexpr int kReserve1 = 0xFA;  // 0xFA, 0xFB, 0xFC: reserve buttons 1, 2, 3
inline constexpr int kReserve3 = 0xFC;
inline constexpr int kBandMaskAnswer = 0xFD;

// The first byte of a rename: which list the name belongs to.
inline constexpr int kInputNameKind = 0;
inline constexpr int kOutputNameKind = 1;
inline constexpr int kNameKinds = 2;

inline constexpr int kChannelMask = 0x0F;  // the channel in a channel-addressed code
inline constexpr int kChannelCodes = 16;   // codes per channel-addressed family

// True when `code` is one of the 16 codes from `first`, i.e. addresses a channel of that family.
constexpr bool inChannelFamily(int code, int first) {
  return code >= first && code < first + kChannelCodes;
}
constexpr int channelOf(int code) { return code & kChannelMask; }

// v1 messages the processor sends.
inline constexpr int kDeviceInfo = 0x09;
inline constexpr int kReply = 0xF6;
inline constexpr int kReserveNames = 0xFE;

// Status byte of the reply, followed by two unused bytes.
enum class ReplyStatus : std::uint8_t {
  kPasswordRight = 0,
  kPasswordNeeded = 1,
  kPasswordWrong = 2
};
inline constexpr int kReplyUnusedBytes = 2;

// Self-description: protocol version, two unused bytes, model text, firmware text, unused tail
// (64 payload bytes in all). Reserve-button names: three fields of 20 bytes.
inline constexpr int kDeviceInfoUnusedBytes = 2;
inline constexpr int kModelBytes = 10;
inline constexpr int kFirmwareBytes = 16;
inline constexpr int kDeviceInfoTailBytes = 35;
inline constexpr int kReserveNameBytes = 20;

// v2 codes (the first payload byte).
inline constexpr int kDump = 0x00;
inline constexpr int kImportAck = 0x01;
inline constexpr int kImportSlice = 0x02;

// Import slices 0..5 carry the modes, 6 and 7 the device-wide values.
inline constexpr int kDeviceSliceFirst = 6;
inline constexpr int kLastSlice = 7;

// Band masks: 40 bits, bit i = band i in use, sent as one byte of bits 39..32 then 32 bits.
inline constexpr int kBandMaskHighShift = 32;

// Noise gate flags: bit g = gate g on, bit kGateStandbyShift + g = gate g in standby.
inline constexpr int kGateStandbyShift = 3;

// Route bytes: bits 0..6 the percentage, bit 7 the input's phase; in a dump, 255 = input absent.
inline constexpr int kRoutePercentMask = 0x7F;
inline constexpr int kRoutePhaseBit = 0x80;
inline constexpr int kAbsentInputRoute = 255;

// Levels and gains in dumps and slices, and output levels in live messages, travel in 0.25 dB
// steps; the memory keeps 1/100 dB.
inline constexpr int kHundredthsPerStep = 25;

// Availability masks (bit i = channel i present) by their place in the dump.
inline constexpr int kHighLevelMask = 0;
inline constexpr int kOutputMask = 1;
inline constexpr int kLowLevelMask = 2;
inline constexpr int kDigitalMask = 3;
inline constexpr int kMixSlotMask = 4;

// Parameter dump layout.
inline constexpr int kDumpHeaderBytes = 62;
inline constexpr int kModeBlockBytesV1 = 2916;  // mode block without the mix slots
inline constexpr int kModeBlockBytes = 3018;
inline constexpr int kDumpTailBytes = 325;  // device values, reserve flags, current mode
inline constexpr int kDumpRoutingEditable = 0x0001;
inline constexpr int kDumpChannelsLinked = 0x0004;
inline constexpr int kDumpUnusedFlagBytes = 2;
inline constexpr int kDumpUnusedDateBytes = 8;
inline constexpr int kDumpActivationBytes = 7;  // word year, month, day, hour, minute, second
inline constexpr int kDumpMaskBytesV1 = 16;     // unused where version 2 has the masks
inline constexpr int kModeBlockUnusedBytes = 4;

}  // namespace orlivo::processor_codes
