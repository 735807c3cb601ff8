/*
 * Shows the regatta settings held by logic_ and passes the user's steps back to it. An arrow click
 * or a toggle of the box changes the logic first, then changed() redraws the fields and calls
 * afterChange_ so that other windows can follow. The settings are read at program start and at
 * each opening, and formClose() runs when the visible dialog closes. Failures from these three
 * steps end up in problemText_.
 */
#include "qt/windows/reglageawaspd.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>

#include <string>

#include "nmea/windows1252.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {

namespace {

// Both name lists, the labels and the widget arrays share one index, which is also cast to
// RegattaEdit. Their order must match that enumeration, or an arrow would step another value than
// the one beside it.
constexpr std::array<const char *, 4> kEditNames{"ecartawa", "ecartspd", "mort0", "mort180"};
constexpr std::array<const char *, 4> kUpDownNames{"upawa", "upspd", "UpDown1", "UpDown2"};

}  // namespace

UpDownButtons::UpDownButtons(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const bool up : {true, false}) {
    auto *button = new QToolButton(this);
    button->setObjectName(up ? "up" : "down");
    button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    // Holding an arrow down repeats clicked, so stepped() is emitted again for each repeat.
    button->setAutoRepeat(true);
    button->setFixedSize(18, 11);
    connect(button, &QToolButton::clicked, this, [this, up] { emit stepped(up); });
    layout->addWidget(button);
  }
}

// Only a reference to problemText is kept, so the string must outlive the window.
Treglages::Treglages(SettingsStore &store, RegattaDisplay &regatta, std::string &problemText,
                     std::function<void()> afterChange, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      problemText_(problemText),
      afterChange_(std::move(afterChange)),
      logic_(store, regatta) {
  setObjectName("Treglages");
  setWindowTitle(qtText(kRegattaSettingsCaption));

  const std::array<std::string_view, 4> labels{kEcartawaLabel, kEcartspdLabel, kMort0Label,
                                               kMort180Label};
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(kEditNames[i]);
    // The values change through the arrows and the logic, so no typed text has to be checked.
    edits_[i]->setReadOnly(true);
    edits_[i]->setFixedWidth(44);
    upDowns_[i] = new UpDownButtons(this);
    upDowns_[i]->setObjectName(kUpDownNames[i]);
    connect(upDowns_[i], &UpDownButtons::stepped, this, [this, i](bool up) {
      logic_.upDownClick(static_cast<RegattaEdit>(i), up);
      changed();
    });
  }

  auto *tolerances = new QGroupBox(qtText(kToleranceGroup), this);
  auto *toleranceGrid = new QGridLayout(tolerances);
  CheckBox1 = new QCheckBox(qtText(kCheckBox1Text), tolerances);
  CheckBox1->setObjectName("CheckBox1");
  // Set before toggled is connected below, so this first value is not taken for a click.
  CheckBox1->setChecked(logic_.CheckBox1);
  toleranceGrid->addWidget(CheckBox1, 0, 0, 1, 4);
  const std::array<std::string_view, 2> units{kEcartawaUnit, kEcartspdUnit};
  // Rows 0 and 1 take the first two edits; the last two, at indexes 2 and 3, share a single row in
  // the dead angle group.
  for (int row = 0; row < 2; ++row) {
    const auto i = static_cast<std::size_t>(row);
    toleranceGrid->addWidget(new QLabel(qtText(labels[i]), tolerances), row + 1, 0);
    toleranceGrid->addWidget(edits_[i], row + 1, 1);
    toleranceGrid->addWidget(upDowns_[i], row + 1, 2);
    toleranceGrid->addWidget(new QLabel(qtText(units[i]), tolerances), row + 1, 3);
  }

  auto *deadAngles = new QGroupBox(qtText(kDeadAngleGroup), this);
  auto *deadGrid = new QGridLayout(deadAngles);
  deadGrid->addWidget(new QLabel(qtText(labels[2]), deadAngles), 0, 0);
  deadGrid->addWidget(edits_[2], 0, 1);
  deadGrid->addWidget(upDowns_[2], 0, 2);
  deadGrid->addWidget(edits_[3], 0, 3);
  deadGrid->addWidget(upDowns_[3], 0, 4);
  deadGrid->addWidget(new QLabel(qtText(labels[3]), deadAngles), 0, 5);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tolerances);
  layout->addWidget(deadAngles);

  // Changes from code behave like clicks: the group follows the box however it changes.
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool checked) {
    logic_.checkBox1Click(checked);
    changed();
  });
  // render() rather than changed(): afterChange_ is not called while the window is still being
  // built.
  render();
}

void Treglages::formCreate() {
  report(logic_.formCreate());
  changed();
}

void Treglages::render() {
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    const QString shown = qtText(logic_.editText(static_cast<RegattaEdit>(i)));
    if (edits_[i]->text() != shown) edits_[i]->setText(shown);
  }
  // Changing the box emits toggled, which goes through checkBox1Click() and renders again.
  // Comparing first leaves a box that already agrees alone.
  if (CheckBox1->isChecked() != logic_.CheckBox1) CheckBox1->setChecked(logic_.CheckBox1);
  fitTexts(this);
}

void Treglages::changed() {
  render();
  if (afterChange_) afterChange_();
}

// A success leaves problemText_ as it was, so an earlier problem stays shown. A failure replaces
// it with "Could not use PATH: REASON", or without the last part when no reason is given.
void Treglages::report(const SettingsFileResult &result) {
  if (!result.failed()) return;
  std::string line = "Could not use " + pathToUtf8(result.path);
  if (!result.reason.empty()) line += ": " + result.reason;
  problemText_ = std::move(line);
}

void Treglages::showEvent(QShowEvent *event) {
  // Each opening reads the file again. Only the opening: a window manager also activates the
  // dialog when the user comes back from another program, which must not undo the steps
  // made since it opened (they are written at close).
  if (!event->spontaneous()) {
    report(logic_.formActivate());
    changed();
  }
  QDialog::showEvent(event);
}

// Accepting, rejecting and closing the dialog all arrive here. Visibility is read before the base
// call, which hides the dialog; a call on a dialog already hidden then does not run formClose() a
// second time.
void Treglages::done(int result) {
  const bool wasVisible = isVisible();
  QDialog::done(result);
  if (!wasVisible) return;
  report(logic_.formClose());
  changed();
}

}  // namespace halvane
