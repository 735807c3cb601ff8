// The drawing of the polar diagram: the background grid and one curve per ticked wind speed,
// issued as primitive calls on a Canvas, so the window and a saved picture come from the same
// code.
#pragma once

#include <cstdint>
#include <string>

#include "displays/canvas.h"
#include "displays/diagramgeometry.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// What the drawing keeps from one call to the next. The hit tests read the origin, the scale
// and the point offsets of the last drawing.
struct DiagramDrawing {
  Point graphOrigin;   // set at every background paint
  int graphScale = 0;  // pixels per knot; set at every background paint
  PointOffsets pointOffsets{};
  std::uint8_t pointCounter = 0;  // points drawn so far in the curve being drawn
  Point penPosition;              // where the next line of a curve starts
};

// The surface a drawing goes on, its scale, where its key may start (below what the window
// keeps in the top-right corner) and the title a fitted drawing writes in its bottom strip.
struct DiagramFrame {
  DiagramSize size;
  DiagramScale scale = DiagramScale::Fit;
  int keyTop = 4;
  std::string title;
};

// Background and grid only: the surface filled with graphBackground, the axis (black, width
// 3), the six half rings, the speed labels, the radials and the angle labels (black, width 1;
// labels black on graphBackground). Sets the origin and the scale and resets the point counter.
void dessinegraphe(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                   const ColourSlots &colours);

// Background, grid and, when fitted, the key of the curves drawn and the title. The fitted
// geometry follows the highest speed of the ticked curves of `table`; the fixed one is the
// drawing above.
void dessinegraphe(DiagramDrawing &drawing, Canvas &canvas, const DiagramFrame &frame,
                   const PolarTable &table, const ColourSlots &colours, const CurveTicks &ticks);

// One point of the curve of `column`: its offset is stored (also (0, 0) for an empty cell,
// which draws nothing); a drawn point gets a ring marker of 6 pixels in the curve's colour,
// width 3, filled with graphBackground, and the curve's line reaches it from the previous
// drawn point of the curve. The first point of a curve (or the row-1 point) starts the line.
void plotPoint(DiagramDrawing &drawing, Canvas &canvas, int column, int row, double speed,
               const ColourSlots &colours);

// The background and grid, then for every ticked wind speed, in the order of the check lists,
// its 40 cells (textToReal of the cell text: empty or bad text is 0 and draws nothing) as
// one polyline through its non-empty cells, bridging empty ones, with a marker on every point.
// drawPolarDiagram draws at the fixed scale, without key or title; drawDiagram as the frame
// says.
void drawPolarDiagram(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                      const PolarTable &table, const ColourSlots &colours, const CurveTicks &ticks);
void drawDiagram(DiagramDrawing &drawing, Canvas &canvas, const DiagramFrame &frame,
                 const PolarTable &table, const ColourSlots &colours, const CurveTicks &ticks);

}  // namespace halvane
