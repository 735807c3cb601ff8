// Signals turned into a call on the event loop's thread. A signal handler may do next to
// nothing: it writes the signal's number into a pipe, and a QSocketNotifier on the other end of
// the pipe makes the call from the event loop. TerminationSignals and MotoringSignals are each
// one of these over their own signals.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace halvane {

class SignalPipe : public QObject {
 public:
  // From now on each of `signalNumbers` runs `handler` (with the signal's number) from the event
  // loop instead of its default action. A signal already taken by another SignalPipe leaves this
  // one inactive; the destruction gives the signals their default action back.
  SignalPipe(std::initializer_list<int> signalNumbers, std::function<void(int signal)> handler,
             QObject *parent = nullptr);
  ~SignalPipe() override;
  SignalPipe(const SignalPipe &) = delete;
  SignalPipe &operator=(const SignalPipe &) = delete;

  // False when the pipe or the handlers could not be set up: the signals then keep their
  // default action.
  bool active() const { return notifier_ != nullptr; }

 private:
  void readSignals();
  void release();

  std::vector<int> signals_;
  std::function<void(int)> handler_;
  int pipe_[2] = {-1, -1};  // [0] is read, [1] written
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace halvane
