/*
 * Builds the configuration window and keeps its widgets in step with the state reached through
 * links_. A user's action goes from a widget's signal to the logic, the sources or the controls,
 * then to changed(), which renders everything anew and tells the owner through afterChange_. While
 * render() writes to the widgets it holds rendering_ true, and the handlers connected here return
 * at once, so a shown value is not taken for a user's choice. Texts of the port and source fields
 * are only collected while typing; done() checks the source and runs links_.closed(). The layout
 * is fitted to the screen at each render.
 */
#include "qt/windows/configurerleport.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSerialPortInfo>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QString>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/configwindow.h"
#include "control/sourcechoice.h"
#include "nmea/windows1252.h"
#include "qt/windows/calibrationpanel.h"
#include "qt/windows/evidencegroup.h"
#include "qt/windows/motoringoptions.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/recordlogs.h"
#include "qt/windows/screenfit.h"
#include "qt/windows/textfit.h"

namespace halvane {
namespace {

// The parent owns the group, as with the other widgets made here, so nothing in this window
// deletes them by hand.
QGroupBox *makeGroup(QWidget *parent, const char *name, const QString &title) {
  auto *group = new QGroupBox(title, parent);
  group->setObjectName(name);
  return group;
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// Does nothing when the text already matches, which spares signals and leaves the cursor of an
// editable box alone. An editable box accepts a text outside its list, such as a port that is not
// plugged in now; a fixed one listing "4800" but not "31250" goes to index -1 for the latter.
void setComboText(QComboBox *combo, const std::string &value) {
  const QString shown = qtText(value);
  if (combo->currentText() == shown) return;
  // A selector of fixed items shows none for a value it does not list (no rate stored: the
  // port's default), instead of its first item, which would pass for the stored value.
  if (!combo->isEditable() && combo->findText(shown) < 0) {
    combo->setCurrentIndex(-1);
  } else {
    combo->setCurrentText(shown);
  }
}

// Setting an equal text would still move the cursor to the end, which would disturb someone typing
// in the host or port while a render runs.
void setEditText(QLineEdit *edit, const std::string &value) {
  const QString shown = qtText(value);
  if (edit->text() != shown) edit->setText(shown);
}

// The rates the baud selector offers, as the settings store knows them.
const QStringList kBaudRates = {"110",   "300",   "600",    "1200",   "2400",
                                "4800",  "9600",  "14400",  "19200",  "38400",
                                "56000", "57600", "115200", "128000", "256000"};

}  // namespace

// Creates all widgets, connects them and renders once at the end. The order matters: lists and
// selectors are filled before their signals are connected, and render() uses nearly every member,
// including each entry of radioGroups_, so it can only run when all of them exist.
Tconfport::Tconfport(ConfigurationWindowLinks links, std::function<void()> afterChange,
                     QWidget *parent)
    : QDialog(parent), links_(std::move(links)), afterChange_(std::move(afterChange)) {
  // Modal: above the tool windows that stay on top.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setObjectName("Tconfport");
  setWindowTitle("Configure");
  ConfigWindow &config = links_.logic;

  // "Port COM"
  portGroup = makeGroup(this, "portGroup", "Port COM");
  CheckBox3 = makeCheck(portGroup, "CheckBox3", "Activate");
  ComComboBox1 = new QComboBox(portGroup);
  ComComboBox1->setObjectName("ComComboBox1");
  // Editable, so that a port the system does not list can still be typed in.
  ComComboBox1->setEditable(true);
  ComComboBox1->addItem("None");
  for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
    ComComboBox1->addItem(info.systemLocation());
  }
  ComComboBox2 = new QComboBox(portGroup);
  ComComboBox2->setObjectName("ComComboBox2");
  ComComboBox2->addItems(kBaudRates);
  // The source: the serial port above, or a network source with its host and port.
  sourceKind = new QComboBox(portGroup);
  sourceKind->setObjectName("sourceKind");
  for (const std::string_view item : kSourceChoiceItems) sourceKind->addItem(qtText(item));
  sourceHost = new QLineEdit(portGroup);
  sourceHost->setObjectName("sourceHost");
  sourcePort = new QLineEdit(portGroup);
  sourcePort->setObjectName("sourcePort");
  sourcePort->setMaxLength(5);
  speedLabel = new QLabel("Speed", portGroup);
  sourceHostLabel = new QLabel("Host", portGroup);
  sourcePortLabel = new QLabel("Port", portGroup);
  auto *portGrid = new QGridLayout(portGroup);
  portGrid->addWidget(CheckBox3, 0, 0, 1, 2);
  portGrid->addWidget(sourceKind, 1, 0, 1, 2);
  portGrid->addWidget(ComComboBox1, 2, 0, 1, 2);
  portGrid->addWidget(speedLabel, 3, 0);
  portGrid->addWidget(ComComboBox2, 3, 1);
  portGrid->addWidget(sourceHostLabel, 4, 0);
  portGrid->addWidget(sourceHost, 4, 1);
  portGrid->addWidget(sourcePortLabel, 5, 0);
  portGrid->addWidget(sourcePort, 5, 1);
  // What is wrong with the host or port, checked as they are typed; the window stays open
  // until they make a source.
  sourceProblem = new QLabel(portGroup);
  sourceProblem->setObjectName("sourceProblem");
  sourceProblem->setWordWrap(true);
  setFontColour(sourceProblem, 0x0000FF);  // red
  portGrid->addWidget(sourceProblem, 6, 0, 1, 2);
  // Connected after the items are added, because the first item added to a combo box becomes
  // current and would otherwise count as a choice. Index -1 means no item and is ignored. The call
  // to changed() swaps the serial fields for the network ones or back.
  connect(sourceKind, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (rendering_ || index < 0) return;
    links_.controls.sourceKind = index;
    changed();
  });
  // Like the serial selectors, the source is stored and used at the close.
  connect(sourceHost, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (rendering_) return;
    links_.controls.sourceHost = text.toStdString();
    showSourceProblem();
  });
  connect(sourcePort, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (rendering_) return;
    links_.controls.sourcePort = text.toStdString();
    showSourceProblem();
  });
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    links_.sources.activateClicked(checked, links_.port);
    changed();
  });
  // The selectors are not bound to the port: their texts are stored at the close.
  connect(ComComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &name) {
    if (!rendering_) links_.controls.ComComboBox1 = name.toStdString();
  });
  // The rendering_ test keeps an unset rate unset: render() shows the default rate for an empty
  // text, and without the test that shown rate would be written to the controls.
  connect(ComComboBox2, &QComboBox::currentTextChanged, this, [this](const QString &rate) {
    if (!rendering_) links_.controls.ComComboBox2 = rate.toStdString();
  });

  // "Create and Export .pol files"
  exportGroup = makeGroup(this, "exportGroup", "Create and Export .pol files");
  auto *exportLayout = new QVBoxLayout(exportGroup);
  auto *RadioGroup4 = makeGroup(exportGroup, "RadioGroup4", "Create Type");
  radioGroup(RadioGroup4, SettingControl::RadioGroup4, {"Bluewater-OpenCpn", "Maxsea", "qtVlm"});
  CheckBox1 = makeCheck(exportGroup, "CheckBox1", "send them  to....");
  CheckBox1->setToolTip("check to save them in the directory specified");
  Label1 = new QLabel(exportGroup);
  Label1->setObjectName("Label1");
  Label1->setToolTip("Click right to  see files or change the directory");
  Label1->setContextMenuPolicy(Qt::CustomContextMenu);
  fillExports = makeCheck(exportGroup, "fillExports", "Fill holes in exports");
  connect(fillExports, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    links_.logic.fillExportsClicked(checked);
    changed();
  });
  completeExports =
      makeCheck(exportGroup, "completeExports", "Complete exports from the base polar");
  connect(completeExports, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    links_.logic.completeExportsClicked(checked);
    changed();
  });
  chooseBase = new QPushButton("Base polar...", exportGroup);
  chooseBase->setObjectName("chooseBase");
  chooseBase->setToolTip("The designer's polar, or a sister ship's, that completes the exports");
  baseLabel = new QLabel(exportGroup);
  baseLabel->setObjectName("baseLabel");
  connect(chooseBase, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, "Base polar", QString(),
                                                      "polars (*.pl *.pol *.csv *.txt);;all (*)");
    // An empty name means the dialog was cancelled; the base polar stays as it is.
    if (file.isEmpty()) return;
    if (const auto problem =
            links_.logic.chooseBasePolar(std::filesystem::path(file.toStdString()))) {
      QMessageBox::warning(this, "Base polar",
                           qtText("Cannot use " + file.toStdString() + ": " + *problem));
    }
    // Runs after a refused file as well, so baseLabel shows whatever base polar the logic holds
    // then.
    changed();
  });
  auto *baseRow = new QHBoxLayout;
  baseRow->addWidget(chooseBase);
  baseRow->addWidget(baseLabel, 1);
  exportLayout->addWidget(RadioGroup4);
  exportLayout->addWidget(fillExports);
  exportLayout->addWidget(completeExports);
  exportLayout->addLayout(baseRow);
  exportLayout->addWidget(CheckBox1);
  exportLayout->addWidget(Label1);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    // The result is optional: reportSave is called only when the click led to a save that has an
    // outcome to report. The folder change in the menu below works the same way.
    if (auto save = links_.logic.sendToClicked(checked)) links_.reportSave(*save);
    changed();
  });
  // The signal gives the position in the label's own coordinates, while QMenu::exec() wants global
  // ones, hence mapToGlobal. exec() returns only when the menu closes, so the menu can live on the
  // stack.
  connect(Label1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    menu.addAction("See the files in that directory", [this] { links_.logic.seeExportFiles(); });
    menu.addAction("Change this directory", [this] {
      if (auto save = links_.logic.changeSendToFolder()) links_.reportSave(*save);
      changed();
    });
    menu.exec(Label1->mapToGlobal(at));
  });

  // "Option recording new value"
  optionGroup = makeGroup(this, "optionGroup", "Option recording new value");
  CheckBox2 = makeCheck(optionGroup, "CheckBox2", "Recording only if the new value is higher");
  CheckBox5 = makeCheck(optionGroup, "CheckBox5", "Recording only if the current is lower  1 nd");
  auto *optionLayout = new QVBoxLayout(optionGroup);
  optionLayout->addWidget(CheckBox2);
  optionLayout->addWidget(CheckBox5);
  // Edits the motoring settings in place and reports back through changed(), like the evidence
  // group and the calibration panel further down.
  motoringOptions = new MotoringOptions(
      links_.settings.motoring, [this] { changed(); }, optionGroup);
  optionLayout->addWidget(motoringOptions);
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    links_.logic.choose(SettingControl::CheckBox2, checked ? 1 : 0);
    changed();
  });
  connect(CheckBox5, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    links_.logic.choose(SettingControl::CheckBox5, checked ? 1 : 0);
    changed();
  });

  // "The NMEA sentences"
  sentencesGroup = makeGroup(this, "sentencesGroup", "The NMEA sentences");
  auto *sentencesGrid = new QGridLayout(sentencesGroup);
  auto *RadioGroup9 = makeGroup(sentencesGroup, "RadioGroup9", "The GPS");
  radioGroup(RadioGroup9, SettingControl::RadioGroup9, {"RMC", "VTG"}, 2);
  CheckListBox1 = new QListWidget(sentencesGroup);
  CheckListBox1->setObjectName("CheckListBox1");
  CheckListBox1->addItem("RMC or VTG");
  auto *instruments = makeGroup(sentencesGroup, "instrumentsGroup", "The Instruments");
  CheckListBox2 = new QListWidget(instruments);
  CheckListBox2->setObjectName("CheckListBox2");
  CheckListBox2->addItems(
      {"MWV ( Vent )", "VHW ( le speedo )", "VWR ( Vent apparent )", "HDG ( Compas )"});
  for (QListWidget *list : {CheckListBox1, CheckListBox2}) {
    // A list item shows a check box only once it has a check state, so each gets one here. This
    // comes before itemChanged is connected; otherwise the loop would reach the handlers and clear
    // the stored flags.
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
  }
  CheckListBox1->setFixedHeight(26);
  CheckListBox2->setFixedHeight(84);
  auto *instrumentsLayout = new QVBoxLayout(instruments);
  instrumentsLayout->addWidget(CheckListBox2);
  instrumentsLayout->addWidget(new QLabel("Checked HDG if you want the current", instruments));
  instrumentsLayout->addWidget(new QLabel("With VWR the real wind is calculate   ", instruments));
  // Titled apart from the group "NMEA file" of the replay, whose "Read" it is not.
  GroupBox10 = makeGroup(sentencesGroup, "GroupBox10", "NMEA record");
  CheckBox4 = makeCheck(GroupBox10, "CheckBox4", "Record the sentences");
  LabeledEdit1 = new QLineEdit(GroupBox10);
  LabeledEdit1->setObjectName("LabeledEdit1");
  LabeledEdit1->setReadOnly(true);
  LabeledEdit1->setPlaceholderText("to....");
  LabeledEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  auto *recordLayout = new QVBoxLayout(GroupBox10);
  recordLayout->addWidget(CheckBox4);
  recordLayout->addWidget(LabeledEdit1);
  sentencesGrid->addWidget(RadioGroup9, 0, 0);
  sentencesGrid->addWidget(CheckListBox1, 1, 0);
  sentencesGrid->addWidget(instruments, 2, 0);
  sentencesGrid->addWidget(GroupBox10, 3, 0);
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
    if (rendering_) return;
    links_.logic.sentenceList1Toggled(item->checkState() == Qt::Checked);
    changed();
  });
  connect(CheckListBox2, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
    if (rendering_) return;
    // Items are MWV, VHW, VWR, HDG: the sentence flags 1 to 4.
    const auto flag = static_cast<std::size_t>(CheckListBox2->row(item) + 1);
    links_.logic.sentenceList2Toggled(flag, item->checkState() == Qt::Checked);
    changed();
  });
  connect(CheckBox4, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    links_.logic.recordSentencesClicked(checked);
    changed();
  });
  connect(LabeledEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    menu.addAction("See the files in that directory", [this] { links_.logic.seeRecordFiles(); });
    menu.addAction("Change this directory", [this] {
      links_.logic.changeRecordFolder();
      changed();
    });
    menu.exec(LabeledEdit1->mapToGlobal(at));
  });

  // "Data to use"
  dataToUseGroup = makeGroup(this, "dataToUseGroup", "Data to use");
  auto *dataGrid = new QGridLayout(dataToUseGroup);
  auto *RadioGroup2 = makeGroup(dataToUseGroup, "RadioGroup2", QString());
  radioGroup(RadioGroup2, SettingControl::RadioGroup2, {"Real wind", "Apparent wind"});
  auto *offset = new QWidget(dataToUseGroup);
  auto *offsetLayout = new QHBoxLayout(offset);
  offsetLayout->setContentsMargins(0, 0, 0, 0);
  offsetLayout->addWidget(new QLabel("Ofset ", offset));
  // Edit3 is passed by reference and is set by this call; the returned box holds the edit together
  // with its two arrows.
  offsetLayout->addWidget(upDownEdit(Edit3, "Edit3", UpDownControl::OffsetUpDown));
  auto *RadioGroup3 = makeGroup(dataToUseGroup, "RadioGroup3", QString());
  radioGroup(RadioGroup3, SettingControl::RadioGroup3, {"Speedo speed", "GPS speed"});
  coefficientPanel = new QWidget(dataToUseGroup);
  coefficientPanel->setObjectName("coefficientPanel");
  auto *coefficientLayout = new QHBoxLayout(coefficientPanel);
  coefficientLayout->setContentsMargins(0, 0, 0, 0);
  coefficientLayout->addWidget(new QLabel("Coefficient", coefficientPanel));
  coefficientLayout->addWidget(upDownEdit(Edit4, "Edit4", UpDownControl::UpDown4));
  auto *replayGroup = makeGroup(dataToUseGroup, "replayGroup", "NMEA file");
  Button1 = new QPushButton("Read", replayGroup);
  Button1->setObjectName("Button1");
  stoplecture = new QPushButton("Stop", replayGroup);
  stoplecture->setObjectName("stoplecture");
  // Beside "Read" (ten lines a second): whole logs recorded at once into the current polar.
  recordLogs = new QPushButton("Record from logs...", replayGroup);
  recordLogs->setObjectName("recordLogs");
  recordLogsSummary = new QLabel(replayGroup);
  recordLogsSummary->setObjectName("recordLogsSummary");
  recordLogsSummary->setWordWrap(true);
  // Owned by this window. It gets the functions that begin and end a recording and signals
  // finished, on which the window renders again.
  logRun_ = new LogRecordingRun(links_.beginLogRecording, links_.endLogRecording, this);
  auto *replayLayout = new QGridLayout(replayGroup);
  replayLayout->addWidget(Button1, 0, 0);
  replayLayout->addWidget(stoplecture, 0, 1);
  replayLayout->addWidget(recordLogs, 1, 0, 1, 2);
  replayLayout->addWidget(recordLogsSummary, 2, 0, 1, 2);
  connect(recordLogs, &QPushButton::clicked, this, [this] {
    // chooseLogFiles is called on QtPlatform, so with another Platform the button does nothing. A
    // click during a run is ignored too.
    auto *platform = dynamic_cast<QtPlatform *>(&links_.platform);
    if (platform == nullptr || logRun_->running()) return;
    std::vector<std::filesystem::path> files;
    for (const std::string &file : platform->chooseLogFiles(links_.settings.sentenceLogFolder)) {
      files.push_back(pathFromUtf8(file));
    }
    // The files are handed over even when none was chosen; start() decides, and the window is
    // rendered again only when it returns true.
    if (logRun_->start(std::move(files))) changed();
  });
  connect(logRun_, &LogRecordingRun::finished, this, [this] { changed(); });
  dataGrid->addWidget(RadioGroup2, 0, 0);
  dataGrid->addWidget(offset, 1, 0);
  dataGrid->addWidget(RadioGroup3, 2, 0);
  dataGrid->addWidget(coefficientPanel, 3, 0);
  dataGrid->addWidget(replayGroup, 4, 0);
  // The masthead rotation beside the offset's row of settings, and "Calibrate from logs...".
  calibrationPanel = new CalibrationPanel(
      links_.settings, links_.controls, [this] { changed(); }, dataToUseGroup);
  dataGrid->addWidget(calibrationPanel, 5, 0);
  // Spare height goes to the last row, so the groups above it stay close together.
  dataGrid->setRowStretch(5, 1);
  connect(Button1, &QPushButton::clicked, this, [this] {
    links_.sources.read(links_.port, links_.platform, links_.settings);
    changed();
  });
  connect(stoplecture, &QPushButton::clicked, this, [this] {
    links_.sources.stop(links_.port, links_.platform);
    changed();
  });

  // "Data filters "
  filtersGroup = makeGroup(this, "filtersGroup", "Data filters ");
  auto *filtersGrid = new QGridLayout(filtersGroup);
  auto *RadioGroup1 = makeGroup(filtersGroup, "RadioGroup1", "Maxi diff speed wind");
  radioGroup(RadioGroup1, SettingControl::RadioGroup1, {"1 nd", "2 nds", "4 nds", "10 nds"}, 2);
  auto *RadioGroup7 = makeGroup(filtersGroup, "RadioGroup7", "Maxi diff dir wind");
  radioGroup(RadioGroup7, SettingControl::RadioGroup7,
             {QString::fromUtf8("2 \u00B0"), QString::fromUtf8("4 \u00B0"),
              QString::fromUtf8("6 \u00B0"), QString::fromUtf8("10 \u00B0")},
             2);
  auto *RadioGroup5 = makeGroup(filtersGroup, "RadioGroup5", "Maxi diff speed boat");
  // "10nds" without a blank is the program's own text.
  radioGroup(RadioGroup5, SettingControl::RadioGroup5, {"1 nd", "3 nds", "5 nds", "10nds"}, 2);
  auto *RadioGroup8 = makeGroup(filtersGroup, "RadioGroup8", "Percent new value with old");
  radioGroup(RadioGroup8, SettingControl::RadioGroup8, {"100", "75", "50", "25"}, 2);
  auto *RadioGroup6 = makeGroup(filtersGroup, "RadioGroup6", "Time average on");
  radioGroup(RadioGroup6, SettingControl::RadioGroup6, {"1 s", "5 s", "10 s", "15 s"}, 2);
  auto *speedRange = makeGroup(filtersGroup, "speedRangeGroup", "Recording range speed wind");
  auto *speedRangeLayout = new QVBoxLayout(speedRange);
  speedRangeLayout->addWidget(new QLabel("2-4-6-8-10-12-14-16-18..... +- ", speedRange));
  speedRangeLayout->addWidget(upDownEdit(Edit1, "Edit1", UpDownControl::UpDown1));
  auto *dirRange = makeGroup(filtersGroup, "dirRangeGroup", "Recording range dir wind");
  auto *dirRangeLayout = new QVBoxLayout(dirRange);
  dirRangeLayout->addWidget(new QLabel("24-28-32-36-40-44-48-52... +- ", dirRange));
  dirRangeLayout->addWidget(upDownEdit(Edit2, "Edit2", UpDownControl::UpDown2));
  filtersGrid->addWidget(RadioGroup1, 0, 0);
  filtersGrid->addWidget(speedRange, 0, 1);
  filtersGrid->addWidget(RadioGroup7, 1, 0);
  filtersGrid->addWidget(dirRange, 1, 1);
  filtersGrid->addWidget(RadioGroup5, 2, 0);
  filtersGrid->addWidget(RadioGroup8, 2, 1);
  filtersGrid->addWidget(RadioGroup6, 3, 0);
  filtersGrid->addWidget(new QLabel("No filter: Enter 10 -1-10-2-10-100-1", filtersGroup), 3, 1);

  // The two buttons: the boat-name window and the colour window, both modal.
  BitBtn1 = new QPushButton("     Boat Name", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new QPushButton(" Color Settings", this);
  BitBtn2->setObjectName("BitBtn2");
  // Both handlers render again once the call returns, since the window they open may have changed
  // what is shown here.
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    links_.colourSettingsClick();
    changed();
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    links_.platform.showModal(WindowId::BoatName);
    changed();
  });

  // Four columns of groups in a scrolling area, side by side where the screen is wide enough
  // and two by two (or one under the other) where it is not, with the window's own Close
  // button below, always in view.
  content_ = new QWidget;
  content_->setObjectName("configContent");
  auto *leftColumn = new QWidget(content_);
  leftColumn->setObjectName("leftColumn");
  auto *left = new QVBoxLayout(leftColumn);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(portGroup);
  left->addWidget(exportGroup);
  left->addWidget(optionGroup);
  evidenceGroup = new EvidenceGroup(
      links_.settings.evidence, [this] { changed(); }, this);
  left->addWidget(evidenceGroup);
  left->addWidget(BitBtn1);
  left->addWidget(BitBtn2);
  left->addStretch();
  // These four are the units that arrangeColumns() moves about. The groups were made as children
  // of the window and become children of content_ when the grid takes them in. The order here is
  // the order on the screen.
  columns_ = {leftColumn, sentencesGroup, dataToUseGroup, filtersGroup};
  columnsGrid_ = new QGridLayout(content_);
  columnsGrid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("configScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(content_);
  closeButton = new QPushButton("Close", this);
  closeButton->setObjectName("closeButton");
  // Goes through this class's done(), so the button is held back by an unusable network source
  // just like any other way of closing.
  connect(closeButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(closeButton);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->addWidget(scroll_);
  outer->addLayout(buttons);
  // Puts the columns into the grid for the first time, all in one row. It has to precede render(),
  // which measures them and may choose fewer per row.
  arrangeColumns(columns_.size());
  (void)config;
  render();
}

// Fills the grid row by row: with two per row, column 2 goes to row 1, cell 0 and column 3 to row
// 1, cell 1. perRow must not be 0, as it is the divisor. Taking a widget out of the layout neither
// deletes nor hides it, so the columns can simply be added again.
void Tconfport::arrangeColumns(std::size_t perRow) {
  if (perRow == arrangedPerRow_) return;
  arrangedPerRow_ = perRow;
  for (QWidget *column : columns_) columnsGrid_->removeWidget(column);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    columnsGrid_->addWidget(columns_[i], static_cast<int>(i / perRow), static_cast<int>(i % perRow),
                            Qt::AlignTop);
  }
}

