// The links of the deck values: a TCP server, UDP datagrams and a serial port (the Signal K
// client is in qtsignalk.h), each named by an output name (performance/outputname.h).
//
// An output that cannot be opened, or that goes away, is tried again by itself on the
// schedule of the sources (1, 2, 4, 8, then every 10 s), and tells its owner of each change
// in one line; nothing of it ever stops or holds the recording: sending only queues bytes,
// and what a peer does not take is dropped (a TCP client that falls behind is disconnected,
// a serial port's backlog is emptied).
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "performance/deckstation.h"
#include "performance/outputname.h"
#include "sources/linkschedule.h"

namespace halvane {

class DeckOutputLink : public QObject {
  Q_OBJECT

 public:
  using Listener = std::function<void(const std::string &line)>;

  DeckOutputLink(OutputName name, LinkTimings timings, QObject *parent);
  ~DeckOutputLink() override;

  // The first try, at once; stop() closes the output and ends its tries.
  void start();
  void stop();

  // One interval's sentences, or its Signal K delta; an output that is not up drops them.
  virtual void sendSentences(const std::string &sentences) { (void)sentences; }
  virtual void sendDelta(const std::string &delta) { (void)delta; }

  const OutputName &name() const { return name_; }
  bool isUp() const { return schedule_.state() == LinkSchedule::State::Connected; }
  // What the output is doing now, for the outputs window.
  virtual std::string statusText() const;

  // Each change as one line, prefixed with the output's name.
  void onChange(Listener listener) { listener_ = std::move(listener); }

 protected:
  enum class Try { Up, Failed, Pending };
  // One try; Failed with the reason in error; Pending until up() or lost().
  virtual Try open(std::string &error) = 0;
  virtual void close() = 0;
  // A pending try succeeded; the up output went away or a pending try failed.
  void up(const std::string &text = "connected");
  void lost(const std::string &reason);
  void tell(const std::string &text);

 private:
  static LinkSchedule::Millis now();
  void attempt();
  void armTimer();
  void timerFired();

  OutputName name_;
  LinkTimings timings_;
  LinkSchedule schedule_;
  QTimer timer_;
  Listener listener_;
  std::string upText_ = "connected";
};

// A TCP server: every client that connects gets each interval's sentences whole, from the
// next interval on. A client that has more than backlogLimit bytes waiting (it reads too
// slowly, or not at all) is disconnected.
class TcpDeckServer final : public DeckOutputLink {
  Q_OBJECT

 public:
  static constexpr std::size_t kDefaultBacklog = 64 * 1024;

  TcpDeckServer(OutputName name, LinkTimings timings, QObject *parent,
                std::size_t backlogLimit = kDefaultBacklog);
  // The clients are closed before the members go: a socket the server's destruction
  // disconnects must not reach a list that is already gone.
  ~TcpDeckServer() override;
  void sendSentences(const std::string &sentences) override;
  std::string statusText() const override;
  // The port listened on (the one the system chose for port 0), 0 while not listening.
  quint16 serverPort() const { return server_.isListening() ? server_.serverPort() : 0; }
  std::size_t clientCount() const { return clients_.size(); }

 protected:
  Try open(std::string &error) override;
  void close() override;

 private:
  void accept();
  void drop(QTcpSocket *client, const std::string &reason);

  QTcpServer server_;
  std::vector<QTcpSocket *> clients_;
  std::size_t backlogLimit_;
};

// UDP datagrams, one per sentence, broadcast when the address is a broadcast address (the
// limited one, or the broadcast address of one of this machine's networks).
class UdpDeckSender final : public DeckOutputLink {
  Q_OBJECT

 public:
  UdpDeckSender(OutputName name, LinkTimings timings, QObject *parent);
  void sendSentences(const std::string &sentences) override;
  bool broadcast() const { return broadcast_; }

 protected:
  Try open(std::string &error) override;
  void close() override;

 private:
  QUdpSocket socket_;
  bool broadcast_ = false;
};

// A serial port at the output's rate; a backlog of more than two seconds of the line's bytes
// is emptied, so that the displays show the present values, not old ones.
class SerialDeckWriter final : public DeckOutputLink {
  Q_OBJECT

 public:
  SerialDeckWriter(OutputName name, LinkTimings timings, QObject *parent);
  void sendSentences(const std::string &sentences) override;

 protected:
  Try open(std::string &error) override;
  void close() override;

 private:
  QSerialPort port_;
};

}  // namespace halvane
