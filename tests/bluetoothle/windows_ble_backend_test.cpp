// The Windows backend against the stand-in of the Windows GATT API: what the device list gets,
// the connection's events and handles, every failure of the system, and how value changes of
// the system's callback thread reach the application thread.
#include "plugins/bluetoothle/windows/windows_ble_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/posted_task_queue.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "plugins/bluetoothle/plugin_events.h"
#include "plugins/bluetoothle/unsupported_radio.h"
#include "simulator/processor_settings.h"
#include "tests/bluetoothle/stand_in_harness.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// The three differ in the last digits of the first group only: ae00 is the service opened, ae01
// takes the writes and ae02 sends the indications.
constexpr const char* kService = "0000ae00-0000-1000-8000-00805f9b34fb";
constexpr const char* kWrite = "0000ae01-0000-1000-8000-00805f9b34fb";
constexpr const char* kNotify = "0000ae02-0000-1000-8000-00805f9b34fb";

class WindowsBackendTest : public testkit::CoreTest {
 protected:
  // radio copies the deliver control out of standIn, so standIn has to be declared before it.
  WindowsBackendTest() : radio(standIn.deliver) { standIn.reset(1, 1, 2); }

  // A second make() replaces the backend: the new one is built first, then the old one is
  // destroyed. The sink stores the thread beside the event, so eventThreads[i] belongs to
  // events[i].
  void make(const GattApi& api) {
    backend = std::make_unique<WindowsBleBackend>(api, posted, [this](const ChannelValue& e) {
      eventThreads.push_back(std::this_thread::get_id());
      events.push_back(e.asMap());
    });
  }
  void make() { make(standIn.table()); }

  MethodResult call(const std::string& method, ChannelMap arguments = {}) {
    return backend->handle(method, ChannelValue(std::move(arguments)));
  }
  // Adds the id of the first device to the given arguments and overwrites a deviceId already in
  // them.
  ChannelMap onDevice(ChannelMap more = {}) {
    more["deviceId"] = id();
    return more;
  }
  std::string id(int device = 0) const { return standIn.deviceId(device); }

  // Scans, connects, discovers and enables indications, as the link does.
  void connect() {
    // The order is fixed: connecting needs a device seen in a scan, and the later requests need
    // the connection. The ASSERT macros return from the function they stand in, which is why these
    // helpers return void.
    ASSERT_TRUE(call("startScan").ok);
    ASSERT_TRUE(call("connect", onDevice()).ok);
    ASSERT_TRUE(call("discoverServices", onDevice()).ok);
    ASSERT_TRUE(
        call("setNotifiable", onDevice({{"service", kService}, {"characteristic", kNotify}})).ok);
    // The events of the set-up are still in the queue at this point. They are run first and then
    // thrown away, so that a test sees only what follows.
    posted.runPending();
    events.clear();
  }
  // What the processor answers to its init message: a password request, in indications.
  void writeInit() {
    const Bytes init = InitMessage().build(the<MessageCenter>().scope());
    ASSERT_TRUE(call("writeValue", onDevice({{"characteristic", kWrite}, {"value", init}})).ok);
  }

  // The right password: the processor answers with its description and its parameter dump.
  void writePassword() {
    const Bytes frame = AuthenticateMessage(ProcessorSettings::kDefaultPassword)
                            .build(the<MessageCenter>().scope());
    // A frame of 45 bytes goes out as 20, 20 and 5; std::min keeps the last chunk from reaching
    // past the end.
    for (std::size_t at = 0; at < frame.size(); at += 20) {
      Bytes chunk(frame.begin() + static_cast<std::ptrdiff_t>(at),
                  frame.begin() + static_cast<std::ptrdiff_t>(std::min(frame.size(), at + 20)));
      ASSERT_TRUE(call("writeValue", onDevice({{"characteristic", kWrite}, {"value", chunk}})).ok);
    }
  }

