// SIGUSR1 and SIGUSR2, turned into a call on the event loop's thread: the "Motoring" switch of
// a recording without windows (halvane-cli record), on and off, for a script or a relay on the
// engine's ignition (`kill -USR1 PID` when the engine starts, `kill -USR2 PID` when it stops).
//
// As for the termination signals, the handler only writes the signal's number into a pipe;
// a QSocketNotifier on the other end makes the call from the event loop.
#pragma once

#include "qt/links/signalpipe.h"

#include <QObject>

#include <functional>

namespace halvane {

class MotoringSignals : public QObject {
 public:
  // From now on SIGUSR1 runs `handler(true)` and SIGUSR2 `handler(false)` from the event loop
  // instead of ending the process. One instance at a time; its destruction gives both signals
  // their default action back.
  explicit MotoringSignals(std::function<void(bool on)> handler, QObject *parent = nullptr);
  MotoringSignals(const MotoringSignals &) = delete;
  MotoringSignals &operator=(const MotoringSignals &) = delete;

  // False when the pipe or the handlers could not be set up.
  bool active() const { return pipe_.active(); }

 private:
  SignalPipe pipe_;
};

}  // namespace halvane
