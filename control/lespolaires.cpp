/*
 * Builds the main window, its panels and its timers, and keeps them in step with a Session that
 * holds the state. User actions, timer ticks and serial bytes go to Session handlers, and render()
 * then takes a fresh view of the session and writes it into the widgets. While render() writes,
 * rendering_ is set, so that signals raised by its own changes are not taken for user input.
 * ProgramWindows joins the main window to the other windows, registers them with the platform and
 * hands them a way to repaint it; its start() must bring up the session before the first render.
 */
#include "control/lespolaires.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygon>
#include <QSignalBlocker>
#include <QString>
#include <QVBoxLayout>

#include "control/qtplatform.h"
#include "nmea/qtserialport.h"
#include "nmea/terminal.h"

namespace halvane {
namespace {

// The length comes from the view, so the bytes need no closing zero.
QString text(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// The design colours of the surfaces, until the colour settings paint them.
constexpr std::int32_t kCream = 0xF0FBFF;
// The bytes run blue, green, red: 0xF0CAA6 is blue F0, green CA, red A6.
constexpr std::int32_t kSkyBlue = 0xF0CAA6;
constexpr std::int32_t kSilver = 0xC0C0C0;

// Labels draw their text with WindowText, buttons with ButtonText and input fields with Text, so
// setting all three lets one helper serve each kind of widget.
void setFontColour(QWidget *widget, std::int32_t bgr) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colourFromBgr(bgr));
  palette.setColor(QPalette::ButtonText, colourFromBgr(bgr));
  palette.setColor(QPalette::Text, colourFromBgr(bgr));
  widget->setPalette(palette);
}

// Without autoFillBackground a plain child widget lets its parent's colour show through. Item
// views paint their cells area with Base instead of Window, which is why the list and the table
// pass that role.
void setBackground(QWidget *widget, std::int32_t bgr, QPalette::ColorRole role = QPalette::Window) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(role, colourFromBgr(bgr));
  widget->setPalette(palette);
}

// render() runs after each event, so an unchanged text is left alone to spare the label an update
// and a new layout.
void setText(QLabel *label, const std::string &value) {
  const QString shown = text(value);
  if (label->text() != shown) label->setText(shown);
}

// A null name is for fixed captions that no code looks up or changes later. The parent owns the
// label.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption = QString()) {
  auto *label = new QLabel(caption, parent);
  if (name != nullptr) label->setObjectName(name);
  return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                        const QString &hint = QString()) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

// A small sail and hull: the mark of a boat polar.
QPixmap boatMark() {
  QPixmap pixmap(22, 22);
  // A new pixmap starts with undefined content, so it must be filled before painting.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 128));
  painter.drawPolygon(QPolygon({QPoint(11, 1), QPoint(11, 16), QPoint(3, 16)}));
  painter.setBrush(QColor(128, 0, 0));
  painter.drawPolygon(QPolygon({QPoint(2, 17), QPoint(20, 17), QPoint(17, 21), QPoint(5, 21)}));
  return pixmap;
}

// The mode group's and the sea state group's items, two columns each.
QButtonGroup *fillRadioGroup(QGroupBox *group, const QStringList &items) {
  auto *buttons = new QButtonGroup(group);
  buttons->setExclusive(true);
  auto *grid = new QGridLayout(group);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto *button = new QRadioButton(items[i], group);
    // The name is built from the group's own, so the caller must name the group first: item 2 of
    // RadioGroup1 becomes RadioGroup1_2.
    button->setObjectName(QString("%1_%2").arg(group->objectName()).arg(i));
    // The id is the item's index. The click handlers cast it straight to an enum, so the order of
    // the items must match the enum's values.
    buttons->addButton(button, i);
    // Items fill row by row: item 3 goes to row 1, column 1.
    grid->addWidget(button, i / 2, i % 2);
  }
  return buttons;
}

// Ids start at 0, so a number without a button, such as -1, means that nothing is to be selected.
void selectRadio(QButtonGroup *buttons, int item) {
  QAbstractButton *wanted = buttons->button(item);
  if (wanted != nullptr) {
    if (!wanted->isChecked()) wanted->setChecked(true);
    return;
  }
  // No item: an exclusive group cannot be cleared while exclusive.
  if (buttons->checkedButton() == nullptr) return;
  buttons->setExclusive(false);
  buttons->checkedButton()->setChecked(false);
  buttons->setExclusive(true);
}

}  // namespace

