/*
 * Runs the plug-in with different command lines and checks which adapter name, if one is expected,
 * comes back in a Qt warning. The fixture puts its own message handler in place before the plug-in
 * is registered; the handler copies warnings into the running test's vector, and the test body
 * picks out those about adapters and compares the whole text. An availability request must then
 * still get an answer, whichever answer it is.
 */
#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>
#include <vector>

#include "tests/e2e/plugin_fixture.h"

namespace orlivo {
namespace {

// The plug-in's warnings while it is registered.
std::vector<std::string>* warnings = nullptr;

// Qt takes a plain function here, without a context pointer, so the handler reaches the fixture's
// vector through the global. Messages of other types are dropped.
void keepWarning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtWarningMsg && warnings != nullptr) {
    warnings->push_back(message.toStdString());
  }
}

struct AdapterCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* warnedAdapter;  // null: no adapter was asked for, so nothing is said
};

class BluetoothAdapterOptionTest : public BluetoothlePluginTest,
                                   public ::testing::WithParamInterface<AdapterCase> {
 protected:
  void SetUp() override {
    warnings = &_warnings;
    _previous = qInstallMessageHandler(keepWarning);
  }
  void TearDown() override {
    // The base goes first, while the handler and the vector are still in place, so a warning given
    // as the plug-in is released still has somewhere to go.
    BluetoothlePluginTest::TearDown();
    qInstallMessageHandler(_previous);
    warnings = nullptr;
  }

  std::vector<std::string> _warnings;
  QtMessageHandler _previous = nullptr;
};

// No machine that runs the tests has these adapters: each one asked for is named in a warning and
// the plug-in stays on the default adapter, still answering.
TEST_P(BluetoothAdapterOptionTest, AnAdapterThatIsNotThereIsNamedAndTheDefaultStays) {
  const AdapterCase& c = GetParam();
  registerPlugin(c.arguments);
  std::vector<std::string> aboutAdapters;
  for (const std::string& w : _warnings) {
    if (w.find("Bluetooth adapter") != std::string::npos) {
      aboutAdapters.push_back(w);
    }
  }
  if (c.warnedAdapter == nullptr) {
    // The streamed text is evaluated only if the check fails, and then there is a front element.
    EXPECT_TRUE(aboutAdapters.empty()) << aboutAdapters.front();
  } else {
    ASSERT_EQ(aboutAdapters.size(), 1u);
    EXPECT_EQ(aboutAdapters[0], std::string("no Bluetooth adapter ") + c.warnedAdapter +
                                    " here; the default adapter is used");
  }
  EXPECT_TRUE(askAvailable().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BluetoothAdapterOptionTest,
    ::testing::Values(
        AdapterCase{"None", {}, nullptr},
        AdapterCase{"BluezName", {"--bluetooth-adapter", "hci7"}, "hci7"},
        AdapterCase{"WithEquals", {"--bluetooth-adapter=hci7"}, "hci7"},
        AdapterCase{"Address", {"--bluetooth-adapter", "00:11:22:33:44:55"}, "00:11:22:33:44:55"},
        AdapterCase{"NeitherNameNorAddress", {"--bluetooth-adapter=radio"}, "radio"},
        AdapterCase{"TheLastOneCounts",
                    {"--bluetooth-adapter", "hci5", "--bluetooth-adapter=hci6"},
                    "hci6"},
        AdapterCase{"ValueMissing", {"--bluetooth-adapter"}, nullptr},
        AdapterCase{"EmptyValue", {"--bluetooth-adapter="}, nullptr},
        AdapterCase{"AnotherOption", {"--bluetooth-adapters=hci7"}, nullptr}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlivo
