/*
 * Checks three export dialects byte for byte, then the filling of holes, then what a save leaves
 * on disk. The layout tests call the writers directly with small tables; later ones go through
 * exportTextFor or enregistrer1, which take dialect, filling and completion from Settings. Most
 * save tests compare files with the writers' own output, so they rely on the layout tests to pin
 * that output. Grid indexes start at 1: column c is 2c knots and row r is 24 + 4(r - 1) degrees,
 * so cell (6, 8) is 12 knots at 52 degrees.
 */
#include "polarfiles/exports.h"
#include "polarfiles/completion.h"

#include <gtest/gtest.h>

#include "files/filelock.h"

#include <string>
#include <vector>

#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"
#include "support/hostilefiles.h"

namespace halvane {
namespace {

using testing::readBytes;
using testing::TempFolder;

// The expected bytes are spelled out here, field by field, independently of the writers.
const std::vector<std::string> kSpeeds = {"2",  "4",  "6",  "8",  "10", "12", "14", "16", "18",
                                          "20", "22", "24", "26", "28", "30", "32", "34", "36"};

// Row 1 gives 24 and row 40 gives 180, in steps of 4 degrees.
std::string angleOf(int row) { return std::to_string(24 + 4 * (row - 1)); }

// Splits at CR LF only, so a lone CR or LF would stay inside a line and fail the comparison. Text
// after the last CR LF is not returned; the check at the end reports it instead.
std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the text must end with CR LF";
  return lines;
}

// A table with the conversion cases in the column of 2 knots and a few other cells.
PolarTable sampleTable() {
  PolarTable table;
  table.setCellText(1, 1, "5.5");
  table.setCellText(1, 2, "6.12");
  table.setCellText(1, 3, "6.125");
  table.setCellText(1, 4, "12.3456");
  table.setCellText(1, 5, "7.0");
  // A decimal comma makes this text no number: one dialect drops it, the other two pass it through
  // unchanged.
  table.setCellText(1, 6, "6,5");
  // The last cell of the grid shows how each dialect ends its final line.
  table.setCellText(18, 40, "9");
  table.setCellText(6, 8, "6.5");
  return table;
}

TEST(Exports, BluewaterOpenCpnOfAnEmptyTable) {
  const PolarTable table;
  std::string expected;
  for (const auto &speed : kSpeeds) {
    expected += speed;
    // An empty cell puts nothing between the space after its angle and the space before the next
    // one, hence two spaces in a row: "2 24  28  32 ".
    for (int r = 1; r <= 40; ++r) expected += " " + angleOf(r) + " ";
    expected += "\n\r\r\n";
  }
  EXPECT_EQ(bluewaterOpenCpnText(table), expected);
}

TEST(Exports, BluewaterOpenCpnRewritesTheSpeeds) {
  const std::string text = bluewaterOpenCpnText(sampleTable());
  // The record ends in LF CR CR LF, so the first CR LF found is its last two bytes and the whole
  // record is taken.
  const std::string first = text.substr(0, text.find("\r\n") + 2);
  // 6.125 keeps its four digits, 12.3456 gets four, 7.0 loses its ".0", 6,5 is no number.
  EXPECT_TRUE(first.starts_with("2 24 5.5 28 6.12 32 6.125 36 12.35 40 7 44  48  52 ")) << first;
  EXPECT_TRUE(first.ends_with(" 176  180 \n\r\r\n")) << first;
  // The sixth record starts right after the previous CR LF, and its 24 degree cell is empty.
  EXPECT_NE(text.find("\r\n12 24  28 "), std::string::npos);
  EXPECT_NE(text.find(" 52 6.5 56 "), std::string::npos);
  // A value in the last cell is followed directly by the line end, whereas an empty one leaves the
  // space after 180.
  EXPECT_TRUE(text.ends_with(" 176  180 9\n\r\r\n"));
}

TEST(Exports, MaxseaLayout) {
  const PolarTable table = sampleTable();
  std::string expected = "TWA";
  for (const auto &speed : kSpeeds) expected += "\t" + speed;
  expected += "\r\n";
  for (int r = 1; r <= 40; ++r) {
    expected += angleOf(r);
    // Cell texts are expected as stored, so 12.3456 is not rounded and 6,5 is not dropped here.
    for (int c = 1; c <= 18; ++c) expected += "\t" + table.cellText(c, r);
    expected += "\r\n";
  }
  const std::string text = maxseaText(table);
  EXPECT_EQ(text, expected);
  // No TAB after the last field: the header names 18 wind speeds, each row holds 18 values.
  EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
            "TWA\t2\t4\t6\t8\t10\t12\t14\t16\t18\t20\t22\t24\t26\t28\t30\t32\t34\t36\r\n");
  const auto lines = splitLines(text);
  ASSERT_EQ(lines.size(), 41u);
  // A row: its angle, then a TAB before each of the 18 cells, the empty ones included.
  EXPECT_EQ(lines[1], "24\t5.5" + std::string(17, '\t'));
  EXPECT_EQ(lines[4], "36\t12.3456" + std::string(17, '\t'));
  EXPECT_EQ(lines[6], "44\t6,5" + std::string(17, '\t'));
  // The value is in the 18th field, so all 18 TABs come before it.
  EXPECT_EQ(lines[40], "180" + std::string(18, '\t') + "9");
}

