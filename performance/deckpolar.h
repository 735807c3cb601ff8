// The polar as the deck reads it: boat speeds between the cells, and the best angles to sail.
//
// The table's holes that lie between recorded cells are filled first, exactly as an export for
// routing software fills them (filledForRouting); holes outside what was recorded stay holes,
// and a wind that falls among them has no polar speed at all: never 0.
#pragma once

#include <array>
#include <optional>

#include "polar/polartable.h"

namespace halvane {

// The best velocity made good at one wind speed: the beat (upwind) and gybe (downwind) true
// wind angles in degrees (0..180) and the boat speeds the polar gives there, in knots. A side
// the polar holds nothing for is left out.
struct BestVmg {
  std::optional<double> beatAngle;
  std::optional<double> beatSpeed;
  std::optional<double> gybeAngle;
  std::optional<double> gybeSpeed;
};

class DeckPolar {
 public:
  // An empty polar: no speed anywhere.
  DeckPolar() = default;
  // The cells of a table, read from its texts (the mirror is not needed), holes filled.
  explicit DeckPolar(const PolarTable &table);

  // The boat speed for a true wind speed (knots) and angle (degrees 0..180), bilinear between
  // the four cells around it (on a row or a column, between two; on a cell, that cell). None
  // when one of the cells it needs has no value, below 2 knots of wind or 24 degrees of
  // angle, or for a value that is not a finite number. Winds above 36 knots read the 36-knot
  // column, as the table files them.
  std::optional<double> speed(double windSpeed, double windAngle) const;

  // The angles of the best VMG at this wind speed on the interpolated polar, to a tenth of a
  // degree, between 24 and 89.9 degrees (beat) and between 91 and 180 degrees (gybe): every
  // whole degree, then every tenth around the best; of equal VMGs the smaller angle wins
  // upwind and the larger downwind.
  BestVmg bestVmg(double windSpeed) const;

  bool empty() const { return empty_; }

 private:
  std::array<double, kPolarCells> speeds_{};  // column by column; 0 is no value
  bool empty_ = true;
};

}  // namespace halvane
