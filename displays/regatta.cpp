/*
 * Finds the polar's best VMG point for the present wind and turns it, with the boat's own values,
 * into texts and colours in view. regattaUpdate drives this: optimumSearch scans one column of the
 * table, and apparentAngle converts a true angle and a speed into the apparent angle that is
 * tested or shown. Table and settings are held by reference and read when a handler needs them, so
 * a change to them shows at the next call that uses it.
 */
#include "displays/regatta.h"

#include <cmath>

#include "measure/windcomputation.h"
#include "nmea/GPS.h"

namespace halvane {

// Adds the boat's speed to the wind component along its axis, then takes the angle of the sum.
// With 10 knots of wind at 90 degrees and 10 knots of boat speed, y and d are both 10 and the
// result is 45.
double apparentAngle(double tws, int twa, double bsp) {
  const double r = degreesToRadians(twa);
  const double y = std::sin(r) * tws;
  const double d = std::cos(r) * tws + bsp;
  if (d == 0) return 0;
  double a = radiansToDegrees(std::atan(y / d));
  // atan goes negative when wind from astern outruns the boat: y = 8.66 and d = -5 give -60, which
  // stands for 120.
  if (a < 0) a += 180;
  return a;
}

namespace {

constexpr int kLastUpwindRow = 17;     // 88 degrees
constexpr int kFirstDownwindRow = 18;  // 92 degrees

double vmg(int row, double speed) { return std::cos(degreesToRadians(rowAngle(row))) * speed; }

}  // namespace

RegattaOptimum optimumSearch(const PolarTable &table, const RegattaSettings &settings,
                             const PolarPoint &point) {
  // Columns lie 2 knots apart, so 10 knots reads column 5; 2 * column below turns it back into a
  // wind speed.
  const int column = roundHalfEven(point.columnTws / 2);
  int best = 0;
  double bestVmg = 0;
  if (point.rowTwa < 90) {
    for (int row = 1; row <= kLastUpwindRow; ++row) {
      const double speed = table.cellSpeed(column, row);
      if (!(apparentAngle(point.columnTws, rowAngle(row), speed) > settings.deadAngleUpwind)) {
        continue;
      }
      const double candidate = vmg(row, speed);
      if (candidate > bestVmg) {  // strictly: on a tie the smaller angle stays
        bestVmg = candidate;
        best = row;
      }
    }
  } else if (point.rowTwa > 90) {
    for (int row = kFirstDownwindRow; row <= kPolarRows; ++row) {
      const double speed = table.cellSpeed(column, row);
      if (!(apparentAngle(point.columnTws, rowAngle(row), speed) < settings.deadAngleDownwind)) {
        continue;
      }
      // The cosine is negative past 90 degrees, so magnitudes are compared.
      const double candidate = std::fabs(vmg(row, speed));
      if (candidate > bestVmg) {
        bestVmg = candidate;
        best = row;
      }
    }
  }
  // The scans start at row 1 or later, so 0 can only mean that no row qualified.
  if (best == 0) return {};
  RegattaOptimum optimum;
  optimum.speed = table.cellSpeed(column, best);
  optimum.awa = roundHalfEven(apparentAngle(2 * column, rowAngle(best), optimum.speed));
  return optimum;
}

RegattaDisplay::RegattaDisplay(const PolarTable &table, const Settings &settings)
    : table_(table), settings_(settings) {}

void RegattaDisplay::regattaUpdate(const PolarPoint &point, const std::string &boatSpeedText) {
  const auto &regatta = settings_.regatta;
  RegattaOptimum optimum;
  if (point.columnTws != 0 && point.rowTwa != 0) {
    optimum = optimumSearch(table_, regatta, point);
  }
  const double bsp = textToReal(boatSpeedText);
  const double current = apparentAngle(point.columnTws, point.rowTwa, bsp);

  // 0 is written as the empty text, so no optimum reads "SPD :  nds" and "AWA :  °".
  view.Label2 = "SPD : " + realToText(optimum.speed, 3, 1) + " nds";
  view.Label1 = "AWA : " + realToText(optimum.awa, 3, 1) + " \u00B0";
  view.tws = "TWS : " + realToText(point.columnTws, 3, 1);
  view.awa = "AWA : " + realToText(roundHalfEven(current), 3, 1);

  if (regatta.awaTolerance > std::fabs(optimum.awa - current)) {
    view.awaColour = kColourGreen;
    // Speed is judged only once the angle is within tolerance, and only being too slow turns it
    // red: with optimum 6 and tolerance 0.5, an actual 5 is red and an actual 7 green.
    view.spdColour = optimum.speed - bsp > regatta.spdTolerance ? kColourRed : kColourGreen;
  } else {
    view.awaColour = kColourRed;
    view.spdColour = kColourBlue;
  }
  view.spd = "SPD : " + boatSpeedText;
}

void RegattaDisplay::formActivate(SurfaceColours &surfaces) {
  surfaces.regattaPanel = settings_.colours.awaSpdBackground;
  showTolerances();
}

void RegattaDisplay::formResize(int panelWidth, int panelHeight, const TextMeasure &measure) {
  const int widthLimit = panelWidth - 10;
  // The two big labels are stacked, so each gets half the height.
  const int heightLimit = (panelHeight - 40) / 2;
  int size = 8;
  TextMeasure::Size fit;
  do {
    ++size;
    fit = measure.measure(kFontFitText, size);
  } while (fit.width < widthLimit && fit.height < heightLimit && size < kMaxFontPixels);
  view.bigFontPixels = size;
  // Measured on the text Label1 holds now, at the size just chosen.
  view.Label2Top = view.Label1Top + measure.measure(view.Label1, size).height;
}

MainWindowRequest RegattaDisplay::cacherClick() {
  view.voirVisible = true;
  view.cacherVisible = false;
  return MainWindowRequest::Hide;
}

MainWindowRequest RegattaDisplay::voirClick() {
  view.voirVisible = false;
  view.cacherVisible = true;
  return MainWindowRequest::Show;
}

void RegattaDisplay::openFromMainWindow(bool manualEdit) {
  if (!manualEdit) view.voirVisible = false;
  view.cacherVisible = true;
}

void RegattaDisplay::showTolerances() {
  const auto &regatta = settings_.regatta;
  view.delta = "AWA +- " + realToText(regatta.awaTolerance, 3, 1) + " SPD +- " +
               realToText(regatta.spdTolerance, 3, 1);
}

void RegattaDisplay::showDeadAngles() {
  const auto &texts = settings_.regatta.texts;
  view.mort = "Dead Angles : 0 - " + texts[2] + "  ;  " + texts[3] + " - 180";
}

}  // namespace halvane
