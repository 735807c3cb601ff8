/*
 * Turns the estimates of a calibration into two things: the values to write in the settings, and
 * lines of text to read. An estimate without a value leaves its setting unset and puts its reason
 * in the report instead. The settings are rounded to their step and then held within bounds, with
 * a note when a bound applies, while the report shows the estimates without those bounds. Both
 * paths share the number formatters at the top, and nothing is kept between calls.
 */
#include "calibration/calibrationreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace halvane {

namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // At one decimal -0.04 prints as "-0.0" and comes back as "0.0"; -0.3 also starts with "-0." but
  // holds a 3, so it keeps its sign.
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // No "-0.0": a value that rounds to zero has no sign.
    if (s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  }
  return s;
}

std::string signedFixed(double value, int decimals) {
  std::string s = fixed(value, decimals);
  // The rounded text decides, not the value: at one decimal 0.04 stays "0.0" while 0.06 becomes
  // "+0.1".
  if (s.front() != '-' && s.find_first_not_of("0.") != std::string::npos) s.insert(0, "+");
  return s;
}

// Zero takes the plural too, as in "0 gybes".
std::string plural(int count, const char *one, const char *many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string mastheadRotationText(std::int32_t tenths) {
  // Without this branch zero would read "0.0".
  if (tenths == 0) return "0";
  return signedFixed(tenths / 10.0, 1);
}

CalibratedSettings calibratedSettings(const CalibrationResult &result) {
  CalibratedSettings out;
  if (result.factor.value) {
    long hundredths = std::lround(*result.factor.value * 100);
    // The bounds are tested after rounding: a factor of 2.004 becomes 200 and passes without a
    // note, while 2.006 becomes 201, is brought back to 200 and is noted.
    if (hundredths < 1 || hundredths > 200) {
      hundredths = std::clamp(hundredths, 1L, 200L);
      out.notes.push_back("the speedo factor lies beyond 0.01..2; " +
                          fixed(static_cast<double>(hundredths) / 100, 2) + " is written");
    }
    // The text has a point and two decimals, so stripping zeros stops at the point at the latest:
    // "1.20" becomes "1.2", and "1.00" becomes "1." and then "1".
    std::string text = fixed(static_cast<double>(hundredths) / 100, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    out.speedoCoefficient = text;
  }
  if (result.foldedError.value) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    long degrees = std::lround(*result.foldedError.value);
    if (degrees < -10 || degrees > 10) {
      degrees = std::clamp(degrees, -10L, 10L);
      out.notes.push_back("the wind-angle error lies beyond -10..10 degrees; " +
                          std::to_string(degrees) + " is written");
    }
    out.windAngleOffset = std::to_string(degrees);
  }
  if (result.rotation.value) {
    long tenths = std::lround(*result.rotation.value * 10);
    if (tenths < -kMastheadRotationLimit || tenths > kMastheadRotationLimit) {
      // The type is spelled out because tenths is a long and the limit a std::int32_t, from which
      // std::clamp could not deduce one type.
      tenths = std::clamp<long>(tenths, -kMastheadRotationLimit, kMastheadRotationLimit);
      out.notes.push_back("the masthead rotation lies beyond -20..20 degrees; " +
                          mastheadRotationText(static_cast<std::int32_t>(tenths)) + " is written");
    }
    // An estimate of 0.04 is stored as 0; the setting stays unset only when the estimate has no
    // value.
    out.mastheadRotation = static_cast<std::int32_t>(tenths);
  }
  return out;
}

// The three estimates each give a line, in a fixed order; the two comparisons that follow appear
// only when their data is there, so the result has three to five lines.
std::vector<std::string> calibrationReport(const CalibrationResult &r, const Settings &inUse) {
  std::vector<std::string> lines;
  if (r.factor.value) {
    // The side is told in words, so the size goes without a sign. Comparing the rounded text keeps
    // 0.04 from reading "0.0 degrees to starboard"; -2.31 reads "2.3 degrees to port".
    const std::string track = fixed(std::fabs(r.headingToTrack), 1);
    lines.push_back(
        "speedo factor: " + fixed(*r.factor.value, 3) + " +/- " + fixed(r.factor.uncertainty, 4) +
        " from " + plural(r.factor.used, "window", "windows") +
        " of ten minutes with several headings (coefficient in use " + inUse.speedoCoefficient +
        "; the track " +
        (track == "0.0"
             ? std::string("along the heading")
             : track + " degrees to " + (r.headingToTrack < 0 ? "port" : "starboard") + " of it") +
        "; current " + fixed(r.current, 2) + " knots)");
  } else {
    lines.push_back("speedo factor: cannot tell: " + r.factor.why);
  }
  if (r.rotation.value) {
    lines.push_back("masthead rotation: " + signedFixed(*r.rotation.value, 1) + " +/- " +
                    fixed(r.rotation.uncertainty, 1) + " degrees (positive: to starboard) from " +
                    std::to_string(r.upwindPairs) + " upwind and " +
                    std::to_string(r.downwindPairs) +
                    " downwind points matched on the other tack (in use " +
                    mastheadRotationText(inUse.mastheadRotation) + ")");
  } else {
    lines.push_back("masthead rotation: cannot tell: " + r.rotation.why);
  }
  if (r.foldedError.value) {
    lines.push_back("wind-angle offset: " + signedFixed(*r.foldedError.value, 1) + " +/- " +
                    fixed(r.foldedError.uncertainty, 1) + " degrees from " +
                    plural(r.foldedError.used, "manoeuvre", "manoeuvres") + " (" +
                    plural(r.tacks, "tack", "tacks") + ", " + plural(r.gybes, "gybe", "gybes") +
                    "; offset in use " + inUse.windAngleOffset + ")");
  } else {
    lines.push_back("wind-angle offset: cannot tell: " + r.foldedError.why);
  }
  std::vector<double> before, after;
  for (const Manoeuvre &m : r.manoeuvres) {
    // A tack counts only when both jumps are known, so the two medians rest on the same tacks.
    if (!m.tack || std::isnan(m.jumpBefore) || std::isnan(m.jumpAfter)) continue;
    before.push_back(m.jumpBefore);
    after.push_back(m.jumpAfter);
  }
  // With no usable tack the line is left out, and no median is asked of an empty list.
  if (!before.empty()) {
    lines.push_back("true wind direction across " +
                    plural(static_cast<int>(before.size()), "tack", "tacks") + ": median jump " +
                    fixed(medianMagnitude(before), 1) + " degrees before, " +
                    fixed(medianMagnitude(after), 1) + " after");
  }
  if (r.upwindDifferenceBefore && r.upwindDifferenceAfter) {
    lines.push_back("upwind folded apparent angle, starboard minus port: " +
                    signedFixed(*r.upwindDifferenceBefore, 1) + " degrees before, " +
                    signedFixed(*r.upwindDifferenceAfter, 1) + " after");
  }
  return lines;
}

std::string instrumentTrueWindNote(const CalibrationResult &result,
                                   const CalibrationLogContents &contents) {
  // An estimate without a value does not count as off. The tolerances used below are half a
  // settings step, so a factor of 1.004, which calibratedSettings writes as "1", is not off, while
  // 1.006 is.
  const auto off = [](const Estimate &e, double none, double within) {
    return e.value && std::fabs(*e.value - none) > within;
  };
  // With a rotation set, the decoder works the instruments' true wind out again from the
  // corrected readings: nothing is left to say.
  if (contents.trueWind == 0 || calibratedSettings(result).mastheadRotation != 0 ||
      !(off(result.factor, 1, 0.005) || off(result.foldedError, 0, 0.5))) {
    return {};
  }
  return "note: the logs' true wind (MWV T) is the instruments' own, worked out from their "
         "readings as they were: without a masthead rotation the coefficient does not reach it "
         "and the offset mends its angle only in part; set the same corrections in the "
         "instruments, or have them send the apparent wind alone, for the true wind the program "
         "works out from the corrected readings";
}

}  // namespace halvane
