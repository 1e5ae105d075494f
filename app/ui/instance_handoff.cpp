#include "app/ui/instance_handoff.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <algorithm>

#include "app/platform/utf8.h"
#include "app/ui/path_text.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace orlivo {

namespace {

constexpr QByteArrayView kOpen = "open ";
constexpr QByteArrayView kTaken = "taken\n";

int remainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

QString InstanceHandoff::serverNameForThisUser() {
#ifdef _WIN32
  // Pipe names belong to the whole machine: the account's name keeps two users apart (and the
  // server admits its own user only).
  QString user = qEnvironmentVariable("USERDOMAIN") + "-" + qEnvironmentVariable("USERNAME");
  for (QChar& c : user) {
    if (!c.isLetterOrNumber() && c != '-') {
      c = '_';
    }
  }
  return "orlivo-handoff-" + user;
#else
  // The runtime folder is the user's alone; the user id in the name keeps two users apart even
  // where there is none and the name falls back to the shared temporary folder.
  const QString name = "orlivo-handoff-" + QString::number(::getuid());
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? name : folder + "/" + name;
#endif
}

QByteArray InstanceHandoff::requestFor(const std::string& path) {
  return kOpen.toByteArray() + QByteArray::fromStdString(path) + "\n";
}

std::optional<std::string> InstanceHandoff::pathRequestedBy(const QByteArray& request) {
  if (request.size() > kMaxRequestBytes || !request.startsWith(kOpen) || !request.endsWith('\n')) {
    return std::nullopt;
  }
  // A line break inside (a second request) is refused with every other control character.
  std::string path = request.mid(kOpen.size(), request.size() - kOpen.size() - 1).toStdString();
  if (path.empty() || !isValidUtf8(path) || hasControlCharacter(path) ||
      !pathOf(QString::fromStdString(path)).is_absolute()) {
    return std::nullopt;
  }
  return path;
}

bool InstanceHandoff::handOver(const QString& serverName, const std::string& path) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectTimeoutMs)) {
    return false;
  }
  socket.write(requestFor(path));
  const QDeadlineTimer deadline(kAnswerTimeoutMs);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(remainingMs(deadline))) {
      return false;
    }
  }
  while (!socket.canReadLine()) {
    if (deadline.hasExpired() || !socket.waitForReadyRead(remainingMs(deadline))) {
      return false;
    }
  }
  return socket.readLine() == kTaken;
}

InstanceHandoff::InstanceHandoff(QString serverName, Scheduler& scheduler, Log& log)
    : _serverName(std::move(serverName)), _scheduler(scheduler), _log(log, LogModule::kUi) {}

InstanceHandoff::~InstanceHandoff() {
  for (const auto& [socket, deadline] : _deadlines) {
    _scheduler.cancel(deadline);
  }
}

bool InstanceHandoff::listen(std::function<void(const std::string& path)> opened) {
  {
    // An instance that answers keeps the name: files opened from outside go to it.
    QLocalSocket probe;
    probe.connectToServer(_serverName);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
      _log.info("hand-off: another Orlivo takes the files opened from outside");
      return false;
    }
  }
  // Nobody answers: what is there was left behind by an instance that ended without closing.
  QLocalServer::removeServer(_serverName);
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(_serverName)) {
    _log.warning("hand-off: cannot listen as " + _serverName.toStdString() + ": " +
                 server->errorString().toStdString());
    delete server;
    return false;
  }
  _server = server;
  _opened = std::move(opened);
  connect(_server, &QLocalServer::newConnection, this, &InstanceHandoff::accept);
  _log.info("hand-off: listening as " + _serverName.toStdString());
  return true;
}

void InstanceHandoff::accept() {
  while (QLocalSocket* socket = _server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (openConnections() >= kMaxConnections) {
      _log.warning("hand-off: too many connections at once, one dropped");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Qt stops reading past this: a request that long is refused anyway.
    socket->setReadBufferSize(kMaxRequestBytes + 1);
    _deadlines[socket] = _scheduler.after(
        kIdleLimitMs, [this, socket] { refuse(socket, "no complete request in time"); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { forget(socket); });
    read(socket);
  }
}

void InstanceHandoff::read(QLocalSocket* socket) {
  if (!_deadlines.contains(socket)) {
    return;  // answered or refused: one request per connection
  }
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > kMaxRequestBytes) {
      refuse(socket, "request too long");
    }
    return;
  }
  std::optional<std::string> path = pathRequestedBy(socket->readAll());
  if (!path) {
    refuse(socket, "malformed request");
    return;
  }
  forget(socket);
  socket->write(kTaken.toByteArray());
  socket->disconnectFromServer();
  _log.info("hand-off: asked to open " + *path);
  _opened(*path);
}

void InstanceHandoff::refuse(QLocalSocket* socket, const std::string& why) {
  _log.warning("hand-off: " + why + ", connection dropped");
  forget(socket);
  socket->abort();
  socket->deleteLater();
}

void InstanceHandoff::forget(QLocalSocket* socket) {
  auto it = _deadlines.find(socket);
  if (it == _deadlines.end()) {
    return;
  }
  _scheduler.cancel(it->second);
  _deadlines.erase(it);
}

}  // namespace orlivo
