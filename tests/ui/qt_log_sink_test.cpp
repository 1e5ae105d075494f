/*
 * Sends log lines through the core's Log into QtLogSink and checks which of them reach Qt's
 * message handler, with what type and category. The fixture swaps in a handler that stores lines
 * in a vector, and the tests filter that vector by category or count its debug lines. The handler
 * and Qt's category filter rules belong to the whole process, so the fixture puts the handler back
 * and resets the rules after each test. The last test covers the command line flag alone.
 */
#include "app/ui/qt_log_sink.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <string>
#include <vector>

#include "app/platform/manual_scheduler.h"
#include "app/protocol/message_center.h"
#include "app/ui/command_line_options.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// A line as Qt's handler received it, copied because the context and its category pointer belong
// to the caller.
struct ShownLine {
  QtMsgType type;
  std::string category;
  std::string text;
};

// Qt takes a plain function as its message handler, which cannot carry a reference to the fixture,
// so the target is reached through this pointer. It is null outside a QtLogSinkTest.
std::vector<ShownLine>* gShown = nullptr;

// Needs gShown to be set. A null category is stored as "", since a std::string must not be built
// from a null pointer.
void recordLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  gShown->push_back({type, context.category ? context.category : "", text.toStdString()});
}

// The core's log routed into Qt's logging as the application does it, with what Qt would print
// recorded instead of printed. Nothing is captured on the core's side, so only the sink decides.
class QtLogSinkTest : public ::testing::Test {
 protected:
  // gShown is set before the handler is installed, because a message may arrive as soon as it is
  // in place.
  QtLogSinkTest() {
    log.setSink(&sink);
    gShown = &shown;
    _previous = qInstallMessageHandler(recordLine);
  }
  // Undone in the opposite order: the handler goes first, so no message can meet a null gShown.
  // Rules left in force would change what the next test sees.
  ~QtLogSinkTest() override {
    qInstallMessageHandler(_previous);
    gShown = nullptr;
    QLoggingCategory::setFilterRules(QString());
  }

  std::vector<ShownLine> shownIn(const std::string& category) const {
    std::vector<ShownLine> lines;
    for (const ShownLine& line : shown) {
      if (line.category == category) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  // Counts over all categories, so a debug line from an unexpected module is noticed too.
  int debugLineCount() const {
    int count = 0;
    for (const ShownLine& line : shown) {
      count += line.type == QtDebugMsg ? 1 : 0;
    }
    return count;
  }

  // Must stay ahead of `log`, which is initialised from it.
  AppContext context;
  Log& log = context.get<Log>();
  QtLogSink sink;
  std::vector<ShownLine> shown;

 private:
  QtMessageHandler _previous = nullptr;
};

TEST_F(QtLogSinkTest, DebugLinesAreOffByDefaultWhileInfoWarningsAndErrorsShow) {
  Logger link(log, LogModule::kLink);
  link.debug("_handleValueChange D1, chunk");
  link.info("*** service");
  link.warning("writeValue catchError");
  Logger(log, LogModule::kStore).error("handler broke");

  EXPECT_FALSE(log.enabled(LogModule::kLink, LogSeverity::kDebug));
  std::vector<ShownLine> linkLines = shownIn("orlivo.link");
  // An ASSERT, because the lines below index into the vector.
  ASSERT_EQ(linkLines.size(), 2u);
  EXPECT_EQ(linkLines[0].type, QtInfoMsg);
  EXPECT_EQ(linkLines[0].text, "*** service");
  EXPECT_EQ(linkLines[1].type, QtWarningMsg);
  std::vector<ShownLine> storeLines = shownIn("orlivo.store");
  ASSERT_EQ(storeLines.size(), 1u);
  EXPECT_EQ(storeLines[0].type, QtCriticalMsg);
  EXPECT_EQ(storeLines[0].text, "handler broke");
}

TEST_F(QtLogSinkTest, VerboseShowsTheDebugLinesOfEveryModule) {
  QtLogSink::enableDebugLines();
  EXPECT_TRUE(log.enabled(LogModule::kProtocol, LogSeverity::kDebug));
  Logger(log, LogModule::kProtocol).debug("Message: InitMessage");
  Logger(log, LogModule::kModel).debug("Gain: [3] 12 Gain:-50");
  ASSERT_EQ(shownIn("orlivo.protocol").size(), 1u);
  EXPECT_EQ(shownIn("orlivo.protocol")[0].type, QtDebugMsg);
  EXPECT_EQ(shownIn("orlivo.model").size(), 1u);
}

// A rule names one category and one severity; the protocol module's debug lines stay off.
TEST_F(QtLogSinkTest, RulesSwitchSingleModules) {
  QLoggingCategory::setFilterRules("orlivo.link.debug=true");
  Logger(log, LogModule::kLink).debug("write20Bytes: eef1");
  Logger(log, LogModule::kProtocol).debug("LEN: 8");
  EXPECT_EQ(shownIn("orlivo.link").size(), 1u);
  EXPECT_TRUE(shownIn("orlivo.protocol").empty());
}

// Feeds the frame one byte at a time, then whole. The second half shows that this very frame does
// produce debug lines, so the zero before it comes from the filter and not from a frame that was
// ignored.
TEST_F(QtLogSinkTest, ReceivedFramesPrintNothingUnlessVerbose) {
  context.emplace<Scheduler, ManualScheduler>();
  MessageCenter& center = the<MessageCenter>();
  const Bytes frame = testkit::deviceFrame(0, Bytes(8, 7));
  for (std::uint8_t byte : frame) {
    center.onReceive(Bytes{byte});
  }
  EXPECT_EQ(debugLineCount(), 0);

  QtLogSink::enableDebugLines();
  center.onReceive(frame);
  EXPECT_GE(debugLineCount(), 2) << "Message: and LEN: of the frame";
}

// The flag has to match exactly: "--verbose=no" does not count as "--verbose".
TEST(CommandLineOptionsVerbose, OnlyTheFlagTurnsItOn) {
  EXPECT_TRUE(CommandLineOptions::parse({"--simulator", "--verbose"}).verbose);
  EXPECT_FALSE(CommandLineOptions::parse({"--simulator"}).verbose);
  EXPECT_FALSE(CommandLineOptions::parse({"--verbose=no", "--lang", "zh"}).verbose);
}

}  // namespace
}  // namespace orlivo
