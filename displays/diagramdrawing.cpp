#include "displays/diagramdrawing.h"

#include "measure/labelcolours.h"
#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr int kAxisPenWidth = 3;
constexpr int kGridPenWidth = 1;
constexpr int kCurvePenWidth = 3;
constexpr int kMarkerReach = 3;  // pixels from the point to the marker's box

}  // namespace

void dessinegraphe(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                   const ColourSlots &colours) {
  const Colour background = colours.graphBackground;
  drawing.pointCounter = 0;
  canvas.fillRect({0, 0, size.width, size.height}, background);
  canvas.setBrush(background);

  const DiagramGeometry geometry = diagramGeometry(size);
  const DiagramGrid grid = diagramGrid(size, geometry);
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

void plotPoint(DiagramDrawing &drawing, Canvas &canvas, int column, int row, double speed,
               const ColourSlots &colours) {
  if (column < 1 || column > kPolarColumns || row < 1 || row > kPolarRows) return;
  const Point offset = pointOffset(row, speed, drawing.graphScale);
  drawing.pointOffsets[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(row - 1)] =
      offset;
  if (offset == Point{}) return;

  ++drawing.pointCounter;
  const Point at{drawing.graphOrigin.x + offset.x, drawing.graphOrigin.y - offset.y};
  canvas.setPen(colourOfCurve(columnTws(column), colours), kCurvePenWidth);
  canvas.drawEllipse(
      {at.x - kMarkerReach, at.y - kMarkerReach, at.x + kMarkerReach, at.y + kMarkerReach});
  if (row == 1 || drawing.pointCounter == 1) drawing.penPosition = at;
  if (drawing.penPosition != at) canvas.drawLine(drawing.penPosition, at);
  drawing.penPosition = at;
}

void drawPolarDiagram(DiagramDrawing &drawing, Canvas &canvas, DiagramSize size,
                      const PolarTable &table, const ColourSlots &colours,
                      const CurveTicks &ticks) {
  dessinegraphe(drawing, canvas, size, colours);
  for (int c = 1; c <= kPolarColumns; ++c) {
    if (!isCurveShown(ticks, c - 1)) continue;
    for (int r = 1; r <= kPolarRows; ++r) {
      plotPoint(drawing, canvas, c, r, textToReal(table.cellText(c, r)), colours);
    }
    drawing.pointCounter = 0;
  }
}

}  // namespace halvane
