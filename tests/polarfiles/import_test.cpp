#include "polarfiles/importparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/GPS.h"
#include "polarfiles/exports.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

// Column and row of a wind speed (knots) and angle (degrees) on the grid.
int col(int knots) { return knots / 2; }
int row(int degrees) { return (degrees - 24) / 4 + 1; }

// Every cell holds a value of 3 significant digits, as the recorder writes them.
PolarTable fullPolar() {
  PolarTable table;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      table.setCellText(c, r, realToText(2.5 + 0.31 * c + 0.047 * r, 3, 1));
    }
  }
  return table;
}

void expectSameCells(const PolarTable &got, const PolarTable &expected) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      ASSERT_EQ(got.cellText(c, r), expected.cellText(c, r)) << "column " << c << " row " << r;
    }
  }
}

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
  EXPECT_EQ(proposedPolarName("/home/skipper/My boat.second.pol"), "My boat");
  EXPECT_EQ(proposedPolarName("C:\\polaires\\My boat.second.pol"), "My boat");
  EXPECT_EQ(proposedPolarName("My boat.second.pol"), "My boat");
  EXPECT_EQ(proposedPolarName("/x.y/plain"), "plain");
}

TEST(TableImport, TabFileGivesItsValuesOnTheRow) {
  const TableImport raw = parseTableImport("TWA\t6\t8\t10\r\n52\t5.1\t6.0\t6.9\r\n", '\t');
  ASSERT_FALSE(raw.problem) << *raw.problem;
  EXPECT_EQ(raw.store.columnsToUse, 4);
  EXPECT_EQ(raw.store.linesRead, 2);
  PolarTable table;
  const TransformResult result = transformImport(raw.store, Settings{}, table);
  EXPECT_TRUE(result.complete());
  EXPECT_EQ(result.placed, 3);
  EXPECT_EQ(table.cellText(col(6), row(52)), "5.1");
  EXPECT_EQ(table.cellText(col(8), row(52)), "6.0");  // kept as the file writes it
  EXPECT_EQ(table.cellText(col(10), row(52)), "6.9");
  EXPECT_EQ(filledCells(table), 3);
}

TEST(TableImport, PointsSnappingOntoOneCellKeepTheHigher) {
  // 50 and 53 degrees both snap onto 52 with the default 2-degree range, 7 knots onto 8;
  // with ranges of 1 degree and 0.5 knot only 52 degrees and 8 knots fit.
  const std::string file =
      "TWA\t8\t7\r\n50\t6.2\t3\r\n53\t5.8\t3\r\n52\t5\t3\r\n57\t9\t9\r\n";
  const TableImport raw = parseTableImport(file, '\t');
  ASSERT_FALSE(raw.problem);
  PolarTable table;
  transformImport(raw.store, Settings{}, table);
  EXPECT_EQ(table.cellText(col(8), row(52)), "6.2");
  EXPECT_EQ(table.cellText(col(8), row(56)), "9");
  EXPECT_EQ(filledCells(table), 2);

  Settings narrow;
  narrow.windSpeedRange = 0.5;
  narrow.windAngleRange = 1;
  transformImport(raw.store, narrow, table);
  EXPECT_EQ(table.cellText(col(8), row(52)), "5");
  EXPECT_EQ(filledCells(table), 1);
}

TEST(TableImport, SplitsLinesByTheFirstLine) {
  // The first line gives the columns; a short line leaves its last values empty, a longer one
  // keeps the rest in its last field, and a field that is not a number never beats a value.
  const std::string file = "TWA\t6\t8\t10\n52\t5.1\n56\t5\t6\t7\t8\n60\tabc\t6.5\t7\n";
  const TableImport raw = parseTableImport(file, '\t');
  ASSERT_FALSE(raw.problem);
  const auto &lines = raw.store.lines;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], (std::vector<std::string>{"52", "5.1", "", ""}));
  EXPECT_EQ(lines[2], (std::vector<std::string>{"56", "5", "6", "7\t8"}));
  PolarTable table;
  transformImport(raw.store, Settings{}, table);
  EXPECT_EQ(table.cellText(col(6), row(52)), "5.1");
  EXPECT_EQ(table.cellText(col(8), row(52)), "");
  EXPECT_EQ(table.cellText(col(10), row(56)), "");  // "7\t8" reads as 0
  EXPECT_EQ(table.cellText(col(6), row(60)), "");   // "abc" counts as 0
  EXPECT_EQ(table.cellText(col(8), row(60)), "6.5");
}

TEST(TableImport, StoreCutsLongFieldsButShowsThemWhole) {
  const TableImport raw = parseTableImport("TWA;6\r\n52;5.123456789012\r\n", ';');
  ASSERT_FALSE(raw.problem);
  EXPECT_EQ(raw.store.lines[1][1], "5.12345678");
  EXPECT_EQ(raw.store.shownLines[1][1], "5.123456789012");
}

TEST(TableImport, CsvFileIsSplitAtSemicolonWhateverTheType) {
  const std::string file = "TWA;6;8\r\n52;5.1;6.0\r\n";
  for (const ImportType type : {ImportType::Maxsea, ImportType::Qtvlm, ImportType::Ocpn}) {
    SCOPED_TRACE(static_cast<int>(type));
    const std::string bytes =
        type == ImportType::Ocpn ? std::string("6;52;5.1\r\n8;52;6.0\r\n") : file;
    const ImportedPolar imported = importPolar(bytes, type, "/x/boat.csv", Settings{});
    ASSERT_FALSE(imported.problem) << *imported.problem;
    EXPECT_EQ(imported.table.cellText(col(6), row(52)), "5.1");
    EXPECT_EQ(imported.table.cellText(col(8), row(52)), "6.0");
  }
}

