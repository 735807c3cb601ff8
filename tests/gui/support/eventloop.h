// Running the event loop from a test until something has happened, with a deadline.
#pragma once

#include <chrono>
#include <functional>

namespace halvane::testing {

// Processes events until done() holds or the time is up; returns done().
bool processEventsUntil(const std::function<bool()> &done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace halvane::testing
