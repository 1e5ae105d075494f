/*
 * Checks the events the Bluetooth plugin sends, both as maps and by what the application's link
 * makes of them. A table gives for each event a builder, its exact keys and the line expected from
 * the link's handlers. The fixture hooks those handlers and streams up to one shared trace, and a
 * fake plugin sends the built map through the real messenger. The trace has to be cleared before a
 * send and the scheduler run after it, or the comparison sees another event's lines or none. Two
 * further tests look at the bytes of a value and at which descriptor writes count as ready.
 */
#include "plugins/bluetoothle/plugin_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/protocol/message_center.h"
#include "tests/ble/fake_ble_plugin.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

enum class Kind { kText, kInt, kBytes, kList, kMap };

// The switch has no default, so a compiler can warn when a new Kind is not handled; the return
// after it serves only a value outside the enum.
bool hasKind(const ChannelValue& v, Kind kind) {
  switch (kind) {
    case Kind::kText:
      return v.isString();
    case Kind::kInt:
      return v.isInt();
    case Kind::kBytes:
      return v.isBytes();
    case Kind::kList:
      return v.isList();
    case Kind::kMap:
      return v.isMap();
  }
  return false;
}

// Where text stays null only the kind of the value is checked, since such a value is free to
// differ from event to event.
struct Field {
  const char* key;
  Kind kind;
  const char* text = nullptr;  // the exact text, for keys the link routes on
};

// One event: how it is built, every key it must carry (no more), and what the application's
// link must make of it.
struct EventCase {
  const char* name;
  // A function rather than a finished map, so the event is built while the test runs and not
  // during the start-up of the program's static objects.
  std::function<ChannelMap()> build;
  std::vector<Field> fields;
  const char* heard;  // what the link's handlers report for it
};

const char* const kNotify = "0000ae02-0000-1000-8000-00805f9b34fb";

// The rows go through one fixture in this order. The heard line is written by the handlers in
// PluginEventsTest, so a change of wording there has to be made here too.
const EventCase kEvents[] = {
    {"scan result",
     [] {
       return PluginEvents::scanResult("DSP", "AA:BB", {0x4F, 0x56}, -60);
     },
     {{"type", Kind::kText, "ScanResult"},
      {"name", Kind::kText},
      {"deviceId", Kind::kText},
      {"manufacturerData", Kind::kBytes},
      {"rssi", Kind::kInt}},
     "scan DSP AA:BB -60"},
    {"connected",
     [] { return PluginEvents::connectionState("AA:BB", true); },
     {{"type", Kind::kText, "ConnectionState"},
      {"deviceId", Kind::kText},
      {"state", Kind::kText, "connected"}},
     "connection AA:BB up"},
    {"disconnected",
     [] { return PluginEvents::connectionState("AA:BB", false); },
     {{"type", Kind::kText, "ConnectionState"},
      {"deviceId", Kind::kText},
      {"state", Kind::kText, "disconnected"}},
     "connection AA:BB down"},
    {"mtu",
     [] { return PluginEvents::mtuChanged("AA:BB", 247); },
     {{"deviceId", Kind::kText}, {"mtuConfig", Kind::kInt}},
     "mtu 247"},
    {"services",
     [] {
       // One event with two services must call the service handler twice, in list order, which is
       // why the expected trace holds two parts joined by '|'.
       return PluginEvents::servicesDiscovered("AA:BB", {"s1", "s2"});
     },
     {{"ServiceState", Kind::kText, "discovered"},
      {"deviceId", Kind::kText},
      {"services", Kind::kList}},
     "service AA:BB s1|service AA:BB s2"},
    {"value",
     [] {
       // The zero in the middle shows that the bytes are carried by count and do not end at a NUL:
       // ef00ff, not ef.
       return PluginEvents::characteristicValue("AA:BB", kNotify, Bytes{0xEF, 0x00, 0xFF});
     },
     {{"deviceId", Kind::kText}, {"characteristicValue", Kind::kMap}},
     "value AA:BB 0000ae02-0000-1000-8000-00805f9b34fb ef00ff"},
    {"notifiable ready",
     [] { return PluginEvents::notifiable(kNotify, true); },
     {{"type", Kind::kText, "Notifiable"},
      {"characteristic", Kind::kText},
      {"state", Kind::kText, "ready"}},
     "notifiable 0000ae02-0000-1000-8000-00805f9b34fb ready"},
    {"notifiable failed",
     [] { return PluginEvents::notifiable(kNotify, false); },
     {{"type", Kind::kText, "Notifiable"},
      {"characteristic", Kind::kText},
      {"state", Kind::kText, "failed"}},
     "notifiable 0000ae02-0000-1000-8000-00805f9b34fb not ready"},
};

