#include "polarfiles/completion.h"
#include "polarfiles/basepolar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/GPS.h"
#include "polarfiles/exports.h"

namespace halvane {
namespace {

struct Cell {
  int column;
  int row;
  const char *text;
};

PolarTable tableOf(const std::vector<Cell> &cells) {
  PolarTable table;
  for (const Cell &cell : cells) table.setCellText(cell.column, cell.row, cell.text);
  table.refreshMirror();
  return table;
}

// A base of 5 knots everywhere but where `missing` says.
PolarTable flatBase(const std::vector<std::pair<int, int>> &missing = {}) {
  PolarTable base;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) base.setCellText(c, r, "5");
  }
  for (const auto &[c, r] : missing) base.setCellText(c, r, "");
  base.refreshMirror();
  return base;
}

// A base as fast as half the wind at every angle: 1 knot at 2 knots of wind, ... 18 at 36.
PolarTable rampBase() {
  PolarTable base;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) base.setCellText(c, r, std::to_string(c));
  }
  base.refreshMirror();
  return base;
}

TEST(Completion, CasesKnownByHand) {
  const struct {
    const char *legend;
    std::vector<Cell> recorded;
    std::vector<std::pair<int, int>> baseMissing;
    std::vector<Cell> expected;  // cells of the completed table
    int unfilled;
    bool ramp = false;                  // the base rampBase instead of flatBase
    std::vector<EvidencePoint> points;  // the points behind the cells
  } cases[] = {
      {"one recorded cell above the base: every hole 10 % above it",
       {{6, 20, "5.5"}},
       {},
       {{6, 20, "5.5"}, {7, 20, "5.5"}, {1, 1, "5.5"}, {18, 40, "5.5"}},
       0,
       false,
       {}},
      {"one below: every hole 10 % below it",
       {{6, 20, "4.5"}},
       {},
       {{5, 21, "4.5"}, {18, 1, "4.5"}},
       0,
       false,
       {}},
      {"recorded texts kept as they are", {{6, 20, "4.50"}}, {}, {{6, 20, "4.50"}}, 0, false, {}},
      {"between two cells as far from it, the mean of their ratios",
       {{9, 20, "5.5"}, {11, 20, "4.5"}},
       {},
       {{10, 20, "5"}},
       0,
       false,
       {}},
      {"far from every cell the overall ratio (the median, 1.1), whatever the cells say",
       {{1, 1, "5.5"}, {1, 2, "5.5"}, {1, 3, "4.5"}},
       {},
       {{18, 20, "5.5"}},
       0,
       false,
       {}},
      {"a ratio beyond the bounds held to them",
       {{6, 20, "10"}},
       {},
       {{7, 20, "6.25"}},
       0,
       false,
       {}},
      {"a cell against the best of the base within its ranges: 3.5 at 6 knots is the base's "
       "value at 7 knots, so the boat is the base",
       {{3, 20, "3.5"}},
       {},
       {{10, 20, "10"}, {1, 1, "1"}},
       0,
       true,
       {}},
      {"with points, each against the base at its own wind: 3.9 knots at 6.5 knots of wind, "
       "where the base gives 3.25, is 1.2 times the base whatever the cell holds",
       {{3, 20, "4.5"}},
       {},
       {{3, 20, "4.5"}, {10, 20, "12"}, {1, 1, "1.2"}},
       0,
       true,
       {EvidencePoint{1, 6.5, 100, 3.9, 3, 20, true}}},
      {"a hole the base lacks, between two cells, filled along the angle",
       {{6, 20, "5.5"}, {6, 22, "6.5"}},
       {{6, 21}},
       {{6, 21, "6"}},
       0,
       false,
       {}},
      {"a hole the base lacks with no cell around stays one",
       {{6, 20, "5.5"}},
       {{1, 1}, {2, 1}},
       {{1, 1, ""}, {2, 1, ""}, {3, 1, "5.5"}},
       2,
       false,
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const PolarTable base = c.ramp ? rampBase() : flatBase(c.baseMissing);
    CellEvidence points;
    for (const EvidencePoint &point : c.points) ASSERT_TRUE(points.add(point));
    const CompletedPolar completed =
        completedPolar(tableOf(c.recorded), &base, RecordingEvidence{&points});
    for (const Cell &cell : c.expected) {
      EXPECT_EQ(completed.table.cellText(cell.column, cell.row), cell.text)
          << columnTws(cell.column) << " knots, " << rowAngle(cell.row) << " degrees";
    }
    EXPECT_EQ(completed.unfilled, c.unfilled);
    EXPECT_EQ(completed.recorded, static_cast<int>(c.recorded.size()));
  }
}

TEST(Completion, WithoutABaseTheEdgesAreFilledConservatively) {
  // 52 degrees: 4 knots at 6 knots of wind, 6 at 10. Nothing else.
  const PolarTable recorded = tableOf({{3, 8, "4"}, {5, 8, "6"}});
  const CompletedPolar completed = completedPolar(recorded, nullptr);
  const PolarTable &t = completed.table;
  EXPECT_EQ(t.cellText(4, 8), "5");     // between them, as --fill
  EXPECT_EQ(t.cellText(1, 8), "1.33");  // below: in proportion to the wind, 0 at 0 knots
  EXPECT_EQ(t.cellText(2, 8), "2.67");
  for (int c = 6; c <= kPolarColumns; ++c) EXPECT_EQ(t.cellText(c, 8), "6");  // never above
  // No other angle holds anything: nothing is made up there.
  EXPECT_EQ(t.cellText(3, 9), "");
  EXPECT_EQ(completed.fromEdges, 15);
  EXPECT_EQ(completed.filled, 1);
  EXPECT_EQ(completed.unfilled, kPolarCells - kPolarColumns);
}

// The fields of the TAB-separated lines of an export, the angle's field first.
std::vector<std::vector<std::string>> fieldsOf(const std::string &text) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::vector<std::string> fields;
    const std::string line = text.substr(start, end - start);
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
      fields.push_back(line.substr(from, tab - from));
    }
    fields.push_back(line.substr(from));
    lines.push_back(fields);
  }
  return lines;
}

