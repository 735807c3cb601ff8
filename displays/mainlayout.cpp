/*
 * Works out where the controls go for a given window size, starting from a copy of their present
 * geometry so that fields no rule sets come back unchanged. Design sizes are scaled in integers,
 * while other values are read back from the copy. The statements therefore run in dependency
 * order: a width, height or bottom must be set before the line that reads it.
 */
#include "displays/mainlayout.h"

#include <cstddef>

#include "measure/windcomputation.h"

namespace halvane {

namespace {

// The design window the scaled values belong to: 1024 x 600, written as 51200 = 1024 x 50 and
// 30000 = 600 x 50 so that the division stays in integers.
constexpr int kDesignWidthTimes50 = 51200;
constexpr int kDesignHeightTimes50 = 30000;

// Both divisions drop their remainder. A design value of 278 gives the divisor 51200 / 278 = 184,
// so an outer width of 1280 yields 64000 / 184 = 347.
int scaled(int outer, int designTimes50, int v) {
  if (v <= 0) return 0;
  const int divisor = designTimes50 / v;
  if (divisor == 0) return 0;
  return outer * 50 / divisor;
}

}  // namespace

int sy(int outerHeight, int v) { return scaled(outerHeight, kDesignHeightTimes50, v); }
int sx(int outerWidth, int v) { return scaled(outerWidth, kDesignWidthTimes50, v); }

MainLayout layoutMainWindow(int outerWidth, int outerHeight, const MainLayout &current) {
  const int W = outerWidth;
  const int H = outerHeight;
  MainLayout l = current;

  l.Panel7.width = W;
  for (Geometry *panel : {&l.Panel3, &l.Panel4}) {
    panel->height = H - 50;
    panel->top = l.RadioGroup2.height - 7;
  }
  l.Panel3.width = sx(W, 278);
  l.Panel4.width = l.Panel7.width - l.Panel3.width;
  l.Panel4.left = l.Panel3.width;

  l.Panel9.width = W - l.RadioGroup2.width;
  l.Panel9.left = l.RadioGroup2.width;
  l.enronof.left = l.Panel9.left - 121;
  l.ecourant.left = l.Panel9.left - 121;

  for (Geometry &list : l.checkLists) list.height = sy(H, 22);
  l.checkListItemHeight = sy(H, 18);
  l.checkLists[1].top = l.checkLists[0].bottom() + l.swatches[6].height;
  l.checkLists[2].top = l.checkLists[1].bottom() + l.swatches[12].height;

  for (std::size_t i = 0; i < l.swatches.size(); ++i) {
    Geometry &swatch = l.swatches[i];
    swatch.width = sx(W, 17);
    // The first swatch of each row of six keeps its left edge. The others chain from the neighbour
    // just resized, so the loop must run upwards.
    if (i % 6 != 0) swatch.left = l.swatches[i - 1].right() + sx(W, 26);
    if (i >= 6 && i < 12) swatch.top = l.checkLists[0].bottom() + 2;
    if (i >= 12) swatch.top = l.checkLists[1].bottom() + 2;
  }

  l.Panel1.height = sy(H, 145);
  l.GroupBox1.height = sy(H, 169);
  l.GroupBox1.width = sx(W, 278);

  for (Geometry *group : {&l.dataUsed, &l.modifyPolar}) {
    group->height = sy(H, 193);
    group->width = sx(W, 275);
    group->top = l.GroupBox1.bottom();
  }
  for (Geometry *group : {&l.loadPolar, &l.seaState}) {
    group->width = sx(W, 275);
    group->top = l.dataUsed.bottom();
    // Takes what is left of Panel3, whose height was set above.
    group->height = l.Panel3.height - group->top;
  }
  l.modifyPolarMemo.height = sy(H, 100);
  l.seaStateMemo.height = sy(H, 63);
  l.seaStateMemo.width = sx(W, 267);

  l.nompolaire.width = l.StringGrid1.width / 2;
  // A quarter in and half as wide centres it under the table.
  l.nompolaire.left = l.StringGrid1.left + l.StringGrid1.width / 4;
  l.nompolaire.top = l.StringGrid1.height;
  l.defaultColWidth = roundHalfEven(l.StringGrid1.width / 20.5);
  l.defaultRowHeight = 21;
  l.fontSize = 11;
  return l;
}

}  // namespace halvane