  // The types and states of the events received, in order.
  std::vector<std::string> heard() const {
    std::vector<std::string> out;
    for (const ChannelMap& e : events) {
      // The state is asked for first because connection and notifiable events have a type as well,
      // and their state says more. What falls through to the last branch must have a type, since
      // at() throws without one.
      if (e.count("state") != 0) {
        out.push_back(e.at("state").asString());
      } else if (e.count("ServiceState") != 0) {
        out.push_back("services");
      } else if (e.count("characteristicValue") != 0) {
        out.push_back("value");
      } else {
        out.push_back(e.at("type").asString());
      }
    }
    return out;
  }

  testkit::StandIn standIn;
  testkit::RadioThread radio;
  // Declared before the backend and so destroyed after it: the backend holds on to the queue it
  // posts to.
  PostedTaskQueue posted;
  std::unique_ptr<WindowsBleBackend> backend;
  std::vector<ChannelMap> events;
  std::vector<std::thread::id> eventThreads;
};

TEST_F(WindowsBackendTest, ListsThePairedDevicesThatOfferTheServiceWithoutRssi) {
  struct Case {
    int amplifiers;
    int others;
  };
  // The counts cover no device at all, only devices without the service, a mix, and two that offer
  // it, so both the filter and the order are seen.
  for (Case c : {Case{0, 0}, Case{0, 2}, Case{1, 1}, Case{2, 1}}) {
    SCOPED_TRACE(std::to_string(c.amplifiers) + " amplifiers, " + std::to_string(c.others) +
                 " other devices");
    standIn.reset(c.amplifiers, c.others, 2);
    make();
    events.clear();
    EXPECT_TRUE(call("startScan").ok);
    // startScan may only post its results. A sink called from inside the request would get events
    // before the caller has its answer.
    EXPECT_TRUE(events.empty()) << "listed from inside the request";
    posted.runPending();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(c.amplifiers));
    for (int i = 0; i < c.amplifiers; ++i) {
      EXPECT_EQ(events[i], PluginEvents::pairedDevice(i == 0 ? "DSP 功放" : "OV-DSP 2", id(i)));
    }
    EXPECT_EQ(standIn.openHandles(), 0) << "every device information set is destroyed";
  }
  EXPECT_EQ(id(1), "C0:FF:EE:00:00:02");
}

TEST_F(WindowsBackendTest, WithoutARadioItIsSupportedButNotAvailable) {
  standIn.setRadio(0);
  make();
  EXPECT_TRUE(backend->isSupported());
  EXPECT_FALSE(backend->isAvailable());
  EXPECT_EQ(call("startScan").error, "Bluetooth is not available");
  // The backend is not rebuilt: availability is asked of the system at each call, so a radio
  // switched on later is noticed.
  standIn.setRadio(1);
  EXPECT_TRUE(backend->isAvailable());
}

// The parameter is an index into GattApi::entries(), so an entry added to that table gets its own
// test without a change here.
class WindowsBackendWithoutEntryTest : public WindowsBackendTest,
                                       public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WindowsBackendWithoutEntryTest, SaysBluetoothLeIsNotAvailableAndRefusesEveryRequest) {
  // One missing function is enough to make the backend unsupported as a whole; it must not start
  // and then fail halfway through a connection.
  make(standIn.tableWithout(GattApi::entries()[GetParam()].name));
  EXPECT_FALSE(backend->isSupported());
  EXPECT_FALSE(backend->isAvailable());
  for (const char* method : {"startScan", "stopScan", "connect", "disconnect", "discoverServices",
                             "setNotifiable", "writeValue"}) {
    // Compared with the constant of UnsupportedRadio, so the application shows one and the same
    // reason for both.
    EXPECT_EQ(call(method, onDevice()).error, UnsupportedRadio::kReason) << method;
  }
}

// The end of the range is left out, so the indices run from 0 to kEntryCount - 1. The entry's name
// becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(EveryEntry, WindowsBackendWithoutEntryTest,
                         ::testing::Range<std::size_t>(0, GattApi::kEntryCount),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(GattApi::entries()[info.param].name);
                         });

