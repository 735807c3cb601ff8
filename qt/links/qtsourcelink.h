// The source of sentence bytes of both programs: one object behind the core's SentenceLink,
// named by a source name (sources/sourcename.h): a serial port, a TCP client, a UDP listener or a
// gpsd client. The windowed program and halvane-cli record use the same one.
//
// A network link reconnects by itself: after a failed try or a loss it tries again on the
// schedule of LinkSchedule (1, 2, 4, 8, then every 10 s; a TCP link silent for 10 s is
// dropped and tried again), and tells its owner of each change. open() starts it: it returns
// true when connected at once (a UDP listener), else false, and the connection comes later
// with a change What::Connected; close() stops it. A serial port is as it always was: open()
// opens it or fails, and a port that fails while open is closed and reported lost, for the
// data watchdog to open it again; setSerialReconnects(true) makes it reconnect by itself too,
// for a recorder with nobody at the screen.
//
// The time comes from the steady clock; the schedule's timer is armed for its next deadline
// only. Received bytes are handed on as they arrive, in whatever chunks the system gives.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qt/links/qtnetworklinks.h"
#include "sources/linkschedule.h"
#include "sources/sentencelink.h"
#include "sources/sourcename.h"

namespace halvane {

class QtSourceLink : public QObject, public SentenceLink, private LinkTransport::Listener {
  Q_OBJECT

 public:
  using BytesListener = std::function<void(std::string_view bytes)>;
  using ChangeListener = std::function<void(const LinkChange &change)>;

  explicit QtSourceLink(QObject *parent = nullptr, LinkTimings timings = {});
  ~QtSourceLink() override;

  // The source name; a new name takes effect at the next open.
  std::string portName() const override { return name_; }
  void setPortName(const std::string &name) override { name_ = name; }
  // The rate of a serial port whose name gives none.
  int baudRate() const override { return baudRate_; }
  void setBaudRate(int baudRate) override { baudRate_ = baudRate; }

  // Starts the link under its name. A name that does not parse, standard input and the names
  // that stand for no port are refused with the reason in errorText. A link already started
  // is left as it is: true when connected, else false with "connecting" or the wait.
  bool open(std::string &errorText) override;
  void close() override;
  bool isOpen() const override;
  bool reconnectsByItself() const override;

  void setSerialReconnects(bool on) { serialReconnects_ = on; }

  // Called with every chunk of received bytes.
  void onBytes(BytesListener listener) { bytesListener_ = std::move(listener); }
  // Called at each change: connected, lost (also a serial port that failed), a try failed.
  void onChange(ChangeListener listener) { changeListener_ = std::move(listener); }

  const LinkSchedule &schedule() const { return schedule_; }

 private:
  static LinkSchedule::Millis now();
  bool reconnecting() const;
  // One try of the transport; true when it connected at once.
  bool attempt(std::string &errorText);
  void tryFailed(const std::string &reason, bool wasConnected);
  void armTimer();
  void timerFired();
  void tell(const LinkChange &change);

  void transportBytes(std::string_view bytes) override;
  void transportConnected() override;
  void transportEnded(const std::string &reason) override;

  std::string name_;
  int baudRate_ = 4800;  // the NMEA 0183 rate
  bool serialReconnects_ = false;
  std::optional<SourceName> source_;  // of the transport below
  std::unique_ptr<LinkTransport> transport_;
  LinkSchedule schedule_;
  LinkTimings timings_;
  QTimer timer_;
  bool opening_ = false;     // inside open(): its result tells the owner already
  bool attempting_ = false;  // inside the transport's start()
  std::optional<std::string> endedInStart_;
  BytesListener bytesListener_;
  ChangeListener changeListener_;
};

}  // namespace halvane
