// Writes a polar file as the export of one dialect, as a save writes it, and on request with
// the holes that a router would read as 0 knots filled from the recorded cells around them.
#include "app/cli/exportcommand.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli/clicommon.h"
#include "files/atomicfile.h"
#include "nmea/GPS.h"
#include "nmea/windows1252.h"
#include "polar/polartable.h"
#include "polarfiles/basepolar.h"
#include "polarfiles/completion.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/exports.h"
#include "polarfiles/importparse.h"
#include "polarfiles/polarfile.h"
#include "types/settings.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli export --type TYPE FILE.pl --out FILE.pol [--fill]\n"
    "                          [--complete [--base FILE]]\n"
    "Writes the polar FILE.pl in one export dialect, byte for byte as a save writes it.\n"
    "  --type TYPE     ocpn (Bluewater-OpenCpn), maxsea or qtvlm\n"
    "  --out FILE.pol  the export to write; written whole or not at all, never FILE.pl itself\n"
    "  --fill          fill the holes for routing: first each hole between two recorded cells\n"
    "                  of its wind speed gets the linear value between them along the angle,\n"
    "                  then each hole left between two cells of its angle along the wind\n"
    "                  speed; filled values have 3 significant digits, recorded cells are\n"
    "                  written as they are, holes outside what was recorded stay holes.\n"
    "                  FILE.pl itself is never changed\n"
    "  --complete      a value wherever one can be given: recorded cells as they are, each\n"
    "                  hole the base polar's value times the ratio boat / base of the cells\n"
    "                  around it (from the points of FILE.samples beside FILE.pl when there\n"
    "                  are, each against the base at its own wind; else a cell's value against\n"
    "                  the best of the base within 1 knot and 2 degrees), falling back to the\n"
    "                  boat's overall ratio far from them, held within 0.8..1.25; holes the\n"
    "                  base lacks filled as --fill fills them; without a base, --fill and\n"
    "                  then each angle's ends from its nearest value (never above the angle's\n"
    "                  highest speed, nothing at 0 knots); the qtvlm column for 60 knots gets\n"
    "                  the value at 36\n"
    "  --base FILE     the base polar for --complete: a .pl, or a table any import reads\n"
    "                  (interpolated onto the grid)\n"
    "Prints one line: cells=N filled=M (cells holding a value in FILE.pl, holes filled), and\n"
    "with --complete unfilled=U (cells still without a value)\n";

// Matches the exact lower-case names; anything else gives nothing, which runExport turns into a
// usage error.
std::optional<ExportType> exportTypeNamed(std::string_view name) {
  if (name == "ocpn") return ExportType::BluewaterOpenCpn;
  if (name == "maxsea") return ExportType::Maxsea;
  if (name == "qtvlm") return ExportType::QtVlm;
  return std::nullopt;
}

// A table of another program given where a .pl is expected: its separators give it away.
std::optional<std::string> separatedLine(std::string_view bytes) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++line;
    } else if (c == '\t' || c == ';' || c == ' ') {
      // The first separator found ends the scan, so the message names the first line that holds
      // one.
      return "not a polar file: line " + std::to_string(line) +
             " holds several fields (a table of other software is imported with "
             "halvane-cli import)";
    }
  }
  return std::nullopt;
}

// Why the export may not be written at `out`: it is the polar file itself, or something that
// is not a plain file (a folder, a device). A link is replaced, never followed.
std::optional<std::string> outputProblem(const std::filesystem::path &out,
                                         const std::filesystem::path &input) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(out, error);
  // A path that does not exist, or cannot be looked up, is no reason to refuse here; the write
  // reports its own failure later.
  if (error || !std::filesystem::exists(status)) return std::nullopt;
  // Links are let through before the comparison below, because `equivalent` follows them: a link
  // pointing at the polar file would otherwise be refused as being that file.
  if (std::filesystem::is_symlink(status)) return std::nullopt;
  if (!std::filesystem::is_regular_file(status)) return "it is not a plain file";
  // Compares the files themselves and not the spelling of their paths, so "./a.pl" and a hard link
  // to "a.pl" are both recognised. On an error it gives false.
  if (std::filesystem::equivalent(out, input, error)) return "it is the polar file itself";
  return std::nullopt;
}

// Counts the cells whose text reads as a number above 0, so an empty cell or one holding "0"
// counts as a hole. Columns and rows are numbered from 1.
int cellsHoldingValue(const PolarTable &table) {
  int cells = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) cells += textToReal(table.cellText(c, r)) > 0 ? 1 : 0;
  }
  return cells;
}

}  // namespace

