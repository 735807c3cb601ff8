/*
 * Lays out the key of wind speeds at the right edge of the diagram as plain coordinates and
 * painting nothing. The columns drawnCurves picks go to diagramKey, which stacks them under a
 * title and wraps into further columns when the height runs out.
 */
#include "displays/diagramkey.h"

#include <algorithm>

#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr int kStrokeLength = 18;
constexpr int kStrokeToText = 4;
constexpr int kColumnGap = 8;
constexpr int kRowGap = 2;
constexpr int kRightMargin = 4;
constexpr int kBottomMargin = 30;  // the strip of the title and of the window's labels

}  // namespace

std::string keyEntryText(int column) { return std::to_string(columnTws(column)) + " nds"; }

// Gives column numbers in ascending order; a ticked curve without a speed above 0 is left out, so
// it takes no room in the key.
std::vector<int> drawnCurves(const PolarTable &table, const CurveTicks &ticks) {
  std::vector<int> columns;
  for (int c = 1; c <= kPolarColumns; ++c) {
    if (!isCurveShown(ticks, c - 1)) continue;
    for (int r = 1; r <= kPolarRows; ++r) {
      if (textToReal(table.cellText(c, r)) > 0) {
        columns.push_back(c);
        break;
      }
    }
  }
  return columns;
}

DiagramKey diagramKey(DiagramSize size, const std::vector<int> &columns, const ColourSlots &colours,
                      Point textSize, int top) {
  DiagramKey key;
  if (columns.empty()) return key;
  const int rowHeight = textSize.y + kRowGap;
  const int columnWidth = kStrokeLength + kStrokeToText + textSize.x + kColumnGap;
  const int room = size.height - kBottomMargin - top - rowHeight;
  // At least 1, because the lines below divide by it. With height 300, top 4 and text 14 high,
  // room is 250 and 15 rows fit.
  const int rowsPerColumn = std::max(1, room / std::max(1, rowHeight));
  const int count = static_cast<int>(columns.size());
  // Rounds up: 18 curves at 15 rows need 2 columns.
  const int keyColumns = (count + rowsPerColumn - 1) / rowsPerColumn;
  key.width = keyColumns * columnWidth + kRightMargin;
  const int left = size.width - key.width + kColumnGap / 2;
  key.title = {{left, top}, std::string(kDiagramKeyTitle)};
  const int rows = std::min(count, rowsPerColumn);
  key.box = {left, top, size.width - kRightMargin, top + rowHeight * (rows + 1)};
  for (int i = 0; i < count; ++i) {
    const int x = left + (i / rowsPerColumn) * columnWidth;
    // The + 1 skips the title's row.
    const int y = top + rowHeight * (i % rowsPerColumn + 1);
    const int middle = y + textSize.y / 2;
    const int column = columns[static_cast<std::size_t>(i)];
    key.entries.push_back({column,
                           colourOfCurve(columnTws(column), colours),
                           {{x, middle}, {x + kStrokeLength, middle}},
                           {x + kStrokeLength / 2, middle},
                           {{x + kStrokeLength + kStrokeToText, y}, keyEntryText(column)}});
  }
  return key;
}

}  // namespace halvane
