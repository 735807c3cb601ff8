// The serial port of the windowed program: QSerialPort behind the core's SentenceLink.
//
// Received bytes are handed on as they arrive (readyRead), in whatever chunks the system
// delivers them; the core's packet splitter cuts them into sentences. A port that fails while
// open (the cable pulled: QSerialPort::ResourceError, or any other read or write error) is
// closed at once and reported through the lost callback; it never stays half-open, and
// reopening it is the core's decision (the data watchdog tries again every tick).
//
// Port names on Linux are device paths (/dev/ttyUSB0, or a link to a device); a bare name
// such as ttyUSB0 is looked up under /dev by QSerialPort.
#pragma once

#include <QObject>
#include <QSerialPort>

#include <functional>
#include <string>
#include <string_view>

#include "sources/sentencelink.h"

namespace halvane {

class QtSerialPort : public QObject, public SentenceLink {
  Q_OBJECT

 public:
  using BytesListener = std::function<void(std::string_view bytes)>;
  using LostListener = std::function<void(const std::string &reason)>;

  explicit QtSerialPort(QObject *parent = nullptr);
  ~QtSerialPort() override;

  std::string portName() const override { return portName_; }
  void setPortName(const std::string &name) override;
  int baudRate() const override { return baudRate_; }
  void setBaudRate(int baudRate) override;
  bool open(std::string &errorText) override;
  void close() override;
  bool isOpen() const override;

  // Called with every chunk of received bytes.
  void onBytes(BytesListener listener) { bytesListener_ = std::move(listener); }

  // Called once when an open port fails and has been closed, with the system's reason.
  void onLost(LostListener listener) { lostListener_ = std::move(listener); }

 private:
  void readAvailable();
  void handleError(QSerialPort::SerialPortError error);

  QSerialPort port_;
  std::string portName_;
  int baudRate_ = 4800;  // the NMEA 0183 rate
  BytesListener bytesListener_;
  LostListener lostListener_;
};

}  // namespace halvane
