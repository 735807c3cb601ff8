/*
 * Checks that polar table files are read into the wind speed by wind angle grid, or refused with a
 * message naming the fault. Some tests take the path in steps, where parseTableImport splits the
 * bytes into a store and transformImport places the store's values on the grid. Others run it
 * whole through importPolar, which takes the type, file name, settings and placement. A set
 * problem means a refusal, so the tests assert on it before they look at the cells. Expected
 * values are cell texts rather than numbers, which makes "6" and "6.0" different results. The
 * tests share only the small helpers at the top and no state, so they can run in any order.
 */
#include "polarfiles/importparse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "nmea/GPS.h"
#include "polarfiles/exports.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

// Column and row of a wind speed (knots) and angle (degrees) on the grid.
int col(int knots) { return knots / 2; }
// 24 degrees gives row 1, 52 gives (52 - 24) / 4 + 1 = 8 and 180 gives 40. The division drops the
// remainder, so 50 would quietly land on row 7, the row of 48; pass only angles that lie on the
// grid.
int row(int degrees) { return (degrees - 24) / 4 + 1; }

// Every cell holds a value of 3 significant digits, as the recorder writes them.
PolarTable fullPolar() {
  PolarTable table;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      // Column 1, row 1 gets 2.857, written with three digits. The steps of 0.31 per column and
      // 0.047 per row are larger than the 0.01 that rounding leaves below 10, so a table shifted
      // by one row or column shows up as a mismatch.
      table.setCellText(c, r, realToText(2.5 + 0.31 * c + 0.047 * r, 3, 1));
    }
  }
  return table;
}

// Stops at the first differing cell, since a shifted table would otherwise print hundreds of
// failures. ASSERT_EQ returns from this helper alone; the calling test carries on after it.
void expectSameCells(const PolarTable &got, const PolarTable &expected) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      ASSERT_EQ(got.cellText(c, r), expected.cellText(c, r)) << "column " << c << " row " << r;
    }
  }
}

// Counts every cell whose text is not empty, so a cell holding "0" would count as filled. Tests
// pair this count with checks of single cells to prove that nothing else was written.
int filledCells(const PolarTable &table) {
  int filled = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) filled += table.cellText(c, r).empty() ? 0 : 1;
  }
  return filled;
}

TEST(ImportNames, SeparatorAndProposedName) {
  struct Case {
    const char *legend;
    ImportType type;
    const char *file;
    char separator;
  };
  // The folder is cut off before the name is examined, and the extension is all that follows the
  // first point: "a.b.csv" has the extension "b.csv" and so stays with TAB. Only "csv" and "CSV"
  // switch to ';', and they do so for each of the three types listed.
  const std::vector<Case> cases = {
      {"Maxsea .pol", ImportType::Maxsea, "/x/boat.pol", '\t'},
      {"qtvlm .txt", ImportType::Qtvlm, "boat.txt", '\t'},
      {"Ocpn .pol", ImportType::Ocpn, "boat.pol", '\0'},
      {"csv with Maxsea", ImportType::Maxsea, "C:\\polars\\boat.csv", ';'},
      {"CSV with Ocpn", ImportType::Ocpn, "/x/boat.CSV", ';'},
      {"csv with qtvlm", ImportType::Qtvlm, "boat.csv", ';'},
      {"Csv is not one of the two spellings", ImportType::Maxsea, "boat.Csv", '\t'},
      {"only the text after the first point counts", ImportType::Maxsea, "a.b.csv", '\t'},
      {"a point in the folder is not the name's", ImportType::Maxsea, "/x.csv/boat", '\t'},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(importSeparator(c.type, c.file), c.separator);
  }
  // Either kind of slash ends the folder part, whatever the platform running the test, and the
  // name then stops at its first point. "My boat.second.pol" therefore gives "My boat", not "My
  // boat.second".
  EXPECT_EQ(proposedPolarName("/home/skipper/My boat.second.pol"), "My boat");
  EXPECT_EQ(proposedPolarName("C:\\polaires\\My boat.second.pol"), "My boat");
  EXPECT_EQ(proposedPolarName("My boat.second.pol"), "My boat");
  EXPECT_EQ(proposedPolarName("/x.y/plain"), "plain");
}

