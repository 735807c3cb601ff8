// Prints the evidence behind each cell of a polar: how many averaged points found it, how
// they spread, and the estimate they give at the cell's grid point.
#include "app/cli/cellscommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/clicommon.h"
#include "nmea/GPS.h"
#include "nmea/windows1252.h"
#include "polar/cellestimate.h"
#include "polar/polartable.h"
#include "polarfiles/basepolar.h"
#include "polarfiles/completion.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/importparse.h"
#include "polarfiles/polarfile.h"

namespace halvane::cli {

namespace {

// The column names listed here repeat the header line that runCells prints, and the summary names
// repeat the text built by closenessLine and completedLine, so a change in one needs the same
// change in the other.
constexpr const char *kUsage =
    "usage: halvane-cli cells FILE.pl [--truth TRUE.pl [--base FILE]]\n"
    "Prints, for every cell that holds a value or has points behind it, the points kept in\n"
    "the points file beside the polar (FILE.samples), TAB-separated:\n"
    "  tws twa value points written median spread estimate\n"
    "tws and twa: the cell's wind speed and angle; value: the cell's text in FILE.pl; points:\n"
    "the averaged points kept for the cell, written: how many of them the recorder wrote;\n"
    "median: their median boat speed; spread: their robust spread (1.4826 times the median\n"
    "absolute deviation), knots; estimate: the boat speed at the grid point from the points of\n"
    "the cell and of the cells around it (empty when there are too few).\n"
    "Ends with a summary line: cells=N points=N ignored=N (cells with points, points kept, lines\n"
    "of the points file that were not points).\n"
    "  --truth TRUE.pl  the polar FILE.pl was recorded from (the one a log of halvane-cli\n"
    "                   simulate was sailed on): a last line tells how close FILE.pl comes,\n"
    "                   recovered=N of=N median=X% p90=Y% high=N low=N (the cells of TRUE.pl\n"
    "                   with a value, those FILE.pl holds too, the median and 90th percentile\n"
    "                   of |FILE.pl / TRUE.pl - 1| over them, and how many are above or below),\n"
    "                   then the same of the completed export (halvane-cli export --complete):\n"
    "                   completed=N of=N median=X% p90=Y% high=N low=N holes=N\n"
    "                   holes-median=X% holes-p90=Y% unfilled=N (holes: the cells of TRUE.pl\n"
    "                   that FILE.pl leaves empty and the completion fills; unfilled: cells of\n"
    "                   TRUE.pl it leaves empty); the completion uses the points of\n"
    "                   FILE.samples as the export does\n"
    "  --base FILE      the base polar of the completion (see halvane-cli export --complete)\n";

// A speed as the cells show them, 3 significant digits; "0" rather than nothing.
std::string speedText(double value) {
  const std::string text = realToText(value, 3, 1);
  return text.empty() ? "0" : text;
}

// The 50th and 90th percentiles of |error|, in per cent, as " median=X% p90=Y%" with the
// given prefix before each name.
std::string percentiles(std::vector<double> errors, const std::string &prefix) {
  // The quantiles pick by rank, so the list must be in order first. It is a copy, and the caller's
  // list keeps its own order.
  std::sort(errors.begin(), errors.end());
  const auto quantile = [&errors](double q) {
    // Also keeps size() - 1 from wrapping round on an empty list, which would give an index far
    // outside it.
    if (errors.empty()) return 0.0;
    // The rank is cut down to a whole index, with no interpolation. Of 10 errors the median is
    // index 4 (from 4.5), the lower of the two middle ones, and the 90th percentile is index 8
    // (from 8.1), the second largest.
    return errors[static_cast<std::size_t>(q * static_cast<double>(errors.size() - 1))];
  };
  char figures[96];
  std::snprintf(figures, sizeof figures, " %smedian=%.2f%% %sp90=%.2f%%", prefix.c_str(),
                100 * quantile(0.5), prefix.c_str(), 100 * quantile(0.9));
  return figures;
}

// How close the completed export of a recorded polar comes to the polar it was recorded from,
// over all its cells and over the holes the completion filled.
std::string completedLine(const PolarTable &recorded, const PolarTable &truth,
                          const PolarTable *base, const CellEvidence &points) {
  // Only a pointer to the points is handed over, so they must outlive this call. A null base
  // stands for a completion without a base polar.
  const CompletedPolar completed = completedPolar(recorded, base, RecordingEvidence{&points});
  std::vector<double> errors;
  std::vector<double> holes;
  std::size_t cells = 0, high = 0, low = 0, unfilled = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const double expected = truth.cellSpeed(c, r);
      // Written as a negated comparison so that a speed that is not a number is skipped along with
      // zero. Cells skipped here do not count in "of=".
      if (!(expected > 0)) continue;
      ++cells;
      const double got = completed.table.cellSpeed(c, r);
      if (!(got > 0)) {
        // An unfilled cell has already been counted in cells, so "of=" is the sum of "completed="
        // and "unfilled=".
        ++unfilled;
        continue;
      }
      const double error = got / expected - 1;
      // A true comparison adds 1. With 6 knots expected, 6.6 gives an error of about +0.1 and
      // counts as high, 5.4 gives about -0.1 and counts as low, and both enter the list as 10 %.
      // An exact match counts as neither, so high and low together can be less than the cells
      // compared.
      high += error > 0;
      low += error < 0;
      errors.push_back(std::fabs(error));
      // The error of a filled hole goes into both lists: the holes are a part of the completed
      // cells, not an addition to them.
      if (!(recorded.cellSpeed(c, r) > 0)) holes.push_back(std::fabs(error));
    }
  }
  return "completed=" + std::to_string(errors.size()) + " of=" + std::to_string(cells) +
         percentiles(errors, "") + " high=" + std::to_string(high) + " low=" + std::to_string(low) +
         " holes=" + std::to_string(holes.size()) + percentiles(holes, "holes-") +
         " unfilled=" + std::to_string(unfilled) + "\n";
}

