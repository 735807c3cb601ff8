#include "qt/links/signalpipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace halvane {

namespace {

// The write end of the pipe each signal goes to, set before its handler is and kept while a
// SignalPipe holds the signal.
constexpr int kSignalCount = 65;
volatile sig_atomic_t writeEnds[kSignalCount] = {};
bool taken[kSignalCount] = {};

extern "C" void writeSignalNumber(int signal) {
  if (signal <= 0 || signal >= kSignalCount) return;
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  // Nothing more can be done in a handler when the pipe is full: the signals already in it
  // tell what the handler needs.
  [[maybe_unused]] const ssize_t written = ::write(writeEnds[signal], &number, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> signalNumbers, std::function<void(int)> handler,
                       QObject *parent)
    : QObject(parent), handler_(std::move(handler)) {
  const bool usable = std::all_of(signalNumbers.begin(), signalNumbers.end(), [](int signal) {
    return signal > 0 && signal < kSignalCount && !taken[signal];
  });
  if (!usable || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = writeSignalNumber;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : signalNumbers) {
    taken[signal] = true;
    writeEnds[signal] = pipe_[1];
    signals_.push_back(signal);
    if (::sigaction(signal, &action, nullptr) != 0) {
      release();
      return;
    }
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readSignals(); });
}

SignalPipe::~SignalPipe() { release(); }

void SignalPipe::release() {
  notifier_.reset();
  for (const int signal : signals_) {
    std::signal(signal, SIG_DFL);
    taken[signal] = false;
    writeEnds[signal] = -1;
  }
  signals_.clear();
  for (int &end : pipe_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void SignalPipe::readSignals() {
  unsigned char numbers[16];
  ssize_t count = 0;
  while ((count = ::read(pipe_[0], numbers, sizeof numbers)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (handler_) handler_(numbers[i]);
    }
  }
}

}  // namespace halvane