class PluginEventsTest : public testkit::CoreTest {
 protected:
  // The fake plugin gets the messenger of the context that CoreTest owns, the same context the
  // link is taken from, so what it sends arrives at the handlers set below.
  PluginEventsTest() : plugin(context.get<ChannelMessenger>()) {
    BluetoothLE& ble = the<BluetoothLE>();
    ble.setConnectionHandler([this](const std::string& id, BlueConnectionState state) {
      heard("connection " + id + (state == BlueConnectionState::kConnected ? " up" : " down"));
    });
    ble.setServiceHandler([this](const std::string& id, const std::string& uuid) {
      heard("service " + id + " " + uuid);
    });
    ble.setNotifiableHandler([this](const std::string& characteristic, bool ready) {
      heard("notifiable " + characteristic + (ready ? " ready" : " not ready"));
    });
    ble.setValueHandler([this](const std::string& id, const std::string& c, const Bytes& v) {
      heard("value " + id + " " + c + " " + toHex(v));
    });
    // Scan results and MTU changes come as streams, not through a single handler, and listen()
    // returns a subscription that the fixture keeps as a member.
    scans = ble.scanResultStream().listen([this](const ScanResult& r) {
      heard("scan " + r.name + " " + r.deviceId + " " + std::to_string(r.rssi));
    });
    mtus =
        ble.mtuStream().listen([this](std::int64_t mtu) { heard("mtu " + std::to_string(mtu)); });
  }

  // The bar goes only between lines: "a" on an empty trace gives "a", then "b" gives "a|b".
  void heard(const std::string& line) { trace += (trace.empty() ? "" : "|") + line; }

  testkit::FakeBlePlugin plugin;
  StreamSubscription scans;
  StreamSubscription mtus;
  std::string trace;
};

TEST_F(PluginEventsTest, EveryEventHasItsShapeAndReachesTheLink) {
  for (const EventCase& c : kEvents) {
    SCOPED_TRACE(c.name);
    ChannelMap event = c.build();
    // The equal count together with the lookups below shows that the map has exactly the listed
    // keys; the lookups alone would miss an extra one.
    EXPECT_EQ(event.size(), c.fields.size()) << "keys beyond the documented ones";
    for (const Field& f : c.fields) {
      auto it = event.find(f.key);
      // This has to be an ASSERT, because the lines after it dereference the iterator.
      ASSERT_NE(it, event.end()) << f.key;
      EXPECT_TRUE(hasKind(it->second, f.kind)) << f.key;
      if (f.text != nullptr) {
        EXPECT_EQ(it->second.asString(), f.text) << f.key;
      }
    }
    trace.clear();
    plugin.send(event);
    scheduler.runAll();
    EXPECT_EQ(trace, c.heard);
  }
}

TEST_F(PluginEventsTest, CharacteristicValueCarriesEveryByteAsAnInteger) {
  // 0x80 and 0xFF have the top bit set: read as signed bytes they would turn into -128 and -1,
  // while the last element is expected to be 255.
  ChannelMap event = PluginEvents::characteristicValue("D", kNotify, Bytes{0x00, 0x7F, 0x80, 0xFF});
  const ChannelValue& inner = event.at("characteristicValue");
  EXPECT_EQ(inner.at("characteristic").asString(), kNotify);
  const ChannelList& values = inner.at("value").asList();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0].asInt(), 0);
  EXPECT_EQ(values[3].asInt(), 255);
}

TEST_F(PluginEventsTest, IndicationsEnabledNameTheCharacteristicNotItsDescriptor) {
  struct Case {
    const char* descriptor;
    Bytes value;
    bool ready;
  };
  // The two bytes are a little-endian number: 02 00 is bit 1, indications, and 01 00 is bit 0,
  // notifications. Only the first row has both the right descriptor and the indication bit.
  const Case cases[] = {
      {PluginEvents::kClientConfigurationUuid, {0x02, 0x00}, true},
      {PluginEvents::kClientConfigurationUuid, {0x01, 0x00}, false},  // notifications only
      {PluginEvents::kClientConfigurationUuid, {0x00, 0x00}, false},  // switched off
      {"00002901-0000-1000-8000-00805f9b34fb", {0x02, 0x00}, false},  // another descriptor
  };
  for (const Case& c : cases) {
    std::optional<ChannelMap> event =
        PluginEvents::descriptorWritten(c.descriptor, c.value, kNotify);
    ASSERT_EQ(event.has_value(), c.ready) << c.descriptor << " " << toHex(c.value);
    if (event) {
      // The whole map must equal the one notifiable() builds, so a descriptor write and a direct
      // report look the same to the link.
      EXPECT_EQ(*event, PluginEvents::notifiable(kNotify, true));
      EXPECT_EQ(event->at("characteristic").asString(), kNotify);
    }
  }
}

}  // namespace
}  // namespace orlivo
