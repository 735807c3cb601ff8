// The completed exports' settings, one small file each in the config folder:
//
//   confcompleter   byte   completeExports: 1 completes every export from the base polar
//                          ("Complete exports from the base polar"), 0 or missing: off
//   confbase.pl     .pl    the base polar, already on the grid: 720 lines column by column,
//                          as a polar file; missing: no base
//
// The base is chosen in the configuration window: any polar the import reads, put onto the
// grid, then written at once to confbase.pl; it serves every export of the home's polars.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "control/settingsfiles.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

struct CompletionSettingPaths {
  std::filesystem::path completeExports;
  std::filesystem::path basePolar;
};
CompletionSettingPaths completionSettingPaths(const std::filesystem::path &configFolder);

// Reads the flag and the base into settings (a missing file leaves the value as it is; a
// base file that is no polar file, or holds no value, is no base).
SettingsFileFailures readCompletionSettings(const std::filesystem::path &configFolder,
                                            Settings &settings);
// Writes the flag (the base is written when it is chosen).
SettingsFileFailures writeCompletionSettings(const std::filesystem::path &configFolder,
                                             const Settings &settings);

// A base chosen from a file: imported onto the grid (importBasePolar), written to
// confbase.pl and put into settings. Returns what is wrong, without the file's name, and
// changes nothing then.
std::optional<std::string> chooseBasePolar(const std::filesystem::path &configFolder,
                                           const std::filesystem::path &file, Settings &settings);
// No base any more: confbase.pl removed, settings without a base.
SettingsFileFailures forgetBasePolar(const std::filesystem::path &configFolder, Settings &settings);

}  // namespace halvane
