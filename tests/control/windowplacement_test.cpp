/*
 * Checks the arithmetic that keeps windows on the screen and wraps control columns into rows. Both
 * parts work on plain numbers, so no window is opened.
 */
#include "control/windowplacement.h"

#include <vector>

#include <gtest/gtest.h>

namespace halvane {
namespace {

TEST(WindowPlacement, EveryWindowComesInsideTheFreeArea) {
  // Less the frame margins, the room runs from (4, 32) to (1020, 572), which is 1016 x 540. A 400
  // x 300 window pushed back from the far corner thus lands at 1020 - 400 = 620 and 572 - 300 =
  // 272.
  const ScreenRect screen{0, 0, 1024, 576};  // 1024 x 600 less a panel of 24 pixels
  const FrameMargins frame{4, 32, 4, 4};
  struct Case {
    const char *legend;
    ScreenRect wanted;
    int minimumWidth, minimumHeight;
    ScreenRect placed;
  };
  const std::vector<Case> cases = {
      {"fits: left alone", {100, 100, 400, 300}, 0, 0, {100, 100, 400, 300}},
      {"off the right and bottom: moved back", {900, 500, 400, 300}, 0, 0, {620, 272, 400, 300}},
      {"off the left and top: moved in", {-50, -20, 400, 300}, 0, 0, {4, 32, 400, 300}},
      {"larger than the screen: shrunk to it", {0, 0, 1235, 708}, 0, 0, {4, 32, 1016, 540}},
      {"the design size of the main window", {0, 0, 1024, 600}, 600, 400, {4, 32, 1016, 540}},
      {"cannot shrink further: its corner inside",
       {300, 300, 1100, 700},
       1100,
       700,
       {4, 32, 1100, 700}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    const ScreenRect placed = placeInside(c.wanted, frame, screen, c.minimumWidth, c.minimumHeight);
    EXPECT_EQ(placed, c.placed);
    // A window whose minimum size exceeds the room cannot be contained, so only its corner is
    // checked, through the table.
    if (placed.width <= 1016 && placed.height <= 540) {
      EXPECT_TRUE(roomInside(screen, frame).contains(placed));
    }
  }
  // A second screen to the right: the window stays on it.
  EXPECT_EQ(placeInside({2000, 10, 500, 400}, frame, {1024, 0, 1366, 768}),
            (ScreenRect{1886, 32, 500, 400}));
}

TEST(WindowPlacement, ColumnsOfControlsWrapIntoRowsThatFit) {
  const std::vector<int> widths = {330, 260, 300, 345};  // the configuration window's four
  EXPECT_EQ(columnsPerRow(widths, 6, 1358), 4);          // 1366 wide: one row
  EXPECT_EQ(columnsPerRow(widths, 6, 1016), 3);          // 1024: three, then one
  EXPECT_EQ(columnsPerRow(widths, 6, 700), 2);
  // The first pair would fit at 330 + 6 + 260 = 596, but the second needs 300 + 6 + 345 = 651, so
  // two per row fails at 600 and passes at 700.
  EXPECT_EQ(columnsPerRow(widths, 6, 600), 1);
  EXPECT_EQ(columnsPerRow(widths, 6, 100), 1);  // never none
  EXPECT_EQ(columnsPerRow({}, 6, 100), 1);
  EXPECT_EQ(columnsPerRow({100, 100, 100}, 0, 200), 2);  // rows of 2 and 1
}

}  // namespace
}  // namespace halvane