// Chooses how many columns stand side by side, then sizes the window to its content within the
// room left on the screen. Whatever does not fit is reached by scrolling. Column visibility and
// texts must be up to date before the call, because the size hints depend on them.
void Tconfport::fitToScreen() {
  const ScreenRect room = roomInside(availableArea(this), frameOf(this));
  const QMargins outer = layout()->contentsMargins();
  const int spacing = columnsGrid_->horizontalSpacing();
  // The width that is not available to the columns. The scroll bar is counted even if it turns out
  // not to be needed, so that its appearance cannot squeeze the chosen arrangement.
  const int chrome = outer.left() + outer.right() + 2 * columnsGrid_->contentsMargins().left() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  std::vector<int> widths;
  for (QWidget *column : columns_) {
    // isHidden() tells whether the column itself was hidden. isVisible() would be false for every
    // column until the window is on the screen, and the first render happens before that.
    widths.push_back(column->isHidden() ? 0 : column->sizeHint().width());
  }
  arrangeColumns(static_cast<std::size_t>(columnsPerRow(widths, spacing, room.width - chrome)));
  // Makes the grid work out its layout now, so that the size hint below belongs to the new
  // arrangement.
  columnsGrid_->activate();
  const QSize inside = content_->sizeHint();
  const int buttonRow = closeButton->sizeHint().height() + layout()->spacing();
  // Example: content of 900 by 700, margins of 4 and a button row of 30 want 908 by 738. In a room
  // of 1280 by 720 that is too high, so a scroll bar of 16 widens it to 924, and the bound below
  // cuts the height to 720.
  QSize wanted(inside.width() + outer.left() + outer.right(),
               inside.height() + outer.top() + outer.bottom() + buttonRow);
  // A vertical scroll bar takes its width beside the groups.
  if (wanted.height() > room.height) {
    wanted.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }
  wanted = wanted.boundedTo(QSize(room.width, room.height));
  if (wanted != size()) resize(wanted);
  // Before the window is shown there is no position on the screen to correct.
  if (isVisible()) keepInsideScreen(this);
}

