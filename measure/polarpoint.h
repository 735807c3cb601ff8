// The records that one averaging cycle produces: the averaged measurement and the same wind
// snapped onto the polar grid. They travel from the averaging to the recorder, the importer and
// the regatta display.
#pragma once

namespace halvane {

// The averages of one cycle. All three 0 means that no average was produced.
struct MeasurementAverage {
  double boatSpeed = 0;  // knots
  double windSpeed = 0;  // knots
  int windAngle = 0;     // degrees
};

// A wind on the polar grid. 0 in a field means the wind fits no column or no row.
struct PolarPoint {
  double columnTws = 0;  // 2, 4, ... 36 knots
  int rowTwa = 0;        // 24, 28, ... 180 degrees
};

}  // namespace halvane
