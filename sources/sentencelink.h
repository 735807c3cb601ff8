// A link that delivers sentence bytes, as the core sees it: a serial port, or a network link
// (TCP, UDP, gpsd) behind the same face, named by a source name (sources/sourcename.h).
//
// The Qt layer implements it with its links; tests use a fake with scripted failures.
// Received bytes do not come through here: the window hands them to the session's packet
// splitter as they arrive.
#pragma once

#include <string>
#include <string_view>

namespace halvane {

class SentenceLink {
 public:
  virtual ~SentenceLink() = default;

  virtual std::string portName() const = 0;
  virtual void setPortName(const std::string &name) = 0;
  virtual int baudRate() const = 0;
  virtual void setBaudRate(int baudRate) = 0;

  // Opens the port under its current name and rate. On failure returns false with the
  // system's reason in errorText, and the port is left closed.
  virtual bool open(std::string &errorText) = 0;

  // Closes the port; closing a closed port does nothing.
  virtual void close() = 0;

  // Open: connected and delivering.
  virtual bool isOpen() const = 0;

  // A link that reconnects by itself (a network link) stays started after a failed open and
  // after a loss, and tries again on its own schedule, telling its owner when it connects;
  // only close() stops it. Callers then leave it to itself instead of closing it. A serial
  // port does not (unless its owner asks for it, as a recorder without a window does): it is
  // closed when it fails and opened again by the data watchdog.
  virtual bool reconnectsByItself() const { return false; }
};

// "COM", "None" and the empty text are what the port selector shows when no port is chosen:
// such a port is never opened.
inline bool isOpenablePortName(std::string_view name) {
  return !name.empty() && name != "COM" && name != "None";
}

}  // namespace halvane
