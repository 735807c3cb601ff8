// The deck values as a Signal K delta message, in SI units: speeds in m/s, angles in radians
// (the target angle negative to port), ratios as ratios (0.95).
//
//   {"context":"vessels.self","updates":[{"source":{"label":"halvane"},
//    "timestamp":"2026-06-01T12:00:00.000Z","values":[{"path":"performance.polarSpeed",
//    "value":3.524}, ...]}]}
//
// A value left out is left out of "values"; with no value at all there is no message.
#pragma once

#include <string>
#include <string_view>

#include "performance/deckvalues.h"

namespace halvane {

inline constexpr std::string_view kSignalKSourceLabel = "halvane";

// The delta, or the empty text when there is nothing to send. `timestamp` (an ISO 8601 UTC
// time) is left out when empty; the server then stamps the delta itself.
std::string signalKDelta(const DeckValues &values, std::string_view timestamp);

// A JSON string: the text in quotes, with '"', '\' and the control characters escaped.
std::string jsonString(std::string_view text);

// An ISO 8601 UTC time with milliseconds for milliseconds since 1970-01-01.
std::string isoTimestamp(long long millisecondsSinceEpoch);

}  // namespace halvane