// How close a recorded polar comes to the polar it was recorded from.
std::string closenessLine(const PolarTable &recorded, const PolarTable &truth) {
  // Walks the grid as completedLine does, but on the recorded table itself. A cell that the
  // recording lacks counts in "of=" and gives no error, so the figures speak only of cells that
  // both polars hold.
  std::vector<double> errors;
  std::size_t cells = 0;
  std::size_t high = 0;
  std::size_t low = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const double expected = truth.cellSpeed(c, r);
      if (!(expected > 0)) continue;
      ++cells;
      const double got = recorded.cellSpeed(c, r);
      if (!(got > 0)) continue;
      const double error = got / expected - 1;
      high += error > 0;
      low += error < 0;
      errors.push_back(std::fabs(error));
    }
  }
  std::sort(errors.begin(), errors.end());
  const auto quantile = [&errors](double q) {
    if (errors.empty()) return 0.0;
    return errors[static_cast<std::size_t>(q * static_cast<double>(errors.size() - 1))];
  };
  char figures[64];
  if (errors.empty()) {
    // No cell to compare: no figure to give, rather than a perfect 0.00 %.
    std::snprintf(figures, sizeof figures, " median=- p90=-");
  } else {
    // The errors are fractions and are printed in per cent; the doubled sign in the format prints
    // one '%'.
    std::snprintf(figures, sizeof figures, " median=%.2f%% p90=%.2f%%", 100 * quantile(0.5),
                  100 * quantile(0.9));
  }
  return "recovered=" + std::to_string(errors.size()) + " of=" + std::to_string(cells) + figures +
         " high=" + std::to_string(high) + " low=" + std::to_string(low) + "\n";
}

}  // namespace

