// The requests to end that the system sends a program (SIGTERM from a shutdown or `kill`,
// SIGINT from Ctrl+C in the terminal), turned into a call on the event loop's thread, so that
// the program can end the way its window's close ends it: the polar saved, the serial port
// closed and its lock file released.
//
// A signal handler may do next to nothing: it writes the signal's number into a pipe, and a
// QSocketNotifier on the other end of the pipe makes the call from the event loop.
#pragma once

#include "qt/links/signalpipe.h"

#include <QObject>

#include <functional>

namespace halvane {

class TerminationSignals : public QObject {
 public:
  // From now on SIGTERM and SIGINT run `handler` (with the signal's number) from the event
  // loop instead of ending the process. One instance at a time; its destruction gives both
  // signals their default action back.
  explicit TerminationSignals(std::function<void(int signal)> handler, QObject *parent = nullptr);
  TerminationSignals(const TerminationSignals &) = delete;
  TerminationSignals &operator=(const TerminationSignals &) = delete;

  // False when the pipe or the handlers could not be set up: the signals then keep their
  // default action.
  bool active() const { return pipe_.active(); }

 private:
  SignalPipe pipe_;
};

}  // namespace halvane
