#include "qt/links/motoringsignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace halvane {

namespace {

constexpr int kSignals[] = {SIGUSR1, SIGUSR2};

// The pipe between the signal handler and the event loop: [0] is read, [1] written.
int motoringPipe[2] = {-1, -1};

extern "C" void writeMotoringSignal(int signal) {
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  // A full pipe already holds signals enough to tell the switch's latest state.
  [[maybe_unused]] const ssize_t written = ::write(motoringPipe[1], &number, 1);
  errno = saved;
}

void closePipe() {
  for (int &end : motoringPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace

MotoringSignals::MotoringSignals(std::function<void(bool)> handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler)) {
  if (motoringPipe[0] >= 0 || ::pipe2(motoringPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = writeMotoringSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    if (::sigaction(signal, &action, nullptr) != 0) {
      closePipe();
      return;
    }
  }
  notifier_ = std::make_unique<QSocketNotifier>(motoringPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readSignals(); });
}

MotoringSignals::~MotoringSignals() {
  if (!notifier_) return;
  notifier_.reset();
  for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  closePipe();
}

void MotoringSignals::readSignals() {
  unsigned char numbers[16];
  ssize_t count = 0;
  while ((count = ::read(motoringPipe[0], numbers, sizeof numbers)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (handler_) handler_(numbers[i] == SIGUSR1);
    }
  }
}

}  // namespace halvane
