// The proportional layout of the main window Tpolairedubateau.
//
// The window was designed for 1024 x 600. On every resize a few sizes and positions are
// scaled from their design values by sx and sy and the others follow from them; whatever the
// rules do not name keeps its place. The window hands in the geometry of its controls as they
// are now and applies the geometry that comes back, then redraws the diagram (refreshGraph).
#pragma once

#include <array>

namespace halvane {

// sy(v) = H x 50 div (30000 div v) and sx(v) = W x 50 div (51200 div v), in integer
// division, v a design value for a 1024 x 600 window. A design value too large for the
// divisor (which never occurs in the layout) gives 0.
int sy(int outerHeight, int v);
int sx(int outerWidth, int v);

struct Geometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool operator==(const Geometry &) const = default;
};

// The controls the layout reads or sets, by their names in the window.
struct MainLayout {
  Geometry Panel7;       // top bar
  Geometry Panel3;       // left side panel
  Geometry Panel4;       // right side panel
  Geometry Panel9;       // port status
  Geometry RadioGroup2;  // the mode group: read only
  Geometry enronof;
  Geometry ecourant;
  std::array<Geometry, 3> checkLists;  // CheckListBox1..3
  int checkListItemHeight = 18;
  std::array<Geometry, 18> swatches;  // Shape1..Shape18
  Geometry Panel1;                    // inside "Show graphics"
  Geometry GroupBox1;                 // "Show graphics"
  Geometry dataUsed;                  // "Data used"
  Geometry modifyPolar;               // "Modify this polar"
  Geometry loadPolar;                 // "Load a polar"
  Geometry seaState;                  // "Sea state"
  Geometry modifyPolarMemo;
  Geometry seaStateMemo;
  Geometry nompolaire;
  Geometry StringGrid1;
  int defaultColWidth = 50;
  int defaultRowHeight = 21;
  int fontSize = 11;

  bool operator==(const MainLayout &) const = default;
};

// The layout for an outer size W x H, from the controls' present geometry. In this order:
// the top bar, the side panels (height H - 50, below the mode group), the port status and the
// two buttons left of it, the check lists (each below the previous one and its swatches), the
// swatches (spaced within each row, the second and third rows under the first and second
// lists), the "Show graphics" group and its panel, the groups stacked below it, the memos,
// the polar name under the table and the table's column width.
MainLayout layoutMainWindow(int outerWidth, int outerHeight, const MainLayout &current);

}  // namespace halvane
