// The key of a fitted polar diagram: which colour is which wind speed.
//
// The key stands at the right edge of the surface, below `top` (the window keeps the corner
// above it for its legend), one row per curve drawn: a short stroke with a marker in the
// curve's colour and the wind speed. Rows run down the first column, then down the next when
// the surface is too low for them all. The fitted geometry leaves the key's width free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "displays/canvas.h"
#include "displays/diagramgeometry.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

inline constexpr std::string_view kDiagramKeyTitle = "Wind";
// The widest entry text, that the key's columns are sized by.
inline constexpr std::string_view kDiagramKeyWidestText = "36 nds";
// The widest angle label, that the fitted grid places its labels by.
inline constexpr std::string_view kDiagramWidestAngleLabel = "176\u00B0";

// The text of the key's entry of a column: its wind speed and " nds" ("10 nds").
std::string keyEntryText(int column);

// The columns drawn: the ticked curves that hold at least one point, in the order they are
// drawn.
std::vector<int> drawnCurves(const PolarTable &table, const CurveTicks &ticks);

struct DiagramKeyEntry {
  int column = 0;
  Colour colour = 0;
  DiagramLine stroke;  // the stroke in the curve's pen
  Point marker;        // the centre of the marker on it
  DiagramLabel label;  // the wind speed
};

struct DiagramKey {
  DiagramLabel title;
  std::vector<DiagramKeyEntry> entries;
  Box box;        // what the key covers
  int width = 0;  // pixels it keeps free at the right edge; 0 without entries
};

// The key for `columns` on a surface, its texts measured as `textSize` (the box of the widest
// entry text), starting at `top`.
DiagramKey diagramKey(DiagramSize size, const std::vector<int> &columns, const ColourSlots &colours,
                      Point textSize, int top);

}  // namespace halvane
