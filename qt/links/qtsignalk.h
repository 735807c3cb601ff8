// A Signal K client that pushes the deck values as delta messages over the server's
// WebSocket stream (ws://HOST:PORT/signalk/v1/stream?subscribe=none).
//
// A secured server drops deltas that come without a token, so a client without one asks for
// it the way a device does: POST /signalk/v1/access/requests with this program's client
// identity, then the request's address is asked every few seconds until the server's
// administrator has approved (or denied) it. The token then goes into the config folder's
// confsignalk, readable by the user alone, and every connection sends it as
// "Authorization: Bearer TOKEN". A server without access requests (security off) is streamed
// to without a token; a token the server no longer takes is forgotten and asked for again.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QWebSocket>

#include <filesystem>
#include <string>

#include "qt/links/qtdecklinks.h"

namespace halvane {

class SignalKDeckClient final : public DeckOutputLink {
  Q_OBJECT

 public:
  static constexpr int kApprovalPollMs = 3000;

  SignalKDeckClient(OutputName name, std::filesystem::path configFolder, LinkTimings timings,
                    QObject *parent, int approvalPollMs = kApprovalPollMs);
  ~SignalKDeckClient() override;

  void sendDelta(const std::string &delta) override;
  std::string statusText() const override;
  bool streaming() const { return socket_.state() == QAbstractSocket::ConnectedState; }

 protected:
  Try open(std::string &error) override;
  void close() override;

 private:
  QUrl url(const QString &path) const;
  std::string serverKey() const;
  void requestAccess();
  void poll();
  void accessAnswered(QNetworkReply *reply);
  void pollAnswered(QNetworkReply *reply);
  void openStream();

  std::filesystem::path configFolder_;
  int approvalPollMs_;
  QNetworkAccessManager network_;
  QWebSocket socket_;
  QTimer pollTimer_;
  QString requestHref_;
  std::string token_;
  bool tokenless_ = false;  // the server takes deltas without one
  bool waitingApproval_ = false;
};

}  // namespace halvane
