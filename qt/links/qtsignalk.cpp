/*
 * Streams deltas to a Signal K server over a WebSocket, obtaining an access token first when one
 * is needed and none is stored. open() either opens the stream or posts an access request, and
 * returns Pending in both cases; the network signals later lead to up() or lost(). Once a request
 * is accepted, a single-shot timer polls its address until the server decides; an approved token
 * is stored and the stream opened at once. token_ and tokenless_ decide which of the two ways a
 * try takes.
 */
#include "qt/links/qtsignalk.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUuid>

#include "control/deckfiles.h"

namespace halvane {

namespace {

constexpr const char *kDescription = "halvane: polar speed, polar % and targets";

// Reads the reply's body, so it works once per reply. A body that is not a JSON object gives an
// empty object, whose values then read as empty strings.
QJsonObject jsonOf(QNetworkReply *reply) {
  return QJsonDocument::fromJson(reply->readAll()).object();
}

// 0 means that no HTTP answer came, as with a refused connection. A refusal by the server, such as
// 403, is also a network error but keeps its status.
int statusOf(QNetworkReply *reply) {
  return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace

SignalKDeckClient::SignalKDeckClient(OutputName name, std::filesystem::path configFolder,
                                     LinkTimings timings, QObject *parent, int approvalPollMs)
    : DeckOutputLink(std::move(name), timings, parent),
      configFolder_(std::move(configFolder)),
      approvalPollMs_(approvalPollMs) {
  pollTimer_.setSingleShot(true);
  connect(&pollTimer_, &QTimer::timeout, this, &SignalKDeckClient::poll);
  connect(&socket_, &QWebSocket::connected, this, [this] { up("streaming"); });
  connect(&socket_, &QWebSocket::disconnected, this, [this] {
    // A close right after the handshake with a token means the token is no longer taken.
    const auto code = socket_.closeCode();
    if (!token_.empty() && (code == QWebSocketProtocol::CloseCodePolicyViolated ||
                            socket_.closeReason().contains("auth", Qt::CaseInsensitive))) {
      // The token is erased from the file as well, or the next open() would read it back and use
      // it again.
      token_.clear();
      SignalKAccess access;
      readSignalKAccess(configFolder_, access);
      access.tokens.erase(serverKey());
      writeSignalKAccess(configFolder_, access);
    }
    lost(socket_.errorString().isEmpty() ? std::string("closed by the server")
                                         : socket_.errorString().toStdString());
  });
  connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this](QAbstractSocket::SocketError) {
            // An error on a connected socket is left to the disconnected handler.
            if (socket_.state() != QAbstractSocket::ConnectedState) {
              lost(socket_.errorString().toStdString());
            }
          });
}

SignalKDeckClient::~SignalKDeckClient() {
  // The handlers are cut off before the abort, whose disconnected signal would otherwise call
  // lost() on an object being destroyed.
  socket_.disconnect(this);
  socket_.abort();
}

QUrl SignalKDeckClient::url(const QString &path) const {
  QUrl url;
  url.setScheme("http");
  url.setHost(QString::fromStdString(name().host));
  url.setPort(name().port);
  url.setPath(path);
  return url;
}

// Tokens are stored under this key. An IPv6 host gets brackets to keep its colons apart from the
// port: host ::1 with port 3000 gives [::1]:3000.
std::string SignalKDeckClient::serverKey() const {
  const std::string host =
      name().host.find(':') != std::string::npos ? "[" + name().host + "]" : name().host;
  return host + ":" + std::to_string(name().port);
}

DeckOutputLink::Try SignalKDeckClient::open(std::string &error) {
  (void)error;
  SignalKAccess access;
  readSignalKAccess(configFolder_, access);
  const auto token = access.tokens.find(serverKey());
  token_ = token == access.tokens.end() ? std::string() : token->second;
  // tokenless_ lasts as long as this object, so once the server has shown that it has no access
  // requests, later tries go straight to the stream.
  if (!token_.empty() || tokenless_) {
    openStream();
  } else {
    requestAccess();
  }
  return Try::Pending;
}

void SignalKDeckClient::close() {
  pollTimer_.stop();
  waitingApproval_ = false;
  // Blocked so that a deliberate close is not reported through lost().
  socket_.blockSignals(true);
  socket_.abort();
  socket_.blockSignals(false);
}

void SignalKDeckClient::requestAccess() {
  SignalKAccess access;
  readSignalKAccess(configFolder_, access);
  // The identity is made once and saved before the request goes out, so that later requests come
  // from the same client.
  if (access.clientId.empty()) {
    access.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    writeSignalKAccess(configFolder_, access);
  }
  QNetworkRequest request(url("/signalk/v1/access/requests"));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  QJsonObject body;
  body["clientId"] = QString::fromStdString(access.clientId);
  body["description"] = kDescription;
  QNetworkReply *reply = network_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    // Deleted later, not here, because the reply is still emitting its finished signal.
    reply->deleteLater();
    accessAnswered(reply);
  });
}