TEST(TableImport, TabFileGivesItsValuesOnTheRow) {
  const TableImport raw = parseTableImport("TWA\t6\t8\t10\r\n52\t5.1\t6.0\t6.9\r\n", '\t');
  ASSERT_FALSE(raw.problem) << *raw.problem;
  // The angle column is counted along with the three wind speeds, hence 4, and the header line is
  // counted along with the one data line, hence 2.
  EXPECT_EQ(raw.store.columnsToUse, 4);
  EXPECT_EQ(raw.store.linesRead, 2);
  PolarTable table;
  const TransformResult result = transformImport(raw.store, Settings{}, table);
  EXPECT_TRUE(result.complete());
  // Counts the values put on the grid: one row of angle 52 with three wind speeds gives 3.
  EXPECT_EQ(result.placed, 3);
  EXPECT_EQ(table.cellText(col(6), row(52)), "5.1");
  EXPECT_EQ(table.cellText(col(8), row(52)), "6.0");  // kept as the file writes it
  EXPECT_EQ(table.cellText(col(10), row(52)), "6.9");
  EXPECT_EQ(filledCells(table), 3);
}

TEST(TableImport, PointsSnappingOntoOneCellKeepTheHigher) {
  // 50 and 53 degrees both snap onto 52 with the default 2-degree range, 7 knots onto 8;
  // with ranges of 1 degree and 0.5 knot only 52 degrees and 8 knots fit.
  const std::string file = "TWA\t8\t7\r\n50\t6.2\t3\r\n53\t5.8\t3\r\n52\t5\t3\r\n57\t9\t9\r\n";
  const TableImport raw = parseTableImport(file, '\t');
  ASSERT_FALSE(raw.problem);
  PolarTable table;
  transformImport(raw.store, Settings{}, table);
  // Three values of the 8-knot column (6.2, 5.8 and 5) and three of the 7-knot column (all 3)
  // compete for this cell. The highest wins, whatever the order of the lines.
  EXPECT_EQ(table.cellText(col(8), row(52)), "6.2");
  EXPECT_EQ(table.cellText(col(8), row(56)), "9");
  EXPECT_EQ(filledCells(table), 2);

  Settings narrow;
  narrow.windSpeedRange = 0.5;
  // The lower edge of a range belongs to it and the upper edge does not. At 1 degree, 53 and 57
  // lie exactly 1 above the grid angles 52 and 56 and stay out, while at 2 degrees 50, exactly 2
  // below 52, still snaps onto it.
  narrow.windAngleRange = 1;
  // Reuses the filled table on purpose. The 6.2 at 52 degrees and the 9 at 56 must both be gone
  // afterwards, which shows that transformImport empties its target before placing values.
  transformImport(raw.store, narrow, table);
  EXPECT_EQ(table.cellText(col(8), row(52)), "5");
  EXPECT_EQ(filledCells(table), 1);
}

// One cell of the grid and the text it should hold.
struct Expected {
  // Both must lie on the grid, meaning even knots from 2 up and degrees of 24 plus a multiple of
  // 4, because col and row round other values down without a word.
  int knots;
  int degrees;
  const char *text;
};

// The list has to be complete: the closing count fails on any filled cell that is not listed.
// Naming a cell twice would break the count as well.
void expectCells(const PolarTable &table, const std::vector<Expected> &cells) {
  for (const Expected &cell : cells) {
    EXPECT_EQ(table.cellText(col(cell.knots), row(cell.degrees)), cell.text)
        << cell.knots << " knots, " << cell.degrees << " degrees";
  }
  EXPECT_EQ(filledCells(table), static_cast<int>(cells.size()));
}

