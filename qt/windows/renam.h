// The rename window Trenampol: "The new name", "Rename also in" and "OK" (shown only while a
// name is typed). It renders the session's RenameWindow and forwards its controls; the
// caption and the confirmation are set by the polar choice when it shows the window.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "control/session.h"

namespace halvane {

class Trenampol : public QDialog {
  Q_OBJECT

 public:
  explicit Trenampol(Session &session, QWidget *parent = nullptr);

  void render();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  Session &session_;
  bool rendering_ = false;
  QLineEdit *nname;
  QCheckBox *CheckBox1;  // "Rename also in"
  QPushButton *Button1;  // "OK"
};

}  // namespace halvane
