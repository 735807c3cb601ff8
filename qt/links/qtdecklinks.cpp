/*
 * Keeps a deck output open as a TCP server, a UDP sender or a serial port, and writes sentences to
 * it. The base class runs the cycle: start() or the timer calls attempt(), the transport's open()
 * tries, and the outcome goes through up() or lost(), which both move the schedule on and arm the
 * timer again. A transport that fails while sending or reports an error enters the same cycle
 * through lost(). Status and messages come from the schedule's state and upText_.
 */
#include "qt/links/qtdecklinks.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>
#include <chrono>

#include "qt/links/scheduletimer.h"

namespace halvane {

namespace {

std::string text(const QString &string) { return string.toStdString(); }

}  // namespace

DeckOutputLink::DeckOutputLink(OutputName name, LinkTimings timings, QObject *parent)
    : QObject(parent), name_(std::move(name)), timings_(timings), schedule_(false, timings) {
  // Single shot, so each path out of timerFired() has to arm it again, or the link would never be
  // retried.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &DeckOutputLink::timerFired);
}

// The derived part is already destroyed here, so a call to close() could not reach the transport;
// the derived class has to close itself.
DeckOutputLink::~DeckOutputLink() { listener_ = nullptr; }

LinkSchedule::Millis DeckOutputLink::now() { return scheduleClock(); }

void DeckOutputLink::start() {
  // A second start() changes nothing while the link is connecting, connected or waiting.
  if (schedule_.state() != LinkSchedule::State::Stopped) return;
  schedule_.start(now());
  // The action returned is ignored because attempt() follows at once, without waiting for the
  // timer.
  schedule_.due(now());
  attempt();
}

void DeckOutputLink::stop() {
  // The schedule stops first, so that a failure reported while the transport closes is ignored by
  // lost().
  schedule_.stop();
  timer_.stop();
  close();
}

void DeckOutputLink::attempt() {
  std::string error;
  switch (open(error)) {
    // Up leaves the announcement to this method; Pending only arms the timer, as the TCP and UDP
    // open() have by then called up() themselves.
    case Try::Up:
      up(upText_);
      break;
    case Try::Failed:
      lost(error);
      break;
    case Try::Pending:
      armTimer();
      break;
  }
}

void DeckOutputLink::up(const std::string &text) {
  // Kept even when the link is stopped; statusText() returns it once connected.
  upText_ = text;
  if (schedule_.state() == LinkSchedule::State::Stopped) return;
  schedule_.connected(now());
  armTimer();
  tell(text);
}

void DeckOutputLink::lost(const std::string &reason) {
  // Stopped, or told already (a socket may report its end twice).
  if (schedule_.state() == LinkSchedule::State::Stopped ||
      schedule_.state() == LinkSchedule::State::Waiting) {
    return;
  }
  // Read before close() and failed() change the state, to tell a lost link from an attempt that
  // failed.
  const bool wasUp = isUp();
  close();
  const auto delay = schedule_.failed(now());
  armTimer();
  tell(linkChangeText({wasUp ? LinkChange::What::Lost : LinkChange::What::Failed, reason, delay}));
}

void DeckOutputLink::tell(const std::string &line) {
  if (listener_) listener_("output " + outputNameText(name_) + ": " + line);
}

std::string DeckOutputLink::statusText() const {
  switch (schedule_.state()) {
    case LinkSchedule::State::Stopped:
      return "stopped";
    case LinkSchedule::State::Connecting:
      return "connecting";
    case LinkSchedule::State::Connected:
      return upText_;
    case LinkSchedule::State::Waiting:
      return "waiting to try again";
  }
  return {};
}

void DeckOutputLink::armTimer() { armScheduleTimer(timer_, schedule_); }

void DeckOutputLink::timerFired() {
  switch (schedule_.due(now())) {
    case LinkSchedule::Action::None:
      // Nothing was due yet: the timer is set again for the schedule's next moment.
      armTimer();
      return;
    case LinkSchedule::Action::Connect:
      attempt();
      return;
    case LinkSchedule::Action::Abandon:
      // The limit is in milliseconds: 10000 is told as "10 s".
      lost("no connection after " + std::to_string(timings_.connectLimit.count() / 1000) + " s");
      return;
    case LinkSchedule::Action::DropIdle:
      lost("silent");
      return;
  }
}

// TCP server ---------------------------------------------------------------------------------

TcpDeckServer::TcpDeckServer(OutputName name, LinkTimings timings, QObject *parent,
                             std::size_t backlogLimit)
    : DeckOutputLink(std::move(name), timings, parent), backlogLimit_(backlogLimit) {
  connect(&server_, &QTcpServer::newConnection, this, &TcpDeckServer::accept);
}

// Closes here because the base destructor can no longer reach this class's close().
TcpDeckServer::~TcpDeckServer() { close(); }

DeckOutputLink::Try TcpDeckServer::open(std::string &error) {
  const QHostAddress address(QString::fromStdString(name().host));
  if (!server_.listen(address, name().port)) {
    error = text(server_.errorString());
    return Try::Failed;
  }
  std::string host = text(server_.serverAddress().toString());
  // An IPv6 address is bracketed to keep its colons apart from the port: "::1" with port 2000
  // gives "[::1]:2000".
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  up("listening on " + host + ":" + std::to_string(server_.serverPort()));
  return Try::Pending;  // told already
}

void TcpDeckServer::close() {
  for (QTcpSocket *client : clients_) {
    // abort() can emit disconnected at once, and that handler erases from clients_, which would
    // break this loop; hence the disconnection first.
    client->disconnect(this);
    client->abort();
    client->deleteLater();
  }
  clients_.clear();
  server_.close();
}

void TcpDeckServer::accept() {
  // One signal may stand for several waiting connections, so the queue is emptied.
  while (QTcpSocket *client = server_.nextPendingConnection()) {
    clients_.push_back(client);
    // Whatever a client sends is of no use here; it is read and thrown away, so that it
    // cannot pile up.
    connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
    connect(client, &QTcpSocket::disconnected, this, [this, client] {
      clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
      client->deleteLater();
    });
  }
}

void TcpDeckServer::drop(QTcpSocket *client, const std::string &reason) {
  // Told before abort(), after which the peer address is no longer known.
  tell("client " + text(client->peerAddress().toString()) + " dropped (" + reason + ")");
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
  client->disconnect(this);
  client->abort();
  client->deleteLater();
}

void TcpDeckServer::sendSentences(const std::string &sentences) {
  if (sentences.empty()) return;
  // Loops over a copy, since drop() erases from clients_.
  const std::vector<QTcpSocket *> clients = clients_;
  for (QTcpSocket *client : clients) {
    // The new text counts too: with a limit of 1000 and 900 bytes waiting, 100 more are accepted
    // and 101 drop the client.
    if (static_cast<std::size_t>(client->bytesToWrite()) + sentences.size() > backlogLimit_) {
      drop(client, "it does not read what it is sent");
      continue;
    }
    client->write(sentences.data(), static_cast<qint64>(sentences.size()));
  }
}

std::string TcpDeckServer::statusText() const {
  if (!isUp()) return DeckOutputLink::statusText();
  const std::size_t count = clients_.size();
  return DeckOutputLink::statusText() + ", " + std::to_string(count) +
         (count == 1 ? " client" : " clients");
}

// UDP ----------------------------------------------------------------------------------------

UdpDeckSender::UdpDeckSender(OutputName name, LinkTimings timings, QObject *parent)
    : DeckOutputLink(std::move(name), timings, parent) {}

DeckOutputLink::Try UdpDeckSender::open(std::string &error) {
  const QHostAddress address(QString::fromStdString(name().host));
  // Only a literal address is accepted; a host name gives a null address, as nothing is looked up.
  if (address.isNull()) {
    error = "not an address";
    return Try::Failed;
  }
  broadcast_ = isLimitedBroadcast(name().host);
  for (const QNetworkInterface &network : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry &entry : network.addressEntries()) {
      if (!entry.broadcast().isNull() && entry.broadcast() == address) broadcast_ = true;
    }
  }
  // Bound to a free port of the destination's address family; a socket still bound is kept.
  if (socket_.state() != QAbstractSocket::BoundState &&
      !socket_.bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                        : QHostAddress::AnyIPv4,
                    0)) {
    error = text(socket_.errorString());
    return Try::Failed;
  }
  up(broadcast_ ? "broadcasting" : "sending");
  return Try::Pending;
}