void SignalKDeckClient::accessAnswered(QNetworkReply *reply) {
  const int status = statusOf(reply);
  if (reply->error() != QNetworkReply::NoError && status == 0) {
    lost(reply->errorString().toStdString());
    return;
  }
  if (status == 404 || status == 405 || status == 501) {
    // No access requests: the server is not secured and takes deltas as they come.
    tokenless_ = true;
    openStream();
    return;
  }
  const QJsonObject answer = jsonOf(reply);
  requestHref_ = answer.value("href").toString();
  if ((status == 200 || status == 202) && !requestHref_.isEmpty()) {
    waitingApproval_ = true;
    // up() ends the pending try although nothing streams yet; sendDelta() asks streaming(), so
    // deltas are dropped until the socket connects.
    up("access requested, waiting for the server's approval");
    pollTimer_.start(approvalPollMs_);
    return;
  }
  lost("the access request was refused (HTTP " + std::to_string(status) + ")");
}

void SignalKDeckClient::poll() {
  QNetworkReply *reply = network_.get(QNetworkRequest(url(requestHref_)));
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    pollAnswered(reply);
  });
}

void SignalKDeckClient::pollAnswered(QNetworkReply *reply) {
  // close() clears the flag, so an answer that arrives after it is ignored.
  if (!waitingApproval_) return;
  if (reply->error() != QNetworkReply::NoError && statusOf(reply) == 0) {
    lost(reply->errorString().toStdString());
    return;
  }
  const QJsonObject answer = jsonOf(reply);
  if (answer.value("state").toString() != "COMPLETED") {
    // Armed again only after an answer, so a slow server does not get overlapping polls.
    pollTimer_.start(approvalPollMs_);
    return;
  }
  waitingApproval_ = false;
  const QJsonObject result = answer.value("accessRequest").toObject();
  const QString token = result.value("token").toString();
  if (result.value("permission").toString() != "APPROVED" || token.isEmpty()) {
    lost("the server's administrator denied access");
    return;
  }
  token_ = token.toStdString();
  // Read afresh before the change, so that the client identity and the tokens of other servers in
  // the file are kept.
  SignalKAccess access;
  readSignalKAccess(configFolder_, access);
  access.tokens[serverKey()] = token_;
  writeSignalKAccess(configFolder_, access);
  tell("access approved");
  openStream();
}

void SignalKDeckClient::openStream() {
  QUrl stream = url("/signalk/v1/stream");
  stream.setScheme("ws");
  stream.setQuery("subscribe=none");
  QNetworkRequest request(stream);
  if (!token_.empty()) {
    request.setRawHeader("Authorization",
                         QByteArray("Bearer ") + QByteArray::fromStdString(token_));
  }
  socket_.open(request);
}

void SignalKDeckClient::sendDelta(const std::string &delta) {
  if (streaming()) socket_.sendTextMessage(QString::fromStdString(delta));
}

std::string SignalKDeckClient::statusText() const {
  if (streaming()) return "streaming";
  return DeckOutputLink::statusText();
}

}  // namespace halvane
