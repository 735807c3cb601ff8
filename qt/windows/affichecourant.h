// The current and leeway window Tafcourant: renders displays/currentdisplay.h's CurrentDisplay
// (the force and direction graphs, the scale, the timer menu, both dials) and runs its timer.
//
// The timer belongs to the window and runs from its creation on, shown or hidden, so that the
// verdict on the main window's "Edit the current" button is always current: each timeout
// works out the current (the run's currentTick), updates the graphs and dials, then repaints
// this window and the main window.
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "displays/current.h"
#include "displays/currentdisplay.h"
#include "nmea/GPS.h"

class QPainter;

namespace halvane {

// Replays a Drawing's commands with the painter, in the drawing's pixel coordinates.
void paintDrawing(QPainter &painter, const Drawing &drawing);

// A fixed-size image that shows a Drawing of the core (the two dials).
class DrawingImage : public QWidget {
 public:
  DrawingImage(const Drawing &drawing, QWidget *parent);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  const Drawing &drawing_;
};

class Tafcourant : public QWidget {
  Q_OBJECT

 public:
  // afterTick repaints the main window, whose "Edit the current" button shows the verdict.
  // The window shows `current` and the course and speed averages of `instruments`; its timer
  // calls `tick` (the run's current tick), then `afterTick`.
  Tafcourant(CurrentState &current, const InstrumentState &instruments, std::function<void()> tick,
             std::function<void()> afterTick, QWidget *parent = nullptr);

  const CurrentDisplay &display() const { return display_; }

  // Repaints the labels, the graphs and the dials from the core's state.
  void render();

 public slots:
  // The timer's timeout, public so that tests drive it without waiting.
  void timer1Timeout();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  void updateCurrent();

  CurrentState &current_;
  const InstrumentState &instruments_;
  std::function<void()> tick_;
  std::function<void()> afterTick_;
  CurrentDisplay display_;

  QTimer Timer1{this};
  QMenu *PopupMenu11;
  std::array<QAction *, 4> timerItems{};  // imer2s1, imer10s1, imer30s1, imer60s1
  QLabel *Label1;                         // "Force"
  QLabel *laforce;                        // the force value
  QLabel *fmax;                           // the scale of the force graph
  QPushButton *BitBtn1;                   // "+ "
  QPushButton *BitBtn2;                   // "-"
  QLabel *Label2;                         // "Direction"
  QLabel *Label8, *Label7, *Label9;       // "90", "180", "270"
  QFrame *Panel1;
  DrawingImage *Image1;  // boatDial
  QFrame *cadran;
  DrawingImage *Image3;  // northDial
};

}  // namespace halvane