// The signal goes out on the press, not on the release as with a push button, and before QLabel
// sees the event.
void ClickableLabel::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QLabel::mousePressEvent(event);
}

Tpolairedubateau::Tpolairedubateau(Session &session, QtSerialPort &port, QWidget *parent)
    : QWidget(parent), session_(session), port_(port) {
  setObjectName("Tpolairedubateau");
  setWindowTitle(text(kApplicationTitle));
  setBackground(this, kCream);
  // The panels must exist before the first resize event, since layoutPanels() uses their pointers
  // without checking them.
  buildTopBar();
  buildLeftPanel();
  buildRightPanel();
  resize(1024, 600);
  setMinimumSize(800, 560);

  // The timers only get their intervals here. syncTimer() starts and stops them from what the
  // session's view asks for.
  Timer1.setObjectName("Timer1");
  Timer1.setInterval(kTimer1Interval);
  Timer2.setObjectName("Timer2");
  Timer2.setInterval(kTimer2Interval);
  timerlecturenmea.setObjectName("timerlecturenmea");
  timerlecturenmea.setInterval(kReplayInterval);
  connect(&Timer1, &QTimer::timeout, this, &Tpolairedubateau::timer1Timeout);
  connect(&Timer2, &QTimer::timeout, this, &Tpolairedubateau::timer2Timeout);
  connect(&timerlecturenmea, &QTimer::timeout, this, &Tpolairedubateau::timerlecturenmeaTimeout);

  // Both callbacks keep a pointer to this window, so the port must not call them after the window
  // is gone.
  port_.onBytes([this](std::string_view bytes) {
    session_.serialBytesReceived(bytes);
    render();
  });
  // The text passed with the loss is not used; the session learns only that the port is gone.
  port_.onLost([this](const std::string &) {
    session_.serialPortLost();
    render();
  });
}

