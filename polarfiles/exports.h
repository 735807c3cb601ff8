// The .pol exports of a polar, read by other navigation software.
//
// Three dialects, chosen by Settings::exportType. Every line ends with CR LF; the texts are
// Windows-1252 bytes, ready to be written.
#pragma once

#include <string>

#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// 18 lines, one per wind speed: the speed, then for each row a space, the angle, a space and
// the cell's speed rewritten with 4 significant digits (empty for 0 or a non-number). Each
// line ends with LF CR before its CR LF, a tail the readers of this dialect expect.
std::string bluewaterOpenCpnText(const PolarTable &table);

// 41 TAB-separated lines without a trailing TAB: "TWA" and the wind speeds 2..36, then per
// row the angle and the 18 cell texts as held (an empty cell is an empty field).
std::string maxseaText(const PolarTable &table);

// 42 TAB-separated lines without a trailing TAB: the header "TWA\TWS", 0..36 and 60, a line
// of zeros for 0 degrees, then per row the angle, 0, the 18 cell texts as held and 0.
std::string qtVlmText(const PolarTable &table);

// The file of one export type (an ExportType index); an unknown index is taken as
// Bluewater-OpenCpn, like the export folder that exportFolderFor gives it.
std::string exportText(const PolarTable &table, std::uint8_t exportType);

// The table with the holes a router would read as 0 knots filled where the recording
// surrounds them. A hole is a cell without a number above 0. First, along the angle: a hole
// between two cells of its wind speed that hold a value gets the linear value between the
// nearest of them. Then, along the wind speed: a hole left between two cells of its angle
// that hold a value after the first pass gets the linear value between the nearest of them.
// Holes outside what was recorded stay holes. Cells that hold a value keep their texts;
// filled ones are written with three significant digits. `filled` counts them.
PolarTable filledForRouting(const PolarTable &table, int *filled = nullptr);

}  // namespace halvane
