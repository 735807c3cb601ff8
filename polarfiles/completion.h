// A complete polar for routing: the recorded cells, and a value wherever one can honestly be
// given.
//
// A recorded polar is sparse: a season fills the angles and winds the boat sailed and leaves
// holes at the edges (very light and very strong winds, dead downwind, close to the wind in a
// breeze), which routers read as 0 knots. Completion keeps every recorded cell as it is and
// fills the holes:
//
// - From a base polar (the designer's table, a sister ship's, one derived from a rating
//   certificate), when there is one: a hole takes the base's value at the cell times a local
//   correction factor, the ratio boat / base around it. Each cell tells its own ratio: from the
//   points behind it when the points file is at hand (the median, over its points, of each
//   point's boat speed over the base at that point's own wind), else from its recorded value
//   over the best the base gives within the cell's recording ranges (a cell keeps the best
//   average that snapped onto it, from winds up to those ranges off its grid point: against
//   the base at the grid point alone, a light-wind cell whose winds were mostly above its grid
//   speed reads as a faster boat than it is). A hole's factor is the mean of those ratios
//   weighted by their distance, 1 / (1 + d^2)^2 with d^2 = (wind speed apart / kReachKnots)^2
//   + (angle apart / kReachDegrees)^2: a wide neighbourhood, so that no single cell or its
//   handful of noisy points decides, and one wider in angle than in wind speed, as a base's
//   error changes more with the wind than with the angle. The boat's overall ratio (the median
//   of all the ratios) joins with a small weight, so that far from every cell the factor falls
//   back to it; the factor is held within kLowestFactor..kHighestFactor. Holes the base has no
//   value for either are filled between recorded cells as filledForRouting fills them, or left
//   as the base leaves them.
// - Without a base: filledForRouting, then the holes at the ends of each angle's wind speeds
//   from the nearest cell of that angle that holds a value, conservatively: above the
//   highest wind speed of the angle its value (never a speed above the highest of the
//   angle), below the lowest one its value scaled down in proportion to the wind speed
//   (nothing at 0 knots of wind). An angle with no value at all stays empty.
//
// Completed values are written with three significant digits. The polar itself is never
// changed: completion makes the table that the exports are written from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "polar/cellevidence.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// Bounds of the correction factor of the base.
inline constexpr double kLowestFactor = 0.8;
inline constexpr double kHighestFactor = 1.25;

struct CompletedPolar {
  PolarTable table;
  int recorded = 0;   // cells that hold a value of their own and keep it
  int fromBase = 0;   // holes given the base's value times the correction factor
  int filled = 0;     // holes filled between cells of their angle or wind speed
  int fromEdges = 0;  // holes filled at the ends of their angle's wind speeds (without a base)
  int unfilled = 0;   // cells still without a value
};

// How the recorded cells were found, for the ratios to the base: the points behind them, when
// there are, and the recording ranges (Settings::windSpeedRange, windAngleRange) within which
// an average snapped onto a cell.
struct RecordingEvidence {
  const CellEvidence *points = nullptr;
  double windSpeedRange = 1;  // knots
  double windAngleRange = 2;  // degrees
};

// The completion of `recorded`, from `base` when it is not null.
CompletedPolar completedPolar(const PolarTable &recorded, const PolarTable *base,
                              const RecordingEvidence &evidence = {});

// Whether a table holds any value (a base without one is no use).
bool hasAnyValue(const PolarTable &table);

// The base as Settings keeps it: its 720 cell texts column by column, or none.
std::vector<std::string> baseCellsOf(const PolarTable &table);
// The table of those texts; nothing without a base.
std::optional<PolarTable> baseTableOf(const std::vector<std::string> &cells);

// The export of a completed polar: exportText of the completed table, except that the qtVlm
// dialect's column for 60 knots gets each angle's value at 36 knots instead of 0, so that a
// router interpolating between the two columns finds no speed falling to 0 in a gale.
std::string completedExportText(const PolarTable &completed, std::uint8_t exportType);

// The export a save writes: exportText of the table, its holes filled first when
// settings.fillExports is 1; completed (from the base polar of settings when there is one, with
// the points behind the cells when `points` is not null and the settings' recording ranges)
// when settings.completeExports is 1.
std::string exportTextFor(const PolarTable &table, const Settings &settings,
                          const CellEvidence *points = nullptr);

}  // namespace halvane
