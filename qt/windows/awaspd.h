// The regatta window Tregate: renders the run's RegattaDisplay (displays/regatta.h) and
// forwards its events to it: activation, resize (the big font fitted with QFontMetrics), the
// settings label, the labels that hide and show the main window, the right click for the
// background colour and the close.
//
// The window is a top-level window of its own, not a child of the main window, so that hiding
// the main window ("Hint  the principal window") leaves it on the screen.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <string_view>

#include "control/platform.h"
#include "displays/colours.h"
#include "displays/regatta.h"

namespace halvane {

// Measures a text as a label in Arial Narrow at a pixel size sizes itself.
class QtTextMeasure final : public TextMeasure {
 public:
  Size measure(std::string_view text, int pixelSize) const override;
};

// Also the recorder's sink for the regatta values: each update reaches the run's display
// and is painted at once.
// What the regatta window works on: the run's regatta values, the colours it paints and
// changes, and the platform that opens its settings.
struct RegattaWindowLinks {
  RegattaDisplay &regatta;
  SurfaceColours &surfaces;
  ColourSlots &colours;
  ColourWindow &colourWindow;
  Platform &platform;
};

class Tregate : public QWidget, public RegattaSink {
  Q_OBJECT

 public:
  // mainWindow is hidden and shown again by the window's labels and its close; afterColours
  // repaints the windows after the background colour was changed.
  Tregate(RegattaWindowLinks links, QWidget *mainWindow, std::function<void()> afterColours = {});

  // Repaints every label, colour and visibility from the core's view.
  void render();

  void regattaUpdate(const PolarPoint &point, const std::string &boatSpeedText) override;

 protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  RegattaDisplay &regatta() { return links_.regatta; }
  void apply(MainWindowRequest request);
  void fitFont();

  RegattaWindowLinks links_;
  QWidget *mainWindow_;
  std::function<void()> afterColours_;

  QFrame *Panel1;
  QLabel *Label1;  // optimum apparent angle
  QLabel *Label2;  // optimum speed
  QLabel *Label3;  // " Settings  "
  QLabel *delta;
  QLabel *mort;
  QGroupBox *GroupBox1;  // "The Boat"
  QLabel *tws, *awa, *spd;
  QLabel *cacher;                // "Hint  the principal window"
  QLabel *voir;                  // "Sea the principal window"
  bool groupShownAtFit_ = true;  // whether the big labels were fitted beside "The Boat"
};

}  // namespace halvane