// The controls inside Panel9 have fixed places, set here once. The panels themselves are placed by
// layoutPanels().
void Tpolairedubateau::buildTopBar() {
  Panel7 = new QFrame(this);
  Panel7->setObjectName("Panel7");

  RadioGroup2 = new QGroupBox(Panel7);
  RadioGroup2->setObjectName("RadioGroup2");
  QStringList modes;
  for (std::string_view item : kModeItems) modes << text(item);
  modeButtons = fillRadioGroup(RadioGroup2, modes);
  setBackground(RadioGroup2, 0x800080);  // purple: the recording choice
  // The radio buttons inherit the group's palette, so this one change makes their captions
  // readable on the purple.
  QPalette modePalette = RadioGroup2->palette();
  modePalette.setColor(QPalette::WindowText, Qt::white);
  RadioGroup2->setPalette(modePalette);
  // A change of choice raises the signal twice, once for the button going off and once for the one
  // going on. Only the second counts, and neither does when selectRadio() caused it from render().
  connect(modeButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (rendering_ || !checked) return;
    session_.radioGroup2Click(static_cast<RecordingMode>(id));
    render();
  });

  Panel9 = new QFrame(Panel7);
  Panel9->setObjectName("Panel9");
  enronof = makeButton(Panel9, "enronof", "Enregistrement ON");
  enronof->setMouseTracking(true);
  ecourant = makeButton(Panel9, "ecourant", "Edit the current");
  Label25 = new ClickableLabel("Port COM  :", Panel9);
  Label25->setObjectName("Label25");
  Label25->setToolTip("Cliquer pour avoir le menu Port COM ");
  Label25->setCursor(Qt::PointingHandCursor);
  Label23 = makeLabel(Panel9, "Label23");
  Label23->setAlignment(Qt::AlignCenter);
  BitBtn3 = makeButton(Panel9, "BitBtn3", "Conf", "Cliquer pour configurer");
  BitBtn1 = makeButton(Panel9, "BitBtn1", "Hellp", "Cliquer pour aide");
  ListBox1 = new QListWidget(Panel9);
  ListBox1->setObjectName("ListBox1");
  // The list is for display only: it takes no focus or selection and shows no scroll bars in its
  // 22 pixels of height.
  ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
  ListBox1->setFocusPolicy(Qt::NoFocus);
  stopnmea = makeButton(Panel9, "stopnmea", "Stop");
  Button1 = makeButton(Panel9, "Button1", "+", "Cliquer pour agrandir");

  enronof->setGeometry(4, 4, 116, 26);
  ecourant->setGeometry(4, 32, 116, 26);
  Label25->setGeometry(128, 8, 76, 18);
  Label23->setGeometry(206, 6, 130, 22);
  BitBtn3->setGeometry(344, 4, 70, 26);
  BitBtn1->setGeometry(418, 4, 70, 26);
  ListBox1->setGeometry(128, 34, 262, 22);
  stopnmea->setGeometry(394, 32, 54, 26);
  Button1->setGeometry(452, 32, 36, 26);

  connect(enronof, &QPushButton::clicked, this, [this] { forward(&Session::enronofClick); });
  connect(ecourant, &QPushButton::clicked, this, [this] { forward(&Session::ecourantClick); });
  connect(Label25, &ClickableLabel::clicked, this, [this] { forward(&Session::label25Click); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { forward(&Session::bitBtn3Click); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { forward(&Session::bitBtn1Click); });
  connect(stopnmea, &QPushButton::clicked, this, [this] { forward(&Session::stopnmeaClick); });
  connect(Button1, &QPushButton::clicked, this, [this] { forward(&Session::button1Click); });
}

// The groups are only created and filled here. Their places come from layoutPanels() and their
// visibility from render().
void Tpolairedubateau::buildLeftPanel() {
  Panel3 = new QFrame(this);
  Panel3->setObjectName("Panel3");
  setBackground(Panel3, kSkyBlue);

  // The curve choice of the diagram fills this group once the diagram exists.
  GroupBox1 = new QGroupBox("Show graphics", Panel3);
  GroupBox1->setObjectName("GroupBox1");
  setBackground(GroupBox1, kSilver);
  Panel1 = new QFrame(GroupBox1);
  Panel1->setObjectName("Panel1");
  // The 20 pixels at the top leave room for the group's title.
  Panel1->setGeometry(4, 20, 268, 145);

  dataUsedGroup = new QGroupBox("Data used", Panel3);
  dataUsedGroup->setObjectName("dataUsedGroup");
  auto *dataGrid = new QGridLayout(dataUsedGroup);
  dataGrid->setContentsMargins(6, 4, 6, 4);
  dataGrid->setVerticalSpacing(1);
  Label12 = makeLabel(dataUsedGroup, "Label12");
  Label13 = makeLabel(dataUsedGroup, "Label13");
  Label14 = makeLabel(dataUsedGroup, "Label14");
  Label15 = makeLabel(dataUsedGroup, "Label15");
  Label16 = makeLabel(dataUsedGroup, "Label16");
  Label17 = makeLabel(dataUsedGroup, "Label17");
  Label18 = makeLabel(dataUsedGroup, "Label18");
  // These two stay red: render() changes their text but not their colour.
  setFontColour(Label17, kColourRed);
  setFontColour(Label18, kColourRed);
  anglemoyvent = makeLabel(dataUsedGroup, "anglemoyvent");
  vmoyvent = makeLabel(dataUsedGroup, "vmoyvent");
  vmoy = makeLabel(dataUsedGroup, "vmoy");
  vmoypourcent = makeLabel(dataUsedGroup, "vmoypourcent");
  QFont bold = vmoypourcent->font();
  bold.setBold(true);
  vmoypourcent->setFont(bold);
  // The unnamed labels are fixed captions, so no pointer to them is kept.
  dataGrid->addWidget(makeLabel(dataUsedGroup, nullptr, "Wind "), 0, 0);
  dataGrid->addWidget(Label12, 0, 1);
  dataGrid->addWidget(makeLabel(dataUsedGroup, nullptr, "Speed "), 0, 2);
  dataGrid->addWidget(Label13, 0, 3);
  dataGrid->addWidget(makeLabel(dataUsedGroup, nullptr, "Angle "), 1, 0);
  dataGrid->addWidget(Label14, 1, 1);
  dataGrid->addWidget(makeLabel(dataUsedGroup, nullptr, "Wind "), 1, 2);
  dataGrid->addWidget(Label16, 1, 3);
  dataGrid->addWidget(makeLabel(dataUsedGroup, nullptr, "Boat "), 2, 0);
  dataGrid->addWidget(Label15, 2, 1);
  dataGrid->addWidget(Label18, 2, 2, 1, 2);
  dataGrid->addWidget(Label17, 3, 0, 1, 4);
  dataGrid->addWidget(makeLabel(dataUsedGroup, nullptr, "Average"), 4, 0, 1, 4);
  dataGrid->addWidget(anglemoyvent, 5, 0, 1, 2);
  dataGrid->addWidget(vmoyvent, 5, 2, 1, 2);
  dataGrid->addWidget(vmoy, 6, 0, 1, 2);
  dataGrid->addWidget(vmoypourcent, 6, 2, 1, 2);
  // The empty last row takes the spare height, which keeps the rows above packed together.
  dataGrid->setRowStretch(7, 1);

  modifyPolarGroup = new QGroupBox("Modify this polar", Panel3);
  modifyPolarGroup->setObjectName("modifyPolarGroup");
  auto *modify = new QVBoxLayout(modifyPolarGroup);
  BitBtn5 = makeButton(modifyPolarGroup, "BitBtn5", "Edit and modify this polar");
  BitBtn8 = makeButton(modifyPolarGroup, "BitBtn8", "Edit a new polar");
  modify->addWidget(BitBtn5);
  modify->addWidget(BitBtn8);
  modify->addStretch();
  connect(BitBtn5, &QPushButton::clicked, this, [this] { forward(&Session::bitBtn5Click); });
  connect(BitBtn8, &QPushButton::clicked, this, [this] { forward(&Session::bitBtn8Click); });

  loadPolarGroup = new QGroupBox("Load a polar", Panel3);
  loadPolarGroup->setObjectName("loadPolarGroup");
  auto *load = new QGridLayout(loadPolarGroup);
  load->setContentsMargins(6, 2, 6, 2);
  ComboBox1 = new QComboBox(loadPolarGroup);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  // Pressing Enter must not add the typed text to the list, because render() compares the entries
  // with the session's and would rebuild them.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  BitBtn2 = makeButton(loadPolarGroup, "BitBtn2", "OK");
  Button2 = makeButton(loadPolarGroup, "Button2", "Load an existing polar");
  load->addWidget(ComboBox1, 0, 0);
  load->addWidget(BitBtn2, 0, 1);
  load->addWidget(Button2, 1, 0, 1, 2);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { forward(&Session::bitBtn2Click); });
  // The list's text is the control's own value: typing in it only changes that text.
  connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString &typed) {
    // No render() follows, so the field is not rewritten while the user is typing. The guard keeps
    // the clearing and refilling in render() from overwriting the session's text.
    if (!rendering_) session_.choice().ComboBox1Text = typed.toStdString();
  });
  ComboBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  Rename1 = new QAction("Rename", this);
  Rename1->setObjectName("Rename1");
  connect(ComboBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    // render() sets this visibility from the view. When the action is hidden, no menu opens at
    // all, instead of an empty one.
    if (!Rename1->isVisible()) return;
    QMenu menu(this);
    menu.addAction(Rename1);
    // The position arrives in the box's own coordinates, while the menu needs screen coordinates.
    // exec() returns once the menu is closed, so the menu can live on the stack.
    menu.exec(ComboBox1->mapToGlobal(at));
  });
  connect(Rename1, &QAction::triggered, this, [this] {
    // lineEdit() is null for a box that is not editable. The handler needs this flag as an
    // argument, so forward(), which takes handlers without arguments, cannot be used.
    const bool selected = ComboBox1->lineEdit() != nullptr && ComboBox1->lineEdit()->hasSelectedText();
    session_.rename1Click(selected);
    render();
  });
  connect(Button2, &QPushButton::clicked, this, [this] { forward(&Session::button2Click); });
  // The signal comes when the user picks an entry, even the one already shown, so picking the same
  // polar again reaches the session too.
  connect(ComboBox1, &QComboBox::textActivated, this, [this](const QString &entry) {
    if (rendering_) return;
    session_.comboBox1Change(entry.toStdString());
    render();
  });

  seaStateGroup = new QGroupBox("Sea state", Panel3);
  seaStateGroup->setObjectName("seaStateGroup");
  auto *sea = new QVBoxLayout(seaStateGroup);
  sea->setContentsMargins(6, 2, 6, 2);
  sea->setSpacing(2);
  RadioGroup1 = new QGroupBox(seaStateGroup);
  RadioGroup1->setObjectName("RadioGroup1");
  // The positions are the SeaState values used by the click handler below: Typical is 0 and
  // Roughest is 3.
  seaStateButtons = fillRadioGroup(RadioGroup1, {"Typical", "Quiet", "Rough", "Roughest"});
  seaStateMemo = makeLabel(seaStateGroup, "seaStateMemo",
                           "If Quiet, Rough or Roughest is checked\n"
                           "the polar name is auto changed, otherwise\n"
                           "if Typical is checked, its the polar with the boat name.");
  seaStateMemo->setWordWrap(true);
  QFont small = seaStateMemo->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  seaStateMemo->setFont(small);
  sea->addWidget(RadioGroup1);
  sea->addWidget(seaStateMemo);
  sea->addStretch();
  connect(seaStateButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (rendering_ || !checked) return;
    session_.radioGroup1Click(static_cast<SeaState>(id));
    render();
  });
}