TEST_F(WindowsBackendTest, APlaceholderOfTheApiOrTheSystemsTableUnderWineIsNotSupported) {
  // A GATT function that answers "not implemented" is a placeholder, whatever else is there.
  for (HRESULT placeholder : {win32::kNotImplemented, win32::fromWin32(120), HRESULT{0}}) {
    standIn.fail("BluetoothGATTGetServices", placeholder);
    EXPECT_EQ(WindowsBleBackend(standIn.table(), posted, nullptr).isSupported(), placeholder == 0);
  }
  // No test system has a Windows Bluetooth LE stack: natively there is none, and Wine's GATT
  // functions are stubs that must never be called.
  if (GattApi::runningUnderWine() || !GattApi::loadSystem().missing().empty()) {
    WindowsBleBackend system(GattApi::loadSystem(), posted, nullptr);
    EXPECT_FALSE(system.isSupported());
    EXPECT_EQ(system.handle("startScan", ChannelValue(ChannelMap{})).error,
              UnsupportedRadio::kReason);
  }
}

TEST_F(WindowsBackendTest, ConnectsEnablesIndicationsAndClosesEveryHandleOnDisconnect) {
  make();
  ASSERT_TRUE(call("startScan").ok);
  ASSERT_TRUE(call("connect", onDevice()).ok);
  ASSERT_TRUE(call("discoverServices", onDevice()).ok);
  ASSERT_TRUE(
      call("setNotifiable", onDevice({{"service", kService}, {"characteristic", kNotify}})).ok);
  posted.runPending();
  // The order matters as much as the content: the indices 2 and 3 used below rely on it.
  ASSERT_EQ(heard(), (std::vector<std::string>{"ScanResult", "connected", "services", "ready"}));
  EXPECT_EQ(events[2].at("services").asList(),
            (ChannelList{"00001800-0000-1000-8000-00805f9b34fb",
                         "00001801-0000-1000-8000-00805f9b34fb", kService}));
  EXPECT_EQ(events[3], PluginEvents::notifiable(kNotify, true));
  // Two handles stay open while the link is up, one from connect and one from setNotifiable, and
  // disconnect has to give back both.
  EXPECT_EQ(standIn.openHandles(), 2) << "the device and its service";
  EXPECT_EQ(standIn.activeRegistrations(), 1);

  events.clear();
  ASSERT_TRUE(call("disconnect", onDevice()).ok);
  posted.runPending();
  EXPECT_EQ(heard(), std::vector<std::string>{"disconnected"});
  EXPECT_EQ(standIn.openHandles(), 0);
  EXPECT_EQ(standIn.activeRegistrations(), 0);
  EXPECT_FALSE(backend->hasLink(id()));
  // The link is erased by the first disconnect, so a second one is refused instead of sending
  // another event.
  EXPECT_EQ(call("disconnect", onDevice()).error, "not connected: " + id());
}

TEST_F(WindowsBackendTest, WritesWithoutResponseWhereTheCharacteristicAllowsItElseWithResponse) {
  for (bool withoutResponse : {true, false}) {
    standIn.reset(1, 0, 2);
    standIn.setWritableWithoutResponse(0, withoutResponse ? 1 : 0);
    make();
    connect();
    writeInit();
    // Flag 0 is a write with response. The pending notifications below show that the write reached
    // the processor in both modes.
    EXPECT_EQ(standIn.lastWriteFlags(),
              withoutResponse ? gatt::BLUETOOTH_GATT_FLAG_WRITE_WITHOUT_RESPONSE : 0u);
    EXPECT_GT(standIn.pendingNotifications(), 0) << "the processor answered";
  }
}

