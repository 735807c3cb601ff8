// The transports behind a source link (qtsourcelink.h): the serial port, a TCP client (also
// the gpsd client) and a UDP listener, each one try at a time, driven by the link, which
// decides when to try again.
//
// A transport tells its listener of its bytes, of a connection made after its start returned
// (a TCP client connects later), and of its end: a try that failed or a connection that went
// away. It says so once per try and never from inside start() or stop().
#pragma once

#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>
#include <string>
#include <string_view>

#include "qt/links/qtserialport.h"
#include "sources/gpsdstream.h"
#include "sources/sourcename.h"

namespace halvane {

class LinkTransport {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void transportBytes(std::string_view bytes) = 0;
    virtual void transportConnected() = 0;
    virtual void transportEnded(const std::string &reason) = 0;
  };

  enum class Start { Connected, Failed, Pending };

  explicit LinkTransport(Listener &listener) : listener_(listener) {}
  virtual ~LinkTransport() = default;

  // Makes one try: connected at once, failed at once (with the reason in errorText), or
  // pending until transportConnected or transportEnded.
  virtual Start start(std::string &errorText) = 0;
  // Closes whatever the try opened; nothing is reported after it until the next start.
  virtual void stop() = 0;
  virtual bool isConnected() const = 0;

  // The transport for a source; nothing for standard input, which no link reads.
  static std::unique_ptr<LinkTransport> make(const SourceName &source, int baudRate,
                                             Listener &listener);

 protected:
  Listener &listener_;
};

// A serial port: QtSerialPort, opened at once or not at all.
class SerialTransport final : public LinkTransport {
 public:
  SerialTransport(const std::string &device, int baudRate, Listener &listener);
  Start start(std::string &errorText) override;
  void stop() override { port_.close(); }
  bool isConnected() const override { return port_.isOpen(); }

 private:
  QtSerialPort port_;
};

// A TCP client; for gpsd it sends the watch command once connected and keeps the sentences
// of the answer, not its JSON lines.
class TcpTransport final : public LinkTransport {
 public:
  TcpTransport(const std::string &host, std::uint16_t port, bool gpsd, Listener &listener);
  Start start(std::string &errorText) override;
  void stop() override;
  bool isConnected() const override;

 private:
  void readAvailable();
  void ended();

  QTcpSocket socket_;
  QString host_;
  std::uint16_t port_;
  bool gpsd_;
  GpsdStream gpsdStream_;
  std::string kept_;
  bool active_ = false;  // a try is under way or connected: its end is still to be told
};

// A UDP listener, bound so that other programs may listen on the same port.
class UdpTransport final : public LinkTransport {
 public:
  UdpTransport(const std::string &address, std::uint16_t port, Listener &listener);
  Start start(std::string &errorText) override;
  void stop() override;
  bool isConnected() const override;

 private:
  void readAvailable();

  QUdpSocket socket_;
  QString address_;
  std::uint16_t port_;
  bool active_ = false;
};

}  // namespace halvane
