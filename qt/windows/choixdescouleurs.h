// The colour window Tlescoul ("Colors choise") and the pieces the colour choices share: the
// round swatch a user clicks, and the Qt colour dialog behind the core's ColourDialogs.
//
// The window renders the run's ColourWindow (displays/colours.h): which rows show, the
// colour of each row's swatch; its clicks go to that core, which changes the ColourSlots and
// the painted surfaces and asks the DisplayHost for the redraws.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>

#include "displays/colours.h"

namespace halvane {

// A round swatch of one colour that reports a left press.
class ColourSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit ColourSwatch(QWidget *parent = nullptr);
  void setColour(std::int32_t bgr);
  std::int32_t colour() const { return colour_; }

 signals:
  void pressed();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  std::int32_t colour_ = 0;
};

// The full colour dialog; a cancelled dialog gives back the colour it started from.
class QtColourDialogs : public ColourDialogs {
 public:
  explicit QtColourDialogs(QWidget *parent = nullptr) : parent_(parent) {}
  std::int32_t chooseColour(std::int32_t start) override;

 private:
  QWidget *parent_;
};

class Tlescoul : public QDialog {
  Q_OBJECT

 public:
  // host: the redraws of the other windows once a button closed this window.
  // The window shows and changes `window`'s rows on the colour slots, what they paint and
  // the curve choice; `host` redraws.
  Tlescoul(ColourWindow &window, ColourSlots &colours, SurfaceColours &surfaces,
           ShowGraphics &showGraphics, DisplayHost &host, QWidget *parent = nullptr);

  // The colour dialogs of the rows; tests answer them from a script.
  void setColourDialogs(ColourDialogs *dialogs) { dialogs_ = dialogs; }

  // Paints the rows and swatches from the core's state.
  void render();

 public slots:
  void reject() override;  // Escape or the window's close: as "Cancel"

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void rowClicked(int row);
  void buttonClicked(int button);  // 0 "OK ", 1 "Cancel", 2 "Original"

  ColourWindow &window_;
  ColourSlots &colours_;
  SurfaceColours &surfaces_;
  ShowGraphics &showGraphics_;
  DisplayHost &host_;
  QtColourDialogs qtDialogs_;
  ColourDialogs *dialogs_ = &qtDialogs_;
  std::array<QLabel *, kColourRows> labels_{};
  std::array<ColourSwatch *, kColourRows> swatches_{};
  QPushButton *okButton = nullptr;
  QPushButton *cancelButton = nullptr;
  QPushButton *originalButton = nullptr;
};

}  // namespace halvane
