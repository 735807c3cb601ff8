// The sentence viewer "NMEA sentences" (Tleterminal): shows the viewer state of the core
// (its lines, background and buttons) and forwards the two buttons and its closing.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <string>
#include <vector>

#include "sources/sentenceviewer.h"

namespace halvane {

class Tleterminal : public QWidget {
  Q_OBJECT

 public:
  explicit Tleterminal(SentenceViewer &viewer, QWidget *parent = nullptr);

  // Shows the viewer's current lines, background and buttons.
  void refresh();

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  SentenceViewer &viewer_;
  QListWidget *ListBox1;
  QPushButton *Button2;  // "Control scrolling"
  QPushButton *Button3;  // "Delete"
  std::vector<std::string> shownLines_;
};

}  // namespace halvane
