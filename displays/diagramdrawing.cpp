/*
 * Paints the polar diagram in layers: background and grid, then the key and title of a fitted
 * frame, then the curves point by point. DiagramDrawing carries what the layers share: the
 * background step stores the origin and scale that plotPoint places points with, and plotPoint
 * leaves each offset there for the mouse handling. The background must come first, as it fills the
 * whole surface and resets the point counter.
 */
#include "displays/diagramdrawing.h"

#include "displays/diagramkey.h"
#include "measure/labelcolours.h"
#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr int kAxisPenWidth = 3;
constexpr int kGridPenWidth = 1;
constexpr int kCurvePenWidth = 3;
constexpr int kMarkerReach = 3;  // pixels from the point to the marker's box

constexpr int kTitleLeft = 4;
constexpr int kTitleAboveBottom = 22;

void drawBackground(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                    const DiagramGeometry &geometry, const DiagramGrid &grid,
                    const ColourSlots &colours) {
  const Colour background = colours.graphBackground;
  drawing.pointCounter = 0;
  canvas.fillRect({0, 0, size.width, size.height}, background);
  // drawKey and plotPoint set only the pen, so their markers depend on this brush.
  canvas.setBrush(background);
  drawing.graphOrigin = geometry.graphOrigin;
  drawing.graphScale = geometry.graphScale;

  canvas.setPen(kColourBlack, kAxisPenWidth);
  canvas.drawLine(grid.axis.from, grid.axis.to);

  canvas.setPen(kColourBlack, kGridPenWidth);
  for (int radius : grid.ringRadii) canvas.drawArc(geometry.graphOrigin, radius, -90, 180);
  for (const DiagramLabel &label : grid.speedLabels) {
    canvas.drawText(label.at, label.text, kColourBlack, background);
  }
  for (const DiagramLine &radial : grid.radials) canvas.drawLine(radial.from, radial.to);
  for (const DiagramLabel &label : grid.angleLabels) {
    canvas.drawText(label.at, label.text, kColourBlack, background);
  }
  drawing.penPosition = grid.radials.empty() ? geometry.graphOrigin : grid.radials.back().to;
}

void drawKey(Canvas &canvas, const DiagramKey &key, const ColourSlots &colours) {
  const Colour background = colours.graphBackground;
  if (key.entries.empty()) return;
  canvas.drawText(key.title.at, key.title.text, kColourBlack, background);
  for (const DiagramKeyEntry &entry : key.entries) {
    canvas.setPen(entry.colour, kCurvePenWidth);
    canvas.drawLine(entry.stroke.from, entry.stroke.to);
    canvas.drawEllipse({entry.marker.x - kMarkerReach, entry.marker.y - kMarkerReach,
                        entry.marker.x + kMarkerReach, entry.marker.y + kMarkerReach});
    canvas.drawText(entry.label.at, entry.label.text, kColourBlack, background);
  }
}

}  // namespace

void dessinegraphe(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                   const ColourSlots &colours) {
  const DiagramGeometry geometry = diagramGeometry(size);
  drawBackground(drawing, canvas, size, geometry, diagramGrid(size, geometry), colours);
}

void dessinegraphe(DiagramDrawing &drawing, Canvas &canvas, const DiagramFrame &frame,
                   const PolarTable &table, const ColourSlots &colours, const CurveTicks &ticks) {
  // A fixed frame takes its geometry from the size alone and gets neither key nor title.
  if (frame.scale == DiagramScale::Fixed) {
    dessinegraphe(drawing, canvas, frame.size, colours);
    return;
  }
  const Point labelSize = canvas.textSize(kDiagramWidestAngleLabel);
  // The key is laid out before the geometry because its width is an input of the fit, but painted
  // after the background, which would cover it.
  const DiagramKey key = diagramKey(frame.size, drawnCurves(table, ticks), colours,
                                    canvas.textSize(kDiagramKeyWidestText), frame.keyTop);
  const DiagramGeometry geometry =
      fittedGeometry(frame.size, {highestShownSpeed(table, ticks), labelSize, key.width});
  drawBackground(drawing, canvas, frame.size, geometry,
                 diagramGrid(frame.size, geometry, labelSize), colours);
  drawKey(canvas, key, colours);
  if (!frame.title.empty()) {
    canvas.drawText({kTitleLeft, frame.size.height - kTitleAboveBottom}, frame.title, kColourBlack,
                    colours.graphBackground);
  }
}

void plotPoint(DiagramDrawing &drawing, Canvas &canvas, int column, int row, double speed,
               const ColourSlots &colours) {
  // Columns and rows count from 1, the offset arrays from 0.
  if (column < 1 || column > kPolarColumns || row < 1 || row > kPolarRows) return;
  const Point offset = pointOffset(row, speed, drawing.graphScale);
  // Stored before the test below, so a cell that lost its speed also overwrites its old offset.
  drawing.pointOffsets[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)] =
      offset;
  // A point without an offset gets no marker and leaves the pen where it was: with row 4 empty,
  // row 5 is joined straight to row 3.
  if (offset == Point{}) return;

  ++drawing.pointCounter;
  // Offsets count y upwards, the surface downwards: origin (100, 200) and offset (30, 40) give
  // (130, 160).
  const Point at{drawing.graphOrigin.x + offset.x, drawing.graphOrigin.y - offset.y};
  canvas.setPen(colourOfCurve(columnTws(column), colours), kCurvePenWidth);
  canvas.drawEllipse(
      {at.x - kMarkerReach, at.y - kMarkerReach, at.x + kMarkerReach, at.y + kMarkerReach});
  // A curve's first drawn point moves the pen without a line. The counter covers a curve whose row
  // 1 is empty.
  if (row == 1 || drawing.pointCounter == 1) drawing.penPosition = at;
  if (drawing.penPosition != at) canvas.drawLine(drawing.penPosition, at);
  drawing.penPosition = at;
}

namespace {

void plotCurves(DiagramDrawing &drawing, Canvas &canvas, const PolarTable &table,
                const ColourSlots &colours, const CurveTicks &ticks) {
  for (int c = 1; c <= kPolarColumns; ++c) {
    // Ticks count from 0, so column 1 has tick 0. A skipped column keeps the offsets of its last
    // plot.
    if (!isCurveShown(ticks, c - 1)) continue;
    for (int r = 1; r <= kPolarRows; ++r) {
      plotPoint(drawing, canvas, c, r, textToReal(table.cellText(c, r)), colours);
    }
    // Without this reset the next curve, if its row 1 is empty, would be joined to the end of this
    // one.
    drawing.pointCounter = 0;
  }
}

}  // namespace

void drawPolarDiagram(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                      const PolarTable &table, const ColourSlots &colours,
                      const CurveTicks &ticks) {
  dessinegraphe(drawing, canvas, size, colours);
  plotCurves(drawing, canvas, table, colours, ticks);
}

// With a fixed frame this paints the same as drawPolarDiagram for that size.
void drawDiagram(DiagramDrawing &drawing, Canvas &canvas, const DiagramFrame &frame,
                 const PolarTable &table, const ColourSlots &colours, const CurveTicks &ticks) {
  dessinegraphe(drawing, canvas, frame, table, colours, ticks);
  plotCurves(drawing, canvas, table, colours, ticks);
}

}  // namespace halvane
