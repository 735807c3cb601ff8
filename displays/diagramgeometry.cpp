#include "displays/diagramgeometry.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "measure/labelcolours.h"

namespace halvane {

namespace {

// Coordinates stay far inside the range of int even for an absurd cell text, so that adding
// an origin or a marker size cannot overflow.
constexpr double kCoordinateLimit = 1.0e9;

constexpr int kAxisX = 13;
constexpr int kAxisTop = 5;
constexpr int kBottomMargin = 30;
constexpr double kScalePerWidth = 0.045;
constexpr double kAngleLabelRadius = 1.52;  // times the 12-knot radius
constexpr int kRings = 6;
constexpr int kHoverReach = 2;  // pixels, both ways
constexpr int kPressReach = 3;  // pixels, both ways
constexpr int kRowTakingVerticalOffset = 20;

double sinOfDegrees(double degrees) { return std::sin(degrees * kDiagramRadiansPerDegree); }
double cosOfDegrees(double degrees) { return std::cos(degrees * kDiagramRadiansPerDegree); }

bool within(int reach, Point pointer, Point offset) {
  const long long dx = static_cast<long long>(pointer.x) - offset.x;
  const long long dy = static_cast<long long>(pointer.y) - offset.y;
  return std::llabs(dx) <= reach && std::llabs(dy) <= reach;
}

}  // namespace

int roundCoordinate(double value) {
  if (std::isnan(value)) return 0;
  if (value > kCoordinateLimit) return static_cast<int>(kCoordinateLimit);
  if (value < -kCoordinateLimit) return -static_cast<int>(kCoordinateLimit);
  const double below = std::floor(value);
  const double fraction = value - below;
  double rounded = below;
  if (fraction > 0.5) {
    rounded = below + 1;
  } else if (fraction == 0.5) {
    rounded = std::fmod(below, 2.0) == 0 ? below : below + 1;
  }
  return static_cast<int>(rounded);
}

DiagramGeometry diagramGeometry(DiagramSize size) {
  DiagramGeometry geometry;
  // Integer division truncating toward zero, also for a surface lower than the margin.
  geometry.graphOrigin = {kAxisX, (size.height - kBottomMargin) / 2};
  geometry.graphScale = roundCoordinate(size.width * kScalePerWidth);
  geometry.ring = 12 * geometry.graphScale / 4;
  return geometry;
}

DiagramGrid diagramGrid(DiagramSize size, const DiagramGeometry &geometry) {
  const Point origin = geometry.graphOrigin;
  const int ring = geometry.ring;
  const int r12 = 12 * geometry.graphScale;
  DiagramGrid grid;
  grid.axis = {{kAxisX, kAxisTop}, {kAxisX, size.height - kBottomMargin}};
  for (int i = 1; i <= kRings; ++i) grid.ringRadii[static_cast<std::size_t>(i - 1)] = ring * i;

  grid.speedLabels.reserve(9);
  for (int i = 4; i <= kRings; ++i) {
    grid.speedLabels.push_back({{origin.x - 8 + ring * i, origin.y + 2}, std::to_string(3 * i)});
  }
  for (int i = 1; i <= kRings; ++i) {
    grid.speedLabels.push_back({{origin.x - 10, origin.y - 6 - ring * i}, std::to_string(3 * i)});
  }

  // One radial per row but the last: 180 degrees lies on the axis.
  const int first = kFirstRowAngle / kAngleStep;
  const int last = first + kPolarRows - 2;
  const int length = ring * kRings + 5;
  grid.radials.reserve(static_cast<std::size_t>(last - first + 1));
  grid.angleLabels.reserve(static_cast<std::size_t>(last - first + 1));
  for (int k = first; k <= last; ++k) {
    const int angle = kAngleStep * k;
    const double s = sinOfDegrees(angle);
    const double c = cosOfDegrees(angle);
    grid.radials.push_back(
        {origin, {origin.x + roundCoordinate(length * s), origin.y - roundCoordinate(length * c)}});
    grid.angleLabels.push_back({{origin.x + roundCoordinate(r12 * kAngleLabelRadius * s),
                                 origin.y - 8 - roundCoordinate(r12 * kAngleLabelRadius * c)},
                                std::to_string(angle) + "\u00B0"});
  }
  return grid;
}

Point pointOffset(int row, double speed, int graphScale) {
  const int angle = rowAngle(row);
  return {roundCoordinate(sinOfDegrees(angle) * graphScale * speed),
          roundCoordinate(cosOfDegrees(angle) * graphScale * speed)};
}

bool anyCurveTicked(const CurveTicks &ticks) {
  for (bool tick : ticks) {
    if (tick) return true;
  }
  return false;
}

bool isCurveShown(const CurveTicks &ticks, int columnIndex) {
  if (columnIndex < 0 || columnIndex >= kPolarColumns) return false;
  return ticks[static_cast<std::size_t>(columnIndex)];
}

Colour colourOfCurve(int tws, const ColourSlots &colours) {
  if (tws < kWindSpeedStep || tws > columnTws(kPolarColumns) || tws % kWindSpeedStep != 0) {
    return kColourBlack;
  }
  return colours.curveColours[static_cast<std::size_t>(tws / kWindSpeedStep - 1)];
}

Point offsetFromOrigin(Point origin, Point pointer) {
  return {pointer.x - origin.x, origin.y - pointer.y};
}

std::optional<CellIndex> hoveredCell(const PointOffsets &offsets, Point pointer,
                                     const CurveTicks &ticks) {
  std::optional<CellIndex> hit;
  for (int c = 1; c <= kPolarColumns; ++c) {
    if (!isCurveShown(ticks, c - 1)) continue;
    const auto &column = offsets[static_cast<std::size_t>(c - 1)];
    for (int r = 1; r <= kPolarRows; ++r) {
      const Point offset = column[static_cast<std::size_t>(r - 1)];
      if (offset != Point{} && within(kHoverReach, pointer, offset)) hit = CellIndex{c, r};
    }
  }
  return hit;
}

int pressedRow(const PointOffsets &offsets, Point pointer) {
  int row = 0;
  for (const auto &column : offsets) {
    for (int r = 1; r <= kPolarRows; ++r) {
      if (within(kPressReach, pointer, column[static_cast<std::size_t>(r - 1)])) row = r;
    }
  }
  return row;
}

int columnOfColour(const ColourSlots &colours, Colour pixel) {
  int column = 0;
  for (int k = 1; k <= kPolarColumns; ++k) {
    if (paintedColour(colours.curveColours[static_cast<std::size_t>(k - 1)]) ==
        paintedColour(pixel)) {
      column = k;
    }
  }
  return column;
}

double draggedSpeed(int dragRow, Point release, const DiagramGeometry &geometry) {
  if (geometry.graphScale <= 0 || dragRow < 1 || dragRow > kPolarRows) return 0;
  double px = release.x - geometry.graphOrigin.x;
  double py = 0;
  if (dragRow == kRowTakingVerticalOffset) {
    py = release.y - geometry.graphOrigin.y;
  } else if (dragRow == kPolarRows) {
    // The radial of 180 degrees is the axis itself: only the distance along it counts.
    px = 0;
    py = release.y - geometry.graphOrigin.y;
  } else {
    const int angle = kFirstRowAngle - kAngleStep + kAngleStep * dragRow;
    py = roundCoordinate(px * cosOfDegrees(angle) / sinOfDegrees(angle));
  }
  return std::sqrt(px * px + py * py) / geometry.graphScale;
}

}  // namespace halvane
