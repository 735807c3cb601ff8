/*
 * Turns the two user signals into one on/off call: SIGUSR1 gives true, SIGUSR2 false; an empty
 * handler is skipped.
 */
#include "qt/links/motoringsignals.h"

#include <csignal>

namespace halvane {

MotoringSignals::MotoringSignals(std::function<void(bool)> handler, QObject *parent)
    : QObject(parent), pipe_({SIGUSR1, SIGUSR2}, [handler = std::move(handler)](int signal) {
        if (handler) handler(signal == SIGUSR1);
      }) {}

}  // namespace halvane