void Tpolairedubateau::buildRightPanel() {
  Panel4 = new QFrame(this);
  Panel4->setObjectName("Panel4");
  setBackground(Panel4, kSkyBlue);

  // The extra row and column hold the headers as ordinary cells, so a cell has the same row and
  // column numbers here as in PolarTable, with 0 for the headers.
  StringGrid1 = new QTableWidget(kPolarRows + 1, kPolarColumns + 1, Panel4);
  StringGrid1->setObjectName("StringGrid1");
  // The built-in headers are hidden but still set the row height and the column width.
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  // Cells cannot be edited in place; a double click goes to the session instead, whichever cell it
  // hits.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->verticalHeader()->setDefaultSectionSize(21);
  setBackground(StringGrid1, kCream, QPalette::Base);
  const PolarTable headers;  // the header texts are the same for every table
  for (int row = 0; row <= kPolarRows; ++row) {
    for (int column = 0; column <= kPolarColumns; ++column) {
      auto *item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      if (row == 0 || column == 0) {
        item->setText(text(headers.headerText(column, row)));
        item->setBackground(colourFromBgr(kSkyBlue));
        // Enabled without selectable: a header cell looks normal but cannot be selected.
        item->setFlags(Qt::ItemIsEnabled);
      }
      // The table takes ownership of the item. Every cell gets one, which lets renderTable() use
      // item() without a null check.
      StringGrid1->setItem(row, column, item);
    }
  }
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { forward(&Session::stringGrid1DblClick); });

  nompolaire = new ClickableLabel(Panel4);
  nompolaire->setObjectName("nompolaire");
  nompolaire->setAlignment(Qt::AlignCenter);
  nompolaire->setToolTip(text(kNompolaireHint));
  QFont big = nompolaire->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  nompolaire->setFont(big);
  connect(nompolaire, &ClickableLabel::clicked, this, [this] { forward(&Session::nompolaireClick); });

  Image1 = makeLabel(Panel4, "Image1");
  Image1->setPixmap(boatMark());
  Image1->setToolTip("Indique que c'est la polaire avec le nom du bateau ");
  nboat = makeLabel(Panel4, "nboat");
  nboat->setFont(big);
  cr1 = makeLabel(Panel4, "cr1", "Current < 1 nd");
  cr1->setToolTip(QString::fromUtf8(
      "L'enregistrement est actif que si le courant est inf\u00E9rieur \u00E0 un nd"));
  BitBtn7 = makeButton(Panel4, "BitBtn7", "Regate mode");
  connect(BitBtn7, &QPushButton::clicked, this, [this] { forward(&Session::bitBtn7Click); });

  rangeswind = makeLabel(Panel4, "rangeswind");
  rangedwind = makeLabel(Panel4, "rangedwind");
  pourcent = makeLabel(Panel4, "pourcent");
  Label19 = makeLabel(Panel4, "Label19");
  ecartv = makeLabel(Panel4, "ecartv");
  ecartvvent = makeLabel(Panel4, "ecartvvent");
  ecartdirvent = makeLabel(Panel4, "ecartdirvent");
  problemLabel = makeLabel(Panel4, "problemLabel");
  problemLabel->setWordWrap(true);
  setFontColour(problemLabel, kColourRed);
}

