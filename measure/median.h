// The median of a set of measurements, the one robust middle that the polar's points, its
// estimates, the completed exports and the calibration all take.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace halvane {

// The median of the values, which it reorders: the middle one, or the mean of the two middle
// ones for an even count; 0 for none.
inline double medianOf(std::vector<double> &values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  const double upper = *middle;
  if (values.size() % 2 == 1) return upper;
  return (*std::max_element(values.begin(), middle) + upper) / 2;
}

// The same on a copy, leaving the values as they are.
inline double median(std::vector<double> values) { return medianOf(values); }

}  // namespace halvane