void UdpDeckSender::close() { socket_.close(); }

void UdpDeckSender::sendSentences(const std::string &sentences) {
  if (!isUp()) return;
  const QHostAddress address(QString::fromStdString(name().host));
  std::size_t start = 0;
  while (start < sentences.size()) {
    auto end = sentences.find('\n', start);
    // One datagram per line, its line feed included: "A\r\nB\r\n" goes out as two datagrams of 3
    // bytes. A last line without a line feed is sent too.
    end = end == std::string::npos ? sentences.size() : end + 1;
    if (socket_.writeDatagram(sentences.data() + start, static_cast<qint64>(end - start), address,
                              name().port) < 0 &&
        socket_.error() != QAbstractSocket::TemporaryError) {
      lost(text(socket_.errorString()));
      return;
    }
    start = end;
  }
}

// Serial -------------------------------------------------------------------------------------

SerialDeckWriter::SerialDeckWriter(OutputName name, LinkTimings timings, QObject *parent)
    : DeckOutputLink(std::move(name), timings, parent) {
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
    // An error while opening arrives with the port still closed and is returned by open(), so it
    // is not reported twice.
    if (port_.isOpen()) lost(text(port_.errorString()));
  });
}

DeckOutputLink::Try SerialDeckWriter::open(std::string &error) {
  port_.setPortName(QString::fromStdString(name().device));
  port_.setBaudRate(name().baudRate);
  if (!port_.open(QIODevice::WriteOnly)) {
    error = text(port_.errorString());
    return Try::Failed;
  }
  return Try::Up;
}

void SerialDeckWriter::close() {
  if (port_.isOpen()) port_.close();
}

void SerialDeckWriter::sendSentences(const std::string &sentences) {
  if (!isUp() || sentences.empty()) return;
  const auto twoSeconds = static_cast<qint64>(serialBytesPerSecond(name().baudRate) * 2);
  // When more than two seconds of output is waiting, it is discarded so that the line carries
  // recent data. At 480 bytes per second, that means over 960 bytes; the new sentences are not
  // counted and are written either way.
  if (port_.bytesToWrite() > twoSeconds) port_.clear(QSerialPort::Output);
  port_.write(sentences.data(), static_cast<qint64>(sentences.size()));
}

}  // namespace halvane