TEST(Exports, QtVlmOfAnEmptyTable) {
  const auto lines = splitLines(qtVlmText(PolarTable()));
  // The header, an added row for 0 degrees and the 40 grid rows: grid row r is therefore at index
  // r + 1.
  ASSERT_EQ(lines.size(), 42u);
  std::string header = "TWA\\TWS\t0";
  for (const auto &speed : kSpeeds) header += "\t" + speed;
  EXPECT_EQ(lines[0], header + "\t60");
  EXPECT_EQ(lines[1], "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
  for (int r = 1; r <= 40; ++r) {
    // The first 0 is the added column for 0 knots and the last the added one for 60 knots. The 18
    // TABs between them open the empty grid cells, which stay empty rather than becoming 0.
    EXPECT_EQ(lines[static_cast<std::size_t>(r) + 1],
              angleOf(r) + "\t0" + std::string(18, '\t') + "\t0");
  }
}

TEST(Exports, QtVlmKeepsTheTexts) {
  const auto lines = splitLines(qtVlmText(sampleTable()));
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[2], "24\t0\t5.5" + std::string(17, '\t') + "\t0");
  EXPECT_EQ(lines[4], "32\t0\t6.125" + std::string(17, '\t') + "\t0");
  EXPECT_EQ(lines[5], "36\t0\t12.3456" + std::string(17, '\t') + "\t0");
  EXPECT_EQ(lines[6], "40\t0\t7.0" + std::string(17, '\t') + "\t0");
  EXPECT_EQ(lines[7], "44\t0\t6,5" + std::string(17, '\t') + "\t0");
  EXPECT_EQ(lines[9], "52\t0" + std::string(6, '\t') + "6.5" + std::string(12, '\t') + "\t0");
  // The 60 knot field stays 0 although the cell at 36 knots holds 9: this plain export does not
  // carry the last speed over.
  EXPECT_EQ(lines[41], "180\t0" + std::string(18, '\t') + "9\t0");
}

TEST(Exports, CellTextsGoOutAsWindows1252) {
  PolarTable table;
  // The cell holds the degree sign as two UTF-8 bytes; the exports must contain the single byte
  // B0.
  table.setCellText(1, 1, "5\xC2\xB0");
  EXPECT_NE(maxseaText(table).find("\r\n24\t5\xB0\t"), std::string::npos);
  EXPECT_NE(qtVlmText(table).find("\r\n24\t0\t5\xB0\t"), std::string::npos);
}

TEST(Exports, TypeChoosesTheDialect) {
  const PolarTable table = sampleTable();
  EXPECT_EQ(exportText(table, 0), bluewaterOpenCpnText(table));
  EXPECT_EQ(exportText(table, 1), maxseaText(table));
  EXPECT_EQ(exportText(table, 2), qtVlmText(table));
  // A type outside 0 to 2 falls back to the dialect of type 0.
  EXPECT_EQ(exportText(table, 7), bluewaterOpenCpnText(table));
}

