// A second start hands its file to the running instance over a local socket. Both sides run in
// this process: the second start on a thread of its own, as another process would, while the
// test's event loop serves the running one. What arrives is untrusted: a malformed, oversized or
// silent connection is dropped, and the next start is served all the same.
#include "app/ui/instance_handoff.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

// Work on a thread of its own, as another process would do it.
class OtherProcess {
 public:
  explicit OtherProcess(std::function<void()> work) : _thread(QThread::create(std::move(work))) {
    QObject::connect(_thread.get(), &QThread::finished, &_loop, &QEventLoop::quit);
    _thread->start();
  }
  ~OtherProcess() { finish(); }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  bool finished() const { return _thread->isFinished(); }
  // Serves this thread's events until the work is done.
  void finish() {
    if (!_thread->isFinished()) {
      _loop.exec();
    }
    _thread->wait();
  }

 private:
  std::unique_ptr<QThread> _thread;
  QEventLoop _loop;
};

// What a raw client saw of its connection.
struct Reply {
  bool connected = false;
  // The running instance ended the connection (a client that gives up sees it still open).
  bool closedByPeer = false;
  QByteArray answer;
};

class InstanceHandoffTest : public testkit::UiTest {
 protected:
  // Bound on what a client waits for, so a broken instance fails the test instead of hanging it.
  static constexpr int kPatienceMs = 10000;

  InstanceHandoffTest() { EXPECT_TRUE(folder.isValid()); }

  // A name in the test's own folder: tests running side by side never meet.
  QString nameOf(const QString& file) const { return folder.filePath(file); }
  bool listen(InstanceHandoff& handoff) {
    return handoff.listen([this](const std::string& path) { opened.push_back(path); });
  }
  // A second start handing `path` over, as the application does it.
  static bool handOver(const QString& name, const std::string& path) {
    bool taken = false;
    OtherProcess start([&] { taken = InstanceHandoff::handOver(name, path); });
    start.finish();
    return taken;
  }
  // Sends `bytes` as they are and waits for the running instance to answer and close. With
  // `whileOpen`, the test acts (on this thread) once the instance holds the connection.
  Reply sendRaw(const QByteArray& bytes, const std::function<void()>& whileOpen = nullptr) {
    Reply reply;
    OtherProcess client([&, name = name] {
      QLocalSocket socket;
      socket.connectToServer(name);
      reply.connected = socket.waitForConnected(kPatienceMs);
      socket.write(bytes);
      while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kPatienceMs)) {
      }
      reply.closedByPeer = socket.state() == QLocalSocket::UnconnectedState ||
                           socket.waitForDisconnected(kPatienceMs);
      reply.answer = socket.readAll();
    });
    if (whileOpen) {
      while (running.openConnections() == 0 && !client.finished()) {
        QCoreApplication::processEvents();
      }
      whileOpen();
    }
    client.finish();
    return reply;
  }

  QTemporaryDir folder;
  QString name = nameOf("handoff");
  InstanceHandoff running{name, scheduler, log};
  std::vector<std::string> opened;
};

TEST_F(InstanceHandoffTest, ASecondStartHandsItsFileToTheRunningInstance) {
  ASSERT_TRUE(listen(running));
  const std::string first = "/home/李/预设/车载 1.tuner";
  const std::string second = "/media/usb/other.tuner";
  EXPECT_TRUE(handOver(name, first));
  EXPECT_TRUE(handOver(name, second)) << "it keeps listening";
  EXPECT_EQ(opened, (std::vector{first, second}));
  EXPECT_EQ(running.openConnections(), 0);
}

TEST_F(InstanceHandoffTest, WithoutARunningInstanceTheStartKeepsItsFile) {
  EXPECT_FALSE(handOver(name, "/a.tuner")) << "nobody listens yet";
  {
    InstanceHandoff ended(nameOf("ended"), scheduler, log);
    ASSERT_TRUE(listen(ended));
  }
  EXPECT_FALSE(handOver(nameOf("ended"), "/a.tuner")) << "the instance has ended";
  EXPECT_TRUE(opened.empty());
}