// Runs on each resize and also at the end of render(), because the place of the sea state group
// depends on which groups are visible. The sums are in pixels; the examples below use a window of
// 1024 x 600.
void Tpolairedubateau::layoutPanels() {
  // Positions for a 1024 x 600 design; the right panel and the table take what the window
  // has beyond it.
  const int w = width();
  const int h = height();
  constexpr int kModeWidth = 520;
  constexpr int kModeHeight = 64;
  constexpr int kLeftWidth = 278;
  Panel7->setGeometry(0, 0, w, kModeHeight);
  RadioGroup2->setGeometry(0, 0, kModeWidth, kModeHeight);
  // At the design width this leaves 504 pixels, enough for the controls of Panel9, which end at
  // 488.
  Panel9->setGeometry(kModeWidth, 0, w - kModeWidth, kModeHeight);

  // The side panels start at 57, so they overlap the lower 7 pixels of the top bar. They were
  // created after it and therefore lie on top. A height of 600 leaves them 543.
  const int top = kModeHeight - 7;
  const int panelHeight = h - top;
  Panel3->setGeometry(0, top, kLeftWidth, panelHeight);
  Panel4->setGeometry(kLeftWidth, top, w - kLeftWidth, panelHeight);

  GroupBox1->setGeometry(2, 2, 275, 169);
  dataUsedGroup->setGeometry(2, 171, 275, 193);
  // This is the same rectangle as the data group's. Shown together, the later-created group would
  // cover the other, so the view's flags decide what is seen.
  modifyPolarGroup->setGeometry(2, 171, 275, 193);
  // "Load a polar" and "Sea state" share the rest; both show in the confirmation mode.
  const int lower = 171 + 193;
  const int loadHeight = 76;
  loadPolarGroup->setGeometry(2, lower, 275, loadHeight);
  // isVisibleTo() tells whether the group is hidden within its panel, and works before the window
  // itself is shown, when isVisible() would still be false. The sea state group starts at 440
  // below a visible load group, else at 364.
  const int seaTop = loadPolarGroup->isVisibleTo(Panel3) ? lower + loadHeight : lower;
  // At the design height it gets 543 - 440 = 103 pixels; in a low window it keeps at least 60.
  seaStateGroup->setGeometry(2, seaTop, 275, std::max(60, panelHeight - seaTop));

  const int tableWidth = w - kLeftWidth - 8;
  // The 78 pixels kept back hold the name line, the summary line and the problem text: 543 - 78 =
  // 465 for the table.
  const int tableHeight = panelHeight - 78;
  StringGrid1->setGeometry(4, 4, tableWidth, tableHeight);
  // Adding 0.5 before the cast rounds to the nearest pixel: 738 / 20.5 gives 36.
  const int columnWidth = static_cast<int>(tableWidth / 20.5 + 0.5);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(columnWidth);

  const int below = 4 + tableHeight + 2;
  nompolaire->setGeometry(4 + tableWidth / 4, below, tableWidth / 2, 24);
  Image1->setGeometry(8, below + 1, 22, 22);
  nboat->setGeometry(34, below, 4 + tableWidth / 4 - 40, 24);
  BitBtn7->setGeometry(4 + tableWidth * 3 / 4 + 6, below, 110, 24);
  cr1->setGeometry(4 + tableWidth * 3 / 4 + 122, below, 110, 24);

  const int summaryTop = below + 26;
  QLabel *summary[] = {rangeswind, rangedwind, pourcent, Label19, ecartv, ecartvvent, ecartdirvent};
  const int step = tableWidth / 7;
  // The seven labels share the width evenly: 738 / 7 gives steps of 105 pixels.
  for (int i = 0; i < 7; ++i) summary[i]->setGeometry(4 + i * step, summaryTop, step, 18);
  // The problem text gets all the height that is left, 28 pixels at the design size, for its
  // wrapped lines.
  problemLabel->setGeometry(4, summaryTop + 18, tableWidth, panelHeight - summaryTop - 18);
}