// Reads the polar, then the optional truth and base, then the points, and builds the whole table
// in one string. A failure in any of these reads therefore leaves standard output without a
// half-printed table.
int runCells(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kCellsCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  if (arguments.files.size() != 1) {
    return usageError(kCellsCommand, "give one polar file");
  }
  const std::filesystem::path polarFile = arguments.files.front();
  PolarTable table;
  const ReadResult read = readPolarFile(polarFile, table);
  if (!read.read) {
    // A read that fails without naming a problem is reported as a missing file.
    const std::string reason = read.problem ? read.problem->reason : "no such file";
    printError("cells: cannot read " + polarFile.string() + ": " + reason);
    return kExitUsage;
  }
  std::optional<PolarTable> truth;
  if (const auto truthFile = arguments.value("--truth")) {
    // The reader fills a table it is given, so the optional must hold one before the call.
    truth.emplace();
    const ReadResult truthRead = readPolarFile(*truthFile, *truth);
    if (!truthRead.read) {
      const std::string reason = truthRead.problem ? truthRead.problem->reason : "no such file";
      printError("cells: cannot read " + *truthFile + ": " + reason);
      return kExitUsage;
    }
  }
  std::optional<PolarTable> base;
  if (const auto baseName = arguments.value("--base")) {
    // The base polar serves only completedLine, which runs only when there is a truth to compare
    // with. Giving it alone is refused rather than ignored.
    if (!truth) return usageError(kCellsCommand, "--base goes with --truth");
    // The command has no --home option, so the base is read with default settings.
    BasePolar imported = readBasePolar(pathFromUtf8(*baseName), *baseName, Settings{});
    if (imported.problem) {
      printError("cells: base polar: " + importProblemMessage(*baseName, *imported.problem));
      return kExitUsage;
    }
    base = std::move(imported.table);
  }
  PolarEvidence evidence;
  if (auto problem = evidence.open(evidenceFileBeside(polarFile))) {
    printError("cells: cannot read " + problem->path.string() + ": " + problem->reason);
    return kExitUsage;
  }

  std::string out = "tws\ttwa\tvalue\tpoints\twritten\tmedian\tspread\testimate\n";
  std::size_t cells = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      const CellSummary summary = evidence.cells().summary(c, r);
      const std::string &value = table.cellText(c, r);
      // A row needs a value or points, not both. A value without points and points without a value
      // are each shown.
      if (summary.points == 0 && value.empty()) continue;
      out += std::to_string(columnTws(c)) + '\t' + std::to_string(rowAngle(r)) + '\t' + value +
             '\t' + std::to_string(summary.points) + '\t' + std::to_string(summary.written) + '\t';
      if (summary.points > 0) {
        // Counts cells with points only, so "cells=" can be smaller than the number of rows
        // printed.
        ++cells;
        out += speedText(summary.median) + '\t' + speedText(summary.spread) + '\t';
        // Without an estimate the last column stays empty. The tab before it is already written,
        // so the row keeps its eight columns.
        if (const auto estimate = estimateCell(evidence.cells(), c, r)) {
          out += speedText(*estimate);
        }
      } else {
        // Five tabs are already out; these two leave median, spread and estimate empty and bring
        // the row to the seven tabs of the header.
        out += "\t\t";
      }
      out += '\n';
    }
  }
  out += "cells=" + std::to_string(cells) + " points=" + std::to_string(evidence.cells().size()) +
         " ignored=" + std::to_string(evidence.readStats().ignored) + "\n";
  if (truth) {
    out += closenessLine(table, *truth);
    // An optional that was never filled becomes a null pointer, meaning no base polar.
    out += completedLine(table, *truth, base ? &*base : nullptr, evidence.cells());
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

namespace {

// Both value names complete to files in the shell, TRUE.pl through its ".pl" and FILE through the
// word itself.
constexpr OptionRow kCellsOptions[] = {
    {"--truth", "TRUE.pl"},
    {"--base", "FILE"},
};

}  // namespace

const CommandRow kCellsCommand = {"cells",          "print the points behind each cell of a polar",
                                  kUsage,           kCellsOptions,
                                  Arguments::Files, runCells};

}  // namespace halvane::cli
