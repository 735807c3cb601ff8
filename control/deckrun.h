// The deck outputs of a run of the windowed program: their settings (confdeck), the outputs
// window's changes, the polar the values come from, and each interval's values.
//
// Nothing is worked out or sent while no output is set: a home without confdeck runs exactly
// as before.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/settingsfiles.h"
#include "nmea/GPS.h"
#include "performance/deckstation.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "types/settings.h"

namespace halvane {

class DeckRun {
 public:
  explicit DeckRun(std::filesystem::path home);

  // Reads confdeck (the result carries a warning when a line could not be used) and saves it.
  SettingsFileResult load();
  SettingsFileResult save() const;

  const DeckSettings &settings() const { return settings_; }
  // What load() could not use in confdeck ("PATH: line 3: ..."), empty when all was well.
  const std::string &loadWarning() const { return loadWarning_; }
  bool active() const { return !settings_.outputs.empty(); }

  // The outputs window's changes; each is saved at once by the window. addOutput gives the
  // message of a name that does not parse (or that is there already), else the empty text.
  std::string addOutput(std::string_view text);
  void removeOutput(std::size_t index);
  void setSentence(DeckSentence sentence, bool on);
  void setPolarName(std::string name);
  void setInterval(int milliseconds);

  // One line per serial output whose line cannot carry the sentences chosen.
  std::vector<std::string> budgetProblems() const;

  // One interval: the values from the instruments and from the polar chosen (read from its
  // file when it is not the current one), the sentences and the delta. `packetsReceived`
  // counts the sentences taken so far, to tell a fresh second from a stale one.
  DeckSecond second(const Settings &settings, const InstrumentState &instruments,
                    std::size_t packetsReceived, const PolarStore &store, const PolarTable &current,
                    const std::string &timestamp);

  // What the main window shows beside the instrument values, empty while nothing is sent:
  // "Polar 97 %  Target 44° 6.00 nds  VMG 4.21 nds" (UTF-8).
  std::string summaryText() const;
  const std::optional<DeckValues> &current() const { return station_.current(); }

 private:
  void followPolar(const PolarStore &store, const PolarTable &current);

  std::filesystem::path home_;
  DeckSettings settings_;
  std::string loadWarning_;
  DeckStation station_;
  std::size_t packetsSeen_ = 0;
  std::string polarShown_;  // the name of the polar the station holds ("" the current one)
  bool polarLoaded_ = false;
  std::vector<std::string> currentTexts_;  // the current polar's cells the station holds
};

}  // namespace halvane
