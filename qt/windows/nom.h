// The boat-name window Tnomboat ("Boat Name"): the edit "Boat Name " and "Save". It renders
// the run's BoatNameWindow and forwards its edit, its button and its closing.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "control/boatpolars.h"

namespace halvane {

class Tnomboat : public QDialog {
  Q_OBJECT

 public:
  // afterChange repaints the main window, whose caption the edit changes.
  // The window edits `window` (the polar choice's caption follows the name typed); its "Save"
  // and its closing are the main window's boatNameSaveClick and boatNameWindowClose.
  Tnomboat(BoatNameWindow &window, PolarChoice &choice, std::function<void()> saveClick,
           std::function<void()> closed, std::function<void()> afterChange,
           QWidget *parent = nullptr);

  void render();

 protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

 private:
  BoatNameWindow &window_;
  PolarChoice &choice_;
  std::function<void()> saveClick_;
  std::function<void()> closed_;
  std::function<void()> afterChange_;
  bool rendering_ = false;
  QLineEdit *LabeledEdit1;
  QPushButton *Button1;  // "Save"
};

}  // namespace halvane