// A recorded polar is sparse: at 6 knots 40 and 52 degrees, at 10 knots 44 degrees, at
// 36 knots 176 degrees. col(knots), row(degrees) as the grid numbers them.
int col(int knots) { return knots / 2; }
// Exact only for angles on the grid: 52 gives (52 - 24) / 4 + 1 = 8, while the integer division
// would round 54 down to the same row.
int row(int degrees) { return (degrees - 24) / 4 + 1; }

PolarTable sparsePolar() {
  PolarTable table;
  table.setCellText(col(6), row(40), "5.0");
  table.setCellText(col(6), row(52), "6.1");
  table.setCellText(col(10), row(44), "7.37");
  table.setCellText(col(36), row(176), "9");
  return table;
}

// Filling runs in two passes, first between angles at one wind speed, then between wind speeds at
// one angle. A hole is filled only when it has a value on both sides.
TEST(Exports, FillingForRoutingStaysWithinWhatWasRecorded) {
  const PolarTable sparse = sparsePolar();
  int filled = 0;
  const PolarTable routed = filledForRouting(sparse, &filled);
  // Recorded cells keep their texts.
  EXPECT_EQ(routed.cellText(col(6), row(40)), "5.0");
  EXPECT_EQ(routed.cellText(col(10), row(44)), "7.37");
  // First along the angle at 6 knots, three significant digits...
  EXPECT_EQ(routed.cellText(col(6), row(44)), "5.37");
  // From 5.0 at 40 degrees to 6.1 at 52, a third of the way gives 5.367 and two thirds 5.733,
  // rounded to 5.37 and 5.73.
  EXPECT_EQ(routed.cellText(col(6), row(48)), "5.73");
  // ...then along the wind speed at 44 degrees, from the value the first pass wrote.
  EXPECT_EQ(routed.cellText(col(8), row(44)), "6.37");
  // Beyond the last recorded angle, below the first, and with nothing on one side: holes.
  EXPECT_EQ(routed.cellText(col(6), row(56)), "");
  EXPECT_EQ(routed.cellText(col(6), row(36)), "");
  // The first pass put 5.73 at 6 knots, but no higher wind speed has a value at 48 degrees.
  EXPECT_EQ(routed.cellText(col(8), row(48)), "");
  EXPECT_EQ(routed.cellText(col(36), row(180)), "");
  // Two cells from the first pass and one from the second; recorded cells are not counted.
  EXPECT_EQ(filled, 3);
  // A full polar has no hole, an empty one nothing to fill from.
  EXPECT_EQ(exportText(filledForRouting(PolarTable{}), 1), maxseaText(PolarTable{}));
  PolarTable holes = sparse;
  holes.setCellText(col(6), row(44), "0");    // 0 is no value: a hole
  holes.setCellText(col(6), row(48), "abc");  // so is a text that is no number
  // Were the 0 at 44 degrees taken as a speed, 48 degrees would be halfway between 0 and 6.1,
  // about 3.05.
  EXPECT_EQ(filledForRouting(holes).cellText(col(6), row(48)), "5.73");
}

TEST(Exports, FilledMaxseaBytes) {
  Settings settings;
  settings.exportType = 1;
  settings.fillExports = 1;
  const std::string text = exportTextFor(sparsePolar(), settings);
  EXPECT_TRUE(
      text.starts_with("TWA\t2\t4\t6\t8\t10\t12\t14\t16\t18\t20\t22\t24\t26\t28\t30\t32\t34\t36\r\n"
                       "24" +
                       std::string(18, '\t') + "\r\n"));
  // 2 and 4 knots stay empty, then come 6, 8 and 10 knots, then 13 empty fields up to 36 knots.
  EXPECT_NE(text.find("\r\n44\t\t\t5.37\t6.37\t7.37" + std::string(13, '\t') + "\r\n"),
            std::string::npos);
  settings.fillExports = 0;
  EXPECT_EQ(exportTextFor(sparsePolar(), settings), maxseaText(sparsePolar()));
}

// Saving: where the export files go and what happens when one cannot be written.
class ExportSaveTest : public ::testing::Test {
 protected:
  // The folders must exist before a save, because a save reports a missing export folder as a
  // failure instead of creating it. googletest builds a new fixture for each test, so no files or
  // settings carry over.
  void SetUp() override {
    ASSERT_FALSE(ensureHomeFolders(home.path()).has_value());
    store = makePolarStore(home.path());
    store.polarName = "Aria";
    table.setCellText(6, 8, "7.1");
  }