TEST(TableImport, LayoutsThatSailorsExchange) {
  // Every file holds 5.1 and 6.0 at 52 degrees, 5.5 and 6.5 at 60, for 6 and 8 knots.
  const std::vector<Expected> same = {
      {6, 52, "5.1"}, {8, 52, "6.0"}, {6, 60, "5.5"}, {8, 60, "6.5"}};
  struct Case {
    const char *legend;
    std::string bytes;
    std::vector<Expected> cells;
  };
  // A decimal comma comes out as a point ("5,1" gives "5.1"), but the digits are left alone, so
  // "6.0" keeps its zero. The last case pins the border between two grid angles 4 degrees apart:
  // 61.9 goes down to 60, while 62, exactly halfway, goes up to 64.
  const std::vector<Case> cases = {
      {"TAB, TWA\\TWS, CR LF", "TWA\\TWS\t6\t8\r\n52\t5.1\t6.0\r\n60\t5.5\t6.5\r\n", same},
      {"';', TWA/TWS, LF", "TWA/TWS;6;8\n52;5.1;6.0\n60;5.5;6.5\n", same},
      {"runs of blanks, twa/tws, CR", "twa/tws   6   8\r52  5.1  6.0\r60  5.5  6.5\r", same},
      {"empty corner field", "\t6\t8\n52\t5.1\t6.0\n60\t5.5\t6.5\n", same},
      {"empty corner, aligned with blanks", "      6    8\n 52  5.1  6.0\n 60  5.5  6.5\n", same},
      {"decimals on speeds and angles", "TWA\t6.0\t8.0\n52.0\t5.1\t6.0\n60.0\t5.5\t6.5\n", same},
      {"decimal commas", "TWA;6,0;8\n52,0;5,1;6.0\n60;5,5;6,5\n", same},
      {"a UTF-8 byte order mark",
       "\xEF\xBB\xBF"
       "TWA\t6\t8\n52\t5.1\t6.0\n60\t5.5\t6.5\n",
       same},
      {"blank lines, trailing separators and blanks",
       "\nTWA\t6\t8\t\t\n\n52\t5.1\t6.0\t\n  \n60\t5.5 \t 6.5\t \t\n\n", same},
      {"a 0 row and a 0 column snap nowhere",
       "TWA\t0\t6\t8\n0\t0\t0\t0\n52\t0\t5.1\t6.0\n60\t0\t5.5\t6.5\n", same},
      {"a ragged row leaves its last values empty",
       "TWA\t6\t8\n52\t5.1\n60\t5.5\t6.5\n",
       {{6, 52, "5.1"}, {6, 60, "5.5"}, {8, 60, "6.5"}}},
      {"an empty field inside a row",
       "TWA;6;8\n52;;6.0\n60;5.5;6.5\n",
       {{8, 52, "6.0"}, {6, 60, "5.5"}, {8, 60, "6.5"}}},
      {"a decimal angle snaps within the range",
       "TWA\t6\n40.8\t4.4\n61.9\t5\n62\t5.2\n",
       {{6, 40, "4.4"}, {6, 60, "5"}, {6, 64, "5.2"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    // For this type and name importSeparator gives TAB, yet the files split at ';' or at blanks
    // must be read too. The separator derived from the name is thus only a first choice, and the
    // content can overrule it.
    const ImportedPolar imported = importPolar(c.bytes, ImportType::Maxsea, "boat.pol", Settings{});
    ASSERT_FALSE(imported.problem) << *imported.problem;
    expectCells(imported.table, c.cells);
  }
}

TEST(TableImport, RawStoreKeepsTheFileLinesAndTheirNumbers) {
  // TAB is passed in although the file is split at ';', so this also covers the parser choosing
  // the separator from the content.
  const TableImport raw = parseTableImport("TWA;6;8;\n\n52;5.1\n60;5,5;6.5;;\n", '\t');
  ASSERT_FALSE(raw.problem) << *raw.problem;
  // The ';' that ends the header opens no fourth column: the angle and two wind speeds make 3.
  EXPECT_EQ(raw.store.columnsToUse, 3);
  EXPECT_EQ(raw.store.linesRead, 3);
  // The short row "52;5.1" is filled up with an empty field to the 3 columns in use, so each
  // column can be indexed on it.
  EXPECT_EQ(raw.store.lines[1], (std::vector<std::string>{"52", "5.1", ""}));
  // The shown copy keeps the decimal comma as the file has it, but drops the two empty fields that
  // the trailing ";;" would add.
  EXPECT_EQ(raw.store.shownLines[2], (std::vector<std::string>{"60", "5,5", "6.5"}));
  EXPECT_EQ(raw.store.lineNumbers, (std::vector<int>{1, 3, 4}));
}

TEST(TableImport, StoreCutsLongFieldsButShowsThemWhole) {
  const TableImport raw = parseTableImport("TWA;6\r\n52;5.123456789012\r\n", ';');
  ASSERT_FALSE(raw.problem);
  // The working copy holds at most 10 characters of this 14-character field, which is cut and not
  // rounded. Messages can still quote the whole field from shownLines.
  EXPECT_EQ(raw.store.lines[1][1], "5.12345678");
  EXPECT_EQ(raw.store.shownLines[1][1], "5.123456789012");
}

TEST(TableImport, CsvFileIsSplitAtSemicolonWhateverTheType) {
  const std::string file = "TWA;6;8\r\n52;5.1;6.0\r\n";
  for (const ImportType type : {ImportType::Maxsea, ImportType::Qtvlm, ImportType::Ocpn}) {
    SCOPED_TRACE(static_cast<int>(type));
    // The Ocpn type reads another layout, one wind speed per line followed by pairs of angle and
    // boat speed, so it needs bytes of its own to give the same two cells.
    const std::string bytes =
        type == ImportType::Ocpn ? std::string("6;52;5.1\r\n8;52;6.0\r\n") : file;
    const ImportedPolar imported = importPolar(bytes, type, "/x/boat.csv", Settings{});
    ASSERT_FALSE(imported.problem) << *imported.problem;
    EXPECT_EQ(imported.table.cellText(col(6), row(52)), "5.1");
    EXPECT_EQ(imported.table.cellText(col(8), row(52)), "6.0");
  }
}

TEST(TableImport, RefusalsNameTheLineAndTheField) {
  struct Case {
    const char *legend;
    std::string bytes;
    const char *expected;  // a part of the problem
  };
  const std::vector<Case> cases = {
      {"a text where an angle should be", "TWA\t6\n52\t5.1\n\nTWS\t6\n60\t6\n",
       "line 4, field 1: \"TWS\" is not a wind angle"},
      {"an empty angle", "TWA;6;8\n52;5;6\n;5;6\n", "line 3, field 1 is empty"},
      {"a text where a wind speed should be", "TWA\t6\tkn\n52\t5\t6\n",
       "line 1, field 3: \"kn\" is not a wind speed"},
      {"an empty wind speed", "TWA;6;;10\n52;5;6;7\n", "line 1, field 3 is empty"},
      {"a value beyond the last wind speed", "TWA\t6\t8\n52\t5\t6\t7\n",
       "line 2, field 4: \"7\" stands beyond the last wind speed of line 1"},
      {"a header alone", "TWA\t6\t8\r\n", "no line of wind angles"},
      {"no separator on the first line", "TWA\n52\n", "holds no TAB"},
      {"a first line naming nothing", "TWA\t\t\n52\t5\n", "names no wind speed"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const ImportedPolar imported = importPolar(c.bytes, ImportType::Qtvlm, "boat.pol", Settings{});
    // Must be an ASSERT, because the next line dereferences the optional, which is undefined when
    // no problem is set.
    ASSERT_TRUE(imported.problem);
    EXPECT_NE(imported.problem->find(c.expected), std::string::npos) << *imported.problem;
  }
}

TEST(TableImport, TransformStopsAtAStoreLineWithoutAnAngle) {
  // A store the parser would refuse, as a guard of Transforme itself: what was placed stays.
  ImportStore store;
  store.lines = {{"TWA", "6"}, {"52", "5.1"}, {"TWS", "6"}, {"60", "6"}};
  // The numbers differ from the positions in the store on purpose: "TWS" is the third entry but
  // carries number 5, so a transform that reported its own index would fail here.
  store.lineNumbers = {1, 2, 5, 6};
  PolarTable table;
  const TransformResult result = transformImport(store, Settings{}, table);
  EXPECT_EQ(result.stoppedAtLine, 5);
  EXPECT_EQ(result.badAngle, "TWS");
  EXPECT_EQ(table.cellText(col(6), row(52)), "5.1");
  // The line for 60 degrees is valid but stands after the bad one, and the transform stops there
  // instead of skipping the bad line and going on.
  EXPECT_EQ(table.cellText(col(6), row(60)), "");
  EXPECT_NE(stoppedTransformProblem(result).find("line 5"), std::string::npos);
}

// Wind speeds 0, 4 and 8 knots by angles 40, 48 and 60 degrees; 8 knots at 48 is left out.
constexpr const char *kHandTable =
    "TWA\t0\t4\t8\n"
    "40\t0\t0\t6\n"
    "48\t0\t5\n"
    "60\t0\t6\t8\n";

TEST(Interpolation, BilinearValuesKnownByHand) {
  const ImportedPolar imported = importPolar(kHandTable, ImportType::Maxsea, "hand.pol", Settings{},
                                             ImportPlacement::Interpolate);
  ASSERT_FALSE(imported.problem) << *imported.problem;
  // On a wind speed or angle of the table itself, only the points of that line count. 6 knots at
  // 60 degrees is therefore (6 + 8) / 2 = 7 although 8 knots at 48 is missing, whereas 6 knots at
  // 52 would need that missing corner and stays empty.
  expectCells(imported.table,
              {
                  // 2 knots, between the 0-knot column (a real 0) and the 4-knot one; at 40
                  // degrees both are 0, and a result of 0 leaves the cell empty.
                  {2, 44, "1.25"},  // (0 + 0 + 0 + 5) / 4
                  {2, 48, "2.5"},   // on the 48-degree line: halfway from 0 to 5
                  {2, 52, "2.67"},  // 2/3 of 2.5 + 1/3 of 3, three significant digits
                  {2, 56, "2.83"},
                  {2, 60, "3"},
                  // On the 4-knot line: linear along the angle.
                  {4, 44, "2.5"},
                  {4, 48, "5"},  // a point of the table
                  {4, 52, "5.33"},
                  {4, 56, "5.67"},
                  {4, 60, "6"},
                  // 6 and 8 knots: every cell next to the missing value stays empty.
                  {6, 40, "3"},
                  {6, 60, "7"},
                  {8, 40, "6"},
                  {8, 60, "8"},
                  // Nothing beyond 8 knots nor outside 40..60 degrees: no extrapolation.
              });

  // Snapped, the same table gives only its values that fall on the grid, the zeros skipped.
  const ImportedPolar snapped = importPolar(kHandTable, ImportType::Maxsea, "hand.pol", Settings{});
  ASSERT_FALSE(snapped.problem);
  expectCells(snapped.table, {{8, 40, "6"}, {4, 48, "5"}, {4, 60, "6"}, {8, 60, "8"}});
}

TEST(Interpolation, UnreadableCornersFoldedAnglesAndPairTables) {
  // A value that is no number counts as missing; an angle beyond 180 is its mirror side.
  std::vector<ImportedValue> values = {
      {6, 52, "5"}, {6, 308, "4"}, {6, 60, "6"}, {8, 52, "x"}, {8, 60, "7"}};
  PolarTable table;
  // The result is the number of cells filled: 6 knots at 52, 56 and 60 degrees, and 8 knots at 60.
  // The unreadable "x" keeps 8 knots at 52 and 56 empty without failing the whole call.
  EXPECT_EQ(interpolateImportedValues(values, table), 4);
  EXPECT_EQ(table.cellText(col(6), row(52)), "5");  // 308 degrees is 52's mirror: the higher
  EXPECT_EQ(table.cellText(col(6), row(56)), "5.5");
  EXPECT_EQ(table.cellText(col(6), row(60)), "6");
  EXPECT_EQ(table.cellText(col(8), row(56)), "");  // next to the unreadable value
  EXPECT_EQ(table.cellText(col(8), row(60)), "7");

  // The pair lines of the Bluewater-OpenCpn type are interpolated alike.
  const ImportedPolar pairs = importPolar("6 52 5 60 6\n10 52 7 60 8\n", ImportType::Ocpn,
                                          "boat.pol", Settings{}, ImportPlacement::Interpolate);
  ASSERT_FALSE(pairs.problem) << *pairs.problem;
  // Neither 8 knots nor 56 degrees is in the file. The cell lies midway between all four points,
  // so it is (5 + 6 + 7 + 8) / 4 = 6.5.
  EXPECT_EQ(pairs.table.cellText(col(8), row(56)), "6.5");
  EXPECT_EQ(filledCells(pairs.table), 9);  // 3 wind speeds by 3 angles
}

TEST(Import, TypeFromTheContentAndTheHintOfARefusal) {
  const PolarTable polar = fullPolar();
  struct Case {
    const char *legend;
    std::string bytes;
    std::optional<ImportType> type;
  };
  // A table readable as either Maxsea or qtvlm is reported as Maxsea, which is why the qtVlm
  // export is expected under that type. An empty polar yields no type at all, although its layout
  // is that of a .pl file.
  const std::vector<Case> cases = {
      {"own Bluewater-OpenCpn", bluewaterOpenCpnText(polar), ImportType::Ocpn},
      {"own Maxsea", maxseaText(polar), ImportType::Maxsea},
      {"own qtVlm", qtVlmText(polar), ImportType::Maxsea},
      {"own .pl", encodePolarText(polar), ImportType::Halvane},
      {"an empty polar", encodePolarText(PolarTable{}), std::nullopt},
      {"a table split at ';'", "twa/tws;6;8\n52;5;6\n", ImportType::Maxsea},
      {"a table with an empty corner", "\t6\t8\n52\t5\t6\n", ImportType::Maxsea},
      {"a pair table with a UTF-8 mark",
       "\xEF\xBB\xBF"
       "6 52 5.1\n",
       ImportType::Ocpn},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(detectImportType(c.bytes, "boat.pol", Settings{}), c.type);
  }
  const std::string table = "TWA\t6\t8\n52\t5\t6\n";
  const ImportedPolar asPairs = importPolar(table, ImportType::Ocpn, "b.pol", Settings{});
  ASSERT_TRUE(asPairs.problem);
  // When the chosen type refuses a file that another type can read, the message also names that
  // other type. Both table types are named together, since the content does not tell them apart.
  EXPECT_NE(asPairs.problem->find("(the type Maxsea or qtvlm reads this file)"), std::string::npos)
      << *asPairs.problem;
  const ImportedPolar plAsTable =
      importPolar(encodePolarText(polar), ImportType::Maxsea, "b.pol", Settings{});
  ASSERT_TRUE(plAsTable.problem);
  EXPECT_NE(plAsTable.problem->find("the type Halvane reads"), std::string::npos);
  // No hint when the other type refuses the file too.
  const ImportedPolar neither = importPolar("TWA\tkn\n52\t5\n", ImportType::Ocpn, "b", Settings{});
  ASSERT_TRUE(neither.problem);
  EXPECT_EQ(neither.problem->find("reads this file"), std::string::npos) << *neither.problem;
}

// The number of lines alone tells the two layouts apart: 200 lines are read as the older, coarser
// grid and 201 as the current one. The values run down all angles of one wind speed before the
// next speed starts.
TEST(PlImport, OlderAndCurrentLayouts) {
  // 200 lines: 10 wind speeds of 4 knots each by 20 angles of 8 degrees each.
  std::string old;
  for (int k = 0; k < 200; ++k) old += std::to_string(k + 1) + "\r\n";
  PolarTable table;
  // parsePlImport returns a problem, if there is one, so a false result means the file was read.
  ASSERT_FALSE(parsePlImport(old, table));
  EXPECT_EQ(table.cellText(col(4), row(24)), "1");
  EXPECT_EQ(table.cellText(col(4), row(176)), "20");
  EXPECT_EQ(table.cellText(col(8), row(32)), "22");
  EXPECT_EQ(table.cellText(col(36), row(176)), "180");  // the ninth old column
  EXPECT_EQ(table.cellText(col(2), row(24)), "");
  // The older angles are 8 degrees apart, which leaves every other row of the present grid empty.
  // Nothing is interpolated into the gaps.
  EXPECT_EQ(table.cellText(col(4), row(28)), "");
  EXPECT_EQ(filledCells(table), 180);  // the tenth column, 40 knots, is dropped

  PolarTable current = fullPolar();
  const std::string bytes = encodePolarText(current);
  ASSERT_FALSE(parsePlImport(bytes, table));
  expectSameCells(table, current);

  // 201 lines is the current layout, even when most of them are empty.
  std::string first;
  first += "6.5\r\n";
  for (int k = 1; k < 201; ++k) first += "\r\n";
  ASSERT_FALSE(parsePlImport(first, table));
  EXPECT_EQ(table.cellText(1, 1), "6.5");
  // The table was full from the check before, so a count of 1 also shows that parsePlImport clears
  // cells for which the file has an empty line.
  EXPECT_EQ(filledCells(table), 1);
}

TEST(Import, ExportsOfAFullPolarImportBackToTheSameCells) {
  const PolarTable polar = fullPolar();
  struct Case {
    const char *legend;
    std::string bytes;
    ImportType type;
  };
  // The comparison is by text, so each exporter must write the three digits in full and each
  // parser must hand them back unchanged. The qtVlm export goes through both table types, because
  // detection reports it as Maxsea.
  const std::vector<Case> cases = {
      {"Bluewater-OpenCpn", bluewaterOpenCpnText(polar), ImportType::Ocpn},
      {"Maxsea", maxseaText(polar), ImportType::Maxsea},
      {"qtVlm", qtVlmText(polar), ImportType::Qtvlm},
      {"qtVlm read as Maxsea", qtVlmText(polar), ImportType::Maxsea},
      {"own .pl", encodePolarText(polar), ImportType::Halvane},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const ImportedPolar imported = importPolar(c.bytes, c.type, "boat.pol", Settings{});
    ASSERT_FALSE(imported.problem) << *imported.problem;
    expectSameCells(imported.table, polar);
  }
}

TEST(OcpnImport, ReadsTheCommonVariants) {
  PolarTable expected;
  expected.setCellText(col(6), row(52), "5.1");
  expected.setCellText(col(6), row(60), "5.5");
  expected.setCellText(col(8), row(52), "6");
  struct Case {
    const char *legend;
    std::string bytes;
  };
  // In the first case the two blanks after 56 stand for an empty boat speed; taken as one
  // separator they would make 60 the speed at 56 degrees. In the aligned case such runs are mere
  // padding, so the parser must tell the two uses apart. Folding takes 308 to 360 - 308 = 52 and
  // 300 to 60.
  const std::vector<Case> cases = {
      {"own dialect: spaces, empty speed, LF CR CR LF",
       "6 52 5.1 56  60 5.5\n\r\r\n8 52 6 56 \n\r\r\n"},
      {"TAB separated, CR LF", "6\t52\t5.1\t60\t5.5\r\n8\t52\t6\r\n"},
      {"spaces, LF only, trailing blank", "6 52 5.1 60 5.5 \n8 52 6\n"},
      {"columns aligned with several blanks", "6   52  5.1   60  5.5\r\n8   52  6\r\n"},
      {"no line end at the end, blank lines between", "\n6 52 5.1 60 5.5\n\n8 52 6"},
      {"angles beyond 180 fold onto the other side", "6 308 5.1 300 5.5\n8 52 6\n"},
      {"decimal angles, snapped within the angle range", "6 51.5 5.1 60,4 5.5\n8 52.0 6\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    PolarTable table;
    // '\0' is what importSeparator gives for this type with a .pol name. It fixes no single
    // character: blanks and TABs are both accepted under it.
    const auto problem = parseOcpnImport(c.bytes, '\0', Settings{}, table);
    ASSERT_FALSE(problem) << *problem;
    expectSameCells(table, expected);
  }
}

TEST(TableImport, ATableWiderThanTheGridLeavesTheSpeedsBeyondItOut) {
  // 71 wind speeds, 0 to 70 knots by 1 knot, and 36 angles, 5 to 180 by 5 degrees: the boat
  // speed is the wind speed / 10 + the angle / 100, so every cell tells where it came from.
  std::string bytes = "TWA\\TWS";
  for (int tws = 0; tws <= 70; ++tws) bytes += "\t" + std::to_string(tws);
  bytes += "\r\n";
  for (int twa = 5; twa <= 180; twa += 5) {
    bytes += std::to_string(twa);
    // Four significant digits are enough to write every value here exactly, since none reaches 10
    // or has more than two decimals. No rounding blurs which column a value came from.
    for (int tws = 0; tws <= 70; ++tws) bytes += "\t" + realToText(tws / 10.0 + twa / 100.0, 4, 1);
    bytes += "\r\n";
  }
  for (const ImportPlacement placement : {ImportPlacement::Snap, ImportPlacement::Interpolate}) {
    SCOPED_TRACE(placement == ImportPlacement::Snap ? "snapped" : "interpolated");
    const ImportedPolar imported =
        importPolar(bytes, ImportType::Qtvlm, "wide.txt", Settings{}, placement);
    ASSERT_FALSE(imported.problem) << *imported.problem;
    // 36 knots holds the table's 36 knots (or 37 within the snapping range), never 70.
    const double at36 = textToReal(imported.table.cellText(col(36), row(180)));
    // The bounds are the values at 36 and 37 knots, 5.4 and 5.5. If the surplus columns were
    // pressed into the last one, the 70-knot value of 7.0 + 1.8 = 8.8 would win as the highest.
    EXPECT_GE(at36, 3.6 + 1.8);
    EXPECT_LE(at36, 3.7 + 1.8);
    // 10 knots at 60 degrees is 1.0 + 0.6. When snapping, 9 knots falls on this column too but
    // offers only 1.5; 11 knots would offer 1.7, so the check also shows that it goes to 12.
    EXPECT_EQ(imported.table.cellText(col(10), row(60)), "1.6");
  }
}

TEST(Import, BadFilesAreRefusedSayingWhatIsWrong) {
  std::string manyLines = "TWA\t6\n";
  // The header is not a data line, so this makes exactly one data line more than the limit.
  // Repeating one valid line leaves the count as the only thing to refuse.
  for (int k = 0; k < kMaxImportDataLines + 1; ++k) manyLines += "52\t5\n";
  std::string manyFields = "TWA";
  // "TWA" is a field itself, so adding kMaxImportFields more puts the line one field over the
  // limit.
  for (int k = 0; k < kMaxImportFields; ++k) manyFields += "\t6";
  std::string manyOcpnLines;
  for (int k = 0; k < kMaxOcpnLines + 1; ++k) manyOcpnLines += "6 52 5\n";
  std::string longPl;
  for (int k = 0; k < 721; ++k) longPl += "5\r\n";
  struct Case {
    const char *legend;
    std::string bytes;
    ImportType type;
    const char *expected;  // a part of the problem
  };
  const std::vector<Case> cases = {
      {"empty table", "", ImportType::Maxsea, "empty"},
      {"table without separator", "6\n52\n", ImportType::Qtvlm, "no TAB"},
      {"pairs given as a table", "6 52 5.1\n", ImportType::Qtvlm, "the type Ocpn reads"},
      {"too many data lines", manyLines, ImportType::Maxsea, "too many lines"},
      {"too many fields", manyFields + "\n52\t5\n", ImportType::Qtvlm, "too many fields"},
      {"table given as Ocpn", "TWA\t6\t8\n52\t5\t6\n", ImportType::Ocpn, "Maxsea or qtvlm"},
      {"speed without angle", "6 52 5.1 60\n", ImportType::Ocpn, "line 1 does not read"},
      {"angle not a number", "6 52 5.1\n8 5x2 6\n", ImportType::Ocpn,
       "line 2, field 2: \"5x2\" where a wind angle in degrees should be"},
      {"angle without speed", "6 52 5.1\n\n8 52 6 60\n", ImportType::Ocpn,
       "line 3, field 4: the angle \"60\" has no boat speed after it"},
      {"no pair at all", "6\n8\n", ImportType::Ocpn, "no line holds"},
      {"empty Ocpn", "", ImportType::Ocpn, "it is empty, not a polar table"},
      {"too many Ocpn lines", manyOcpnLines, ImportType::Ocpn, "too many lines"},
      {"too many .pl lines", longPl, ImportType::Halvane, "too many lines"},
      {"text that is not a polar", "Dear skipper,\r\nhere is\r\n", ImportType::Halvane,
       "not a polar file"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const ImportedPolar imported = importPolar(c.bytes, c.type, "boat.pol", Settings{});
    ASSERT_TRUE(imported.problem);
    EXPECT_NE(imported.problem->find(c.expected), std::string::npos) << *imported.problem;
  }
  std::string manyPairs = "6";
  // All pairs stand on a single line with one wind speed, so the limit tested here is the one on
  // pairs and not the one on lines.
  for (int k = 0; k < kMaxOcpnPairs + 1; ++k) manyPairs += " 52 5";
  const ImportedPolar imported = importPolar(manyPairs, ImportType::Ocpn, "b.pol", Settings{});
  ASSERT_TRUE(imported.problem);
  EXPECT_NE(imported.problem->find("too many fields"), std::string::npos) << *imported.problem;
  // A file that gives no cell is refused by every type, as --type auto refuses it: it would
  // only empty the polar it replaced.
  const std::vector<std::pair<std::string, ImportType>> empties = {
      {"", ImportType::Halvane},
      {encodePolarText(PolarTable{}), ImportType::Halvane},
      {bluewaterOpenCpnText(PolarTable{}), ImportType::Ocpn},
      {"\r\n\r\n", ImportType::Maxsea},
      {"TWA\t6\t8\n52\t\t\n", ImportType::Qtvlm},
      {"", ImportType::Ocpn},
  };
  for (const auto &[bytes, type] : empties) {
    SCOPED_TRACE(bytes);
    const ImportedPolar empty = importPolar(bytes, type, "b.pol", Settings{});
    ASSERT_TRUE(empty.problem);
    // Compares the whole text and not a part of it, so an empty file must give the same message
    // under each type, with no hint about another type attached.
    EXPECT_EQ(*empty.problem, kEmptyImportProblem);
  }
}

// Real polar tables of other software, when a folder of them is given (never copied here):
// HALVANE_POLAR_SAMPLES=/path/to/polars. Each imports whole, snapped and interpolated.
TEST(Import, RealTablesImportSnappedAndInterpolated) {
  const char *folder = std::getenv("HALVANE_POLAR_SAMPLES");
  std::error_code error;
  // The overload taking an error code reports an unreadable path as false instead of throwing, so
  // a bad setting skips the test rather than breaking it.
  if (folder == nullptr || !std::filesystem::is_directory(folder, error)) {
    GTEST_SKIP() << "HALVANE_POLAR_SAMPLES names no folder of polar tables";
  }
  int files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    // Only the top level of the folder is visited, and the comparison is case-sensitive: a file
    // ending in ".POL" is passed over.
    if (entry.path().extension() != ".pol") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const ImportFileRead read = readImportFile(entry.path());
    ASSERT_FALSE(read.problem) << *read.problem;
    const std::optional<ImportType> type = detectImportType(read.bytes, name, Settings{});
    // The detected type is dereferenced in the imports below, so a file that no type reads has to
    // end the test here.
    ASSERT_TRUE(type.has_value());
    const ImportedPolar snapped = importPolar(read.bytes, *type, name, Settings{});
    ASSERT_FALSE(snapped.problem) << *snapped.problem;
    const ImportedPolar interpolated =
        importPolar(read.bytes, *type, name, Settings{}, ImportPlacement::Interpolate);
    ASSERT_FALSE(interpolated.problem) << *interpolated.problem;
    EXPECT_GT(filledCells(snapped.table), 0);
    // Interpolation fills the grid cells between the points of a table, snapping only those close
    // to a point, so real tables should come out at least as full when interpolated.
    EXPECT_GE(filledCells(interpolated.table), filledCells(snapped.table));
  }
  // A folder without a single .pol file fails, as the loop would otherwise have checked nothing
  // and still passed.
  EXPECT_GT(files, 0);
}

TEST(Import, FileReadIsBounded) {
  testing::TempFolder folder;
  const auto big = folder.path() / "big.pol";
  // One byte over the limit is the smallest file that must be refused.
  testing::writeBytes(big, std::string(kMaxImportBytes + 1, '5'));
  const ImportFileRead read = readImportFile(big);
  ASSERT_TRUE(read.problem);
  EXPECT_NE(read.problem->find("too large"), std::string::npos);
  // A refused file hands back no bytes, so a caller that overlooks the problem cannot import a
  // truncated table.
  EXPECT_TRUE(read.bytes.empty());
  EXPECT_TRUE(readImportFile(folder.path() / "missing.pol").problem);
  // A folder given as the file must also come back as a problem, just like a missing file, and not
  // as an exception or as empty content.
  EXPECT_TRUE(readImportFile(folder.path()).problem);
  // The message adds the closing full stop itself, so problem texts are written without one.
  EXPECT_EQ(importProblemMessage("/x/boat.pol", "it is empty"),
            "Cannot import /x/boat.pol: it is empty.");
}

}  // namespace
}  // namespace halvane
