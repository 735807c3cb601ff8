// The deck outputs on real sockets of the loopback: a TCP client and a UDP listener get the
// stream, a second client connecting mid-way gets whole sentences, a client that does not read
// is dropped without holding anything up, and a fake Signal K server gets valid deltas after
// the access-request exchange.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "control/deckfiles.h"
#include "gui/support/eventloop.h"
#include "performance/decksentences.h"
#include "performance/signalkdelta.h"
#include "polarfiles/tempfolder.h"
#include "qt/links/qtdeckoutputs.h"
#include "qt/links/qtsignalk.h"

namespace halvane {
namespace {

using testing::processEventsUntil;

// Only the polar speed varies between calls. Speeds are in knots and angles in degrees, as the
// conversions in the delta checks further down show.
DeckValues valuesAt(double polarSpeed) {
  DeckValues values;
  values.polarSpeed = polarSpeed;
  values.polarRatio = 0.95;
  values.targetAngle = -42;
  values.targetSpeed = 6.85;
  values.vmg = 4.2;
  values.otherTackHeading = 215;
  return values;
}

// Port 0 makes a listening output take a free port from the system; the real number must then be
// read back from the server.
OutputName loopback(OutputKind kind, quint16 port) {
  OutputName name;
  name.kind = kind;
  name.host = "127.0.0.1";
  name.port = port;
  return name;
}

TEST(DeckOutputs, TcpClientsAndUdpGetTheStreamInWholeSentences) {
  QUdpSocket listener;
  // Bound before the outputs are set, because the UDP output is given this socket's port as its
  // target.
  ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
  std::vector<std::string> datagrams;
  QObject::connect(&listener, &QUdpSocket::readyRead, [&] {
    // One readyRead can stand for several waiting datagrams, so they are drained in a loop. Each
    // buffer gets the pending size, as a shorter one would lose the rest of the datagram.
    while (listener.hasPendingDatagrams()) {
      QByteArray datagram(static_cast<int>(listener.pendingDatagramSize()), '\0');
      listener.readDatagram(datagram.data(), datagram.size());
      datagrams.push_back(datagram.toStdString());
    }
  });

  testing::TempFolder home;
  QtDeckOutputs outputs(home.path());
  std::vector<std::string> changes;
  // Registered before setOutputs(), which already reports the first states; the checks on changes
  // run without any event processing in between.
  outputs.onChange([&](const std::string &line) { changes.push_back(line); });
  outputs.setOutputs(
      {loopback(OutputKind::TcpServer, 0), loopback(OutputKind::Udp, listener.localPort())},
      DeckSentenceChoice{}, 1000);
  // The outputs keep the order of the list given to setOutputs(): the TCP server at 0, UDP at 1.
  auto *server = dynamic_cast<TcpDeckServer *>(outputs.outputs()[0].get());
  ASSERT_NE(server, nullptr);
  ASSERT_NE(server->serverPort(), 0);
  EXPECT_TRUE(outputs.outputs()[1]->isUp());
  ASSERT_GE(changes.size(), 2u);
  // The name keeps the configured port 0, while the status after it tells the port really taken.
  EXPECT_EQ(changes[0], "output tcp://127.0.0.1:0: listening on 127.0.0.1:" +
                            std::to_string(server->serverPort()));
  EXPECT_EQ(changes[1],
            "output udp://127.0.0.1:" + std::to_string(listener.localPort()) + ": sending");

  QTcpSocket first;
  std::string firstReceived;
  QObject::connect(&first, &QTcpSocket::readyRead,
                   [&] { firstReceived += first.readAll().toStdString(); });
  first.connectToHost(QHostAddress::LocalHost, server->serverPort());
  // A connection is accepted only while events run. Sending before the server counts the client
  // would leave it without this second, since nothing sent earlier is repeated to a newcomer.
  ASSERT_TRUE(processEventsUntil([&] { return server->clientCount() == 1; }));

  DeckSecond one;
  one.sentences = deckSentences(valuesAt(5), DeckSentenceChoice{}, 0);
  outputs.send(one);
  ASSERT_TRUE(processEventsUntil([&] { return firstReceived == one.sentences; }));
  // The default choice makes six sentences, so six datagrams; the first and the last are compared
  // with their own encoders.
  ASSERT_TRUE(processEventsUntil([&] { return datagrams.size() == 6; }));
  EXPECT_EQ(datagrams[0], pnkep01(valuesAt(5)));  // one sentence a datagram
  EXPECT_EQ(datagrams[5], psilcd1(valuesAt(5)));

  // A second client mid-way gets the next second whole, from its first '$'.
  QTcpSocket second;
  std::string secondReceived;
  QObject::connect(&second, &QTcpSocket::readyRead,
                   [&] { secondReceived += second.readAll().toStdString(); });
  second.connectToHost(QHostAddress::LocalHost, server->serverPort());
  ASSERT_TRUE(processEventsUntil([&] { return server->clientCount() == 2; }));
  DeckSecond two;
  two.sentences = deckSentences(valuesAt(5.5), DeckSentenceChoice{}, 1);
  outputs.send(two);
  // Equality, not a search: the second client must get nothing of the first second, while the
  // first client holds both seconds in order.
  ASSERT_TRUE(processEventsUntil([&] { return secondReceived == two.sentences; }));
  ASSERT_TRUE(processEventsUntil([&] { return firstReceived == one.sentences + two.sentences; }));
  EXPECT_EQ(server->statusText(),
            "listening on 127.0.0.1:" + std::to_string(server->serverPort()) + ", 2 clients");
}

TEST(DeckOutputs, ABusyAddressIsTriedAgainAndAClientThatDoesNotReadIsDropped) {
  // The port taken by another server: the output waits and tries again.
  QTcpServer squatter;
  ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
  testing::TempFolder home;
  std::vector<std::string> changes;
  {
    TcpDeckServer busy(loopback(OutputKind::TcpServer, squatter.serverPort()),
                       LinkTimings{std::chrono::milliseconds(20)}, nullptr);
    busy.onChange([&](const std::string &line) { changes.push_back(line); });
    // The first attempt is made inside start(), so its failure can be checked at once, without
    // running events.
    busy.start();
    EXPECT_FALSE(busy.isUp());
    ASSERT_FALSE(changes.empty());
    EXPECT_NE(changes[0].find("cannot connect ("), std::string::npos) << changes[0];
    EXPECT_NE(changes[0].find("retrying in 1 s"), std::string::npos) << changes[0];
    // Read before close(), after which serverPort() would return 0. The retry must then take this
    // same port.
    const quint16 port = squatter.serverPort();
    squatter.close();
    ASSERT_TRUE(processEventsUntil([&] { return busy.isUp(); }));
    EXPECT_EQ(busy.serverPort(), port);
  }

  TcpDeckServer server(loopback(OutputKind::TcpServer, 0), {}, nullptr, 64 * 1024);
  changes.clear();
  server.onChange([&](const std::string &line) { changes.push_back(line); });
  server.start();
  ASSERT_TRUE(server.isUp());

  QTcpSocket slow;  // never reads, with a small receive buffer
  slow.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
  // Without this limit Qt would go on reading the socket into its own memory although nobody calls
  // read(), and the server would never see the client fall behind.
  slow.setReadBufferSize(4096);
  slow.connectToHost(QHostAddress::LocalHost, server.serverPort());
  QTcpSocket fast;
  std::size_t fastReceived = 0;
  QObject::connect(&fast, &QTcpSocket::readyRead,
                   [&] { fastReceived += static_cast<std::size_t>(fast.readAll().size()); });
  fast.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(processEventsUntil([&] { return server.clientCount() == 2; }));

  // Far more than the slow client's buffers and the backlog take; every send returns at once.
  const std::string chunk(16 * 1024, 'x');
  std::size_t sent = 0;
  // The bound is 2000 chunks of 16 KiB, about 31 MiB; the loop normally ends earlier, when the
  // count of clients changes.
  for (int k = 0; k < 2000 && server.clientCount() == 2; ++k) {
    server.sendSentences(chunk);
    sent += chunk.size();
    // Waiting for the fast client in each round keeps it from falling behind too, and runs the
    // events in which the sockets are written and read.
    processEventsUntil([&] { return fastReceived == sent; });
  }
  EXPECT_EQ(server.clientCount(), 1u);
  ASSERT_FALSE(changes.empty());
  EXPECT_NE(changes.back().find("dropped (it does not read what it is sent)"), std::string::npos);
  server.sendSentences("$X*00\r\n");
  // The seven bytes are five characters and the line end. Their arrival shows that the client left
  // is the fast one.
  sent += 7;
  EXPECT_TRUE(processEventsUntil([&] { return fastReceived == sent; }));
}

// A Signal K server of the loopback: access requests approved at the second poll, deltas
// taken on the stream only with the token it granted.
class FakeSignalKServer {
 public:
  // Only server_ listens. The web socket server has no port of its own: serve() passes it the
  // connections that ask for the stream, so HTTP and stream share one port as the client expects.
  explicit FakeSignalKServer(bool secured)
      : secured_(secured), streams_("fake", QWebSocketServer::NonSecureMode) {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
      }
    });
    QObject::connect(&streams_, &QWebSocketServer::newConnection, [this] {
      while (QWebSocket *socket = streams_.nextPendingConnection()) {
        socket->setParent(&streams_);  // the server does not own what it hands out
        QObject::connect(socket, &QWebSocket::textMessageReceived, [this](const QString &message) {
          deltas.push_back(message.toStdString());
        });
      }
    });
  }
  bool listen() { return server_.listen(QHostAddress::LocalHost, 0); }
  quint16 port() const { return server_.serverPort(); }

  std::vector<std::string> requests;  // "METHOD PATH" of each HTTP request
  std::string requestBody;
  // Kept apart from requests, so opening a stream does not change the count of HTTP requests that
  // the tests compare.
  std::string streamHandshake;
  std::vector<std::string> deltas;
  int polls = 0;

 private:
  // Runs at each readyRead, perhaps with only part of a request. It peeks, so an incomplete
  // request stays in the socket and is looked at again from its start when more arrives.
  void serve(QTcpSocket *socket) {
    const std::string head = socket->peek(65536).toStdString();
    const auto end = head.find("\r\n\r\n");
    if (end == std::string::npos) return;
    const std::string line = head.substr(0, head.find("\r\n"));
    if (line.rfind("GET /signalk/v1/stream", 0) == 0) {
      streamHandshake = head.substr(0, end);
      // This handler must be off before the handover, or it would also run on the stream's bytes.
      // The handshake was only peeked at, so the web socket server can still read it itself.
      socket->disconnect();
      streams_.handleConnection(socket);
      return;
    }
    // Stays 0 for a request without a body, such as a GET. The offset 16 is the length of
    // "Content-Length: ".
    std::size_t length = 0;
    if (const auto at = head.find("Content-Length: "); at != std::string::npos) {
      length = std::stoul(head.substr(at + 16));
    }
    if (head.size() < end + 4 + length) return;
    // Takes exactly one request off the socket: the head, the 4 bytes of the blank line and the
    // body. A later request on the same connection then starts at the front.
    socket->read(static_cast<qint64>(end + 4 + length));
    // Cuts the protocol version at the last space: "GET /signalk/v1/requests/42 HTTP/1.1" becomes
    // "GET /signalk/v1/requests/42".
    const std::string request = line.substr(0, line.rfind(' '));
    requests.push_back(request);
    if (request == "POST /signalk/v1/access/requests") {
      requestBody = head.substr(end + 4, length);
      // A server without security has no access requests to offer; after this 404 the client is
      // expected to stream without a token.
      if (!secured_) return answer(socket, "404 Not Found", "{}");
      return answer(socket, "202 Accepted",
                    R"({"state":"PENDING","href":"/signalk/v1/requests/42"})");
    }
    if (request == "GET /signalk/v1/requests/42") {
      // The count goes up before the test: the first poll makes it 1 and is answered PENDING, the
      // second makes it 2 and gets the token.
      if (++polls < 2) return answer(socket, "200 OK", R"({"state":"PENDING"})");
      return answer(socket, "200 OK",
                    R"({"state":"COMPLETED","statusCode":200,"accessRequest":)"
                    R"({"permission":"APPROVED","token":"tok123"}})");
    }
    answer(socket, "404 Not Found", "{}");
  }
  // The connection stays open after the reply, so Content-Length is what tells the client where
  // the body ends.
  static void answer(QTcpSocket *socket, const std::string &status, const std::string &body) {
    const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\n" +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    socket->write(reply.data(), static_cast<qint64>(reply.size()));
  }

  bool secured_;
  QTcpServer server_;
  QWebSocketServer streams_;
};

