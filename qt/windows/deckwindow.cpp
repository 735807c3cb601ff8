/*
 * Builds the window that edits the deck run's settings and shows the state of its outputs. User
 * edits go into the run and then through changed(), which saves, reapplies the outputs and
 * redraws; render() rebuilds the widgets from the run, so the run holds the settings and the
 * widgets only mirror them. A flag set during render() keeps its own widget updates from being
 * taken for edits.
 */
#include "qt/windows/deckwindow.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr const char *kCurrentPolar = "The current polar";
// The position is the sentence's number: the constructor casts the same index to DeckSentence, so
// the order here must follow that enumeration.
constexpr std::array<const char *, kDeckSentenceCount> kSentenceTexts{
    "PNKEP,01 target speed (NKE)",
    "PNKEP,02 heading on the other tack",
    "PNKEP,03 target angle, VMG %, polar %",
    "VPW speed parallel to the wind",
    "PSILTBS target speed (Silva, Nexus, Garmin)",
    "PSILCD1 polar speed, target angle",
    "PTAK custom pages (Tacktick)"};

QString utf8(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Used both at start-up and after an edit, so the outputs get destinations, sentences and interval
// together from the run's settings.
void applyDeckOutputs(const DeckRun &run, QtDeckOutputs &outputs) {
  outputs.setOutputs(run.settings().outputs, run.settings().sentences, run.settings().intervalMs);
}

DeckWindow::DeckWindow(DeckRun &run, QtDeckOutputs &outputs,
                       std::function<std::vector<std::string>()> polars, QWidget *parent)
    : QWidget(parent, Qt::Window), run_(run), outputs_(outputs), polars_(std::move(polars)) {
  setObjectName("DeckWindow");
  setWindowTitle("Deck outputs");
  auto *layout = new QVBoxLayout(this);

  auto *where = new QGroupBox("Send to", this);
  auto *whereLayout = new QGridLayout(where);
  outputsList = new QListWidget(where);
  outputsList->setObjectName("outputsList");
  outputEdit = new QLineEdit(where);
  outputEdit->setObjectName("outputEdit");
  outputEdit->setPlaceholderText(
      "tcp://:10110, udp://192.168.1.255:10110, /dev/ttyUSB1@4800, signalk://localhost");
  addButton = new QPushButton("Add", where);
  addButton->setObjectName("addButton");
  removeButton = new QPushButton("Remove", where);
  removeButton->setObjectName("removeButton");
  problemLabel = new QLabel(where);
  problemLabel->setObjectName("problemLabel");
  problemLabel->setWordWrap(true);
  problemLabel->setStyleSheet("color: red");
  whereLayout->addWidget(outputsList, 0, 0, 1, 3);
  whereLayout->addWidget(outputEdit, 1, 0);
  whereLayout->addWidget(addButton, 1, 1);
  whereLayout->addWidget(removeButton, 1, 2);
  whereLayout->addWidget(problemLabel, 2, 0, 1, 3);
  layout->addWidget(where);

  auto *what = new QGroupBox("Sentences", this);
  auto *whatLayout = new QVBoxLayout(what);
  for (std::size_t k = 0; k < kDeckSentenceCount; ++k) {
    sentenceBoxes[k] = new QCheckBox(kSentenceTexts[k], what);
    sentenceBoxes[k]->setObjectName(
        QString("sentence") +
        QString::fromLatin1(deckSentenceName(static_cast<DeckSentence>(k)).data()));
    whatLayout->addWidget(sentenceBoxes[k]);
    connect(sentenceBoxes[k], &QCheckBox::toggled, this, [this, k](bool on) {
      // setChecked() in render() also emits toggled; without this return a redraw would save
      // settings and call render() again from within itself.
      if (rendering_) return;
      run_.setSentence(static_cast<DeckSentence>(k), on);
      changed();
    });
  }
  layout->addWidget(what);

  auto *from = new QFormLayout;
  polarChoice = new QComboBox(this);
  polarChoice->setObjectName("polarChoice");
  intervalEdit = new QSpinBox(this);
  intervalEdit->setObjectName("intervalEdit");
  intervalEdit->setRange(kDeckShortestInterval, kDeckLongestInterval);
  intervalEdit->setSingleStep(500);
  intervalEdit->setSuffix(" ms");
  from->addRow("Values from", polarChoice);
  from->addRow("Every", intervalEdit);
  layout->addLayout(from);

  connect(addButton, &QPushButton::clicked, this, &DeckWindow::addClicked);
  connect(outputEdit, &QLineEdit::returnPressed, this, &DeckWindow::addClicked);
  connect(removeButton, &QPushButton::clicked, this, &DeckWindow::removeClicked);
  connect(polarChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (rendering_) return;
    // Row 0 is the entry for the current polar and is stored as an empty name; an index of -1,
    // meaning no selection, is stored the same way.
    run_.setPolarName(index <= 0 ? std::string() : polarChoice->currentText().toStdString());
    changed();
  });
  connect(intervalEdit, &QSpinBox::valueChanged, this, [this](int value) {
    if (rendering_) return;
    run_.setInterval(value);
    changed();
  });
  // The outputs' states change by themselves (a client connects, a link comes back).
  statusTimer_.setInterval(1000);
  // The timer keeps running while the window is hidden, but then skips the redraw; showEvent()
  // brings the contents up to date when it appears again.
  connect(&statusTimer_, &QTimer::timeout, this, [this] {
    if (isVisible()) render();
  });
  statusTimer_.start();
  // A load warning shares the field for add errors, so it stays on display until the first
  // accepted change clears it.
  addError_ = run_.loadWarning();
  render();
}

