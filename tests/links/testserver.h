// A TCP server on the loopback for the tests of the network links: a multiplexer, a boat
// server or a gpsd that a test drives. It listens on a port the system chooses (or on the one
// it had before, to come back after a stop), keeps its clients, and sends to the newest.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <string>
#include <vector>

namespace halvane::testing {

class TestServer {
 public:
  TestServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket *client = server_.nextPendingConnection()) {
        clients_.push_back(client);
        ++connections_;
        QObject::connect(client, &QTcpSocket::readyRead, client,
                         [this, client] { received += client->readAll().toStdString(); });
        if (onConnection) onConnection(*client);
      }
    });
  }

  // Listens on `port`, 0 for one the system chooses; true when listening.
  bool listen(quint16 port = 0) { return server_.listen(QHostAddress::LocalHost, port); }
  quint16 port() const { return port_ != 0 ? port_ : server_.serverPort(); }
  std::string url(const char *scheme = "tcp") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port());
  }

  // Closes every client and stops listening; listen(port()) comes back on the same port.
  void stop() {
    port_ = port();
    for (QTcpSocket *client : clients_) client->abort();
    clients_.clear();
    server_.close();
  }

  int connections() const { return connections_; }  // accepted since the start
  bool hasClient() const {
    return !clients_.empty() && clients_.back()->state() == QAbstractSocket::ConnectedState;
  }
  // Sends to the newest client; false when there is none.
  bool send(const std::string &bytes) {
    if (!hasClient()) return false;
    clients_.back()->write(bytes.data(), static_cast<qint64>(bytes.size()));
    clients_.back()->flush();
    return true;
  }

  std::string received;  // everything the clients sent
  std::function<void(QTcpSocket &)> onConnection;

 private:
  QTcpServer server_;
  std::vector<QTcpSocket *> clients_;
  int connections_ = 0;
  quint16 port_ = 0;
};

}  // namespace halvane::testing
