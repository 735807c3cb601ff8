// The regatta window Tregate: the apparent wind angle and boat speed at which the current
// polar gives the best velocity made good (VMG) for the present true wind, beside the boat's
// actual values, coloured by the tolerances of the settings window.
//
// The search runs on the polar's numeric mirror; an empty cell is 0 and never wins. The window
// renders RegattaView and forwards its events to RegattaDisplay; the recorder reaches it
// through RegattaSink once per full average.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "displays/colours.h"
#include "measure/polarpoint.h"
#include "measure/regattasink.h"
#include "polar/polartable.h"
#include "types/settings.h"

namespace halvane {

// The apparent wind angle for a true wind of tws knots at twa degrees and a boat speed of
// bsp knots, in degrees [0, 180); 0 when the wind along the boat's axis is exactly nil.
double apparentAngle(double tws, int twa, double bsp);

// The best VMG point of the polar for a wind; all zero when there is none.
struct RegattaOptimum {
  double speed = 0;  // knots
  int awa = 0;       // degrees
  bool operator==(const RegattaOptimum &) const = default;
};

// Searches column Round(columnTws / 2) of the polar. Upwind (rowTwa below 90): rows 24..88
// degrees whose apparent angle is strictly above deadAngleUpwind, best cos(angle) x speed.
// Downwind (above 90): rows 92..180 whose apparent angle is strictly below deadAngleDownwind,
// best |cos(angle) x speed|. On a tie the first row (the smaller angle) wins. A rowTwa of 90,
// which no row has, finds nothing.
RegattaOptimum optimumSearch(const PolarTable &table, const RegattaSettings &settings,
                             const PolarPoint &point);

// The caption and the texts the window starts with; blanks as the window has them.
inline constexpr std::string_view kRegattaCaption = "Apparent wind angle and boat speed optimum";
inline constexpr std::string_view kRegattaCacherText = "Hint  the principal window";  // sic
inline constexpr std::string_view kRegattaVoirText = "Sea the principal window";      // sic
// The text the big font is fitted on, whatever the labels hold.
inline constexpr std::string_view kFontFitText = "SPD : 5.85 nds";

// Everything the regatta window shows.
struct RegattaView {
  std::string Label1 = "AWA :";  // optimum apparent angle
  std::string Label2 = "SPD :";  // optimum speed
  std::string Label3 = " Settings  ";
  std::string delta = "delta";
  std::string mort = "mort";
  std::string GroupBox1 = "The Boat";
  std::string tws = "TWS :";
  std::string awa = "AWA :";
  std::string spd = "SPD :";
  std::int32_t awaColour = kColourBlue;
  std::int32_t spdColour = kColourBlue;
  std::int32_t twsColour = kColourBlue;
  std::int32_t bigColour = kColourNavy;  // Label1 and Label2
  bool GroupBox1Visible = true;
  bool cacherVisible = true;
  bool voirVisible = false;

  // Label1 and Label2: Arial Narrow, pixel size; Label2 sits under Label1.
  int bigFontPixels = 60;
  int Label1Top = 8;
  int Label2Top = 80;

  bool operator==(const RegattaView &) const = default;
};

// Measures a label's text in Arial Narrow at a pixel size, as the label sizes itself.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  struct Size {
    int width = 0;
    int height = 0;
  };
  virtual Size measure(std::string_view text, int pixelSize) const = 0;
};

// What the regatta window asks of the main window.
enum class MainWindowRequest : std::uint8_t { None, Hide, Show };

class RegattaDisplay final : public RegattaSink {
 public:
  // Reads the polar and the regatta values of the settings; both must outlive the display.
  RegattaDisplay(const PolarTable &table, const Settings &settings);

  // The recorder's refresh: optimum and actual values with their colours. An unclassified
  // point (0 in a field) shows no optimum.
  void regattaUpdate(const PolarPoint &point, const std::string &boatSpeedText) override;

  // Activated: the panel takes awaSpdBackground and delta shows the tolerances.
  void formActivate(SurfaceColours &surfaces);

  // Resized: the smallest font size from 9 up at which the fitting text kFontFitText is at
  // least the panel's width less 10 wide or (the panel's height less 40) div 2 high; Label1
  // takes the same size and Label2 goes under Label1. Stops at kMaxFontPixels should the
  // measure never reach the limits.
  void formResize(int panelWidth, int panelHeight, const TextMeasure &measure);
  static constexpr int kMaxFontPixels = 1000;

  // "Hint  the principal window" hides the main window, shows voir and hides cacher. "Sea
  // the principal window" shows it again (the regatta window itself back to its normal,
  // not maximised, state), hides voir and shows cacher.
  MainWindowRequest cacherClick();
  MainWindowRequest voirClick();
  // Closed: the main window is shown.
  MainWindowRequest formClose() { return MainWindowRequest::Show; }
  // Opened by "Regate mode": outside "Manual Edit" voir is hidden; cacher is shown.
  void openFromMainWindow(bool manualEdit);

  // "AWA +- ..." and "Dead Angles : 0 - ..." from the regatta values.
  void showTolerances();
  void showDeadAngles();

  RegattaView view;

 private:
  const PolarTable &table_;
  const Settings &settings_;
};

}  // namespace halvane
