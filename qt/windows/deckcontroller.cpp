/*
 * Turns a repeating timer into deck output: each tick first adjusts the timer to the run's state,
 * then has the run compute one set of values from the session, sends it and refreshes the summary
 * label. The run and outputs objects are shared by reference with the settings window, so edits
 * made there take effect here without a signal, at the next tick.
 */
#include "qt/windows/deckcontroller.h"

#include <QDateTime>

#include "performance/signalkdelta.h"

namespace halvane {

DeckController::DeckController(Session &session, QWidget *parent)
    : QObject(parent),
      session_(session),
      parent_(parent),
      run_(session.home()),
      outputs_(session.home() / "config") {
  run_.load();
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &DeckController::tick);
  // Needs the loaded settings, so it comes after load().
  applyDeckOutputs(run_, outputs_);
  follow();
}

QPushButton *DeckController::makeButton(QWidget *parent) {
  auto *button = new QPushButton("Deck...", parent);
  button->setObjectName("deckButton");
  button->setToolTip("Send polar speed, polar % and the targets to the instruments");
  connect(button, &QPushButton::clicked, this, &DeckController::showWindow);
  return button;
}

QLabel *DeckController::makeSummaryLabel(QWidget *parent) {
  summary_ = new QLabel(parent);
  summary_->setObjectName("deckValues");
  summary_->setVisible(false);
  return summary_;
}

void DeckController::showWindow() {
  if (window_ == nullptr) {
    window_ = new DeckWindow(
        run_, outputs_,
        [this] {
          // listPolars fills the store it is given, so it works on a copy.
          PolarStore store = session_.polars();  // the main window's list stays as it is
          listPolars(store);
          return store.polarList;
        },
        parent_);
    connect(window_, &QObject::destroyed, this, [this] { window_ = nullptr; });
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

// The timer runs at the interval of the settings; while there is no output it only looks,
// once a second, whether the outputs window has set one.
void DeckController::follow() {
  const int interval = run_.active() ? run_.settings().intervalMs : 1000;
  // start() begins the countdown anew, so a running timer is restarted only when the interval
  // differs: going from idle to a 2000 ms setting restarts it once, and later ticks leave it
  // alone.
  if (!timer_.isActive() || timer_.interval() != interval) timer_.start(interval);
  if (!run_.active() && summary_ != nullptr) summary_->setVisible(false);
}

void DeckController::tick() {
  follow();
  if (!run_.active()) return;
  const DeckSecond second = run_.second(
      session_.settings(), session_.instruments(), session_.sources().packetsReceived(),
      session_.polars(), session_.table(), isoTimestamp(QDateTime::currentMSecsSinceEpoch()));
  outputs_.send(second);
  if (summary_ != nullptr) {
    const std::string text = run_.summaryText();
    summary_->setText(QString::fromStdString(text));
    summary_->setVisible(!text.empty());
  }
}

}  // namespace halvane