void Tpolairedubateau::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutPanels();
}

// Writes only the cells whose text differs from shownCells_, the copy of what the grid shows. Code
// that changed a cell's text elsewhere would make that copy wrong, and the cell would then not be
// repainted. Row 0 and column 0 are skipped because their headers are fixed.
void Tpolairedubateau::renderTable() {
  const PolarTable &table = session_.table();
  for (int column = 1; column <= kPolarColumns; ++column) {
    for (int row = 1; row <= kPolarRows; ++row) {
      const std::string &cell = table.cellText(column, row);
      // The copy is stored column by column from 0: column 1, row 1 is entry 0, and column 2, row
      // 1 is entry kPolarRows.
      std::string &shown = shownCells_[static_cast<std::size_t>((column - 1) * kPolarRows + row - 1)];
      if (shown == cell) continue;
      shown = cell;
      StringGrid1->item(row, column)->setText(text(cell));
    }
  }
}

// Shows one snapshot of the session, taken at the start. It can be called at any time after the
// window is built, and handlers rely on it to make their changes visible.
void Tpolairedubateau::render() {
  const MainWindowView view = session_.view();
  // Must be set before the first widget changes. An early return before it is cleared would leave
  // the window ignoring radio buttons, typed text and list choices.
  rendering_ = true;

  // An empty caption keeps the title already shown.
  if (!view.caption.empty()) setWindowTitle(text(view.caption));
  selectRadio(modeButtons, view.RadioGroup2);
  selectRadio(seaStateButtons, view.RadioGroup1);

  enronof->setText(text(view.enronofCaption));
  setFontColour(enronof, view.enronofFontColour);
  enronof->setToolTip(text(view.enronofHint));
  setText(nompolaire, view.nompolaireText);
  setFontColour(nompolaire, view.nompolaireFontColour);

  setText(Label23, view.Label23);
  setBackground(Label23, view.Label23Colour);
  ListBox1->clear();
  for (const std::string &entry : view.ListBox1) {
    // The entry may still carry its line end, which would show in the list. The loop takes off one
    // character at a time, so a closing "\r\n" goes completely.
    QString line = text(entry);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    ListBox1->addItem(line);
  }
  setBackground(ListBox1, view.ListBox1Colour, QPalette::Base);
  // The button follows the running replay directly and not a flag of the view.
  stopnmea->setVisible(session_.sources().replayActive());

  setText(Label12, view.Label12);
  setText(Label13, view.Label13);
  setText(Label14, view.Label14);
  setText(Label15, view.Label15);
  setText(Label16, view.Label16);
  setText(Label17, view.Label17);
  setText(Label18, view.Label18);
  setText(vmoypourcent, view.vmoypourcent);
  setText(anglemoyvent, view.anglemoyvent);
  setFontColour(anglemoyvent, view.anglemoyventColour);
  setText(vmoyvent, view.vmoyvent);
  setFontColour(vmoyvent, view.vmoyventColour);
  setText(vmoy, view.vmoy);

  setText(rangeswind, view.rangeswind);
  setText(rangedwind, view.rangedwind);
  setText(pourcent, view.pourcent);
  setText(Label19, view.Label19);
  setText(ecartv, view.ecartv);
  setText(ecartvvent, view.ecartvvent);
  setText(ecartdirvent, view.ecartdirvent);
  setText(nboat, view.nboat);
  cr1->setVisible(view.cr1Visible);

  BitBtn7->setVisible(view.BitBtn7Visible);
  dataUsedGroup->setVisible(view.dataUsedVisible);
  seaStateGroup->setVisible(view.seaStateVisible);
  modifyPolarGroup->setVisible(view.modifyPolarVisible);
  loadPolarGroup->setVisible(view.loadPolarVisible);
  BitBtn8->setVisible(view.BitBtn8Visible);
  BitBtn2->setVisible(view.BitBtn2Visible);
  Image1->setVisible(view.Image1Visible);
  Rename1->setVisible(view.Rename1Visible);
  StringGrid1->setVisible(view.StringGrid1Visible);

  QStringList items;
  for (const std::string &item : view.ComboBox1Items) items << text(item);
  QStringList shownItems;
  for (int i = 0; i < ComboBox1->count(); ++i) shownItems << ComboBox1->itemText(i);
  // The list is rebuilt only when its entries differ, since clearing it on each tick would disturb
  // a user who has it open.
  if (shownItems != items) {
    ComboBox1->clear();
    ComboBox1->addItems(items);
  }
  // This comes after the rebuild because clear() also empties the text field. In an editable box
  // the text need not be one of the entries. Equal text is left alone, which keeps the user's
  // cursor in place.
  if (ComboBox1->currentText() != text(view.ComboBox1Text)) {
    ComboBox1->setCurrentText(text(view.ComboBox1Text));
  }
  ComboBox1->setEnabled(view.ComboBox1Enabled);
  Button2->setVisible(view.Button2Visible);
  setFontColour(BitBtn2, view.BitBtn2FontColour);

  setFontColour(ecourant, view.ecourantFontColour);
  BitBtn1->setEnabled(view.BitBtn1Enabled);
  BitBtn5->setEnabled(view.BitBtn5Enabled);
  BitBtn8->setEnabled(view.BitBtn8Enabled);
  BitBtn7->setEnabled(view.BitBtn7Enabled);
  ecourant->setEnabled(view.ecourantEnabled);

  setText(problemLabel, view.problemText);
  setFontColour(problemLabel, view.problemColour);

  renderTable();
  // The layout has to follow the visibility changes above, since it asks whether the load group is
  // shown.
  layoutPanels();
  rendering_ = false;
  // viewer_ stays null until ProgramWindows sets it, and a closed viewer needs no refresh.
  if (viewer_ != nullptr && viewer_->isVisible()) viewer_->refresh();

  syncTimer(Timer1, view.Timer1Enabled);
  syncTimer(Timer2, view.Timer2Enabled);
  syncTimer(timerlecturenmea, view.timerlecturenmeaEnabled);
}

