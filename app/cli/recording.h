// What the two recording commands, replay and record, share: the polar they record into,
// chosen and checked the same way before anything is recorded, the options of the command line
// beyond the settings, and the lines they print.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/clicommon.h"
#include "app/cli/commandline.h"
#include "control/virtualreplay.h"
#include "files/filelock.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "types/settings.h"

namespace halvane::cli {

// The polar a recording goes into: its store (polarName set) and its cells as its file holds
// them (empty for a new polar).
struct PolarToRecord {
  PolarStore store;
  PolarTable table;
  // Held while the recording runs: tells the next program on the same home that this one is
  // there.
  std::unique_ptr<FolderPresence> presence;
};

// What choosing the polar came to: go on with it, or exit with this code (after a one-line
// error).
struct ChosenPolar {
  std::optional<PolarToRecord> polar;
  int exitCode = kExitOk;
};

// The polar of `home` that `command` records into: `polar` (--polar NAME), else the boat name
// of the settings. The name must be one a save takes (polarSaveNameProblem) before the home's
// folders are made; the polar's file, when there is one, must be a polar file; and none of the
// files its save writes may be refused, nor be one of the inputs. When another program is
// using the home already, one line says so, and the recording goes on: every save keeps the
// cells the other writes.
ChosenPolar choosePolarToRecord(std::string_view command, const std::filesystem::path &home,
                                const std::optional<std::string> &polar, const Settings &settings,
                                std::span<const std::filesystem::path> inputs);

// --points, --steady and --estimate: each turns its option on, over what the settings say.
void applyRecordingOptions(const CommandLine &arguments, EvidenceSettings &evidence);

// A written point as --trace prints it, on one line: the tick, the cell's wind speed and angle,
// the cell's text before and after, TAB-separated.
std::string traceLine(const ReplayPoint &point);

// The summary line that ends the output: "lines=N ticks=N averages=N points=N polar=NAME", with
// " unsteady=N" (the averages left out) before " polar=" when only steady sailing counts, and
// then " motoring=N" (the averages taken under engine) when motoring is left out.
std::string summaryLine(const ReplayCounts &counts, bool steadyOnly, std::string_view polarName,
                        bool underSail = false);

// --under-sail: motoring is left out, over what the settings say.
void applyMotoringOption(const CommandLine &arguments, MotoringSettings &motoring);

// A change of the motoring gate as --trace prints it: the tick and what changed
// ("engine running", "switch on", "under sail", ...), TAB-separated.
std::string motoringTraceLine(std::size_t tick, MotoringChange change);

}  // namespace halvane::cli
