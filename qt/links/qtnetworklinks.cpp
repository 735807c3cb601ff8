/*
 * Carries the bytes of a source to its listener over a serial port, a TCP connection or a UDP
 * socket. make() picks the transport and start() makes one try, after which Qt's signals bring the
 * bytes and the end of the link. In the TCP and UDP transports active_ marks a try whose end is
 * still to be told: stop() lowers it before aborting the socket, so that signals raised by the
 * abort are ignored. The listener is called directly from the signal handlers, so it may call
 * stop() while one of them is still running.
 */
#include "qt/links/qtnetworklinks.h"

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QString>

namespace halvane {

namespace {

// The view borrows the array's memory: it is valid only while bytes lives and stays unchanged.
std::string_view viewOf(const QByteArray &bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

std::unique_ptr<LinkTransport> LinkTransport::make(const SourceName &source, int baudRate,
                                                   Listener &listener) {
  switch (source.kind) {
    case SourceKind::Serial:
      // A rate given with the source wins over the general one: with baudRate 4800, a source rate
      // of 38400 gives 38400 and a source rate of 0 gives 4800.
      return std::make_unique<SerialTransport>(
          source.device, source.baudRate > 0 ? source.baudRate : baudRate, listener);
    case SourceKind::Tcp:
    case SourceKind::Gpsd:
      return std::make_unique<TcpTransport>(source.host, source.port,
                                            source.kind == SourceKind::Gpsd, listener);
    case SourceKind::Udp:
      return std::make_unique<UdpTransport>(source.host, source.port, listener);
    case SourceKind::StandardInput:
      break;
  }
  return nullptr;
}

SerialTransport::SerialTransport(const std::string &device, int baudRate, Listener &listener)
    : LinkTransport(listener) {
  port_.setPortName(device);
  port_.setBaudRate(baudRate);
  port_.onBytes([this](std::string_view bytes) { listener_.transportBytes(bytes); });
  port_.onLost([this](const std::string &reason) { listener_.transportEnded(reason); });
}

LinkTransport::Start SerialTransport::start(std::string &errorText) {
  return port_.open(errorText) ? Start::Connected : Start::Failed;
}

TcpTransport::TcpTransport(const std::string &host, std::uint16_t port, bool gpsd,
                           Listener &listener)
    : LinkTransport(listener), host_(QString::fromStdString(host)), port_(port), gpsd_(gpsd) {
  QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] {
    if (!active_) return;
    if (gpsd_) {
      gpsdStream_.reset();
      // gpsd streams no reports until it is asked to watch, so the command goes out before the
      // listener hears of the connection.
      socket_.write(kGpsdWatchCommand.data(), static_cast<qint64>(kGpsdWatchCommand.size()));
    }
    listener_.transportConnected();
  });
  QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { readAvailable(); });
  // A refused or failed connection, a reset, the peer closing: whichever comes first ends it.
  QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_,
                   [this](QAbstractSocket::SocketError) { ended(); });
  QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] { ended(); });
}

LinkTransport::Start TcpTransport::start(std::string &errorText) {
  errorText.clear();
  socket_.abort();
  active_ = true;
  socket_.connectToHost(host_, port_, QIODevice::ReadWrite);
  return Start::Pending;
}

void TcpTransport::stop() {
  active_ = false;
  socket_.abort();
}

bool TcpTransport::isConnected() const {
  return active_ && socket_.state() == QAbstractSocket::ConnectedState;
}

void TcpTransport::readAvailable() {
  if (!active_) return;
  const QByteArray bytes = socket_.readAll();
  if (bytes.isEmpty()) return;
  if (!gpsd_) {
    listener_.transportBytes(viewOf(bytes));
    return;
  }
  kept_.clear();
  gpsdStream_.feed(viewOf(bytes), kept_);
  // JSON alone still shows that the link is alive; the listener gets the sentences only.
  listener_.transportBytes(kept_);
}

void TcpTransport::ended() {
  if (!active_) return;
  // Bytes that came with the end are still delivered.
  if (socket_.bytesAvailable() > 0) readAvailable();
  // Delivering those bytes may have made the listener call stop(); the end is then no longer
  // reported.
  if (!active_) return;
  // When the peer closes, Qt emits errorOccurred and then disconnected: the first call lowers the
  // flag and the second returns at the top, so the end is told once.
  active_ = false;
  const std::string reason = socket_.errorString().toStdString();
  socket_.abort();
  listener_.transportEnded(reason);
}

UdpTransport::UdpTransport(const std::string &address, std::uint16_t port, Listener &listener)
    : LinkTransport(listener), address_(QString::fromStdString(address)), port_(port) {
  QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { readAvailable(); });
  QObject::connect(&socket_, &QUdpSocket::errorOccurred, &socket_,
                   [this](QAbstractSocket::SocketError) {
                     // A datagram that could not be read is no end of the listener.
                     if (!active_ || socket_.state() == QAbstractSocket::BoundState) return;
                     active_ = false;
                     const std::string reason = socket_.errorString().toStdString();
                     socket_.abort();
                     listener_.transportEnded(reason);
                   });
}

LinkTransport::Start UdpTransport::start(std::string &errorText) {
  socket_.abort();
  // An empty address listens on every interface; other text must be a numeric IP address, since
  // QHostAddress looks up no names.
  const QHostAddress address =
      address_.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address_);
  // Chart software listens on the same port on the same machine: share it.
  if (!socket_.bind(address, port_,
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    errorText = socket_.errorString().toStdString();
    socket_.abort();
    return Start::Failed;
  }
  // Raised only after the bind, so that a failed bind is told by the return value and not also as
  // an end by the error handler.
  active_ = true;
  return Start::Connected;
}

void UdpTransport::stop() {
  active_ = false;
  socket_.abort();
}

bool UdpTransport::isConnected() const {
  return active_ && socket_.state() == QAbstractSocket::BoundState;
}

void UdpTransport::readAvailable() {
  // The waiting datagrams are drained in one go, because QUdpSocket does not emit readyRead again
  // while one is left unread. active_ is tested on each turn, since the listener may stop the
  // transport while handling a datagram.
  while (active_ && socket_.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket_.receiveDatagram();
    if (!datagram.isValid()) break;
    const QByteArray bytes = datagram.data();
    if (!bytes.isEmpty()) listener_.transportBytes(viewOf(bytes));
  }
}

}  // namespace halvane