TEST_F(WindowsBackendTest, RefusesRequestsItCannotServe) {
  make();
  // No scan has run yet. The backend connects only to devices it has listed, because the scan is
  // where it learns about them.
  EXPECT_EQ(call("connect", onDevice()).error, "device not seen in a scan: " + id());
  EXPECT_EQ(call("discoverServices", onDevice()).error, "not connected: " + id());
  EXPECT_EQ(call("teleport").error, "unknown method teleport");
  ASSERT_TRUE(call("startScan").ok);
  ASSERT_TRUE(call("connect", onDevice()).ok);
  // Connected, but setNotifiable has not yet opened the service that a write goes through.
  EXPECT_EQ(call("writeValue", onDevice({{"characteristic", kWrite}, {"value", Bytes{1}}})).error,
            "no open service on " + id());
  // A refused setNotifiable must leave the link usable: the next one, with the right service, has
  // to succeed on the same connection.
  EXPECT_FALSE(call("setNotifiable", onDevice({{"service", "00001800-0000-1000-8000-00805f9b34fb"},
                                               {"characteristic", kNotify}}))
                   .ok);
  ASSERT_TRUE(
      call("setNotifiable", onDevice({{"service", kService}, {"characteristic", kNotify}})).ok);
  // From here on the service is open, so these refusals come from the arguments and no longer from
  // the state of the link.
  EXPECT_EQ(call("writeValue", onDevice({{"characteristic", kWrite}, {"value", "text"}})).error,
            "value must be a byte array");
  EXPECT_EQ(call("writeValue",
                 onDevice({{"characteristic", kNotify + std::string("x")}, {"value", Bytes{1}}}))
                .error,
            std::string("unknown characteristic ") + kNotify + "x");
}

// One failing system function at the step that calls it.
struct FailureCase {
  const char* function;
  HRESULT code;
  const char* step;  // the request that fails
  const char* answer;
  std::vector<std::string> heard;  // the events that follow the failing request
  bool linkKept;
};

// fromWin32 puts the error number into the low 16 bits under 0x8007: 5 gives 0x80070005, and the
// answers in the table spell out that number.
const HRESULT kAccessDenied = win32::fromWin32(5);
const HRESULT kGone = win32::fromWin32(win32::kErrorDeviceNotConnected);

class WindowsBackendFailureTest : public WindowsBackendTest,
                                  public ::testing::WithParamInterface<FailureCase> {};

// Walks through the life of a connection up to the step named in the case, makes one function fail
// there, and then checks the answer, the events, the link and the clean-up. At the end the failure
// is lifted and a new connection must come up.
TEST_P(WindowsBackendFailureTest, AnswersWithTheCodeAndEndsTheLinkOnlyWhenTheDeviceIsGone) {
  const FailureCase& c = GetParam();
  make();
  ASSERT_TRUE(call("startScan").ok);
  std::vector<std::string> steps = {"connect", "discoverServices", "setNotifiable", "writeValue",
                                    "disconnect"};
  for (const std::string& step : steps) {
    if (step == c.step) {
      // Armed only just before the step, because a function can be called by several of them:
      // CreateFileW serves connect as well as setNotifiable, and armed earlier it would stop the
      // walk at connect.
      standIn.fail(c.function, c.code);
      // Events of the steps before are still queued; running and dropping them leaves only those
      // of the failing request for the comparison.
      posted.runPending();
      events.clear();
    }
    ChannelMap arguments = onDevice();
    if (step == "setNotifiable") {
      arguments = onDevice({{"service", kService}, {"characteristic", kNotify}});
    } else if (step == "writeValue") {
      arguments = onDevice({{"characteristic", kWrite}, {"value", Bytes{0xEF}}});
    }
    MethodResult result = call(step, arguments);
    if (step != c.step) {
      ASSERT_TRUE(result.ok) << step << ": " << result.error;
      // Steps before the chosen one only prepare the ground and must succeed; the ones after it
      // are never run, because the loop breaks below.
      continue;
    }
    EXPECT_EQ(result.ok, c.answer == nullptr) << result.error;
    if (c.answer != nullptr) {
      EXPECT_EQ(result.error, c.answer);
    }
    posted.runPending();
    EXPECT_EQ(heard(), c.heard);
    EXPECT_EQ(backend->hasLink(id()), c.linkKept);
    break;
  }
  // Lifted before the clean-up, so that the disconnect and the new connection below run without
  // the failure.
  standIn.fail(c.function, 0);
  // A case that ended the link has nothing left to disconnect, and the request would be refused.
  if (backend->hasLink(id())) {
    ASSERT_TRUE(call("disconnect", onDevice()).ok);
  }
  EXPECT_EQ(standIn.openHandles(), 0) << "no handle is left open, whatever failed";
  EXPECT_EQ(standIn.activeRegistrations(), 0);
  // The link is usable again: the next connection comes up.
  posted.runPending();
  events.clear();
  // No new scan is needed: losing the link must not make the backend forget a device it has
  // listed.
  ASSERT_TRUE(call("connect", onDevice()).ok);
  posted.runPending();
  EXPECT_EQ(heard(), std::vector<std::string>{"connected"});
}