TEST_F(InstanceHandoffTest, OneInstanceListensAndANameLeftBehindIsTakenOver) {
  ASSERT_TRUE(listen(running));
  InstanceHandoff later(name, scheduler, log);
  EXPECT_FALSE(listen(later)) << "the running instance keeps the name";
  EXPECT_TRUE(log.capturedContains("another Orlivo takes the files"));
  EXPECT_TRUE(handOver(name, "/a.tuner"));
  EXPECT_EQ(opened, std::vector<std::string>{"/a.tuner"});

#ifdef Q_OS_UNIX
  // What an instance killed while listening leaves: its socket's name, with nobody behind it.
  const QString stale = nameOf("stale");
  QFile leftBehind(stale);
  ASSERT_TRUE(leftBehind.open(QIODevice::WriteOnly));
  leftBehind.close();
  InstanceHandoff next(stale, scheduler, log);
  ASSERT_TRUE(listen(next));
  EXPECT_TRUE(handOver(stale, "/b.tuner"));
  EXPECT_EQ(opened, (std::vector<std::string>{"/a.tuner", "/b.tuner"}));
#endif
}

TEST_F(InstanceHandoffTest, GarbageAndOversizedRequestsAreDroppedAndTheNextStartIsServed) {
  ASSERT_TRUE(listen(running));
  const Reply garbage = sendRaw("GET / HTTP/1.0\r\n\r\n");
  EXPECT_TRUE(garbage.connected);
  EXPECT_TRUE(garbage.closedByPeer);
  EXPECT_TRUE(garbage.answer.isEmpty());
  EXPECT_TRUE(log.capturedContains("hand-off: malformed request"));

  // No end of line within the bound: the instance stops reading and drops it.
  const Reply oversized = sendRaw("open /" + QByteArray(InstanceHandoff::kMaxRequestBytes, 'a'));
  EXPECT_TRUE(oversized.closedByPeer);
  EXPECT_TRUE(oversized.answer.isEmpty());
  EXPECT_TRUE(log.capturedContains("hand-off: request too long"));

  const Reply twoRequests = sendRaw("open /a.tuner\nopen /b.tuner\n");
  EXPECT_TRUE(twoRequests.closedByPeer);
  EXPECT_TRUE(twoRequests.answer.isEmpty());

  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(sendRaw("open /c.tuner\n").answer, "taken\n");
  EXPECT_EQ(opened, std::vector<std::string>{"/c.tuner"});
}

TEST_F(InstanceHandoffTest, AConnectionWithoutACompleteRequestIsDroppedAtItsDeadline) {
  ASSERT_TRUE(listen(running));
  const Reply silent = sendRaw("open /half", [this] {
    EXPECT_EQ(running.openConnections(), 1);
    scheduler.advance(InstanceHandoff::kIdleLimitMs - 1);
    EXPECT_EQ(running.openConnections(), 1);
    scheduler.advance(1);
    EXPECT_EQ(running.openConnections(), 0);
  });
  EXPECT_TRUE(silent.closedByPeer);
  EXPECT_TRUE(silent.answer.isEmpty());
  EXPECT_TRUE(log.capturedContains("hand-off: no complete request in time"));
  EXPECT_TRUE(opened.empty());
}

struct RequestCase {
  const char* name;
  QByteArray request;
  std::optional<std::string> path;
};

class HandoffRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(HandoffRequests, OnlyOneLineWithAnAbsoluteUtf8PathIsAccepted) {
  EXPECT_EQ(InstanceHandoff::pathRequestedBy(GetParam().request), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandoffRequests,
    ::testing::Values(
        RequestCase{"Plain", "open /home/u/car.tuner\n", "/home/u/car.tuner"},
        RequestCase{"Utf8", InstanceHandoff::requestFor("/home/李/车载.tuner"),
                    "/home/李/车载.tuner"},
        RequestCase{"NoVerb", "/home/u/car.tuner\n", std::nullopt},
        RequestCase{"OtherVerb", "delete /home/u/car.tuner\n", std::nullopt},
        RequestCase{"NoEndOfLine", "open /home/u/car.tuner", std::nullopt},
        RequestCase{"TwoRequests", "open /a.tuner\nopen /b.tuner\n", std::nullopt},
        RequestCase{"Relative", "open car.tuner\n", std::nullopt},
        RequestCase{"Empty", "open \n", std::nullopt},
        RequestCase{"NotUtf8", "open /home/u/\xff\xfe.tuner\n", std::nullopt},
        RequestCase{"ControlCharacter", "open /home/u/a\tb.tuner\n", std::nullopt},
        RequestCase{"Nul", QByteArray("open /home/u/a\0b.tuner\n", 23), std::nullopt},
        RequestCase{"TooLong", "open /" + QByteArray(InstanceHandoff::kMaxRequestBytes, 'a') + "\n",
                    std::nullopt}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orlivo
