// What halvane-cli record --output and replay --output share: the outputs' settings of the home
// (the sentences chosen, the interval, the polar the values come from), read only when an
// output is asked for, and the polar the deck values come from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/commandline.h"
#include "performance/deckstation.h"
#include "polar/polartable.h"

namespace halvane::cli {

// The home's outputs' settings (a warning on standard error naming the file when a line cannot
// be used), --output-polar in place of the file's polar when given.
DeckSettings deckSettingsOf(std::string_view command, const std::filesystem::path &home,
                            const CommandLine &arguments);

// The polar of `home` named `name` for the deck values, or nothing with the message given
// (a missing polar, a file that is no polar).
std::optional<PolarTable> deckPolarOf(std::string_view command, const std::filesystem::path &home,
                                      const std::string &name);

}  // namespace halvane::cli
