// Records a polar from sentence files, as the program would in "Full auto recording" with the
// files replayed one after the other, but in virtual time.
#include "app/cli/replaycommand.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/clicommon.h"
#include "app/cli/deckoutput.h"
#include "app/cli/inputs.h"
#include "app/cli/progress.h"
#include "app/cli/recording.h"
#include "control/evidencerecorder.h"
#include "control/sentencechoice.h"
#include "control/settingsstore.h"
#include "control/virtualreplay.h"
#include "files/atomicfile.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarfile.h"
#include "sources/linesplitter.h"

namespace halvane::cli {

namespace {

// The options described here are listed again in kReplayOptions below, so a change to one needs
// the same change in the other.
constexpr const char *kUsage =
    "usage: halvane-cli replay --home DIR [--polar NAME] [--points] [--steady] [--estimate]\n"
    "                          [--under-sail] [--trace] [--output FILE [--output-polar NAME]]\n"
    "                          FILE...\n"
    "Replays the sentence files through the whole recording pipeline in \"Full auto recording\",\n"
    "ten lines per virtual second, and saves the polar DIR/polaires/NAME.pl with its export\n"
    "(FILE - is standard input, recorded from as it arrives).\n"
    "  --home DIR    the program's home folder: settings in DIR/config, polars in DIR/polaires\n"
    "  --polar NAME  the polar to record into (default: the boat name of DIR/config)\n"
    "  --points      keep the points behind each cell in DIR/polaires/NAME.samples\n"
    "  --steady      only averages taken in steady sailing count (limits from DIR/config)\n"
    "  --estimate    each cell with enough points takes the estimate at its grid point\n"
    "  --under-sail  averages taken while the engine runs (RPM or XDR sentences at or above\n"
    "                the threshold of DIR/config), and for the settle time after, do not count\n"
    "  --trace       one line per written point: tick, wind speed, angle, old text, new text;\n"
    "                with --under-sail also one per change: tick, then engine running,\n"
    "                engine stopped, engine unknown or under sail\n"
    "  --output FILE the deck sentences (polar speed, polar %, targets) each second would send,\n"
    "                one per line after its tick and a TAB; sentences chosen in "
    "DIR/config/confdeck\n"
    "  --output-polar NAME  the polar of DIR/polaires the deck values come from (default: the\n"
    "                one of confdeck, else the polar being recorded)\n"
    "The points are also kept when DIR/config says so, and always with --estimate; see\n"
    "'halvane-cli cells'.\n"
    "Prints a summary line: lines=N ticks=N averages=N points=N polar=NAME, with unsteady=N\n"
    "(the averages left out) before polar= when only steady sailing counts, then motoring=N\n"
    "(the averages taken under engine) when motoring is left out.\n";

// Number of points that may wait in memory before onLine has them appended, which bounds the wait
// when the input never pauses.
constexpr std::size_t kPointsPerAppend = 4096;

}  // namespace

// Runs in three stages: everything that can be refused is checked, the files are streamed through
// the replay, and the results are saved. The polar file is written only in the last stage, so a
// refusal or a broken input leaves it as it was.
int runReplay(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kReplayCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  const std::optional<std::string> home = arguments.value("--home");
  const std::optional<std::string> polar = arguments.value("--polar");
  const bool trace = arguments.has("--trace");
  const std::vector<std::string> &files = arguments.files;
  if (!home) {
    return usageError(kReplayCommand, "--home DIR is required");
  }
  if (files.empty()) {
    return usageError(kReplayCommand, "no input file");
  }
  if (!checkInputs(files)) return kExitUsage;

  Settings settings = readSettingsWithWarnings("replay", *home);
  // Changed before the recorder, the replay and the deck station are handed the settings, so that
  // they work from the same speed source.
  settings.speedSource = speedSourceForSentences(settings);
  // Applied after the settings are read, so that the command line wins over the home's
  // configuration.
  applyRecordingOptions(arguments, settings.evidence);
  applyMotoringOption(arguments, settings.motoring);

  // The logs are inputs: no save ever replaces one.
  const std::vector<std::filesystem::path> inputs(files.begin(), files.end());
  ChosenPolar chosen = choosePolarToRecord("replay", *home, polar, settings, inputs);
  if (!chosen.polar) return chosen.exitCode;
  // store, polarName and table are references into chosen, which must therefore stay in place
  // until the function returns. The save at the end writes this same table.
  const PolarStore &store = chosen.polar->store;
  const std::string &polarName = store.polarName;
  PolarTable &table = chosen.polar->table;

  // The points file is read with the polar, before anything is replayed.
  EvidenceRecorder options(settings);
  const bool withOptions = anyEvidenceOption(settings.evidence);
  // The recorder exists even without options, because onLine and flushPoints call its evidence();
  // only the points file depends on the settings.
  if (withOptions && keepsPoints(settings.evidence)) {
    const std::filesystem::path pointsFile = evidenceFilePath(store, polarName);
    // Points are appended during the run, so this file must not be one of the logs being read.
    if (auto problem = writeTargetProblem(pointsFile, inputs)) {
      printError("replay: " + writeProblemText(*problem));
      return kExitUsage;
    }
    if (auto problem = options.follow(pointsFile)) {
      printError("replay: cannot read " + problem->path.string() + ": " + problem->reason);
      return kExitUsage;
    }
  }

  VirtualReplay replay(settings, table);
  if (withOptions) replay.useOptions(&options);

  // The deck sentences, when asked for: written whole at the end or not at all.
  const std::optional<std::string> deckOutput = arguments.value("--output");
  // Declared outside the block below because the onSecond callback refers to them for as long as
  // the replay runs.
  std::optional<AtomicFileWriter> deckFile;
  DeckStation station;
  DeckSettings deck;
  std::string deckText;
  if (deckOutput) {
    const std::filesystem::path deckPath(*deckOutput);
    if (auto problem = writeTargetProblem(deckPath, inputs)) {
      printError("replay: " + writeProblemText(*problem));
      return kExitUsage;
    }
    deck = deckSettingsOf("replay", *home, arguments);
    // True when the deck values come from a polar named for the deck, false when they come from
    // the one being recorded.
    const bool ownPolar = !deck.polarName.empty();
    if (ownPolar) {
      const auto deckPolar = deckPolarOf("replay", *home, deck.polarName);
      if (!deckPolar) return kExitUsage;
      station.setPolar(*deckPolar);
    } else {
      station.setPolar(table);
    }
    deckFile.emplace(deckPath, std::span<const std::filesystem::path>(inputs));
    // Whole seconds between two sendings, at least 1: an interval of 2500 ms gives 2, and 500 ms
    // gives 0, raised to 1 so that the remainder below never divides by zero.
    const std::size_t every = static_cast<std::size_t>(std::max(1, deck.intervalMs / 1000));
    // ownPolar and every are captured by value because they end with this block, before the first
    // line is fed; the rest is captured by reference and outlives the replay.
    replay.onSecond([&, ownPolar, every](std::size_t tick, const InstrumentState &instruments,
                                         bool fresh, bool written) {
      // The recorded polar changes as it is recorded: the values follow each written cell.
      if (!ownPolar && written) station.setPolar(table);
      // Counted from tick 1, so the first second is sent: with every at 3, ticks 1, 4 and 7 pass.
      // The polar update above comes first, so that cells written in skipped seconds still count.
      if ((tick - 1) % every != 0) return;
      const DeckSecond second = station.second(settings, instruments, fresh, deck.sentences, {});
      deckText += tickedSentences(tick, second.sentences);
      if (deckText.size() > (1u << 16)) {
        deckFile->write(deckText);
        deckText.clear();
      }
    });
  }
  std::string out;
  if (trace) {
    // Trace text is gathered and written in pieces of a little over 65536 bytes, or earlier when
    // the input pauses.
    replay.onPoint([&out](const ReplayPoint &p) {
      out += traceLine(p);
      if (out.size() > (1u << 16)) {
        writeOut(out);
        out.clear();
      }
    });
    // Changes go into the same text as the points, which keeps both in the order they happened.
    // The size is not tested here: the next point or flushOut empties the text.
    replay.onMotoringChange([&out](std::size_t tick, MotoringChange change) {
      out += motoringTraceLine(tick, change);
    });
  }
  // The points go to their file as they come: when the input pauses, and at least every few
  // thousand points.
  std::optional<FileProblem> pointsProblem;
  // A failed append does not stop the replay. The latest problem is kept and reported with the
  // failures of the save.
  const auto flushPoints = [&] {
    if (auto problem = options.evidence().flush()) pointsProblem = std::move(problem);
  };
  Progress progress("replay", trace);
  // The sizes are looked up only when a progress line can be shown. A total of 0 makes linesRead
  // leave out the percentage.
  const std::uint64_t totalBytes = progress.enabled() ? inputsSize(files) : 0;
  std::uint64_t bytesRead = 0;
  const auto onLine = [&](std::string_view line) {
    const bool sentence = replay.feedLine(line);
    if (options.evidence().waiting() >= kPointsPerAppend) flushPoints();
    // The text is built only when the line is due, so most input lines cost no more than a counter
    // here.
    progress.step([&] {
      const ReplayCounts &counts = replay.counts();
      return linesRead(counts.lines, bytesRead, totalBytes) + ", " + std::to_string(counts.points) +
             " points written";
    });
    return sentence;
  };
  // The points written so far are shown before the tool waits for more input.
  const auto flushOut = [&] {
    // Done before the test for an empty trace, because points are flushed at a pause even without
    // --trace.
    flushPoints();
    if (out.empty()) return;
    writeOut(out);
    out.clear();
    std::fflush(stdout);
  };
  // A null pointer replaces the byte counter when no progress line will use it.
  if (!streamInputs(files, "replay", onLine, flushOut, progress.enabled() ? &bytesRead : nullptr)) {
    // Nothing is saved from a stream that broke off: the polar file keeps what it had, and the
    // points file what was appended before.
    progress.finish();
    options.evidence().close();
    flushOut();
    return kExitUsage;
  }
  // The replay is ended before its table is saved and its counts are printed, and the progress
  // line is erased before errors can share the terminal with it.
  replay.finish();
  progress.finish();

  // The program saves a polar when it loads it and after every point; saving once at the end
  // leaves the same files.
  SaveResult saved = enregistrer1(store, table, settings, inputs);
  // Writes what is left below the size limit, then commits. A failure joins those of the polar
  // save, so one does not hide the other.
  if (deckFile) {
    deckFile->write(deckText);
    if (auto problem = deckFile->commit()) saved.failures.push_back(*problem);
  }
  // The last flush has to come before pointsProblem is looked at, or its own failure would be
  // lost.
  flushPoints();
  if (pointsProblem) saved.failures.push_back(*pointsProblem);
  // Added after the remaining trace text, so the summary ends the output. It is printed even when
  // a save failed, and the exit code tells the difference.
  out += summaryLine(replay.counts(), settings.evidence.steadyOnly != 0, polarName,
                     settings.motoring.leaveOut != 0);
  writeOut(out);
  if (!saved.ok()) {
    for (const auto &failure : saved.failures) printError("replay: " + writeProblemText(failure));
    // A target that was refused counts as a usage error, any other failure as a failed write.
    return saved.refused() ? kExitUsage : kExitWriteFailed;
  }
  return kExitOk;
}

namespace {

constexpr OptionRow kReplayOptions[] = {
    {"--home", "DIR"}, {"--polar", "NAME"},  {"--points", ""},
    {"--steady", ""},  {"--estimate", ""},   {"--under-sail", ""},
    {"--trace", ""},   {"--output", "FILE"}, {"--output-polar", "NAME"},
};

}  // namespace

// Defined after runReplay, which can use it already through the extern declaration in the header.
const CommandRow kReplayCommand = {
    "replay",         "record a polar from sentence files in virtual time",
    kUsage,           kReplayOptions,
    Arguments::Files, runReplay};

}  // namespace halvane::cli
