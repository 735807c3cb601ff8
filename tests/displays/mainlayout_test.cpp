/*
 * Checks how the main window's controls are placed for a given window size, first the scaling
 * helpers and then the whole layout. The helpers work in integers only, so expected values depend
 * on where each division truncates. The layout function takes the current controls and returns a
 * new set, in which some places are scaled, some follow their neighbours and some stay as they
 * were. Each case starts from the same design layout, so no result feeds the next.
 */
#include "displays/mainlayout.h"

#include <vector>

#include <gtest/gtest.h>

namespace halvane {
namespace {

TEST(MainLayoutScale, DesignValuesScaleInIntegerSteps) {
  struct Case {
    const char *legend;
    int outer;
    int v;
    bool horizontal;
    int expected;
  };
  // Two integer divisions give each result: 51200 (width) or 30000 (height) div the design value,
  // then 50 times the actual size div that quotient. For 17 at 1280, 51200 div 17 = 3011 and 64000
  // div 3011 = 21. A design value of 0, or one so large that the first quotient is 0, has to give
  // 0 instead of dividing by zero.
  const std::vector<Case> cases = {
      {"side panel at the design width", 1024, 278, true, 278},  // 51200 div 184
      {"swatch at the design width", 1024, 17, true, 17},        // 51200 div 3011
      {"list at the design height", 600, 22, false, 22},         // 30000 div 1363
      {"swatch at 1280", 1280, 17, true, 21},                    // 64000 div 3011
      {"list at 750", 750, 22, false, 27},                       // 37500 div 1363
      {"side panel at 1280", 1280, 278, true, 347},
      // The divisor is rounded down first, so a design value can come out one larger.
      {"sea-state memo at the design width", 1024, 267, true, 268},
      {"no design value", 1024, 0, true, 0},
      {"a value beyond the divisor", 600, 40000, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(c.horizontal ? sx(c.outer, c.v) : sy(c.outer, c.v), c.expected);
  }
}

// The controls as they stand in the design window.
MainLayout designLayout() {
  MainLayout l;
  l.RadioGroup2 = {0, 0, 300, 57};
  l.Panel7 = {0, 0, 1024, 57};
  l.Panel9 = {300, 0, 724, 30};
  l.enronof = {179, 2, 110, 25};
  l.ecourant = {179, 28, 110, 25};
  l.checkLists = {Geometry{5, 20, 260, 22}, Geometry{5, 54, 260, 22}, Geometry{5, 88, 260, 22}};
  // All swatches start at one spot, so the different places expected later can come only from the
  // layout itself.
  for (std::size_t i = 0; i < l.swatches.size(); ++i) l.swatches[i] = {12, 6, 17, 12};
  l.GroupBox1 = {0, 0, 278, 169};
  l.StringGrid1 = {10, 30, 700, 400};
  return l;
}

TEST(MainLayout, FollowsTheWindowSize) {
  struct Expected {
    const char *legend;
    int W, H;
    Geometry Panel3, Panel4, Panel9;
    int enronofLeft;
    int listHeight, itemHeight, list2Top, list3Top;
    std::vector<int> row1Lefts;
    int swatchWidth, row2Top, row3Top;
    int Panel1Height;
    Geometry GroupBox1, dataUsed, loadPolar;
    int modifyMemoHeight;
    Geometry nompolaire;
    int defaultColWidth;
  };
  // Most numbers can be checked against each other. Panel3 and Panel4 share the width: 347 + 933 =
  // 1280. Each list starts 12 below the end of the one above: 20 + 27 + 12 = 59, then 59 + 27 + 12
  // = 98. The side boxes stack without gaps and the last takes what is left: 211 + 241 = 452 and
  // 700 - 452 = 248.
  const std::vector<Expected> cases = {
      {"design size 1024 x 600",
       1024,
       600,
       {0, 50, 278, 550},
       {278, 50, 746, 550},
       {300, 0, 724, 30},
       179,
       22,
       18,
       54,
       88,
       {12, 55, 98, 141, 184, 227},
       17,
       44,
       78,
       145,
       {0, 0, 278, 169},
       {0, 169, 275, 193},
       {0, 362, 275, 188},
       100,
       {185, 400, 350, 0},
       34},
      {"1280 x 750",
       1280,
       750,
       {0, 50, 347, 700},
       {347, 50, 933, 700},
       {300, 0, 980, 30},
       179,
       27,
       22,
       59,
       98,
       {12, 65, 118, 171, 224, 277},
       21,
       49,
       88,
       182,
       {0, 0, 347, 211},
       {0, 211, 344, 241},
       {0, 452, 344, 248},
       125,
       {185, 400, 350, 0},
       34},
  };
  for (const Expected &c : cases) {
    SCOPED_TRACE(c.legend);
    const MainLayout l = layoutMainWindow(c.W, c.H, designLayout());
    EXPECT_EQ(l.Panel7.width, c.W);
    EXPECT_EQ(l.Panel3, c.Panel3);
    EXPECT_EQ(l.Panel4, c.Panel4);
    EXPECT_EQ(l.Panel9, c.Panel9);
    EXPECT_EQ(l.enronof.left, c.enronofLeft);
    // Both font buttons share one left edge, which does not move with the window because
    // RadioGroup2 keeps its width of 300.
    EXPECT_EQ(l.ecourant.left, c.enronofLeft);
    EXPECT_EQ(l.checkLists[0].height, c.listHeight);
    EXPECT_EQ(l.checkListItemHeight, c.itemHeight);
    EXPECT_EQ(l.checkLists[1].top, c.list2Top);
    EXPECT_EQ(l.checkLists[2].top, c.list3Top);
    for (std::size_t row = 0; row < 3; ++row) {
      for (std::size_t i = 0; i < 6; ++i) {
        // Swatches are stored row by row, six to a row. The rows share their left edges, while the
        // first row keeps its top of 6 and the others move down with the lists.
        const Geometry &swatch = l.swatches[row * 6 + i];
        EXPECT_EQ(swatch.left, c.row1Lefts[i]) << "swatch " << row * 6 + i + 1;
        EXPECT_EQ(swatch.width, c.swatchWidth);
        EXPECT_EQ(swatch.top, row == 0 ? 6 : row == 1 ? c.row2Top : c.row3Top);
      }
    }
    EXPECT_EQ(l.Panel1.height, c.Panel1Height);
    EXPECT_EQ(l.GroupBox1, c.GroupBox1);
    EXPECT_EQ(l.dataUsed, c.dataUsed);
    // modifyPolar lies exactly over dataUsed, as seaState does over loadPolar, so a change to one
    // rectangle must be made to its partner too.
    EXPECT_EQ(l.modifyPolar, c.dataUsed);
    EXPECT_EQ(l.loadPolar, c.loadPolar);
    EXPECT_EQ(l.seaState, c.loadPolar);
    EXPECT_EQ(l.modifyPolarMemo.height, c.modifyMemoHeight);
    EXPECT_EQ(l.nompolaire, c.nompolaire);
    EXPECT_EQ(l.defaultColWidth, c.defaultColWidth);
    // Row height and font size are the same for both window sizes; they do not scale.
    EXPECT_EQ(l.defaultRowHeight, 21);
    EXPECT_EQ(l.fontSize, 11);
    EXPECT_EQ(l.StringGrid1, designLayout().StringGrid1);  // the table keeps its place
  }
}

}  // namespace
}  // namespace halvane
