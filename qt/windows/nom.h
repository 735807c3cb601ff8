// The boat-name window Tnomboat ("Boat Name"): the edit "Boat Name " and "Save". It renders
// the session's BoatNameWindow and forwards its edit, its button and its closing.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "control/session.h"

namespace halvane {

class Tnomboat : public QDialog {
  Q_OBJECT

 public:
  // afterChange repaints the main window, whose caption the edit changes.
  Tnomboat(Session &session, std::function<void()> afterChange, QWidget *parent = nullptr);

  void render();

 protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

 private:
  Session &session_;
  std::function<void()> afterChange_;
  bool rendering_ = false;
  QLineEdit *LabeledEdit1;
  QPushButton *Button1;  // "Save"
};

}  // namespace halvane
