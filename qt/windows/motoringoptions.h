// The recording option "Leave out motoring" of the configuration window, in its group of the
// recording options: the box, the engine speed from which the engine runs, and the settle time
// after motoring. Each change goes straight into the run's settings, which the configuration
// window writes when it closes.
#pragma once

#include <QCheckBox>
#include <QSpinBox>
#include <QWidget>

#include <functional>

#include "types/settings.h"

namespace halvane {

class MotoringOptions : public QWidget {
  Q_OBJECT

 public:
  // changed runs after each change the user makes.
  MotoringOptions(MotoringSettings &settings, std::function<void()> changed,
                  QWidget *parent = nullptr);

  // Shows the settings as they are now.
  void render();

 private:
  MotoringSettings &settings_;
  std::function<void()> changed_;
  bool rendering_ = false;

  QCheckBox *CheckBoxMotoring = nullptr;  // "Leave out motoring"
  QSpinBox *EditRpm = nullptr;
  QSpinBox *EditMotoringSettle = nullptr;
};

}  // namespace halvane
