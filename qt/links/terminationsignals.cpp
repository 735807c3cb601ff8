#include "qt/links/terminationsignals.h"

#include <csignal>

namespace halvane {

// SIGHUP too, as daemons take it: a terminal or a session that goes away ends the recording
// with the polar saved, as SIGTERM does.
TerminationSignals::TerminationSignals(std::function<void(int)> handler, QObject *parent)
    : QObject(parent), pipe_({SIGTERM, SIGINT, SIGHUP}, std::move(handler)) {}

}  // namespace halvane
