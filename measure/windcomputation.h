// The wind that the polar is recorded against.
//
// On each recording tick the recorder picks the apparent wind or the true wind, as the
// settings ask; the true wind comes from the instrument when it sends one, and is otherwise
// computed from the apparent wind and the speed over ground. The result stays texts, like
// every measured value: an empty text is a missing value.
#pragma once

#include <string>

#include "nmea/GPS.h"
#include "types/settings.h"

namespace halvane {

// The chosen wind, kept from tick to tick. Texts are UTF-8.
struct WindUsed {
  std::string windSpeedUsedText;  // knots
  std::string windAngleUsedText;  // degrees 0..180
  // "Réel" when the true wind came from the instrument, "Calculé" when it was computed;
  // untouched in apparent mode. Empty until a true wind has been chosen once.
  std::string trueWindSource;
  // Caption of the wind-type label: "Apparent", "Real" or "Real calculated".
  std::string label12Text;
};

// True when the wind can be worked out this tick: the apparent wind speed is present and so is
// the chosen boat speed (the GPS speed for "GPS speed", the speedo speed for "Speedo speed").
// No speed source chosen counts as no boat speed.
bool windInputsPresent(const Settings &settings, const InstrumentState &instruments);

// Chooses or computes the wind to record and writes it into `wind`. Call only when
// windInputsPresent holds. The computed true wind uses the speed over ground `sog` whatever
// the speed source. When the true wind angle has no defined value (the apparent wind is dead
// ahead at exactly the boat's speed, or there is no wind and no motion) the angle text is
// empty, which the recorder reads as a missing wind; a true wind exactly abeam gives 90.
void computeWindUsed(const Settings &settings, const InstrumentState &instruments, WindUsed &wind);

// Rounds to the nearest integer, an exact half going to the even one (44.5 gives 44, 45.5
// gives 46). Values that do not fit an int, and NaN, give 0, the program's "no value".
int roundHalfEven(double value);

}  // namespace halvane
