// The window "Deck outputs": where the polar speed, polar % and targets go (TCP server, UDP,
// serial port, Signal K), which sentences, from which polar and how often. A window of its own,
// so that the configuration window keeps its size. Every change is saved at once in confdeck
// and the outputs are started again with it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "control/deckrun.h"
#include "polarfiles/polarfile.h"
#include "qt/links/qtdeckoutputs.h"

namespace halvane {

class DeckWindow : public QWidget {
  Q_OBJECT

 public:
  // polars gives the boat's polars for the polar choice when the window opens.
  DeckWindow(DeckRun &run, QtDeckOutputs &outputs, std::function<std::vector<std::string>()> polars,
             QWidget *parent = nullptr);

  // Shows the settings, the outputs' states and the warnings as they are now.
  void render();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void changed();
  void addClicked();
  void removeClicked();

  DeckRun &run_;
  QtDeckOutputs &outputs_;
  std::function<std::vector<std::string>()> polars_;
  bool rendering_ = false;
  std::string addError_;  // why the last name typed was not added

  QListWidget *outputsList = nullptr;
  QLineEdit *outputEdit = nullptr;
  QPushButton *addButton = nullptr;
  QPushButton *removeButton = nullptr;
  QLabel *problemLabel = nullptr;
  std::array<QCheckBox *, kDeckSentenceCount> sentenceBoxes{};
  QComboBox *polarChoice = nullptr;
  QSpinBox *intervalEdit = nullptr;
  QTimer statusTimer_;
};

// Starts the outputs of the run as its settings now say.
void applyDeckOutputs(const DeckRun &run, QtDeckOutputs &outputs);

}  // namespace halvane