TEST(TableImport, BadAngleStopsTheTransformAndTheImport) {
  const std::string file = "TWA\t6\n52\t5.1\nTWS\t6\n60\t6\n";
  const TableImport raw = parseTableImport(file, '\t');
  ASSERT_FALSE(raw.problem);
  PolarTable table;
  const TransformResult result = transformImport(raw.store, Settings{}, table);
  EXPECT_EQ(result.stoppedAtLine, 3);
  EXPECT_EQ(result.badAngle, "TWS");
  EXPECT_EQ(table.cellText(col(6), row(52)), "5.1");  // what was placed so far stays
  EXPECT_EQ(table.cellText(col(6), row(60)), "");

  const ImportedPolar imported = importPolar(file, ImportType::Maxsea, "boat.pol", Settings{});
  ASSERT_TRUE(imported.problem);
  EXPECT_NE(imported.problem->find("line 3"), std::string::npos) << *imported.problem;
}

TEST(PlImport, OlderAndCurrentLayouts) {
  // 200 lines: 10 wind speeds of 4 knots each by 20 angles of 8 degrees each.
  std::string old;
  for (int k = 0; k < 200; ++k) old += std::to_string(k + 1) + "\r\n";
  PolarTable table;
  ASSERT_FALSE(parsePlImport(old, table));
  EXPECT_EQ(table.cellText(col(4), row(24)), "1");
  EXPECT_EQ(table.cellText(col(4), row(176)), "20");
  EXPECT_EQ(table.cellText(col(8), row(32)), "22");
  EXPECT_EQ(table.cellText(col(36), row(176)), "180");  // the ninth old column
  EXPECT_EQ(table.cellText(col(2), row(24)), "");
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
  EXPECT_EQ(filledCells(table), 1);
}

TEST(Import, ExportsOfAFullPolarImportBackToTheSameCells) {
  const PolarTable polar = fullPolar();
  struct Case {
    const char *legend;
    std::string bytes;
    ImportType type;
  };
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
  const std::vector<Case> cases = {
      {"own dialect: spaces, empty speed, LF CR CR LF",
       "6 52 5.1 56  60 5.5\n\r\r\n8 52 6 56 \n\r\r\n"},
      {"TAB separated, CR LF", "6\t52\t5.1\t60\t5.5\r\n8\t52\t6\r\n"},
      {"spaces, LF only, trailing blank", "6 52 5.1 60 5.5 \n8 52 6\n"},
      {"columns aligned with several blanks", "6   52  5.1   60  5.5\r\n8   52  6\r\n"},
      {"no line end at the end, blank lines between", "\n6 52 5.1 60 5.5\n\n8 52 6"},
      {"angles beyond 180 fold onto the other side", "6 308 5.1 300 5.5\n8 52 6\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    PolarTable table;
    const auto problem = parseOcpnImport(c.bytes, '\0', Settings{}, table);
    ASSERT_FALSE(problem) << *problem;
    expectSameCells(table, expected);
  }
}

TEST(Import, BadFilesAreRefusedSayingWhatIsWrong) {
  std::string manyLines = "TWA\t6\n";
  for (int k = 0; k < kMaxImportDataLines + 1; ++k) manyLines += "52\t5\n";
  std::string manyFields = "TWA";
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
      {"table without TAB", "6 52 5.1\n", ImportType::Qtvlm, "no TAB"},
      {"first line naming nothing", "\t\t\n52\t5\n", ImportType::Maxsea, "no wind speed"},
      {"too many data lines", manyLines, ImportType::Maxsea, "too many lines"},
      {"too many fields", manyFields + "\n52\t5\n", ImportType::Qtvlm, "too many fields"},
      {"table given as Ocpn", "TWA\t6\t8\n52\t5\t6\n", ImportType::Ocpn, "Maxsea or qtvlm"},
      {"speed without angle", "6 52 5.1 60\n", ImportType::Ocpn, "line 1 does not read"},
      {"angle not whole", "6 52 5.1\n8 52.5 6\n", ImportType::Ocpn, "line 2 does not read"},
      {"no pair at all", "6\n8\n", ImportType::Ocpn, "no line holds"},
      {"empty Ocpn", "", ImportType::Ocpn, "no line holds"},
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
  for (int k = 0; k < kMaxOcpnPairs + 1; ++k) manyPairs += " 52 5";
  const ImportedPolar imported = importPolar(manyPairs, ImportType::Ocpn, "b.pol", Settings{});
  ASSERT_TRUE(imported.problem);
  EXPECT_NE(imported.problem->find("too many fields"), std::string::npos) << *imported.problem;
  // An empty polar of the program's own is a polar, not a bad file.
  EXPECT_FALSE(importPolar(encodePolarText(PolarTable{}), ImportType::Halvane, "b.pl", Settings{})
                   .problem);
  EXPECT_FALSE(importPolar(bluewaterOpenCpnText(PolarTable{}), ImportType::Ocpn, "b.pol",
                           Settings{})
                   .problem);
}

TEST(Import, FileReadIsBounded) {
  testing::TempFolder folder;
  const auto big = folder.path() / "big.pol";
  testing::writeBytes(big, std::string(kMaxImportBytes + 1, '5'));
  const ImportFileRead read = readImportFile(big);
  ASSERT_TRUE(read.problem);
  EXPECT_NE(read.problem->find("too large"), std::string::npos);
  EXPECT_TRUE(read.bytes.empty());
  EXPECT_TRUE(readImportFile(folder.path() / "missing.pol").problem);
  EXPECT_TRUE(readImportFile(folder.path()).problem);
  EXPECT_EQ(importProblemMessage("/x/boat.pol", "it is empty"),
            "Cannot import /x/boat.pol: it is empty.");
}

}  // namespace
}  // namespace halvane
