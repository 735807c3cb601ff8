/*
 * Builds the box and the two limits for leaving out motoring and keeps them in step with a
 * MotoringSettings owned by the caller, which must outlive the widget. A user's change goes
 * through a signal handler that writes the setting first and then calls changed_. render() goes
 * the other way, from settings to widgets, with rendering_ raised so that the handlers ignore the
 * signals it causes.
 */
#include "qt/windows/motoringoptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "control/motoringsettings.h"
#include "measure/motoring.h"

namespace halvane {

MotoringOptions::MotoringOptions(MotoringSettings &settings, std::function<void()> changed,
                                 QWidget *parent)
    : QWidget(parent), settings_(settings), changed_(std::move(changed)) {
  setObjectName("motoringOptions");
  CheckBoxMotoring = new QCheckBox("Leave out motoring", this);
  CheckBoxMotoring->setObjectName("CheckBoxMotoring");
  CheckBoxMotoring->setToolTip(
      "No average counts while the engine runs (its RPM or XDR sentences) or the \"Motoring\" "
      "button of the main window is on, nor for the settle time after");
  EditRpm = new QSpinBox(this);
  EditRpm->setObjectName("EditRpm");
  EditRpm->setRange(kLowestRpmThreshold, kHighestRpmThreshold);
  EditRpm->setSingleStep(50);
  EditMotoringSettle = new QSpinBox(this);
  EditMotoringSettle->setObjectName("EditMotoringSettle");
  EditMotoringSettle->setRange(0, kHighestMotoringSettle);
  EditMotoringSettle->setSingleStep(5);

  auto *limits = new QHBoxLayout;
  limits->setContentsMargins(20, 0, 0, 0);
  limits->addWidget(new QLabel("engine from", this));
  limits->addWidget(EditRpm);
  limits->addWidget(new QLabel("rpm, then", this));
  limits->addWidget(EditMotoringSettle);
  limits->addWidget(new QLabel("s", this));
  limits->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CheckBoxMotoring);
  layout->addLayout(limits);

  connect(CheckBoxMotoring, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    settings_.leaveOut = checked ? 1 : 0;
    // Runs again because the box decides whether the two limits are enabled.
    render();
    if (changed_) changed_();
  });
  connect(EditRpm, &QSpinBox::valueChanged, this, [this](int value) {
    if (rendering_) return;
    // The limit is handed over as decimal text, so 50 arrives as "50". No render() is needed,
    // since the spin box already shows the value.
    setMotoringLimit(settings_, MotoringLimit::RpmThreshold, std::to_string(value));
    if (changed_) changed_();
  });
  connect(EditMotoringSettle, &QSpinBox::valueChanged, this, [this](int value) {
    if (rendering_) return;
    setMotoringLimit(settings_, MotoringLimit::SettleSeconds, std::to_string(value));
    if (changed_) changed_();
  });
  // The handlers are already connected here; rendering_ keeps this first fill from reaching
  // changed_.
  render();
}

void MotoringOptions::render() {
  // setChecked and setValue emit their signals at once when the value differs. Without the flag,
  // showing a setting would write it back and report it as a user's change.
  rendering_ = true;
  const MotoringControls controls = motoringControlsOf(settings_);
  CheckBoxMotoring->setChecked(controls.leaveOut);
  EditRpm->setEnabled(controls.limitsEnabled);
  EditMotoringSettle->setEnabled(controls.limitsEnabled);
  EditRpm->setValue(rpmThresholdOf(settings_));
  EditMotoringSettle->setValue(motoringSettleOf(settings_));
  rendering_ = false;
}

}  // namespace halvane