TEST(Completion, EveryExportOfACompletedPolarIsAFullTable) {
  const PolarTable base = flatBase();
  const CompletedPolar completed = completedPolar(tableOf({{6, 20, "5.5"}, {18, 3, "6"}}), &base);
  ASSERT_EQ(completed.unfilled, 0);
  // Maxsea: every field of every row holds a speed above 0.
  const auto maxsea = fieldsOf(completedExportText(completed.table, 1));
  ASSERT_EQ(maxsea.size(), 41u);
  for (std::size_t line = 1; line < maxsea.size(); ++line) {
    ASSERT_EQ(maxsea[line].size(), 19u);
    for (std::size_t f = 1; f < 19; ++f) EXPECT_GT(textToReal(maxsea[line][f]), 0) << line;
  }
  // qtVlm: 0 at 0 knots of wind and at 0 degrees, a speed everywhere else, 60 knots as 36.
  const auto qtvlm = fieldsOf(completedExportText(completed.table, 2));
  ASSERT_EQ(qtvlm.size(), 42u);
  for (std::size_t line = 2; line < qtvlm.size(); ++line) {
    ASSERT_EQ(qtvlm[line].size(), 21u);
    EXPECT_EQ(qtvlm[line][1], "0");
    for (std::size_t f = 2; f < 21; ++f) EXPECT_GT(textToReal(qtvlm[line][f]), 0) << line;
    EXPECT_EQ(qtvlm[line][20], qtvlm[line][19]);
  }
  EXPECT_EQ(qtvlm[4][20], "6");  // 32 degrees: the recorded 6 at 36 knots
  // Bluewater-OpenCpn: no angle without its speed (two spaces in a row).
  const std::string ocpn = completedExportText(completed.table, 0);
  EXPECT_EQ(ocpn.find("  "), std::string::npos);
  // The save's export is the same with the option on.
  Settings settings;
  settings.exportType = 2;
  settings.completeExports = 1;
  settings.baseCells = baseCellsOf(base);
  EXPECT_EQ(exportTextFor(tableOf({{6, 20, "5.5"}, {18, 3, "6"}}), settings),
            completedExportText(completed.table, 2));
}

TEST(Completion, ABaseFromAnyTableTheImportReads) {
  // A designer's table of a few wind speeds and angles, interpolated onto the grid.
  const std::string table =
      "TWA\\TWS\t6\t10\t16\n40\t4.0\t5.0\t6.0\n90\t6.0\t7.0\t8.0\n150\t4.5\t6.5\t7.5\n";
  const BasePolar base = importBasePolar(table, "designer.txt", Settings{});
  ASSERT_FALSE(base.problem) << *base.problem;
  EXPECT_EQ(base.table.cellText(3, 5), "4");    // 6 knots, 40 degrees
  EXPECT_EQ(base.table.cellText(4, 5), "4.5");  // 8 knots: between 6 and 10
  EXPECT_EQ(base.table.cellText(1, 5), "");     // 2 knots: outside the table
  EXPECT_TRUE(importBasePolar("", "empty.pol", Settings{}).problem);
}

}  // namespace
}  // namespace halvane
