/*
 * Walks a btsnoop file record by record and extracts attribute values from the ACL data of one
 * controller. readAttTraffic checks the file header, filters records by controller and direction,
 * and appends their fragments to a buffer. Once a buffer holds a whole L2CAP frame, takeL2cap
 * sorts its value into the result. File and record headers are big-endian, the Bluetooth data
 * inside them little-endian.
 */
#include "tests/radio/att_capture.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace orlivo {

namespace {

constexpr std::size_t kFileHeaderBytes = 16;
constexpr std::size_t kRecordHeaderBytes = 24;
constexpr std::uint32_t kMonitorDatalink = 2001;
constexpr std::uint16_t kAclTx = 4;
constexpr std::uint16_t kAclRx = 5;
constexpr std::uint16_t kAttChannel = 0x0004;
constexpr std::uint8_t kWriteCommand = 0x52;
constexpr std::uint8_t kIndication = 0x1D;
constexpr int kContinuingFragment = 1;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::uint16_t littleEndian16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Takes one complete L2CAP frame (length, channel, payload).
void takeL2cap(const Bytes& frame, bool sent, AttTraffic& traffic) {
  // Seven bytes are the L2CAP header (4), the opcode (1) and the attribute handle (2), so a frame
  // of exactly seven gives an empty value.
  if (frame.size() < 7 || littleEndian16(frame.data() + 2) != kAttChannel) {
    return;
  }
  const std::uint8_t opcode = frame[4];
  Bytes value(frame.begin() + 7, frame.end());  // after the opcode and the attribute handle
  if (sent && opcode == kWriteCommand) {
    traffic.writeCommands.push_back(std::move(value));
  } else if (!sent && opcode == kIndication) {
    traffic.indications.push_back(std::move(value));
  }
}

}  // namespace

std::optional<AttTraffic> readAttTraffic(const std::string& path, int controllerIndex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Comparing 8 bytes includes the terminating zero of the literal, which is part of the
  // signature.
  if (file.size() < kFileHeaderBytes || std::memcmp(file.data(), "btsnoop", 8) != 0 ||
      bigEndian32(file.data() + 12) != kMonitorDatalink) {
    return std::nullopt;
  }
  AttTraffic traffic;
  // Frames being joined, by (sent, connection handle).
  std::map<std::pair<bool, int>, Bytes> partial;
  std::size_t at = kFileHeaderBytes;
  while (at + kRecordHeaderBytes <= file.size()) {
    const std::uint32_t length = bigEndian32(file.data() + at + 4);
    const std::uint32_t flags = bigEndian32(file.data() + at + 8);
    at += kRecordHeaderBytes;
    if (at + length > file.size()) {
      break;  // the last record was cut when the capture stopped
    }
    const std::uint8_t* data = file.data() + at;
    // Advancing before the filter lets a skipped record's continue land on the next header.
    at += length;
    // The upper half of flags is the controller index, the lower the opcode: 0x00010005 is data
    // received by controller 1.
    const auto opcode = static_cast<std::uint16_t>(flags & 0xFFFF);
    if (static_cast<int>(flags >> 16) != controllerIndex ||
        (opcode != kAclTx && opcode != kAclRx) || length < 4) {
      continue;
    }
    const bool sent = opcode == kAclTx;
    const std::uint16_t handleAndFlags = littleEndian16(data);
    // For example, 0x1040 is connection 0x040 with boundary 1, a continuing fragment.
    const int connection = handleAndFlags & 0x0FFF;
    const int boundary = (handleAndFlags >> 12) & 0x3;
    Bytes& frame = partial[{sent, connection}];
    if (boundary != kContinuingFragment) {
      frame.clear();
    }
    frame.insert(frame.end(), data + 4, data + length);
    // The length field excludes its own 4-byte header: a value of 8 needs 12 bytes.
    if (frame.size() >= 4 && frame.size() >= 4u + littleEndian16(frame.data())) {
      takeL2cap(frame, sent, traffic);
      frame.clear();
    }
  }
  return traffic;
}

}  // namespace orlivo
