// The configuration window's masthead rotation and "Calibrate from logs...": the rotation's
// edit (degrees, one decimal, positive when the unit reads the wind too far to starboard), and
// the button that finds the speedo factor, the rotation and the wind-angle offset from logs,
// shows what it found and, when the user agrees, sets them in the window's values, which the
// window writes when it closes.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "control/configcontrols.h"
#include "types/settings.h"

namespace halvane {

class CalibrationPanel : public QWidget {
  Q_OBJECT

 public:
  // changed runs after each change the user makes. The logs are chosen in a file dialog
  // opening in `logFolder`.
  CalibrationPanel(Settings &settings, ConfigControls &controls, std::function<void()> changed,
                   QWidget *parent = nullptr);

  // Shows the rotation in use.
  void render();

  // The file dialog and the question (the report's lines; true: set them), replaceable for
  // tests.
  std::function<std::vector<std::string>()> chooseLogs;
  std::function<bool(const std::vector<std::string> &)> confirm;

 private:
  void calibrateFromLogs();

  Settings &settings_;
  ConfigControls &controls_;
  std::function<void()> changed_;

  QLineEdit *EditMastheadRotation = nullptr;
  QPushButton *calibrateLogs = nullptr;  // "Calibrate from logs..."
  QLabel *calibrationSummary = nullptr;
};

}  // namespace halvane
