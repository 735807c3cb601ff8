// Where the recorder hands each averaged point for the regatta display.
//
// The recording tick calls regattaUpdate once per cycle that produced a full average; the
// regatta window implements it, and runs without that window use NoRegattaSink.
#pragma once

#include <string>

#include "measure/polarpoint.h"

namespace halvane {

class RegattaSink {
 public:
  virtual ~RegattaSink() = default;

  // Refreshes the regatta values for the snapped point and the boat speed of the current tick
  // (the text shown beside "Boat ").
  virtual void regattaUpdate(const PolarPoint &point, const std::string &boatSpeedText) = 0;
};

// For runs without a regatta display: ignores every update.
class NoRegattaSink final : public RegattaSink {
 public:
  void regattaUpdate(const PolarPoint &, const std::string &) override {}
};

}  // namespace halvane
