/*
 * Turns a journal entry into bytes and back, and compares a journalled tuning with the store.
 * encode writes the fields in a fixed order and closes with a checksum; decode runs checkFrame
 * first, then reads the fields in that same order into a local entry. The tuning travels as preset
 * bytes made by PresetCodec, which liveTuning decodes over a copy of the store. decode uses
 * liveTuning as its last check, so `out` is assigned only after the embedded preset has proved
 * readable.
 */
#include "app/presets/journal_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"
#include "app/presets/preset_codec.h"

namespace orlivo {

namespace {

constexpr std::string_view kMagic = "OJRN";
constexpr std::size_t kChecksumSize = 8;

// FNV-1a, 64 bits: enough to notice a damaged file, and a stable name for a processor's file.
std::uint64_t fnv1a64(ByteView bytes) {
  // The hash also names files through fileName, so another start value or prime would leave
  // earlier journals both unreadable and unfindable.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    hash = (hash ^ b) * 0x100000001b3ull;
  }
  return hash;
}

ByteView viewOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void writeText(ByteWriter& w, const std::string& text) {
  w.u16(static_cast<int>(text.size())).bytes(viewOf(text));
}

std::string readText(ByteReader& r, const char* field) {
  const std::size_t length = r.u16(field);
  const ByteView bytes = r.view(length, field);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void readIdentity(ByteReader& r, ProcessorIdentity& processor) {
  processor.deviceId = readText(r, "device identifier");
  processor.name = readText(r, "device name");
  processor.model = readText(r, "model");
  processor.firmware = readText(r, "firmware");
}

// The fields of a date and time after its 16-bit year, one byte each, in file order.
constexpr int LocalDateTime::*kTimeBytes[] = {&LocalDateTime::month, &LocalDateTime::day,
                                              &LocalDateTime::hour, &LocalDateTime::minute,
                                              &LocalDateTime::second};

// writeTime and readTime walk the same table, so a change of order there reaches both directions
// together.
void writeTime(ByteWriter& w, const LocalDateTime& time) {
  w.u16(time.year);
  for (int LocalDateTime::*field : kTimeBytes) {
    w.u8(time.*field);
  }
}

void readTime(ByteReader& r, LocalDateTime& time) {
  time.year = r.u16("year");
  for (int LocalDateTime::*field : kTimeBytes) {
    time.*field = r.u8("date and time");
  }
}

// Checks the magic, the version and the checksum before anything else is read, so a damaged file
// is named as such rather than by the first odd field.
Status checkFrame(ByteView bytes) {
  // At least 4 + 1 + 8 = 13 bytes, which keeps the comparison, the version index and the
  // subtraction below within the file.
  if (bytes.size() < kMagic.size() + 1 + kChecksumSize) {
    return Status::failure(ErrorCode::kJournalTooShort, {}, bytes.size());
  }
  if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    return Status::failure(ErrorCode::kNotAJournal);
  }
  // Tested ahead of the checksum, so a file of another version is reported as that and not as
  // damaged.
  if (bytes[kMagic.size()] != JournalEntry::kFormatVersion) {
    return Status::failure(ErrorCode::kUnknownJournalVersion,
                           {std::to_string(bytes[kMagic.size()])}, kMagic.size());
  }
  // Both the offset of the checksum and the count of bytes it covers: 92 in a file of 100 bytes.
  const std::size_t body = bytes.size() - kChecksumSize;
  ByteReader sum(bytes, body);
  const std::uint64_t stored = (std::uint64_t{sum.u32()} << 32) | sum.u32();
  if (stored != fnv1a64(bytes.first(body))) {
    return Status::failure(ErrorCode::kBadChecksum, {}, body);
  }
  return Status::success();
}

}  // namespace

JournalEntry JournalEntry::of(const DataCenter& store, const ProcessorIdentity& processor,
                              const LocalDateTime& time) {
  // The preset has no field for the active mode, so its index is kept beside the preset.
  return JournalEntry{processor, time, store.activeModeIndex,
                      PresetCodec::encode(store, PresetContent::kWhatPlays)};
}

Bytes JournalEntry::encode() const {
  ByteWriter w(preset.size() + 128);
  w.bytes(viewOf(kMagic)).u8(kFormatVersion);
  for (const std::string* text :
       {&processor.deviceId, &processor.name, &processor.model, &processor.firmware}) {
    writeText(w, *text);
  }
  writeTime(w, time);
  w.u8(activeModeIndex);
  w.u32(static_cast<std::uint32_t>(preset.size())).bytes(preset);
  const std::uint64_t checksum = fnv1a64(w.data());
  w.u32(static_cast<std::uint32_t>(checksum >> 32)).u32(static_cast<std::uint32_t>(checksum));
  return w.take();
}

Status JournalEntry::decode(ByteView bytes, JournalEntry& out) {
  Status frame = checkFrame(bytes);
  if (!frame.ok()) {
    return frame;
  }
  // The checksum is cut off so that remaining() is zero exactly when the preset ends where the
  // checksum begins.
  const ByteView body = bytes.first(bytes.size() - kChecksumSize);
  ByteReader r(body, kMagic.size() + 1);
  JournalEntry entry;
  readIdentity(r, entry.processor);
  readTime(r, entry.time);
  entry.activeModeIndex = r.u8("active mode");
  if (r.ok() && entry.activeModeIndex >= kModeCount) {
    r.fail(ErrorCode::kValueAboveLimit,
           {"active mode", std::to_string(entry.activeModeIndex), "5"});
  }
  // The preset starts after its 4-byte length; the offset is taken before reading that length
  // moves the reader.
  const std::size_t presetOffset = r.offset() + 4;
  entry.preset = r.take(r.u32("preset length"), "preset");
  if (r.ok() && r.remaining() != 0) {
    r.fail(ErrorCode::kTrailingBytes);
  }
  if (!r.ok()) {
    return Status::fromReader(r);
  }
  if (!entry.liveTuning(DataCenter{})) {
    return Status::failure(ErrorCode::kJournalPresetUnreadable, {}, presetOffset);
  }
  out = std::move(entry);
  return Status::success();
}

std::string JournalEntry::fileName(const ProcessorIdentity& processor) {
  std::string key = processor.deviceId;
  // The zero byte keeps the parts apart: "ab" with "c" and "a" with "bc" give different keys. The
  // device name is left out, so renaming a processor keeps its file.
  for (const std::string* part : {&processor.model, &processor.firmware}) {
    key += '\0';
    key += *part;
  }
  // Sixteen zero-padded digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a64(viewOf(key))));
  return std::string("processor-") + hex + kExtension;
}

std::optional<Tuning> JournalEntry::liveTuning(const DataCenter& store) const {
  DataCenter played = store;
  // Set before decoding, because decode rebuilds the working copy from the mode that is active in
  // the store it is given.
  played.activeModeIndex = activeModeIndex;
  if (!PresetCodec::decode(preset, played, PresetCodec::kWrittenVersion).ok()) {
    return std::nullopt;
  }
  return Tuning::of(played);
}

bool JournalEntry::differsFrom(const DataCenter& store) const {
  std::optional<Tuning> live = liveTuning(store);
  // The index is compared on its own: a journal of mode 2 differs from a store in mode 3 even if
  // both modes sound alike.
  return live && (activeModeIndex != store.activeModeIndex || !live->matches(store));
}

}  // namespace orlivo