  std::filesystem::path polars() const { return home.path() / "polaires"; }

  TempFolder home;
  PolarStore store;
  PolarTable table;
  Settings settings;
};

TEST_F(ExportSaveTest, EachTypeGoesToItsFolderWithTheTableOfTheSave) {
  const std::vector<std::string> folders = {"ocpn", "maxs", "qtv"};
  for (std::uint8_t type = 0; type < 3; ++type) {
    SCOPED_TRACE(folders[type]);
    settings.exportType = type;
    // The speed changes with the type (5, 6, 7), so an export made from the table of an earlier
    // save would not match.
    table.setCellText(6, 8, std::to_string(type + 5));
    const SaveResult saved = enregistrer1(store, table, settings);
    ASSERT_TRUE(saved.ok());
    const auto exported = polars() / folders[type] / "Aria.pol";
    // The order counts too: the polar comes first, then its export.
    EXPECT_EQ(saved.written, (std::vector<std::filesystem::path>{polars() / "Aria.pl", exported}));
    EXPECT_EQ(readBytes(exported), exportText(table, type));
  }
}

TEST_F(ExportSaveTest, FilledExportsButNeverAFilledPolar) {
  const std::filesystem::path sendTo = home.path() / "send";
  std::filesystem::create_directory(sendTo);
  settings.exportType = 2;
  settings.sendToFolder = sendTo.string();
  settings.fillExports = 1;
  PolarTable sparse = sparsePolar();
  ASSERT_TRUE(enregistrer1(store, sparse, settings).ok());
  // Filling works on a copy for the exports; the polar file keeps its holes, so interpolated
  // speeds are not stored as recorded ones.
  EXPECT_EQ(readBytes(polars() / "Aria.pl"), encodePolarText(sparse));
  EXPECT_EQ(readBytes(polars() / "qtv" / "Aria.pol"), qtVlmText(filledForRouting(sparse)));
  EXPECT_EQ(readBytes(sendTo / "Aria.pol"), qtVlmText(filledForRouting(sparse)));
}

TEST_F(ExportSaveTest, CompletedExportsTakeTheirRatiosFromThePointsKeptBesideThePolar) {
  // A base of 5 knots everywhere; the one recorded cell (12 knots, 52 degrees) holds 7.1, but
  // its points say 6 at their own wind: 1.2 times the base, so every hole is 6.
  PolarTable base;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) base.setCellText(c, r, "5");
  }
  settings.exportType = 1;
  settings.completeExports = 1;
  settings.baseCells = baseCellsOf(base);
  // Both points are 6 knots in the recorded cell, one marked written and one not. Against a base
  // of 5 each gives 6 / 5 = 1.2.
  ASSERT_FALSE(writeFileAtomically(polars() / "Aria.samples",
                                   "1\t12.3\t53\t6\t12\t52\t1\r\n2\t11.8\t51\t6\t12\t52\t0\r\n"));
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  const std::vector<std::string> lines = splitLines(readBytes(polars() / "maxs" / "Aria.pol"));
  ASSERT_EQ(lines.size(), 41u);
  std::string row = "52\t6\t6\t6\t6\t6\t7.1";
  for (int c = 7; c <= kPolarColumns; ++c) row += "\t6";
  // The header is index 0, so index 8 is grid row 8. The recorded 7.1 stays in its column even
  // though the points set the ratio for the holes.
  EXPECT_EQ(lines[8], row);
  EXPECT_EQ(readBytes(polars() / "Aria.pl"), encodePolarText(table));  // never completed
  // Without the points, the cell's own value against the base: 7.1 / 5, held to 1.25.
  std::filesystem::remove(polars() / "Aria.samples");
  // The points are looked up again at each save. Now 7.1 / 5 = 1.42 is cut to 1.25, and 5 times
  // 1.25 gives 6.25.
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  EXPECT_TRUE(splitLines(readBytes(polars() / "maxs" / "Aria.pol"))[8].starts_with("52\t6.25\t"));
}