// Fills a group box with radio buttons and ties them to one setting. The button ids serve as the
// setting's item numbers in both directions: the handler passes the id to choose(), and render()
// looks the button up by selectedItem().
QButtonGroup *Tconfport::radioGroup(QGroupBox *group, SettingControl control,
                                    const QStringList &items, int columns) {
  QButtonGroup *buttons = fillRadioGroup(group, items, columns);
  radioGroups_[static_cast<std::size_t>(control)] = buttons;
  connect(buttons, &QButtonGroup::idToggled, this, [this, control](int id, bool checked) {
    // A change of choice signals twice, once for the button that goes off and once for the one
    // that goes on; only the latter is passed on.
    if (rendering_ || !checked) return;
    links_.logic.choose(control, id);
    changed();
  });
  return buttons;
}

// Makes a read-only edit with an up and a down arrow. The text is changed only by the logic's
// upDown(), so what is typed never needs checking; the new value comes back through render(). The
// arrows are named after the edit: "Edit1" gives "UpDown1Up" and "UpDown1Down".
QWidget *Tconfport::upDownEdit(QLineEdit *&edit, const char *name, UpDownControl control) {
  auto *box = new QWidget(this);
  auto *layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  edit = new QLineEdit(box);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  // Wide enough for the longest text its up-down gives ("0.99", "-10"), whatever the font.
  edit->setFixedWidth(std::max(60, edit->fontMetrics().horizontalAdvance("-0.999") + 16));
  layout->addWidget(edit);
  const QString upDownName = control == UpDownControl::OffsetUpDown
                                 ? QString("UpDown3")
                                 : QString(name).replace("Edit", "UpDown");
  for (const auto direction : {UpDownDirection::Up, UpDownDirection::Down}) {
    auto *button = new QToolButton(box);
    const bool up = direction == UpDownDirection::Up;
    button->setObjectName(upDownName + (up ? "Up" : "Down"));
    button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    layout->addWidget(button);
    // The control and the direction are captured by value, because the parameter and the loop
    // variable are gone by the time of a click.
    connect(button, &QToolButton::clicked, this, [this, control, direction] {
      links_.logic.upDown(control, direction);
      changed();
    });
  }
  layout->addStretch();
  return box;
}

