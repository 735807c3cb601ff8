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
//   correction factor, the ratio recorded / base of the recorded cells around it weighted by
//   their distance in wind speed and angle (inverse fourth power, a column of wind counting as
//   two rows of angle), which falls back smoothly to the boat's overall ratio (the median of
//   all its cells' ratios) far from every recorded cell, and is held within
//   kLowestFactor..kHighestFactor. Holes the base has no value for either are filled
//   between recorded cells as filledForRouting fills them, or left as the base leaves them.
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

// The completion of `recorded`, from `base` when it is not null.
CompletedPolar completedPolar(const PolarTable &recorded, const PolarTable *base);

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
// settings.fillExports is 1; completed (completion.h, from the base polar of settings when
// there is one) when settings.completeExports is 1.
std::string exportTextFor(const PolarTable &table, const Settings &settings);

}  // namespace halvane
