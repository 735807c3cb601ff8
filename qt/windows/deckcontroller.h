// The deck outputs of the windowed program: the run's outputs started from confdeck, a timer
// that sends each interval's values from the session's instruments and polar, the button that
// opens the window "Deck outputs" and the line of the main window that shows polar % and the
// target beside the instrument values. Nothing runs while no output is set.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include "control/deckrun.h"
#include "control/session.h"
#include "qt/links/qtdeckoutputs.h"
#include "qt/windows/deckwindow.h"

namespace halvane {

class DeckController : public QObject {
  Q_OBJECT

 public:
  DeckController(Session &session, QWidget *parent);

  // The main window's button "Deck..." and its summary line ("deckValues").
  QPushButton *makeButton(QWidget *parent);
  QLabel *makeSummaryLabel(QWidget *parent);

  // One interval, public so that tests drive it without waiting.
  void tick();

  DeckRun &run() { return run_; }
  QtDeckOutputs &outputs() { return outputs_; }
  DeckWindow *window() { return window_; }

 private:
  void showWindow();
  void follow();

  Session &session_;
  QWidget *parent_;
  DeckRun run_;
  QtDeckOutputs outputs_;
  QTimer timer_;
  DeckWindow *window_ = nullptr;
  QLabel *summary_ = nullptr;
};

}  // namespace halvane