// Access denied leaves an existing link in place, while a device that is gone, or error 121 on a
// write, ends it. In setNotifiable a failure also reports "failed", after "disconnected" when both
// occur. The last row shows that a failing unregistration does not stop a disconnect: the request
// succeeds and the link is gone.
INSTANTIATE_TEST_SUITE_P(
    Calls, WindowsBackendFailureTest,
    ::testing::Values(
        FailureCase{"CreateFileW",
                    kAccessDenied,
                    "connect",
                    "CreateFileW failed: 0x80070005",
                    {"disconnected"},
                    false},
        FailureCase{"BluetoothGATTGetServices",
                    kAccessDenied,
                    "discoverServices",
                    "BluetoothGATTGetServices failed: 0x80070005",
                    {},
                    true},
        FailureCase{"BluetoothGATTGetServices",
                    kGone,
                    "discoverServices",
                    "BluetoothGATTGetServices failed: 0x8007048F",
                    {"disconnected"},
                    false},
        FailureCase{"CreateFileW",
                    kAccessDenied,
                    "setNotifiable",
                    "CreateFileW failed: 0x80070005",
                    {"failed"},
                    true},
        FailureCase{"BluetoothGATTGetCharacteristics",
                    kAccessDenied,
                    "setNotifiable",
                    "BluetoothGATTGetCharacteristics failed: 0x80070005",
                    {"failed"},
                    true},
        FailureCase{"BluetoothGATTGetDescriptors",
                    kAccessDenied,
                    "setNotifiable",
                    "BluetoothGATTGetDescriptors failed: 0x80070005",
                    {"failed"},
                    true},
        FailureCase{"BluetoothGATTSetDescriptorValue",
                    kGone,
                    "setNotifiable",
                    "BluetoothGATTSetDescriptorValue failed: 0x8007048F",
                    {"disconnected", "failed"},
                    false},
        FailureCase{"BluetoothGATTRegisterEvent",
                    kAccessDenied,
                    "setNotifiable",
                    "BluetoothGATTRegisterEvent failed: 0x80070005",
                    {"failed"},
                    true},
        FailureCase{"BluetoothGATTSetCharacteristicValue",
                    kAccessDenied,
                    "writeValue",
                    "BluetoothGATTSetCharacteristicValue failed: 0x80070005",
                    {},
                    true},
        FailureCase{"BluetoothGATTSetCharacteristicValue",
                    win32::fromWin32(121),
                    "writeValue",
                    "BluetoothGATTSetCharacteristicValue failed: 0x80070079",
                    {"disconnected"},
                    false},
        FailureCase{
            "BluetoothGATTUnregisterEvent", kGone, "disconnect", nullptr, {"disconnected"}, false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
      // The index keeps the names apart, since the same function and step can occur twice with
      // different codes.
      return std::string(info.param.function) + "In" + info.param.step + "_" +
             std::to_string(info.index);
    });

TEST_F(WindowsBackendTest, AFailingEnumerationListsNothing) {
  make();
  // These are the three steps of one enumeration: opening the device set, walking through it and
  // reading a path. The later two fail with a set already open, which has to be destroyed all the
  // same, as the handle count shows.
  for (const char* function : {"SetupDiGetClassDevsW", "SetupDiEnumDeviceInterfaces",
                               "SetupDiGetDeviceInterfaceDetailW"}) {
    standIn.fail(function, kAccessDenied);
    events.clear();
    // The radio is found by the same enumeration, so the scan cannot start either.
    EXPECT_FALSE(backend->isAvailable()) << function;
    EXPECT_EQ(call("startScan").error, "Bluetooth is not available") << function;
    posted.runPending();
    EXPECT_TRUE(events.empty()) << function;
    EXPECT_EQ(standIn.openHandles(), 0) << function;
    // Lifted in each round, so the next function fails alone.
    standIn.fail(function, 0);
  }
}

// Value changes come on the system's thread while the application thread is busy elsewhere:
// none may reach the event sink before the application thread takes them, and then all of them
// arrive there, in order.
TEST_F(WindowsBackendTest, ValueChangesOfTheSystemThreadReachTheSinkOnTheApplicationThread) {
  make();
  connect();
  writeInit();
  writePassword();
  const int waiting = standIn.pendingNotifications();
  // A large number is needed here: with a handful of values, lost or reordered ones would hardly
  // show.
  ASSERT_GT(waiting, 100) << "the password request, the description and the dump";

  radio.start();  // the system's thread calls back while this thread is busy ...
  // wait() returns only when the other thread has finished its delivery, so the events can be
  // looked at from here without a lock.
  ASSERT_EQ(radio.wait(), waiting);
  EXPECT_TRUE(events.empty()) << "a value change reached the sink on the system's thread";
  // One task is posted for each value change; none are merged or left out.
  EXPECT_EQ(posted.pendingCount(), static_cast<std::size_t>(waiting));

  posted.runPending();  // ... and takes them when it gets to it
  ASSERT_EQ(events.size(), static_cast<std::size_t>(waiting));
  Bytes joined;
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The thread recorded by the sink must be the one that called runPending(), not the radio
    // thread.
    EXPECT_EQ(eventThreads[i], std::this_thread::get_id());
    const ChannelValue& value = events[i].at("characteristicValue");
    EXPECT_EQ(value.at("characteristic").asString(), kNotify);
    EXPECT_LE(value.at("value").asList().size(), 20u);
    for (const ChannelValue& b : value.at("value").asList()) {
      // The bytes travel as integers from 0 to 255 and are turned back here to join the pieces
      // into one stream.
      joined.push_back(static_cast<std::uint8_t>(b.asInt()));
    }
  }
  EXPECT_EQ(joined.front(), 0xEF) << "the processor's reply, whole and in order";
}