// Writes the whole state into the widgets, so it can be called after any change without knowing
// what changed. It must not be entered again while it runs: the inner call would clear rendering_
// at its end, and the rest of the outer one would pass for user actions.
void Tconfport::render() {
  rendering_ = true;
  const ConfigControls &controls = links_.controls;
  const ConfigWindowView &view = links_.logic.view();
  const SourceControls &sources = links_.sources.controls();

  setWindowTitle(qtText(view.caption));
  for (std::size_t i = 0; i < radioGroups_.size(); ++i) {
    QButtonGroup *buttons = radioGroups_[i];
    const int item = selectedItem(controls, static_cast<SettingControl>(i));
    // When the stored value has no button, the group must show no choice at all. An exclusive
    // group refuses to uncheck its checked button, so exclusivity is lifted for that one step.
    if (QAbstractButton *wanted = buttons->button(item)) {
      if (!wanted->isChecked()) wanted->setChecked(true);
    } else if (QAbstractButton *checked = buttons->checkedButton()) {
      buttons->setExclusive(false);
      checked->setChecked(false);
      buttons->setExclusive(true);
    }
  }
  // radioGroups_ keeps the button groups, not the boxes around them, so the box is found as the
  // parent of the first button. This needs the buttons to be direct children of the box.
  radioGroups_[static_cast<std::size_t>(SettingControl::RadioGroup2)]
      ->buttons()
      .front()
      ->parentWidget()
      ->setEnabled(view.RadioGroup2Enabled);
  radioGroups_[static_cast<std::size_t>(SettingControl::RadioGroup3)]
      ->buttons()
      .front()
      ->parentWidget()
      ->setEnabled(view.RadioGroup3Enabled);
  coefficientPanel->setVisible(view.coefficientPanelVisible);

  CheckBox2->setChecked(controls.CheckBox2);
  CheckBox5->setChecked(controls.CheckBox5);
  CheckBox5->setVisible(view.CheckBox5Visible);
  // Sits in the left column but is shown and hidden together with the data filters.
  if (evidenceGroup != nullptr) {
    evidenceGroup->setVisible(view.dataFiltersGroupVisible);
    evidenceGroup->render();
  }
  if (motoringOptions != nullptr) motoringOptions->render();
  CheckBox1->setChecked(view.CheckBox1);
  fillExports->setChecked(controls.fillExports);
  // This state comes from the logic, unlike fillExports above, which is read from the controls.
  completeExports->setChecked(links_.logic.completeExports());
  baseLabel->setText(qtText(links_.logic.basePolarText()));
  Label1->setText(qtText(controls.Label1));
  Label1->setVisible(view.Label1Visible);

  CheckListBox1->item(0)->setCheckState(controls.sentenceChecks[kRmcOrVtg] ? Qt::Checked
                                                                           : Qt::Unchecked);
  for (int i = 0; i < CheckListBox2->count(); ++i) {
    const bool checked = controls.sentenceChecks[static_cast<std::size_t>(i + 1)];
    CheckListBox2->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }

  setEditText(Edit1, controls.Edit1);
  setEditText(Edit2, controls.Edit2);
  setEditText(Edit3, controls.Edit3);
  setEditText(Edit4, controls.Edit4);
  if (calibrationPanel != nullptr) calibrationPanel->render();
  setComboText(ComComboBox1, controls.ComComboBox1);
  // No rate stored: the selector shows the rate the port then runs at (the empty text is
  // kept, and stored, until the user chooses one).
  setComboText(ComComboBox2, controls.ComComboBox2.empty() ? std::to_string(kDefaultBaudRate)
                                                           : controls.ComComboBox2);
  // The index is compared first so that an unchanged source is left untouched.
  if (sourceKind->currentIndex() != controls.sourceKind) {
    sourceKind->setCurrentIndex(controls.sourceKind);
  }
  setEditText(sourceHost, controls.sourceHost);
  setEditText(sourcePort, controls.sourcePort);
  // Serial and network fields share the group and exclude each other: exactly one of the two sets
  // is shown.
  const bool serial = controls.sourceKind == kSerialChoice;
  for (QWidget *widget : std::initializer_list<QWidget *>{ComComboBox1, speedLabel, ComComboBox2}) {
    widget->setVisible(serial);
  }
  for (QWidget *widget :
       std::initializer_list<QWidget *>{sourceHostLabel, sourceHost, sourcePortLabel, sourcePort}) {
    widget->setVisible(!serial);
  }
  // Placeholders appear only in an empty field and are not part of its text, so they are not
  // stored. This line clears the host's hint for every kind but UDP, so the TCP and gpsd hints
  // have to be set after it.
  sourceHost->setPlaceholderText(controls.sourceKind == kUdpChoice ? "every interface" : "");
  sourcePort->setPlaceholderText(controls.sourceKind == kGpsdChoice ? "2947" : "10110");
  if (controls.sourceKind == kTcpChoice) sourceHost->setPlaceholderText("192.168.4.1");
  if (controls.sourceKind == kGpsdChoice) sourceHost->setPlaceholderText("localhost");
  showSourceProblem();
  // "Port COM" names a serial port only.
  portGroup->setTitle(serial ? "Port COM" : "Network source");

  CheckBox3->setChecked(sources.CheckBox3);
  CheckBox3->setEnabled(sources.CheckBox3Enabled);
  GroupBox10->setVisible(sources.GroupBox10Visible);
  Button1->setVisible(sources.Button1Visible);
  stoplecture->setVisible(sources.stoplectureVisible);
  // The button stays off for as long as a log recording runs; the run's finished signal leads to
  // the render that asks again.
  recordLogs->setEnabled(!links_.logRecordingRuns());
  recordLogsSummary->setText(qtText(links_.recordLogsSummary));
  // An empty summary hides the label, which then takes no room in the group.
  recordLogsSummary->setVisible(!links_.recordLogsSummary.empty());
  CheckBox4->setChecked(sources.CheckBox4);
  setEditText(LabeledEdit1, controls.LabeledEdit1);
  LabeledEdit1->setVisible(sources.LabeledEdit1Visible);

  BitBtn1->setVisible(view.buttonsVisible);
  BitBtn2->setVisible(view.buttonsVisible);
  // A hidden group counts with width 0 in fitToScreen(), so these lines have to stay above that
  // call.
  sentencesGroup->setVisible(view.sentencesGroupVisible);
  exportGroup->setVisible(view.exportGroupVisible);
  dataToUseGroup->setVisible(view.dataToUseGroupVisible);
  filtersGroup->setVisible(view.dataFiltersGroupVisible);
  // Comes after all texts and visibilities are set, since it measures them. Both fitting calls run
  // before rendering_ is cleared.
  fitToScreen();
  fitTexts(this);
  rendering_ = false;
}

