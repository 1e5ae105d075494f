#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/platform/log.h"
#include "app/platform/scheduler.h"

class QLocalServer;
class QLocalSocket;

namespace orlivo {

// Hands a preset file opened from outside to the Orlivo the same user already runs, so that
// opening files from the file manager ends in the one window that is open rather than in a new
// one each time. The two sides meet under a local server name of the user's own (nobody else can
// connect to it); one connection carries one request, "open PATH\n" with an absolute UTF-8 path,
// and the answer "taken\n" once the running instance has accepted it.
//
// What arrives is treated as untrusted: a request longer than kMaxRequestBytes, malformed, or not
// complete within kIdleLimitMs is logged and dropped, and so is every connection past
// kMaxConnections at once.
class InstanceHandoff : public QObject {
  Q_OBJECT

 public:
  // A path of 32767 UTF-16 units (the longest Windows allows) in UTF-8 fits, with the framing.
  static constexpr qsizetype kMaxRequestBytes = 3 * 32767 + 16;
  static constexpr int kMaxConnections = 8;
  static constexpr int kIdleLimitMs = 2000;
  // The starting side waits this long for a running instance before it opens its own window: a
  // live instance accepts at once, a name left behind by one that ended refuses at once.
  static constexpr int kConnectTimeoutMs = 500;
  static constexpr int kAnswerTimeoutMs = 2000;

  // The name the running instances of this user listen under: in the user's private runtime
  // folder where the system has one, else named after the user.
  static QString serverNameForThisUser();
  // The request that asks for `path`, and the path a request asks for, if it is one: a single
  // line, an absolute path in well-formed UTF-8 without control characters.
  static QByteArray requestFor(const std::string& path);
  static std::optional<std::string> pathRequestedBy(const QByteArray& request);

  // The starting side: asks the instance listening under `serverName` to open `path` (absolute,
  // UTF-8) and waits, bounded by the timeouts above, for it to say that it has. False when none
  // listens or none answers: the caller then opens its own window. It blocks, so it runs before
  // the caller's event loop, and it logs nothing: it may run on any thread.
  static bool handOver(const QString& serverName, const std::string& path);

  // The running side, listening under `serverName` once listen() is called; lines go to `log`,
  // and the deadline of each connection is kept on `scheduler`.
  InstanceHandoff(QString serverName, Scheduler& scheduler, Log& log);
  ~InstanceHandoff() override;
  InstanceHandoff(const InstanceHandoff&) = delete;
  InstanceHandoff& operator=(const InstanceHandoff&) = delete;

  // From now on, each path a later start hands over reaches `opened`. False, and nothing heard,
  // when another instance already listens under the name or the name cannot be taken; a name left
  // behind by an instance that ended without closing is taken over.
  bool listen(std::function<void(const std::string& path)> opened);
  // The connections accepted whose request has not come yet.
  int openConnections() const { return static_cast<int>(_deadlines.size()); }

 private:
  void accept();
  void read(QLocalSocket* socket);
  // Drops a connection whose request is not acceptable, saying why.
  void refuse(QLocalSocket* socket, const std::string& why);
  void forget(QLocalSocket* socket);

  QString _serverName;
  Scheduler& _scheduler;
  Logger _log;
  QLocalServer* _server = nullptr;
  std::function<void(const std::string& path)> _opened;
  // The timer that ends each open connection if its request does not come in time.
  std::map<QLocalSocket*, TimerId> _deadlines;
};

}  // namespace orlivo
