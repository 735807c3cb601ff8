// A polar with a value in every cell, for the benchmarks that draw or save a full polar.
#pragma once

#include "nmea/GPS.h"
#include "polar/polartable.h"

namespace halvane::bench {

inline PolarTable fullTable() {
  PolarTable table;
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      table.setCellText(c, r, realToText(3 + 0.21 * c + 0.037 * r, 3, 1));
    }
  }
  return table;
}

}  // namespace halvane::bench