int runExport(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kExportCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  const auto typeName = arguments.value("--type");
  const auto out = arguments.value("--out");
  if (!typeName || !out) return usageError(kExportCommand, "--type and --out are required");
  const std::optional<ExportType> type = exportTypeNamed(*typeName);
  if (!type) {
    return usageError(kExportCommand, "unknown type '" + *typeName + "': ocpn, maxsea or qtvlm");
  }
  if (arguments.files.size() != 1) {
    return usageError(kExportCommand, "give exactly one polar file FILE.pl");
  }
  const std::string &polarName = arguments.files.front();

  // The bytes are read once and kept: the checks below and the decoding further down work on the
  // same content, even if the file changes meanwhile.
  const ImportFileRead read = readImportFile(pathFromUtf8(polarName));
  if (read.problem) {
    printError("export: cannot read polar file '" + polarName + "': " + *read.problem);
    return kExitUsage;
  }
  // A table of other software gets the hint to import it; then the reader of every load.
  std::optional<std::string> bad = separatedLine(read.bytes);
  // Runs only when no separator was found, so a foreign table gets the hint about import instead
  // of a general complaint about the format.
  if (!bad) bad = polarTextProblem(read.bytes);
  if (bad) {
    printError("export: polar file '" + polarName + "': " + *bad);
    return kExitUsage;
  }
  if (*out == "-") {
    // Standard output carries the summary line: the export needs a file of its own.
    printError("export: --out - is standard output; give a file name");
    return kExitUsage;
  }
  const std::filesystem::path outPath = pathFromUtf8(*out);
  if (const auto refused = outputProblem(outPath, pathFromUtf8(polarName))) {
    printError("export: will not write '" + *out + "': " + *refused);
    return kExitUsage;
  }

  const bool complete = arguments.has("--complete");
  const auto baseName = arguments.value("--base");
  // Refused rather than ignored, since a base has no effect on a plain or --fill export.
  if (baseName && !complete) return usageError(kExportCommand, "--base goes with --complete");
  // Stays empty without --base; the completion is then given a null pointer and works from the
  // polar alone.
  std::optional<PolarTable> base;
  if (baseName) {
    // This command takes no --home, so the base is read with default settings.
    BasePolar imported = readBasePolar(pathFromUtf8(*baseName), *baseName, Settings{});
    if (imported.problem) {
      printError("export: base polar: " + importProblemMessage(*baseName, *imported.problem));
      return kExitUsage;
    }
    // Moved out only after the problem check above, so `base` holds a table exactly when one was
    // named and could be read.
    base = std::move(imported.table);
  }

  // The points behind the cells, when they are kept beside the polar, give the ratios to the
  // base.
  PolarEvidence points;
  // The points serve only for ratios against a base, so without one they are not opened, and an
  // unreadable points file cannot stop the export.
  if (complete && base) {
    if (auto problem = points.open(evidenceFileBeside(pathFromUtf8(polarName)))) {
      printError("export: cannot read " + problem->path.string() + ": " + problem->reason);
      return kExitUsage;
    }
  }

  PolarTable table;
  decodePolarText(read.bytes, table);
  int filled = 0;
  std::string text;
  // Counted before anything is filled, so cells=N describes FILE.pl and not the export.
  std::string summary = "cells=" + std::to_string(cellsHoldingValue(table));
  // --complete takes precedence: when --fill is given as well, it is not looked at.
  if (complete) {
    const CompletedPolar completed =
        completedPolar(table, base ? &*base : nullptr, RecordingEvidence{&points.cells()});
    text = completedExportText(completed.table, static_cast<std::uint8_t>(*type));
    // Adds up the three ways a hole can get a value: 30 from the base, 5 by filling and 2 from the
    // edges give filled=37.
    filled = completed.fromBase + completed.filled + completed.fromEdges;
    summary += " filled=" + std::to_string(filled) +
               " unfilled=" + std::to_string(completed.unfilled) + "\n";
  } else {
    // `filled` is set by filledForRouting only; a plain export leaves it at 0 and still prints
    // filled=0. The loaded table is not overwritten, as the result goes into a new one.
    const PolarTable exported = arguments.has("--fill") ? filledForRouting(table, &filled) : table;
    text = exportText(exported, static_cast<std::uint8_t>(*type));
    summary += " filled=" + std::to_string(filled) + "\n";
  }
  // The files this run has read are passed to the write along with the target. The base belongs
  // among them, because outputProblem compared the target with the polar file only.
  std::vector<std::filesystem::path> inputs = {pathFromUtf8(polarName)};
  if (baseName) inputs.push_back(pathFromUtf8(*baseName));
  if (const auto failed = writeFileAtomically(outPath, text, inputs)) {
    printError("export: " + writeProblemText(*failed));
    return exitCodeFor(*failed);
  }
  // The summary comes after the write has succeeded, so a script that sees it can count on the
  // export being there.
  writeOut(summary);
  return kExitOk;
}

namespace {

// An empty second field marks an option that takes no value.
constexpr OptionRow kExportOptions[] = {
    {"--type", "TYPE"}, {"--out", "FILE.pol"}, {"--fill", ""},
    {"--complete", ""}, {"--base", "FILE"},
};

}  // namespace

const CommandRow kExportCommand = {
    "export",         "write a polar file in one export dialect, holes filled on request",
    kUsage,           kExportOptions,
    Arguments::Files, runExport};

}  // namespace halvane::cli