// A callback can be late in two ways: its task already waits in the queue when the link ends, or
// the system still calls after the registration was removed. Neither may reach the sink, not even
// when the backend itself no longer exists.
TEST_F(WindowsBackendTest, CallbacksAfterDisconnectionAreDropped) {
  struct Case {
    const char* name;
    bool postedBeforeDisconnect;  // else the system calls back after the unregistration
    bool backendGone;
  };
  for (Case c : {Case{"posted, then disconnected", true, false},
                 Case{"called back after unregistering", false, false},
                 Case{"posted, then the backend ended", true, true}}) {
    SCOPED_TRACE(c.name);
    standIn.reset(1, 0, 2);
    make();
    connect();
    writeInit();
    if (c.postedBeforeDisconnect) {
      // The values are now in the queue but not yet taken, which is the moment at which the link
      // or the backend goes away.
      ASSERT_GT(radio.deliver(), 0);
    }
    if (c.backendGone) {
      // The queue outlives the backend here, so its tasks run without one and must notice that
      // before they touch it.
      backend.reset();
    } else {
      ASSERT_TRUE(call("disconnect", onDevice()).ok);
    }
    EXPECT_EQ(radio.deliver(), 0) << "nothing waits for a registration that is gone";
    // This forces one call for a registration that has ended; the 1 says that the call was made,
    // and the trace below that nothing came of it.
    EXPECT_EQ(standIn.deliverToUnregistered(), 1);
    posted.runPending();
    // connect() emptied the events, so only the end of the link can show. A backend that is
    // destroyed says nothing, not even "disconnected".
    EXPECT_EQ(heard(), c.backendGone ? std::vector<std::string>{}
                                     : std::vector<std::string>{"disconnected"});
    EXPECT_EQ(standIn.openHandles(), 0);
  }
}

}  // namespace
}  // namespace orlivo
