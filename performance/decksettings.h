// The text of the outputs' settings (the file confdeck of the config folder), one setting a
// line as KEY=VALUE:
//
//   output=tcp://:10110              one line per output (none: nothing is sent)
//   output=/dev/ttyUSB1@4800
//   sentences=PNKEP01,PNKEP02,PNKEP03,VPW,PSILTBS,PSILCD1
//                                    the sentences sent (PTAK adds the custom pages)
//   polar=Designer                   the polar the values come from; empty: the current one
//   interval=1000                    milliseconds between two sends, 500 to 10000
//
// Empty lines and lines starting with '#' are skipped. A line that cannot be used (an unknown
// key, an output name that does not parse, an unknown sentence, an interval that is not a
// number) is left out with a warning; an interval out of bounds is brought within them.
#pragma once

#include <string>
#include <vector>

#include "performance/deckstation.h"

namespace halvane {

struct DeckSettingsText {
  DeckSettings settings;
  std::vector<std::string> warnings;  // one line each, without the file's name
};

// The settings a file's lines give, starting from the defaults.
DeckSettingsText parseDeckSettings(const std::vector<std::string> &lines);

// The lines of the settings, which parseDeckSettings reads back.
std::vector<std::string> deckSettingsLines(const DeckSettings &settings);

}  // namespace halvane