TEST_F(ExportSaveTest, CopyToTheSendToFolder) {
  const std::filesystem::path sendTo = home.path() / "send";
  std::filesystem::create_directory(sendTo);
  settings.exportType = 1;
  settings.sendToFolder = sendTo.string();
  const SaveResult saved = enregistrer1(store, table, settings);
  ASSERT_TRUE(saved.ok());
  // The polar, the dialect file and the copy.
  EXPECT_EQ(saved.written.size(), 3u);
  EXPECT_EQ(readBytes(sendTo / "Aria.pol"), maxseaText(table));
  EXPECT_EQ(readBytes(polars() / "maxs" / "Aria.pol"), maxseaText(table));
}

TEST_F(ExportSaveTest, UnusableSendToFolderStillWritesTheDialectFile) {
  testing::writeBytes(home.path() / "plain", "x");
  for (const std::filesystem::path &sendTo :
       {home.path() / "missing", home.path() / "plain", home.path() / "plain" / "below"}) {
    SCOPED_TRACE(sendTo.string());
    // Removes the export of the previous pass, so the comparison below cannot succeed on a
    // leftover file.
    std::filesystem::remove(polars() / "ocpn" / "Aria.pol");
    settings.sendToFolder = sendTo.string();
    const SaveResult saved = enregistrer1(store, table, settings);
    ASSERT_EQ(saved.failures.size(), 1u);
    // The failure names the file that could not be written, not just the folder.
    EXPECT_EQ(saved.failures[0].path, sendTo / "Aria.pol");
    EXPECT_FALSE(saved.failures[0].reason.empty());
    EXPECT_EQ(readBytes(polars() / "ocpn" / "Aria.pol"), bluewaterOpenCpnText(table));
    EXPECT_EQ(readBytes(polars() / "Aria.pl").size(), 1443u);
  }
  EXPECT_EQ(readBytes(home.path() / "plain"), "x");
}

// The copy does not depend on the dialect file: when that one fails, the copy is still written and
// only one failure is reported.
TEST_F(ExportSaveTest, MissingExportFolderStillGivesTheCopy) {
  std::filesystem::remove_all(polars() / "qtv");
  const std::filesystem::path sendTo = home.path() / "send";
  std::filesystem::create_directory(sendTo);
  settings.exportType = 2;
  settings.sendToFolder = sendTo.string();
  const SaveResult saved = enregistrer1(store, table, settings);
  ASSERT_EQ(saved.failures.size(), 1u);
  EXPECT_EQ(saved.failures[0].path, polars() / "qtv" / "Aria.pol");
  EXPECT_EQ(readBytes(sendTo / "Aria.pol"), qtVlmText(table));
}

TEST_F(ExportSaveTest, FailedSaveLeavesTheOldFileWholeAndTheExportIsStillWritten) {
  settings.exportType = 1;  // Maxsea: an export shorter than the .pl of a full table
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  const std::string before = readBytes(polars() / "Aria.pl");
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, "12.345");
  }
  const std::string exported = maxseaText(table);
  // A precondition of the scenario: the size limit equals the export's length, so it stops the
  // polar file only if that is longer.
  ASSERT_LT(exported.size(), encodePolarText(table).size());
  // Declared outside the block so that the result outlives the limit, which covers the save alone.
  SaveResult saved;
  {
    // The disk fills up in the middle of the .pl: the export still fits.
    const testing::FileSizeLimit limit(exported.size());
    saved = enregistrer1(store, table, settings);
  }
  ASSERT_EQ(saved.failures.size(), 1u);
  EXPECT_EQ(saved.failures[0].path, polars() / "Aria.pl");
  EXPECT_EQ(saved.failures[0].kind, FileProblemKind::failed);
  // The new content must not replace the old file until it is completely written.
  EXPECT_EQ(readBytes(polars() / "Aria.pl"), before);
  EXPECT_EQ(readBytes(polars() / "maxs" / "Aria.pol"), exported);
  std::size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(polars())) {
    files += entry.path().filename() == kFolderLockName ? 0 : 1;
  }
  // The four are Aria.pl and the folders ocpn, maxs and qtv; the lock file is left out of the
  // count.
  EXPECT_EQ(files, 4u) << "the temporary file of the failed save is left behind";
}

}  // namespace
}  // namespace halvane
