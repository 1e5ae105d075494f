/*
 * Translates between channel values and a byte form in which a tag byte is followed by the value's
 * content, with lists and maps nesting by recursion. Decoding folds tags, text indexes and counts
 * into range with a modulus instead of rejecting them, so mutated input still yields a value.
 * Encoding writes the same tags and text table, so both directions must change together.
 */
#include "fuzz/channel_value_codec.h"

#include <array>
#include <string>

namespace orlivo::fuzz {

namespace {

// The position of a tag is its byte value, so reordering changes what existing inputs mean.
// kTagCount stays last because the decoder uses it as the modulus: byte 14 gives 14 % 8 = 6, a
// list.
enum Tag { kNull, kBool, kInt, kDouble, kText, kBytes, kList, kMap, kTagCount };

// Texts are stored as their index here, so inserting or reordering entries changes what existing
// inputs decode to. The table must stay shorter than 255 entries to keep kRawText distinct.
constexpr std::array<const char*, 26> kKnownTexts = {"type",
                                                     "ScanResult",
                                                     "ConnectionState",
                                                     "Notifiable",
                                                     "deviceId",
                                                     "state",
                                                     "connected",
                                                     "disconnected",
                                                     "ready",
                                                     "characteristic",
                                                     "ServiceState",
                                                     "discovered",
                                                     "services",
                                                     "characteristicValue",
                                                     "value",
                                                     "mtuConfig",
                                                     "name",
                                                     "manufacturerData",
                                                     "rssi",
                                                     "0000ae00-0000-1000-8000-00805f9b34fb",
                                                     "0000ae01-0000-1000-8000-00805f9b34fb",
                                                     "0000ae02-0000-1000-8000-00805f9b34fb",
                                                     "DSP Simulator",
                                                     "AA:BB:CC:DD:EE:FF",
                                                     "",
                                                     "failed"};
constexpr int kRawText = 255;
constexpr int kMaxDepth = 6;
constexpr int kMaxItems = 16;

std::string decodeText(ByteReader& in) {
  int index = in.u8();
  if (index != kRawText) {
    // Indexes past the end wrap round: byte 27 gives 27 % 26 = 1, "ScanResult".
    return kKnownTexts[static_cast<std::size_t>(index) % kKnownTexts.size()];
  }
  // Raw text is 0 to 31 bytes long and may hold any bytes, including invalid UTF-8.
  ByteView raw = in.view(in.u8() % 32);
  return std::string(raw.begin(), raw.end());
}

// Prefers the one-byte table index; other text costs a marker byte, a length byte and its own
// bytes.
void encodeText(const std::string& text, ByteWriter& out) {
  for (std::size_t i = 0; i < kKnownTexts.size(); ++i) {
    if (text == kKnownTexts[i]) {
      out.u8(static_cast<int>(i));
      return;
    }
  }
  out.u8(kRawText).u8(static_cast<int>(text.size()));
  out.bytes(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

ChannelValue decodeChannelValue(ByteReader& in, int depth) {
  int tag = in.u8() % kTagCount;
  // Input that ends before the tag becomes a null value, whatever the failed read returned.
  if (!in.ok()) {
    return {};
  }
  switch (tag) {
    case kBool:
      return ChannelValue(in.u8() % 2 == 1);
    case kInt:
      // Passing through the signed 32-bit type extends the sign: FF FF FF FF becomes -1, not
      // 4294967295.
      return ChannelValue(static_cast<std::int64_t>(static_cast<std::int32_t>(in.u32())));
    case kDouble:
      // Dividing by seven gives mostly fractional values, such as 22 / 7 = 3.142857, while staying
      // finite.
      return ChannelValue(static_cast<double>(static_cast<std::int32_t>(in.u32())) / 7.0);
    case kText:
      return ChannelValue(decodeText(in));
    case kBytes:
      return ChannelValue(in.take(in.u8() % 64));
    case kList:
    case kMap: {
      // Containers at the depth limit are empty, which bounds the recursion whatever the input;
      // elsewhere they hold up to 15 items.
      int n = depth >= kMaxDepth ? 0 : in.u8() % kMaxItems;
      if (tag == kList) {
        ChannelList list;
        // A count larger than the remaining input ends the loop early, keeping the items read so
        // far.
        for (int i = 0; i < n && in.ok(); ++i) {
          list.push_back(decodeChannelValue(in, depth + 1));
        }
        return ChannelValue(std::move(list));
      }
      ChannelMap map;
      for (int i = 0; i < n && in.ok(); ++i) {
        // The key is read in a statement of its own so that its bytes come before the value's, the
        // order the encoder writes. A repeated key keeps the last value.
        std::string key = decodeText(in);
        map[key] = decodeChannelValue(in, depth + 1);
      }
      return ChannelValue(std::move(map));
    }
    default:
      return {};
  }
}

// For a value to decode back, its lengths, counts and depth must lie within the decoder's ranges,
// for example at most 63 bytes in a byte array and 15 items in a list.
void encodeChannelValue(const ChannelValue& value, ByteWriter& out) {
  if (value.isBool()) {
    out.u8(kBool).u8(value.asBool() ? 1 : 0);
  } else if (value.isInt()) {
    // Only the low 32 bits are kept, matching the width the decoder reads.
    out.u8(kInt).u32(static_cast<std::uint32_t>(value.asInt()));
  } else if (value.isDouble()) {
    out.u8(kDouble).u32(
        static_cast<std::uint32_t>(static_cast<std::int32_t>(value.asDouble() * 7)));
  } else if (value.isString()) {
    out.u8(kText);
    encodeText(value.asString(), out);
  } else if (value.isBytes()) {
    out.u8(kBytes).u8(static_cast<int>(value.asBytes().size())).bytes(value.asBytes());
  } else if (value.isList()) {
    out.u8(kList).u8(static_cast<int>(value.asList().size()));
    for (const ChannelValue& item : value.asList()) {
      encodeChannelValue(item, out);
    }
  } else if (value.isMap()) {
    out.u8(kMap).u8(static_cast<int>(value.asMap().size()));
    for (const auto& [key, item] : value.asMap()) {
      encodeText(key, out);
      encodeChannelValue(item, out);
    }
  } else {
    out.u8(kNull);
  }
}

}  // namespace orlivo::fuzz
