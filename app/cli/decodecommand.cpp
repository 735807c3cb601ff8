// Feeds sentence files to the decoder the way the replay does and prints the instrument values.
#include "app/cli/decodecommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/cli/clicommon.h"
#include "app/cli/inputs.h"
#include "app/cli/progress.h"
#include "control/settingsstore.h"
#include "nmea/GPS.h"
#include "sources/realign.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli decode [--home DIR] [--trace] FILE...\n"
    "Decodes the sentence files line by line, as the replay does, and prints the instrument\n"
    "values after the last line (after every line with --trace), TAB-separated (FILE - is\n"
    "standard input, decoded line by line as it arrives):\n"
    "line sogText cogText awsText awaText twsText twaText stwText sog stw count-sog\n"
    "count-cog count-stw count-heading sogAverage cogAverage stwAverage headingAverage\n"
    "  --home DIR  read the settings from DIR/config (default: every sentence enabled,\n"
    "              RMC, no wind angle offset, speedo coefficient 1)\n"
    "  --trace     one line per input line\n";

// Appends one TAB-separated row to `out`. The order of the loops is the column order promised in
// the usage text, so a column added or moved here must change there too.
void appendState(std::string &out, std::size_t lineNumber, const InstrumentState &s) {
  out.append(std::to_string(lineNumber));
  for (const std::string *text :
       {&s.sogText, &s.cogText, &s.awsText, &s.awaText, &s.twsText, &s.twaText, &s.stwText}) {
    out.push_back('\t');
    out.append(*text);
  }
  for (double value : {s.sog, s.stw}) {
    out.push_back('\t');
    appendG10(out, value);
  }
  for (auto count : s.sampleCounts) {
    out.push_back('\t');
    out.append(std::to_string(count));
  }
  const auto &a = s.courseSpeedAverage;
  for (double value : {a.sogAverage, a.cogAverage, a.stwAverage, a.headingAverage}) {
    out.push_back('\t');
    appendG10(out, value);
  }
  out.push_back('\n');
}

// Empties the buffer after writing it, so the same text is not written twice. It does not call
// fflush; flushOut adds that where the tool is about to wait.
void flush(std::string &out) {
  writeOut(out);
  out.clear();
}

}  // namespace

int runDecode(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kDecodeCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  const std::optional<std::string> home = arguments.value("--home");
  const bool trace = arguments.has("--trace");
  const std::vector<std::string> &files = arguments.files;
  if (files.empty()) {
    return usageError(kDecodeCommand, "no input file");
  }
  // Every input is tried before the first one is decoded, so a bad second name stops the run
  // before the first file gives output.
  if (!checkInputs(files)) return kExitUsage;

  Settings settings;
  if (home) {
    settings = readSettingsWithWarnings("decode", *home);
  } else {
    // Without a home there is no settings file to enable sentences, so all of them are switched on
    // here.
    settings.sentenceEnabled.fill(1);
  }

  // State and line number live outside the per-line callback and are not reset between inputs:
  // several files decode as one continuous stream. With files of 10 and 5 lines, the last row is
  // numbered 15.
  InstrumentState state;
  std::string out;
  std::string scratch;
  std::size_t lineNumber = 0;
  Progress progress("decode", trace);
  // The sizes are looked up only when progress is shown. The total is 0 when an input such as a
  // pipe has no known size.
  const std::uint64_t totalBytes = progress.enabled() ? inputsSize(files) : 0;
  std::uint64_t bytesRead = 0;
  const auto onLine = [&](std::string_view line) {
    ++lineNumber;
    const bool sentence = decodeSentence(realignOnDollar(line, scratch), settings, state);
    if (trace) {
      appendState(out, lineNumber, state);
      // Past 65536 bytes the rows are handed on, so a long trace does not gather in memory until
      // the input ends.
      if (out.size() > (1u << 16)) flush(out);
    }
    // The text is passed as a lambda, so it is built only if `step` calls it.
    progress.step([&] { return linesRead(lineNumber, bytesRead, totalBytes); });
    return sentence;
  };
  // Whatever the lines read so far gave is written before the tool waits for more input.
  const auto flushOut = [&] {
    if (out.empty()) return;
    flush(out);
    std::fflush(stdout);
  };
  std::uint64_t *tally = progress.enabled() ? &bytesRead : nullptr;
  // The rows gathered before an input failed are still written. Without --trace the buffer is
  // empty at this point, so no values are printed for a failed run.
  if (!streamInputs(files, "decode", onLine, flushOut, tally)) {
    progress.finish();
    flushOut();
    return kExitUsage;
  }
  progress.finish();
  // Without --trace this is the only row; for empty input it has line number 0 and the initial
  // state.
  if (!trace) appendState(out, lineNumber, state);
  flush(out);
  return kExitOk;
}

namespace {

constexpr OptionRow kDecodeOptions[] = {
    {"--home", "DIR"},
    {"--trace", ""},
};

}  // namespace

// The extern declaration in the header gives this const object external linkage, and lets
// runDecode name it before this definition.
const CommandRow kDecodeCommand = {
    "decode",         "decode sentence files and print the instrument values",
    kUsage,           kDecodeOptions,
    Arguments::Files, runDecode};

}  // namespace halvane::cli
