// The regatta settings window Treglages ("AWA  SPD settings"): renders the run's
// RegattaSettingsWindow (displays/regattasettings.h): four read-only edits stepped by their
// up-down buttons, "Edit the boat values", and the settings file written at close.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>

#include "control/regattasettings.h"

namespace halvane {

// An up-down button beside an edit: two small arrow buttons, named "up" and "down".
class UpDownButtons : public QWidget {
  Q_OBJECT

 public:
  explicit UpDownButtons(QWidget *parent = nullptr);

 signals:
  void stepped(bool up);
};

class Treglages : public QDialog {
  Q_OBJECT

 public:
  // afterChange repaints the regatta window, whose delta, mort and "The Boat" follow.
  // The window changes the regatta settings of `store` and `regatta`; a file it could not write
  // is named in `problemText` (the main window's problem line).
  Treglages(SettingsStore &store, RegattaDisplay &regatta, std::string &problemText,
            std::function<void()> afterChange, QWidget *parent = nullptr);

  // Program start: the settings file read into the edits (and the values in use).
  void formCreate();
  void render();

  RegattaSettingsWindow &logic() { return logic_; }

 protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

 private:
  void report(const SettingsFileResult &result);
  void changed();

  std::string &problemText_;
  std::function<void()> afterChange_;
  RegattaSettingsWindow logic_;

  std::array<QLineEdit *, 4> edits_{};        // ecartawa, ecartspd, mort0, mort180
  std::array<UpDownButtons *, 4> upDowns_{};  // upawa, upspd, UpDown1, UpDown2
  QCheckBox *CheckBox1;                       // "Edit the boat values"
};

}  // namespace halvane