void DeckWindow::showEvent(QShowEvent *event) {
  render();
  QWidget::showEvent(event);
}

void DeckWindow::render() {
  rendering_ = true;
  const DeckSettings &settings = run_.settings();
  // clear() drops the selection, so the row number is kept and restored below. Without this the
  // redraw every second would deselect the output the user is about to remove.
  const int selected = outputsList->currentRow();
  outputsList->clear();
  for (const OutputName &output : settings.outputs) {
    std::string line = outputNameText(output);
    // Links are matched to settings by name; an output with no matching link is still listed, just
    // without a state in brackets.
    for (const auto &link : outputs_.outputs()) {
      if (link->name() == output) line += "  (" + link->statusText() + ")";
    }
    outputsList->addItem(utf8(line));
  }
  // The row is restored by position: after removing row 1 of three, the former row 2 is selected,
  // while after removing the last row nothing is.
  if (selected >= 0 && selected < outputsList->count()) outputsList->setCurrentRow(selected);
  removeButton->setEnabled(!settings.outputs.empty());
  for (std::size_t k = 0; k < kDeckSentenceCount; ++k) {
    sentenceBoxes[k]->setChecked(settings.sentences.on[k]);
  }
  polarChoice->clear();
  polarChoice->addItem(kCurrentPolar);
  for (const std::string &name : polars_ ? polars_() : std::vector<std::string>{}) {
    polarChoice->addItem(utf8(name));
  }
  if (!settings.polarName.empty()) {
    int index = polarChoice->findText(utf8(settings.polarName));
    // A saved polar that the list no longer offers is added at the end, so the choice stays
    // visible instead of appearing as the current polar.
    if (index < 0) {
      polarChoice->addItem(utf8(settings.polarName));
      index = polarChoice->count() - 1;
    }
    polarChoice->setCurrentIndex(index);
  }
  intervalEdit->setValue(settings.intervalMs);
  // The add error or load warning comes first, then the budget problems, one per line; with none
  // of them the label becomes empty.
  std::string problems = addError_;
  for (const std::string &problem : run_.budgetProblems()) {
    if (!problems.empty()) problems += "\n";
    problems += problem;
  }
  problemLabel->setText(utf8(problems));
  rendering_ = false;
}

void DeckWindow::changed() {
  run_.save();
  // Applied before render(), which reads the link states from these outputs.
  applyDeckOutputs(run_, outputs_);
  addError_.clear();
  render();
}

void DeckWindow::addClicked() {
  const std::string error = run_.addOutput(outputEdit->text().trimmed().toStdString());
  // An empty string means the output was accepted. Otherwise the typed text stays in the field for
  // correction, and nothing is saved or reapplied.
  if (!error.empty()) {
    addError_ = error;
    render();
    return;
  }
  outputEdit->clear();
  changed();
}

void DeckWindow::removeClicked() {
  const int row = outputsList->currentRow();
  if (row < 0) return;
  // The row serves as the index into the settings' outputs because render() lists them in that
  // order.
  run_.removeOutput(static_cast<std::size_t>(row));
  changed();
}

}  // namespace halvane