TEST(DeckOutputs, SignalKAccessRequestThenDeltasWithTheToken) {
  FakeSignalKServer server(true);
  ASSERT_TRUE(server.listen());
  testing::TempFolder home;
  OutputName name = loopback(OutputKind::SignalK, server.port());
  SignalKDeckClient client(name, home.path(), {}, nullptr, 20);
  std::vector<std::string> changes;
  client.onChange([&](const std::string &line) { changes.push_back(line); });
  client.start();
  // Streaming comes last, after one POST and two polls, hence at least three requests by then.
  ASSERT_TRUE(processEventsUntil([&] { return client.streaming(); }));
  ASSERT_GE(server.requests.size(), 3u);
  EXPECT_EQ(server.requests[0], "POST /signalk/v1/access/requests");
  EXPECT_EQ(server.requests[1], "GET /signalk/v1/requests/42");
  const QJsonObject body =
      QJsonDocument::fromJson(QByteArray::fromStdString(server.requestBody)).object();
  EXPECT_FALSE(body.value("clientId").toString().isEmpty());
  EXPECT_FALSE(body.value("description").toString().isEmpty());
  // The space closing the searched text makes sure that nothing follows subscribe=none in the
  // query.
  EXPECT_NE(server.streamHandshake.find("GET /signalk/v1/stream?subscribe=none "),
            std::string::npos);
  EXPECT_NE(server.streamHandshake.find("Authorization: Bearer tok123"), std::string::npos);

  // The token kept for the next runs, for the user alone.
  SignalKAccess access;
  readSignalKAccess(home.path(), access);
  EXPECT_EQ(access.tokens["127.0.0.1:" + std::to_string(server.port())], "tok123");
  EXPECT_EQ(access.clientId, body.value("clientId").toString().toStdString());
  struct stat status {};
  ASSERT_EQ(::stat(signalKAccessPath(home.path()).c_str(), &status), 0);
  // The mask drops the file type bits from st_mode; 0600 is reading and writing for the owner
  // only.
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  client.sendDelta(signalKDelta(valuesAt(6.85), "2026-06-01T12:00:00.000Z"));
  ASSERT_TRUE(processEventsUntil([&] { return server.deltas.size() == 1; }));
  const QJsonObject delta =
      QJsonDocument::fromJson(QByteArray::fromStdString(server.deltas[0])).object();
  EXPECT_EQ(delta.value("context").toString(), "vessels.self");
  const QJsonObject update = delta.value("updates").toArray().at(0).toObject();
  // A path absent from the delta reads as 0 from the map, which fails the checks below because
  // none of them expects 0.
  std::map<std::string, double> values;
  for (const auto value : update.value("values").toArray()) {
    values[value.toObject().value("path").toString().toStdString()] =
        value.toObject().value("value").toDouble();
  }
  // Knots become metres per second and degrees radians: 6.85 knots is about 3.524 m/s, -42 degrees
  // about -0.733. The ratio has no unit and passes unchanged.
  EXPECT_NEAR(values["performance.polarSpeed"], 6.85 * 1852 / 3600, 1e-5);
  EXPECT_NEAR(values["performance.polarSpeedRatio"], 0.95, 1e-9);
  EXPECT_NEAR(values["performance.targetAngle"], -42 * M_PI / 180, 1e-5);
  EXPECT_NEAR(values["performance.velocityMadeGood"], 4.2 * 1852 / 3600, 1e-5);

  // The next run streams with the kept token at once, without asking again.
  client.stop();
  // Counted after the stop and compared once the second client streams: an equal count means no
  // new access request and no poll. The second client shares only the home folder and the output
  // name, so the token comes from the file.
  const std::size_t asked = server.requests.size();
  SignalKDeckClient again(name, home.path(), {}, nullptr, 20);
  again.start();
  ASSERT_TRUE(processEventsUntil([&] { return again.streaming(); }));
  EXPECT_EQ(server.requests.size(), asked);
}

// The refused access request must not stop the client: it opens the stream with no Authorization
// header, and its deltas still arrive.
TEST(DeckOutputs, SignalKWithoutSecurityStreamsWithoutAToken) {
  FakeSignalKServer server(false);
  ASSERT_TRUE(server.listen());
  testing::TempFolder home;
  SignalKDeckClient client(loopback(OutputKind::SignalK, server.port()), home.path(), {}, nullptr,
                           20);
  client.start();
  ASSERT_TRUE(processEventsUntil([&] { return client.streaming(); }));
  EXPECT_EQ(server.streamHandshake.find("Authorization"), std::string::npos);
  client.sendDelta(signalKDelta(valuesAt(5), ""));
  EXPECT_TRUE(processEventsUntil([&] { return server.deltas.size() == 1; }));
}

}  // namespace
}  // namespace halvane
