/*
 * Cuts a byte stream that arrives in any chunking into v1 and v2 frames, checks them and passes
 * their payloads to the message handlers. receive() appends to a buffer that keeps an unfinished
 * frame until more bytes come; takeFrames() walks it, and the two frame cutters tell it how far to
 * move. Before authentication only the session-opening messages get through. Rejected frames and
 * messages are logged and the walk goes on.
 */
#include "simulator/virtual_processor.h"

#include <string>

#include "simulator/equalizer_handler.h"
#include "simulator/level_handler.h"
#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/routing_handler.h"
#include "simulator/session_handler.h"
#include "simulator/storage_handler.h"

namespace orlivo {

namespace codes = processor_codes;

VirtualProcessor::VirtualProcessor(ProcessorSettings settings, LogSink logSink)
    : _context(std::move(settings), std::move(logSink)) {}

void VirtualProcessor::receive(ByteView bytes) {
  _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
  takeFrames();
}

void VirtualProcessor::connectionLost() {
  // A half-received frame would otherwise be joined to the first bytes of the next connection.
  _buffer.clear();
  _context.setAuthenticated(false);
}

void VirtualProcessor::takeFrames() {
  std::size_t pos = 0;
  while (pos < _buffer.size()) {
    ByteView rest(_buffer.data() + pos, _buffer.size() - pos);
    std::size_t taken = 1;  // noise: look for the next start byte
    if (rest[0] == codes::kAppStart) {
      taken = takeV1Frame(rest);
    } else if (rest[0] == codes::kV2Start) {
      taken = takeV2Frame(rest);
    }
    if (taken == 0) {
      break;
    }
    pos += taken;
  }
  // Erased once at the end, because the views handed to the handlers point into this buffer; for
  // the same reason nothing may call receive() or connectionLost() while a frame is being handled.
  _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(pos));
}

std::size_t VirtualProcessor::takeV1Frame(ByteView rest) {
  if (rest.size() < codes::kV1OverheadBytes ||
      rest.size() < rest[codes::kV1LengthOffset] + codes::kV1OverheadBytes) {
    return 0;
  }
  const std::size_t n = rest[codes::kV1LengthOffset];
  ByteView payload = rest.subspan(codes::kV1HeaderBytes, n);
  if (ProcessorLayout::checksum(payload) != rest[codes::kV1HeaderBytes + n]) {
    _context.log("simulator: checksum error, frame dropped");
  } else {
    handleV1(rest[codes::kV1CodeOffset], payload);
  }
  return n + codes::kV1OverheadBytes;
}

std::size_t VirtualProcessor::takeV2Frame(ByteView rest) {
  if (rest.size() < codes::kV2HeaderBytes) {
    return 0;
  }
  // High byte first, with the trailing checksum counted in: 0x01 0x2C gives 300, that is 299
  // payload bytes and the checksum.
  const std::size_t bodyLength = static_cast<std::size_t>(rest[codes::kV2LengthOffset]) << 8 |
                                 rest[codes::kV2LengthOffset + 1];
  const std::size_t headerChecksumAt = codes::kV2HeaderBytes - 1;
  // Checked before waiting for the body, since a damaged length could hold up the stream for
  // almost 64 KB. Moving on by one byte lets a real frame that starts inside this header be found.
  if (ProcessorLayout::checksum(rest.first(headerChecksumAt)) != rest[headerChecksumAt] ||
      bodyLength < codes::kV2SmallestBody) {
    _context.log("simulator: bad v2 header, resynchronising");
    return 1;
  }
  const std::size_t frameBytes = bodyLength + codes::kV2OverheadBytes;
  if (rest.size() < frameBytes) {
    return 0;
  }
  ByteView payload = rest.subspan(codes::kV2HeaderBytes, bodyLength - 1);
  if (ProcessorLayout::checksum(payload) != rest[frameBytes - 1]) {
    _context.log("simulator: v2 checksum error, frame dropped");
  } else {
    handleV2(payload);
  }
  return frameBytes;
}

void VirtualProcessor::handleV1(int code, ByteView payload) {
  if (!SessionHandler::opensSession(code) && !_context.authenticated()) {
    _context.log("simulator: message " + std::to_string(code) + " ignored before authentication");
    return;
  }
  ByteReader in(payload);
  Status status = applyParameter(code, in);
  if (!status.ok()) {
    _context.log("simulator: message " + std::to_string(code) + " rejected: " + status.describe());
  }
}

void VirtualProcessor::handleV2(ByteView payload) {
  // -1 lies outside the byte range, so an empty payload matches no message code and is logged as
  // ignored.
  const int code = payload.empty() ? -1 : payload[0];
  if (code != codes::kImportSlice || !_context.authenticated()) {
    _context.log("simulator: v2 message " + std::to_string(code) + " ignored");
    return;
  }
  StorageHandler::takeImportSlice(payload, _context);
}

Status VirtualProcessor::applyParameter(int code, ByteReader& in) {
  DataCenter& memory = _context.memory();
  // The first three families get only the memory; session and storage messages take the whole
  // context, through which they send frames and have the memory kept.
  if (EqualizerHandler::handles(code)) {
    return EqualizerHandler::apply(code, in, memory);
  }
  if (LevelHandler::handles(code)) {
    return LevelHandler::apply(code, in, memory);
  }
  if (RoutingHandler::handles(code)) {
    return RoutingHandler::apply(code, in, memory);
  }
  if (SessionHandler::handles(code)) {
    return SessionHandler::apply(code, in, _context);
  }
  if (StorageHandler::handles(code)) {
    return StorageHandler::apply(code, in, _context);
  }
  return Status::failure(ErrorCode::kUnknownCode);
}

}  // namespace orlivo
