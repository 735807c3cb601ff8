// The geometry of the polar diagram, worked out from the size of the surface it is drawn on.
//
// The polar is drawn in polar coordinates: the true wind angle of a row is the direction
// measured clockwise from straight up, the boat speed of a cell the distance from the origin.
// Everything here is plain integer and floating-point arithmetic on surface pixels (x to the
// right, y downwards); the window only paints what these functions give.
//
// The margins and factors (13, 5 and 30 pixels, the label offsets, 1.52 and 0.045) are the
// diagram's layout constants; they apply to whatever surface size is passed in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "displays/canvas.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// The size the diagram window is designed for, and its smallest size.
inline constexpr int kDiagramDesignWidth = 711;
inline constexpr int kDiagramDesignHeight = 599;
inline constexpr int kDiagramMinimumSize = 300;

// The size of the surface the diagram is drawn on, pixels.
struct DiagramSize {
  int width = kDiagramDesignWidth;
  int height = kDiagramDesignHeight;
};

// A pixel coordinate: rounded to the nearest whole number, a half going to the even neighbour
// (13.5 gives 14, 12.5 gives 12), and held within +-10^9 so that adding an origin cannot
// overflow whatever a cell holds; NaN gives 0.
int roundCoordinate(double value);

// Degrees to radians with the factor every diagram coordinate uses.
inline constexpr double kDiagramRadiansPerDegree = 0.017453292519943295769;

// How the diagram is scaled. Fit (the default) sizes the half-polar of the curves drawn, from
// 24 to 180 degrees and up to the highest speed shown, to the surface by its width and its
// height, with every angle label inside and room for the key of wind speeds at the right.
// Fixed is the design drawing: pixels per knot from the width alone, six rings of 3 knots.
enum class DiagramScale : std::uint8_t { Fit, Fixed };

// Origin and scale of a surface.
struct DiagramGeometry {
  Point graphOrigin;   // the screen point of 0 knots (fixed: (13, (height - 30) / 2))
  int graphScale = 0;  // pixels per knot (fixed: width x 0.045, rounded half to even)
  int ring = 0;        // pixels between two rings (fixed: 3 knots, 12 x graphScale / 4)
  int ringKnots = 3;   // knots between two rings
  int rings = 6;       // rings drawn
  bool fitted = false;
};

// The fixed geometry of a surface.
DiagramGeometry diagramGeometry(DiagramSize size);

// The rings of a fitted drawing for the highest speed shown: at most six, 1, 2, 3 or 5 knots
// (times a power of ten) apart, the outer one at or beyond the highest speed; for nothing
// shown (0 or less) the six rings of 3 to 18 knots.
struct DiagramRings {
  int knots = 3;
  int count = 6;
};
DiagramRings diagramRings(double highestSpeed);

// What a fitted drawing is worked out from besides the surface.
struct DiagramContent {
  double highestSpeed = 0;  // knots, of the points drawn
  Point labelSize{28, 14};  // the box of the widest angle label ("176°"), pixels
  int keyWidth = 0;         // pixels kept free at the right edge for the key
};

// The fitted geometry: the largest whole scale at which the outer ring, the angle labels just
// outside it and the speed label at the top of the axis lie inside the surface (the axis at
// x 13, a margin of 4 pixels at the top, the bottom 30 pixels and the key's width at the
// right left free), the origin centred between top and bottom; at least 1 pixel per knot.
DiagramGeometry fittedGeometry(DiagramSize size, const DiagramContent &content);

struct DiagramLine {
  Point from;
  Point to;
};

struct DiagramLabel {
  Point at;  // top-left corner of the text
  std::string text;
};

// The background grid of a surface: the vertical axis, the right half of the six rings of 3
// to 18 knots, the speed labels (12, 15 and 18 along the horizontal, 3 to 18 up the axis), the
// 39 radials of 24 to 176 degrees (180 lies on the axis) and their angle labels ("24°" ...).
struct DiagramGrid {
  DiagramLine axis;
  std::vector<int> ringRadii;
  std::vector<DiagramLabel> speedLabels;
  std::vector<DiagramLine> radials;
  std::vector<DiagramLabel> angleLabels;
};

// The grid of a geometry. A fitted grid has a ring every ringKnots, each labelled up the axis
// and the outer half but the last along the horizontal; its radials reach just beyond the
// outer ring and its angle labels (boxes of labelSize) stand just outside it, none touching
// the ring or another label: near the bow and the stern, where they stand side by side,
// every other one goes one label height further out, and on a surface too small even for
// that a label that would overlap is left out.
DiagramGrid diagramGrid(DiagramSize size, const DiagramGeometry &geometry,
                        Point labelSize = {28, 14});

// The offset from the origin of the point of a cell of `row` with boat speed `speed` knots, x
// to the right and y upwards. An empty cell (speed 0) sits at (0, 0).
Point pointOffset(int row, double speed, int graphScale);

// The offsets of the points drawn last, [column - 1][row - 1]; entries of curves not drawn
// keep their last values, all (0, 0) at start. They exist for the hit tests.
using PointOffsets = std::array<std::array<Point, kPolarRows>, kPolarColumns>;

// The ticks of the main window's three check lists of wind speeds, by column index 0..17:
// CheckListBox1 "2".."12" are indexes 0..5, CheckListBox2 "14".."24" 6..11, CheckListBox3
// "26".."36" 12..17.
using CurveTicks = std::array<bool, kPolarColumns>;

// The highest boat speed among the cells of the ticked curves (textToReal of each cell text,
// values at or below 0 skipped), held at most 1000 knots; 0 when none.
double highestShownSpeed(const PolarTable &table, const CurveTicks &ticks);

// True when the wind speed of the column index 0..17 is ticked; false outside that range.
bool isCurveShown(const CurveTicks &ticks, int columnIndex);
bool anyCurveTicked(const CurveTicks &ticks);

// The colour of the curve of a true wind speed: for 2, 4, ..., 36 knots the curve colour of
// column tws / 2; black for any other value.
Colour colourOfCurve(int tws, const ColourSlots &colours);

// A pointer position as an offset from the origin: x to the right, y upwards.
Point offsetFromOrigin(Point origin, Point pointer);

// The cell whose point lies within 2 pixels (both ways) of the pointer offset, among the
// points that were drawn ((0, 0) is no point) of the shown curves. Columns are searched
// outer and rows inner; of several matches the last one is the one shown.
std::optional<CellIndex> hoveredCell(const PointOffsets &offsets, Point pointer,
                                     const CurveTicks &ticks);

// The row of the point pressed: the last cell (columns outer, rows inner) whose offset lies
// within 3 pixels of the pointer offset, shown or not, (0, 0) included; 0 when none does. The
// column is told by the colour under the pointer instead (columnOfColour).
int pressedRow(const PointOffsets &offsets, Point pointer);

// The highest column 1..18 whose curve colour is the pixel colour; 0 when none is. Two curves
// of one colour give the dragged point to the higher wind speed.
int columnOfColour(const ColourSlots &colours, Colour pixel);

// The boat speed, knots, that releasing a dragged point of `dragRow` at `release` (surface
// pixels) gives. The release point is projected horizontally onto the row's radial; the row
// of 100 degrees takes the vertical offset as it is, and the row of 180 degrees, whose radial
// is the vertical axis, takes the vertical distance from the origin alone (a horizontal
// projection would divide by sin 180 degrees). 0 when the scale is not positive or the row is
// outside 1..40.
double draggedSpeed(int dragRow, Point release, const DiagramGeometry &geometry);

}  // namespace halvane
