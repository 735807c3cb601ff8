#include "displays/diagramgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "measure/labelcolours.h"
#include "nmea/GPS.h"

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

// The fitted drawing's margins: above the top, between the outer ring and the angle labels,
// and at the right edge beside the key.
constexpr int kFitTop = 4;
constexpr int kLabelGap = 4;
constexpr int kFitRight = 4;
constexpr int kAxisLabelAbove = 6;  // the top speed label stands this far above its ring
constexpr double kLargestFittedSpeed = 1000;
constexpr int kMostRings = 6;
constexpr int kSecondRow = 2;  // label heights between the two rows of angle labels

// The box of an angle label of a fitted grid, as offsets from the origin: its centre lies on
// the angle's radial, just far enough out that the box does not touch the outer ring, or one
// label height further out on the second row.
struct LabelBox {
  double left, top, right, bottom;
  bool overlaps(const LabelBox &other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};
LabelBox fittedLabelBox(int angle, int outerRadius, Point labelSize, int row) {
  const double s = sinOfDegrees(angle);
  const double c = cosOfDegrees(angle);
  const double w = labelSize.x, h = labelSize.y;
  const double distance = outerRadius + kLabelGap + w / 2 * std::fabs(s) + h / 2 * std::fabs(c) +
                          row * kSecondRow * (h + 1);
  const double cx = distance * s, cy = -distance * c;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// The angle labels of a fitted grid of outer radius R, in angle order: where consecutive
// labels would overlap (near the bow and the stern, where they stand side by side) every
// other one goes to a second row further out; a label that overlaps on both rows (a small
// surface) is left out.
struct PlacedLabel {
  int angle;
  int row;
  LabelBox box;
};
std::vector<PlacedLabel> fittedAngleLabels(int outerRadius, Point labelSize) {
  std::vector<PlacedLabel> placed;
  const int first = kFirstRowAngle / kAngleStep;
  for (int k = first; k <= first + kPolarRows - 2; ++k) {
    const int angle = kAngleStep * k;
    for (int row = 0; row < 2; ++row) {
      const LabelBox box = fittedLabelBox(angle, outerRadius, labelSize, row);
      const bool free = std::none_of(placed.begin(), placed.end(),
                                     [&](const PlacedLabel &p) { return p.box.overlaps(box); });
      if (free) {
        placed.push_back({angle, row, box});
        break;
      }
    }
  }
  return placed;
}

// How far the drawing of a fitted grid of outer radius R reaches from the origin.
struct Reach {
  double right, up, down;
};
Reach fittedReach(int outerRadius, Point labelSize) {
  Reach reach{static_cast<double>(outerRadius), static_cast<double>(outerRadius + kAxisLabelAbove),
              static_cast<double>(outerRadius)};
  for (const PlacedLabel &label : fittedAngleLabels(outerRadius, labelSize)) {
    reach.right = std::max(reach.right, label.box.right);
    reach.up = std::max(reach.up, -label.box.top);
    reach.down = std::max(reach.down, label.box.bottom);
  }
  return reach;
}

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

DiagramRings diagramRings(double highestSpeed) {
  if (!(highestSpeed > 0)) return {};
  highestSpeed = std::min(highestSpeed, kLargestFittedSpeed);
  // The outer ring closest beyond the highest speed; of two as close, the one of more rings.
  DiagramRings best{0, 0};
  for (int power = 1; best.count == 0 || best.knots >= power; power *= 10) {
    for (int step : {1, 2, 3, 4, 5}) {
      const int knots = step * power;
      const int count = std::max(1, static_cast<int>(std::ceil(highestSpeed / knots - 1e-9)));
      if (count > kMostRings) continue;
      if (best.count == 0 || knots * count < best.knots * best.count) best = {knots, count};
    }
  }
  return best;
}

DiagramGeometry fittedGeometry(DiagramSize size, const DiagramContent &content) {
  const DiagramRings rings = diagramRings(content.highestSpeed);
  const int outerKnots = rings.knots * rings.count;
  const int top = kFitTop;
  const int bottom = size.height - kBottomMargin;
  const int right = size.width - content.keyWidth - kFitRight;
  // The largest whole scale that fits: counted down from one that fits the room with nothing
  // around the rings.
  int scale =
      std::max(1, std::min((bottom - top) / (2 * outerKnots), (right - kAxisX) / outerKnots) + 1);
  Reach reach{};
  for (;; --scale) {
    reach = fittedReach(outerKnots * scale, content.labelSize);
    if (scale == 1) break;
    // One pixel to spare each way for the rounding of the labels' places.
    if (kAxisX + reach.right + 1 <= right && reach.up + reach.down + 1 <= bottom - top) break;
  }
  DiagramGeometry geometry;
  geometry.fitted = true;
  geometry.graphScale = scale;
  geometry.ringKnots = rings.knots;
  geometry.rings = rings.count;
  geometry.ring = rings.knots * scale;
  const double spare = std::max(0.0, (bottom - top) - reach.up - reach.down);
  geometry.graphOrigin = {kAxisX, top + static_cast<int>(std::ceil(reach.up + spare / 2))};
  return geometry;
}

DiagramGrid diagramGrid(DiagramSize size, const DiagramGeometry &geometry, Point labelSize) {
  const Point origin = geometry.graphOrigin;
  const int ring = geometry.ring;
  const int r12 = 12 * geometry.graphScale;
  DiagramGrid grid;
  grid.axis = {{kAxisX, kAxisTop}, {kAxisX, size.height - kBottomMargin}};
  if (geometry.fitted) {
    const int rings = geometry.rings;
    const int outer = ring * rings;
    for (int i = 1; i <= rings; ++i) grid.ringRadii.push_back(ring * i);
    // Along the horizontal the outer half of the rings but the last, whose place the label
    // of 92 degrees takes.
    for (int i = rings / 2 + 1; i < rings; ++i) {
      grid.speedLabels.push_back(
          {{origin.x - 8 + ring * i, origin.y + 2}, std::to_string(geometry.ringKnots * i)});
    }
    for (int i = 1; i <= rings; ++i) {
      grid.speedLabels.push_back({{origin.x - 10, origin.y - kAxisLabelAbove - ring * i},
                                  std::to_string(geometry.ringKnots * i)});
    }
    // Each radial reaches just beyond the outer ring, or to its label on the second row.
    const std::vector<PlacedLabel> labels = fittedAngleLabels(outer, labelSize);
    const int first = kFirstRowAngle / kAngleStep;
    for (int k = first; k <= first + kPolarRows - 2; ++k) {
      const int angle = kAngleStep * k;
      const auto label = std::find_if(labels.begin(), labels.end(),
                                      [&](const PlacedLabel &l) { return l.angle == angle; });
      const bool outerRow = label != labels.end() && label->row == 1;
      const int length = outer + kLabelGap + (outerRow ? kSecondRow * (labelSize.y + 1) : 0);
      grid.radials.push_back({origin,
                              {origin.x + roundCoordinate(length * sinOfDegrees(angle)),
                               origin.y - roundCoordinate(length * cosOfDegrees(angle))}});
    }
    for (const PlacedLabel &label : labels) {
      grid.angleLabels.push_back({{origin.x + static_cast<int>(std::ceil(label.box.left)),
                                   origin.y + static_cast<int>(std::ceil(label.box.top))},
                                  std::to_string(label.angle) + "\u00B0"});
    }
    return grid;
  }
  for (int i = 1; i <= kRings; ++i) grid.ringRadii.push_back(ring * i);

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

double highestShownSpeed(const PolarTable &table, const CurveTicks &ticks) {
  double highest = 0;
  for (int c = 1; c <= kPolarColumns; ++c) {
    if (!isCurveShown(ticks, c - 1)) continue;
    for (int r = 1; r <= kPolarRows; ++r) {
      const double speed = textToReal(table.cellText(c, r));
      if (speed > highest) highest = speed;
    }
  }
  return std::min(highest, kLargestFittedSpeed);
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
