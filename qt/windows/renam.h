// The rename window Trenampol: "The new name", "Rename also in" and "OK" (shown only while a
// name is typed). It renders the run's RenameWindow and forwards its controls; the
// caption and the confirmation are set by the polar choice when it shows the window.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "control/boatpolars.h"

namespace halvane {

class Trenampol : public QDialog {
  Q_OBJECT

 public:
  explicit Trenampol(RenameWindow &window, QWidget *parent = nullptr);

  void render();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  RenameWindow &window_;
  bool rendering_ = false;
  QLineEdit *nname;
  QCheckBox *CheckBox1;  // "Rename also in"
  QPushButton *Button1;  // "OK"
};

}  // namespace halvane
