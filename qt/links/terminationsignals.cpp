#include "qt/links/terminationsignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace halvane {

namespace {

// SIGHUP too, as daemons take it: a terminal or a session that goes away ends the recording
// with the polar saved, as SIGTERM does.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe between the signal handler and the event loop: [0] is read, [1] written.
int signalPipe[2] = {-1, -1};

extern "C" void writeSignalNumber(int signal) {
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  // Nothing more can be done in a handler when the pipe is full: the signals already in it
  // end the program.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
  errno = saved;
}

void closePipe() {
  for (int &end : signalPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler)) {
  if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = writeSignalNumber;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    if (::sigaction(signal, &action, nullptr) != 0) {
      closePipe();
      return;
    }
  }
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readSignals(); });
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  notifier_.reset();
  for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  closePipe();
}

void TerminationSignals::readSignals() {
  unsigned char numbers[16];
  ssize_t count = 0;
  while ((count = ::read(signalPipe[0], numbers, sizeof numbers)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (handler_) handler_(numbers[i]);
    }
  }
}

}  // namespace halvane
