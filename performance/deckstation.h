// What goes to the deck each second: the values worked out from the instruments and the
// chosen polar, as the NMEA sentences of the outputs and as a Signal K delta.
//
// The station holds no clock: its owner calls second() once a send interval (the window's
// timer, halvane-cli record's timer, or halvane-cli replay in virtual time) and hands the
// texts to its outputs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "nmea/GPS.h"
#include "performance/deckpolar.h"
#include "performance/decksentences.h"
#include "performance/deckvalues.h"
#include "performance/outputname.h"
#include "types/settings.h"

namespace halvane {

// The outputs' settings (the file confdeck of the config folder).
struct DeckSettings {
  std::vector<OutputName> outputs;  // none: nothing is sent, nothing is worked out
  DeckSentenceChoice sentences;
  std::string polarName;  // empty: the current polar
  int intervalMs = 1000;  // 1 Hz

  bool operator==(const DeckSettings &) const = default;
};

inline constexpr int kDeckShortestInterval = 500;
inline constexpr int kDeckLongestInterval = 10000;

// The inputs of the values from the instruments: the wind the polar is recorded against (as
// the recording tick works it out), the boat speed of the chosen speed source, the heading of
// HDG and the side of the wind as its sentence gave it.
DeckInputs deckInputsFrom(const Settings &settings, const InstrumentState &instruments);

// One interval's output.
struct DeckSecond {
  std::optional<DeckValues> values;  // nothing: nothing is sent
  std::string sentences;             // the chosen sentences, each ended by CR LF
  std::string signalK;               // the delta, empty when there is nothing
};

class DeckStation {
 public:
  // The polar the values come from; the owner sets it again whenever it changes.
  void setPolar(const PolarTable &table) { polar_ = DeckPolar(table); }
  const DeckPolar &polar() const { return polar_; }

  // One interval. `fresh`: sentences arrived since the previous one. `timestamp` goes into the
  // delta (empty: none).
  DeckSecond second(const Settings &settings, const InstrumentState &instruments, bool fresh,
                    const DeckSentenceChoice &choice, const std::string &timestamp);

  // The values last sent, for the windows.
  const std::optional<DeckValues> &current() const { return feed_.current(); }

 private:
  DeckPolar polar_;
  DeckFeed feed_;
  std::size_t sent_ = 0;  // intervals that sent something, for the custom pages' headers
};

// The sentences of one interval as `halvane-cli replay --output` writes them: each line the
// tick, a TAB and the sentence without its CR LF.
std::string tickedSentences(std::size_t tick, const std::string &sentences);

}  // namespace halvane