// render() can run more often than a timer's interval, for example with each batch of serial
// bytes. Calling start() each time would begin the interval anew and could keep the timer from
// firing.
void Tpolairedubateau::syncTimer(QTimer &timer, bool enabled) {
  // A running timer keeps its rhythm: it is only started when it was stopped.
  if (enabled && !timer.isActive()) timer.start();
  if (!enabled && timer.isActive()) timer.stop();
}

// The handler runs to its end first, so render() shows the state it leaves behind.
void Tpolairedubateau::forward(void (Session::*handler)()) {
  (session_.*handler)();
  render();
}

void Tpolairedubateau::timer1Timeout() { forward(&Session::timer1Tick); }
void Tpolairedubateau::timer2Timeout() { forward(&Session::timer2Tick); }
void Tpolairedubateau::timerlecturenmeaTimeout() { forward(&Session::replayTick); }

void Tpolairedubateau::activated() { forward(&Session::formActivate); }

bool Tpolairedubateau::event(QEvent *event) {
  // Every activation runs the session's; one that comes while an earlier one is still running
  // (a dialog it opened has closed) is queued by the session, not lost and not nested.
  if (event->type() == QEvent::WindowActivate) activated();
  // The base class still gets the event, so Qt's own handling of an activation goes on.
  return QWidget::event(event);
}