// The common end of the handlers that change more than a text. The window is rendered first, so
// the owner's callback finds it up to date; an empty callback is allowed.
void Tconfport::changed() {
  render();
  if (afterChange_) afterChange_();
}

// Activation comes when the window opens and again each time the user returns to it, for example
// from a file dialog. activated() runs before changed() so that the render shows what it brought
// in.
bool Tconfport::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate) {
    links_.activated();
    changed();
  }
  return QDialog::event(event);
}

void Tconfport::showEvent(QShowEvent *event) {
  // Shown (not merely coming back from one of its own dialogs): the next activation reads.
  if (!event->spontaneous()) links_.logic.opened();
  QDialog::showEvent(event);
}

// Shows why the host and port make no source, or hides the label when they do. With the serial
// port chosen the text is empty whatever the network fields contain, so leftovers there cannot
// keep the window open.
void Tconfport::showSourceProblem() {
  const bool network = links_.controls.sourceKind != kSerialChoice;
  const std::string problem = network ? chosenSourceName(links_.controls).error : std::string();
  sourceProblem->setText(qtText(problem));
  sourceProblem->setVisible(!problem.empty());
}

// Every way of closing ends here, because QDialog sends accept(), reject(), Escape and the title
// bar's close through done(). A window that is not visible skips both the source check and the
// work of closing, so a second call does not repeat them.
void Tconfport::done(int result) {
  if (isVisible() && links_.controls.sourceKind != kSerialChoice &&
      !chosenSourceName(links_.controls).error.empty()) {
    // Kept open with what was typed, the message beside the fields, until the host and port
    // make a source (or "Serial port" is chosen again).
    showSourceProblem();
    (links_.controls.sourceHost.empty() ? sourceHost : sourcePort)->setFocus();
    // QDialog::done() has not run, so the window stays open and a modal exec() goes on waiting.
    return;
  }
  if (isVisible()) {
    // Runs while the window is still open, with the controls holding the last texts. The dialog is
    // hidden next, and changed() then lets the owner act on the final state.
    links_.closed();
    QDialog::done(result);
    changed();
    return;
  }
  QDialog::done(result);
}

}  // namespace halvane
