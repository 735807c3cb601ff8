/*
 * Settles which polar a recording goes into before anything is recorded, and builds the lines that
 * the recording commands print. The choice goes from the name to the home's folders, the presence
 * mark, the polar file and last the files a save would write, and the first refusal ends it with
 * one error line and an exit code. The option functions change settings that the caller has
 * already read, and the line functions return their text without printing it.
 */
#include "app/cli/recording.h"

#include "app/cli/clicommon.h"

namespace halvane::cli {

ChosenPolar choosePolarToRecord(std::string_view command, const std::filesystem::path &home,
                                const std::optional<std::string> &polar, const Settings &settings,
                                std::span<const std::filesystem::path> inputs) {
  const std::string prefix = std::string(command) + ": ";
  // An empty --polar is not replaced by the boat name: it counts as given and is refused just
  // below.
  const std::string polarName = polar ? *polar : settings.boatName;
  if (polarName.empty()) {
    printError(prefix + "no polar to record into: give --polar NAME or set a boat name in " +
               (home / "config" / "confnom.nom").string());
    return {std::nullopt, kExitUsage};
  }
  PolarToRecord chosen{makePolarStore(home), {}, nullptr};
  chosen.store.polarName = polarName;
  if (auto problem = polarSaveNameProblem(chosen.store, polarName)) {
    printError(prefix + "polar '" + polarName + "': " + *problem);
    return {std::nullopt, kExitUsage};
  }
  // A folder that cannot be made ends with kExitWriteFailed, while the refusals around it are
  // usage errors.
  if (auto problem = ensureHomeFolders(home)) {
    printError(prefix + "cannot create " + problem->path.string() + ": " + problem->reason);
    return {std::nullopt, kExitWriteFailed};
  }
  // Made after ensureHomeFolders because it works on the polar folder. It sits in chosen, so it
  // lasts as long as the caller keeps the result.
  chosen.presence = std::make_unique<FolderPresence>(chosen.store.polarFolder);
  if (chosen.presence->othersPresent()) {
    printError(prefix + "the home " + home.string() +
               " is in use by another program as well; the cells each one writes are kept");
  }
  const ReadResult read = loadPolarToRecord(chosen.store, chosen.table);
  if (read.problem) {
    // Recording on top of a file that could not be read, or that is no polar, would replace
    // it with the recording.
    printError(prefix + "cannot record into " + read.problem->path.string() + ": " +
               read.problem->reason);
    return {std::nullopt, kExitUsage};
  }
  // The polar, its export and the copy: a file the save would refuse is refused before the
  // recording, and no input is ever replaced by the save.
  if (auto problem = saveTargetProblem(chosen.store, settings, inputs)) {
    printError(prefix + writeProblemText(*problem));
    return {std::nullopt, kExitUsage};
  }
  // Moved, since the unique_ptr inside cannot be copied.
  return {std::move(chosen), kExitOk};
}

// An absent option leaves its setting alone, so the command line can turn one on but not off.
void applyRecordingOptions(const CommandLine &arguments, EvidenceSettings &evidence) {
  if (arguments.has("--points")) evidence.keepPoints = 1;
  if (arguments.has("--steady")) evidence.steadyOnly = 1;
  if (arguments.has("--estimate")) evidence.estimateCells = 1;
}

std::string traceLine(const ReplayPoint &point) {
  return std::to_string(point.tick) + '\t' + std::to_string(point.columnTws) + '\t' +
         std::to_string(point.rowTwa) + '\t' + point.oldText + '\t' + point.newText + '\n';
}

void applyMotoringOption(const CommandLine &arguments, MotoringSettings &motoring) {
  if (arguments.has("--under-sail")) motoring.leaveOut = 1;
}

std::string motoringTraceLine(std::size_t tick, MotoringChange change) {
  std::string line = std::to_string(tick) + '\t';
  line += motoringChangeText(change);
  line += '\n';
  return line;
}

// With both flags on, the order is unsteady, motoring, polar: the name stays last whichever counts
// are added.
std::string summaryLine(const ReplayCounts &counts, bool steadyOnly, std::string_view polarName,
                        bool underSail) {
  std::string line =
      "lines=" + std::to_string(counts.lines) + " ticks=" + std::to_string(counts.ticks) +
      " averages=" + std::to_string(counts.averages) + " points=" + std::to_string(counts.points);
  if (steadyOnly) line += " unsteady=" + std::to_string(counts.leftOut);
  if (underSail) line += " motoring=" + std::to_string(counts.motoring);
  line += " polar=";
  line += polarName;
  line += '\n';
  return line;
}

}  // namespace halvane::cli