// The session may refuse to close. Then the event is ignored, and the window and its timers go on
// as before.
void Tpolairedubateau::closeEvent(QCloseEvent *event) {
  if (!session_.formCloseQuery()) {
    event->ignore();
    return;
  }
  session_.formClose();
  // No render() follows the close, so the timers are stopped here directly; a later tick would
  // call into a closed session.
  Timer1.stop();
  Timer2.stop();
  timerlecturenmea.stop();
  event->accept();
}

// The other windows take the main window's address or a callback that renders it, so mainWindow
// has to be constructed before them. Members are built in the order of their declaration, not of
// this list.
ProgramWindows::ProgramWindows(Session &session_, QtSerialPort &port, QtPlatform &platform)
    : session(session_),
      mainWindow(session_, port),
      configuration(session_, [this] { mainWindow.render(); }, &mainWindow),
      boatName(session_, [this] { mainWindow.render(); }, &mainWindow),
      // A window of its own, not a child of the main window: its controls keep the names of
      // the main window's (StringGrid1, GroupBox1, BitBtn1...), and a search by name from the
      // main window must find the main window's own.
      editor(session_, [this] { mainWindow.render(); }),
      viewer(session_.sources().viewer(), &mainWindow),
      rename(session_, &mainWindow) {
  platform.setParentWindow(&mainWindow);
  platform.registerWindow(WindowId::Configuration, &configuration);
  platform.registerWindow(WindowId::BoatName, &boatName);
  platform.registerWindow(WindowId::Editor, &editor);
  // An editor save loads its polar again: the main window repaints its table and curve lists.
  editor.host().setCurveListRefresh([this] { mainWindow.render(); });
  platform.registerWindow(WindowId::Viewer, &viewer);
  platform.registerWindow(WindowId::Rename, &rename);
  // From here on, each render() of the main window also refreshes the viewer while it is visible.
  mainWindow.setViewer(&viewer);
}

// The session starts first because both renders read its state. The main window's render also
// starts the timers that the session wants running.
void ProgramWindows::start() {
  session.start();
  session.boatNameWindowCreate();
  mainWindow.render();
  configuration.render();
}

}  // namespace halvane
