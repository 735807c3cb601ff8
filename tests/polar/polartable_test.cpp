/*
 * Checks how a wind speed and angle are turned into a cell of the polar table, and how the table
 * keeps its texts and its numbers apart. Columns and rows count from 1, with index 0 holding the
 * headers, and -1 marks a lookup that matched nothing. Texts are written cell by cell, and the
 * numeric mirror follows them only when refreshMirror runs. A caller that reads speeds after
 * setting texts therefore has to refresh in between.
 */
#include "polar/polartable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvane {
namespace {

// Column and row are looked up separately, so one can miss while the other matches: 35.9 knots at
// 180 degrees gives {-1, 40}. Only exact grid values match, with column = speed / 2 and row =
// (angle - 20) / 4, so 12 knots at 52 degrees is cell (6, 8). The guard is different: it gives up
// both indexes at once, for a speed of zero or an angle of 22.
TEST(FindCell, SnappedWindsAndTheirMisses) {
  struct Case {
    const char *legend;
    double speed;
    int angle;
    CellIndex expected;
  };
  const std::vector<Case> cases = {
      {"last column, last row", 36, 180, {18, 40}},
      {"first column, first row", 2, 24, {1, 1}},
      {"speed between columns is not rounded", 35.9, 180, {-1, 40}},
      {"angle between rows is not rounded", 2, 26, {1, -1}},
      {"zero speed hits the guard", 0, 100, {-1, -1}},
      {"angle of 22 hits the guard", 4, 22, {-1, -1}},
      {"angle of 23 passes the guard and fits no row", 4, 23, {2, -1}},
      {"no column above 36 knots", 38, 52, {-1, 8}},
      {"no row above 180 degrees", 12, 184, {6, -1}},
      {"negative speed", -2, 52, {-1, 8}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CellIndex cell = findCell(c.speed, c.angle);
    EXPECT_EQ(cell, c.expected);
    // A cell counts as found only when both indexes matched, so a half match like {2, -1} must not
    // be used to reach into the table.
    EXPECT_EQ(cell.found(), c.expected.column > 0 && c.expected.row > 0);
  }
}

// Without the guard a zero misses on its own axis only: (4, 0) still yields column 2, where the
// guarded lookup gives up both.
TEST(FindCell, UnguardedLookupMatchesNothingForZero) {
  EXPECT_EQ(findCellUnguarded(0, 0), (CellIndex{-1, -1}));
  EXPECT_EQ(findCellUnguarded(4, 0), (CellIndex{2, -1}));
  EXPECT_EQ(findCellUnguarded(0, 24), (CellIndex{-1, 1}));
}

// Wind speeds are padded to three characters, and the last column has a text of its own, "36....".
TEST(PolarTable, HeadersOfTheGrid) {
  const PolarTable table;
  EXPECT_EQ(table.headerText(0, 0), "A\\V");
  const std::vector<std::string> expected = {"  2", "  4", "  6", "  8", " 10", " 12",
                                             " 14", " 16", " 18", " 20", " 22", " 24",
                                             " 26", " 28", " 30", " 32", " 34", "36...."};
  for (int c = 1; c <= kPolarColumns; ++c) {
    EXPECT_EQ(table.headerText(c, 0), expected[static_cast<std::size_t>(c - 1)]) << "column " << c;
  }
  // The two bytes C2 B0 are the degree sign in UTF-8.
  EXPECT_EQ(table.headerText(0, 1), "24\xC2\xB0");
  EXPECT_EQ(table.headerText(0, 8), "52\xC2\xB0");
  EXPECT_EQ(table.headerText(0, 40), "180\xC2\xB0");
  EXPECT_EQ(table.headerText(0, 41), "");  // there is no row 41
  EXPECT_EQ(table.headerText(1, 1), "");   // a data cell is no header
}

// Texts that are no plain number with a decimal point, such as "6,5" and "-", read as 0 in the
// mirror while the text itself stays.
TEST(PolarTable, MirrorFollowsTheTextsOnlyOnRefresh) {
  PolarTable table;
  table.setCellText(1, 1, "6.5");
  table.setCellText(2, 1, "6,5");
  table.setCellText(18, 40, "12.3456");
  table.setCellText(3, 5, "-");
  EXPECT_EQ(table.cellSpeed(1, 1), 0);  // setting a text leaves the mirror alone

  table.refreshMirror();
  EXPECT_EQ(table.cellSpeed(1, 1), 6.5);
  EXPECT_EQ(table.cellText(2, 1), "6,5");  // kept as written
  EXPECT_EQ(table.cellSpeed(2, 1), 0);
  EXPECT_EQ(table.cellSpeed(18, 40), 12.3456);
  EXPECT_EQ(table.cellSpeed(3, 5), 0);

  // The mirror runs column by column, each record with the angle of its row.
  const auto &mirror = table.mirror();
  // The record of column c and row r is at (c - 1) * 40 + (r - 1): column 18, row 40 gives 17 * 40
  // + 39 = 719, the last one.
  EXPECT_EQ(mirror[0].cellSpeed, 6.5);
  EXPECT_EQ(mirror[0].angle, 24);
  EXPECT_EQ(mirror[39].angle, 180);
  EXPECT_EQ(mirror[40].angle, 24);
  EXPECT_EQ(mirror[40].cellSpeed, 0);  // column 2, row 1: "6,5"
  EXPECT_EQ(mirror[719].cellSpeed, 12.3456);
}

TEST(PolarTable, EmptyingKeepsTheHeaders) {
  PolarTable table;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, "5");
  }
  // Brings the mirror to 5 everywhere first; otherwise the zeros expected below would be there
  // even if emptying left the numbers alone.
  table.refreshMirror();
  // Clears texts and speeds in one call, with no refresh needed afterwards, but leaves the headers
  // and the angles in the mirror.
  table.tableau1vide();
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      ASSERT_EQ(table.cellText(c, r), "");
      ASSERT_EQ(table.cellSpeed(c, r), 0);
    }
  }
  EXPECT_EQ(table.headerText(0, 0), "A\\V");
  EXPECT_EQ(table.headerText(18, 0), "36....");
  EXPECT_EQ(table.headerText(0, 40), "180\xC2\xB0");
  EXPECT_EQ(table.mirror()[39].angle, 180);
}

// Writes outside the data cells are dropped and reads there give "" or 0. Column 0 counts as
// outside for cellText, although headerText has a text there.
TEST(PolarTable, AccessOutsideTheTableIsHarmless) {
  PolarTable table;
  table.setCellText(0, 1, "9");
  table.setCellText(19, 1, "9");
  table.setCellText(1, 41, "9");
  table.setCellSpeed(-1, 1, 9);
  EXPECT_EQ(table.cellText(0, 1), "");
  EXPECT_EQ(table.cellText(19, 1), "");
  EXPECT_EQ(table.cellSpeed(1, 41), 0);
  // The refresh would carry a stray text into the mirror, so the loop below shows that none of the
  // dropped writes landed in another cell.
  table.refreshMirror();
  for (const auto &cell : table.mirror()) ASSERT_EQ(cell.cellSpeed, 0);
}

}  // namespace
}  // namespace halvane
