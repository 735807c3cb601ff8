// The configuration window's group of the recording options beyond the recording rule: the
// points behind each cell, steady sailing only with its limits, and cells estimated at their
// grid point. Each change goes straight into the run's settings, which the configuration
// window writes when it closes.
#pragma once

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include <functional>

#include "types/settings.h"

namespace halvane {

class EvidenceGroup : public QGroupBox {
  Q_OBJECT

 public:
  // changed runs after each change the user makes.
  EvidenceGroup(EvidenceSettings &settings, std::function<void()> changed,
                QWidget *parent = nullptr);

  // Shows the settings as they are now.
  void render();

 private:
  EvidenceSettings &settings_;
  std::function<void()> changed_;
  bool rendering_ = false;

  QCheckBox *CheckBoxPoints = nullptr;  // "Keep the points behind each cell"
  QCheckBox *CheckBoxSteady = nullptr;  // "Steady sailing only"
  QDoubleSpinBox *EditTurnRate = nullptr;
  QSpinBox *EditSpeedSpread = nullptr;
  QSpinBox *EditSettle = nullptr;
  QCheckBox *CheckBoxEstimate = nullptr;  // "Cells estimated at their grid point"
  QLabel *limitRefusal = nullptr;         // a limit typed outside its bounds, refused
};

}  // namespace halvane
