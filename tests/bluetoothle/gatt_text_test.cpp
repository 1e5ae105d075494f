// What the Windows backend reads from the system: UUIDs, addresses in interface paths, UTF-16
// names and value-changed events, each refused when it has another shape.
#include "plugins/bluetoothle/windows/gatt_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plugins/bluetoothle/windows/notification_relay.h"

namespace orlivo {
namespace {

// A UUID comes in a short or a long form, and both must give the same 36-character lower-case
// text, because that text is compared as a string further up.
TEST(GattText, UuidsReadAsTheChannelWritesThem) {
  gatt::BTH_LE_UUID shortForm{};
  shortForm.IsShortUuid = TRUE;
  // The 16 bits go into the first group of the Bluetooth base UUID: 0xAE02 becomes 0000ae02 and
  // the tail is fixed.
  shortForm.Value.ShortUuid = 0xAE02;
  EXPECT_EQ(GattText::uuid(shortForm), "0000ae02-0000-1000-8000-00805f9b34fb");
  gatt::BTH_LE_UUID longForm{};
  // IsShortUuid is still zero from the braces, which selects the long member of the union. The
  // text goes in with upper-case digits and must come out in lower case.
  longForm.Value.LongUuid = *GattText::guidFromText("0000AE00-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(GattText::uuid(longForm), "0000ae00-0000-1000-8000-00805f9b34fb");
  EXPECT_EQ(GattText::guid(gatt::GUID_BLUETOOTHLE_DEVICE_INTERFACE),
            "781aee18-7733-4ce4-add0-91f41c67b592");
  // Broken in turn: no text, one digit short, an x where the first hyphen belongs, a g as the last
  // digit, and braces. The braced text is 36 characters long like a good one, so a length check
  // alone would let it through.
  for (const char* bad :
       {"", "0000ae00-0000-1000-8000-00805f9b34f", "0000ae00x0000-1000-8000-00805f9b34fb",
        "0000ae00-0000-1000-8000-00805f9b34fg", "{0000ae00-0000-1000-8000-00805f9b34}"}) {
    EXPECT_FALSE(GattText::guidFromText(bad).has_value()) << bad;
  }
}

TEST(GattText, AddressesComeFromTheDeviceAndServicePathsAlike) {
  struct Case {
    const char* path;
    std::optional<std::string> address;
  };
  // The address is the twelve hex digits between the last underscore and the second '#'. The
  // service path has several underscores before it, so the first one would give the wrong place.
  // Either letter case is read, and the result is upper case with colons.
  const Case cases[] = {
      {R"(\\?\BTHLE#Dev_c0a1b2c3d4e5#7&1a2b&0&0#{781aee18-7733-4ce4-add0-91f41c67b592})",
       "C0:A1:B2:C3:D4:E5"},
      {R"(\\?\BTHLEDevice#{0000ae00-0000-1000-8000-00805f9b34fb}_Dev_VID&02000a_PID&0001_REV&0001_C0A1B2C3D4E5#8&2e&0&0010#{6e3bb679})",
       "C0:A1:B2:C3:D4:E5"},
      {R"(\\?\BTHLE#Dev_c0a1b2c3d4#7&1a2b&0&0#{...})", std::nullopt},    // too short
      {R"(\\?\BTHLE#Devc0a1b2c3d4e5#7&1a2b&0&0#{...})", std::nullopt},   // no underscore
      {R"(\\?\BTHLE#Dev_c0a1b2c3d4eg#7&1a2b&0&0#{...})", std::nullopt},  // not hex
      {R"(\\?\BTHLE#Dev_c0a1b2c3d4e5)", std::nullopt},                   // no second '#'
      {"", std::nullopt},
      {"#_#", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GattText::addressOfInterfacePath(c.path), c.address) << c.path;
  }
}

TEST(GattText, Utf16NamesBecomeUtf8) {
  // D83D DD0A is one surrogate pair, U+1F50A, four bytes in UTF-8. DC00 has no high half before it
  // and turns into U+FFFD, the bytes EF BF BD.
  const std::vector<WCHAR> name = {u'D', 0x529F, 0x653E, 0xD83D, 0xDD0A, 0xDC00, u'x', 0, u'y'};
  // 功放, a speaker outside the basic plane, a lone low surrogate, and nothing after the NUL.
  EXPECT_EQ(GattText::utf8(name.data(), name.size()), "D功放\xF0\x9F\x94\x8A\xEF\xBF\xBDx");
  EXPECT_EQ(GattText::utf8(name.data(), 4), "D功放\xEF\xBF\xBD") << "a pair cut by the end";
  EXPECT_EQ(GattText::utf8(nullptr, 3), "");
  EXPECT_EQ(GattText::hresult(static_cast<HRESULT>(0x8007048F)), "0x8007048F");
}

TEST(NotificationRelay, ReadsAValueOnlyWithinTheSizeTheEventGives) {
  // The value structure ends in an array of variable length, so it is laid over ULONGs, which give
  // it the alignment and the room behind the header.
  std::vector<ULONG> storage(4);
  auto* value = reinterpret_cast<gatt::BTH_LE_GATT_CHARACTERISTIC_VALUE*>(storage.data());
  value->DataSize = 3;
  value->Data[0] = 0xEF;
  constexpr std::size_t kHeader = offsetof(gatt::BTH_LE_GATT_CHARACTERISTIC_VALUE, Data);
  gatt::BLUETOOTH_GATT_VALUE_CHANGED_EVENT event{};
  event.CharacteristicValue = value;
  event.CharacteristicValueDataSize = kHeader + 3;
  ASSERT_TRUE(NotificationRelay::valueOf(&event).has_value());
  EXPECT_EQ(NotificationRelay::valueOf(&event)->size(), 3u);
  EXPECT_EQ(NotificationRelay::valueOf(&event)->front(), 0xEF);

  event.CharacteristicValueDataSize = kHeader + 2;  // claims more than it holds
  EXPECT_FALSE(NotificationRelay::valueOf(&event).has_value());
  // One byte does not even cover the DataSize field, so the event's size has to be checked against
  // the header before DataSize means anything.
  event.CharacteristicValueDataSize = 1;
  EXPECT_FALSE(NotificationRelay::valueOf(&event).has_value());
  event.CharacteristicValue = nullptr;
  EXPECT_FALSE(NotificationRelay::valueOf(&event).has_value());
  EXPECT_FALSE(NotificationRelay::valueOf(nullptr).has_value());
}

}  // namespace
}  // namespace orlivo
