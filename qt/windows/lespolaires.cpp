/*
 * Builds the main window, keeps it in step with its presenter and, in ProgramWindows, creates and
 * connects the program's windows. Clicks, timer ticks and bytes from the port go to presenter_;
 * render() then takes a fresh view from it and copies that into the widgets, so the widgets hold
 * no decisions of their own. The flag rendering_ marks that copying, and the handlers of signals
 * that it can set off return at once while it is set. The build functions must run before anything
 * that touches a widget, and layoutPanels() works out positions from layout_ each time.
 */
#include "qt/windows/lespolaires.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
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

#include <algorithm>

#include "nmea/windows1252.h"
#include "qt/links/qtsourcelink.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/terminal.h"
#include "qt/windows/textfit.h"

namespace halvane {
namespace {

// The top bar's two rows of buttons, above the 50 pixels where the side panels begin.
constexpr int kTopRowHeight = 23;
constexpr int kTopRow1 = 2;
// 2 + 23 + 1 = 26, so the second row covers pixels 26 to 48 and ends above the side panels.
constexpr int kTopRow2 = kTopRow1 + kTopRowHeight + 1;

// The design colours of the surfaces, until the colour settings paint them.
constexpr std::int32_t kCream = 0xF0FBFF;
// Written blue, green, red from the high byte to the low one: 0xF0CAA6 is red 0xA6, green 0xCA,
// blue 0xF0.
constexpr std::int32_t kSkyBlue = 0xF0CAA6;
constexpr std::int32_t kSilver = 0xC0C0C0;

// The fill flag is needed because a plain child widget otherwise lets its parent show through.
// Item views paint their cells' ground from QPalette::Base, so callers pass that role for the
// table and the lists.
void setBackground(QWidget *widget, std::int32_t bgr, QPalette::ColorRole role = QPalette::Window) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(role, colourFromBgr(bgr));
  widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption = QString()) {
  auto *label = new QLabel(caption, parent);
  // A fixed caption gets no name, since nothing has to find it or change it later.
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
  // A new pixmap holds undefined pixels, so it is cleared before drawing. The 22 x 22 size is also
  // the one layoutPanels() gives to Image1.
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

// Checks the button with this id; an id without a button, such as -1, means that no choice is to
// be shown. Changing a button sends idToggled, so render() calls this while rendering_ is set.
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

void ClickableLabel::mousePressEvent(QMouseEvent *event) {
  // Sent on the press, without waiting for the release.
  if (event->button() == Qt::LeftButton) emit clicked();
  QLabel::mousePressEvent(event);
}

Tpolairedubateau::Tpolairedubateau(MainWindowPresenter &presenter, QtSourceLink &port,
                                   QWidget *parent)
    : QWidget(parent), presenter_(presenter), port_(port) {
  setObjectName("Tpolairedubateau");
  setWindowTitle(qtText(kApplicationTitle));
  setBackground(this, kCream);
  // The three build functions create the widgets that the list of places below copies as pointers,
  // so they have to come first.
  buildTopBar();
  buildLeftPanel();
  buildRightPanel();
  resize(1024, 600);
  // The layout follows the size; the smallest leaves a 1024 x 600 screen room for the
  // title bar and a panel.
  setMinimumSize(1000, 480);

  // Right clicks that offer to change a surface colour.
  const std::pair<QWidget *, ColourQuestionPlace> places[] = {
      {Panel4, ColourQuestionPlace::MainFreeArea},
      {StringGrid1, ColourQuestionPlace::Table},
      {RadioGroup2, ColourQuestionPlace::ModeGroup},
      {nompolaire, ColourQuestionPlace::DataGroups},
      {dataUsedGroup, ColourQuestionPlace::DataGroups},
      {modifyPolarGroup, ColourQuestionPlace::DataGroups},
      {loadPolarGroup, ColourQuestionPlace::DataGroups},
      {seaStateGroup, ColourQuestionPlace::DataGroups},
      {GroupBox1, ColourQuestionPlace::ShowGraphics}};
  // The lambda takes copies of the pointer and the place, because the array is gone when the
  // constructor returns and the menu request comes much later.
  for (const auto &entry : places) {
    QWidget *place = entry.first;
    const ColourQuestionPlace where = entry.second;
    place->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(place, &QWidget::customContextMenuRequested, this,
            [this, place, where] { askColourChangeAt(place, where); });
  }

  // The three timers named here get an interval but are not started; syncTimer() starts and stops
  // them from the presenter's view at the end of render().
  Timer1.setObjectName("Timer1");
  Timer1.setInterval(kTimer1Interval);
  Timer2.setObjectName("Timer2");
  Timer2.setInterval(kTimer2Interval);
  timerlecturenmea.setObjectName("timerlecturenmea");
  timerlecturenmea.setInterval(kReplayInterval);
  connect(&Timer1, &QTimer::timeout, this, &Tpolairedubateau::timer1Timeout);
  connect(&Timer2, &QTimer::timeout, this, &Tpolairedubateau::timer2Timeout);
  connect(&timerlecturenmea, &QTimer::timeout, this, &Tpolairedubateau::timerlecturenmeaTimeout);

  // Each block of bytes is handed over and followed by a full render(), so what render() does per
  // call has to stay cheap while sentences stream in.
  port_.onBytes([this](std::string_view bytes) {
    presenter_.linkBytesReceived(bytes);
    render();
  });
  // Gives the elapsed milliseconds from which the source status works out its times; it has to run
  // before the first status is drawn.
  clock_.start();
  statusTimer.setObjectName("statusTimer");
  // Runs once a second on its own, because the status depends on the time passed and must change
  // even when no byte arrives.
  statusTimer.setInterval(std::chrono::milliseconds(1000));
  connect(&statusTimer, &QTimer::timeout, this, [this] { renderSourceStatus(); });
  statusTimer.start();
  port_.onChange([this](const LinkChange &change) {
    // The status line hears of every change, with its reason and the wait before the next
    // try; a serial port is tried again by the data watchdog, on no schedule of its own.
    const SourceStatus::Millis now(clock_.elapsed());
    // A link that does not reconnect by itself passes 0 here, so the status line promises no time
    // for the next try.
    const auto retry = port_.reconnectsByItself() ? change.retryIn : std::chrono::milliseconds(0);
    if (change.what == LinkChange::What::Connected) {
      sourceStatus_.connected(now);
    } else if (change.what == LinkChange::What::Lost) {
      sourceStatus_.lost(change.reason, retry, now);
    } else {
      sourceStatus_.failed(change.reason, retry, now);
    }
    // Placed before the return below, so the status line also shows changes that happen inside
    // open().
    renderSourceStatus();
    // A change inside the session's own open() is told by the open's result.
    if (change.duringOpen) return;
    // A failed try has no branch: it changes the status line but not the session, for which the
    // link was not up in the first place.
    if (change.what == LinkChange::What::Connected) {
      presenter_.linkConnected();
    } else if (change.what == LinkChange::What::Lost) {
      presenter_.linkLost();
    }
    render();
  });
}

void Tpolairedubateau::buildTopBar() {
  Panel7 = new QFrame(this);
  Panel7->setObjectName("Panel7");

  RadioGroup2 = new QGroupBox(Panel7);
  RadioGroup2->setObjectName("RadioGroup2");
  QStringList modes;
  for (std::string_view item : kModeItems) modes << qtText(item);
  modeButtons = fillRadioGroup(RadioGroup2, modes, 2);
  // The right end of the group is left free for enronof and ecourant.
  RadioGroup2->layout()->setContentsMargins(6, 2, 128, 2);
  setBackground(RadioGroup2, 0x800080);  // purple: the recording choice
  // Copied after setBackground() so that the purple just set is part of it; taken earlier, it
  // would put the old background back.
  QPalette modePalette = RadioGroup2->palette();
  modePalette.setColor(QPalette::WindowText, Qt::white);
  RadioGroup2->setPalette(modePalette);
  // Choosing another mode sends this signal twice, once for the button going off and once for the
  // one coming on; the test of checked lets the second through. The id is cast straight to
  // RecordingMode, so the order of kModeItems has to follow that enumeration.
  connect(modeButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (rendering_ || !checked) return;
    presenter_.radioGroup2Click(static_cast<RecordingMode>(id));
    render();
  });

  Panel9 = new QFrame(Panel7);
  Panel9->setObjectName("Panel9");
  // The two buttons sit over the right end of the mode group, left of the port status.
  enronof = makeButton(Panel7, "enronof", "Enregistrement ON");
  enronof->setMouseTracking(true);
  ecourant = makeButton(Panel7, "ecourant", "Edit the current");
  motoring = makeButton(Panel7, "motoring", "Motoring");
  // A click flips the button by itself, then render() sets it to what the presenter decided, so a
  // refused click springs back.
  motoring->setCheckable(true);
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
  ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
  ListBox1->setFocusPolicy(Qt::NoFocus);
  // One line, whole: each entry as high as the list (no half line of the next one below
  // it), and a sentence longer than the line ends in "..." with the whole of it in the hint
  // ("+" shows every sentence whole).
  ListBox1->setTextElideMode(Qt::ElideRight);
  stopnmea = makeButton(Panel9, "stopnmea", "Stop");
  Button1 = makeButton(Panel9, "Button1", "+", "Cliquer pour agrandir");

  // Two rows of controls in the part of the bar that the side panels leave visible (they
  // overlap its last 7 pixels).
  enronof->resize(116, kTopRowHeight);
  ecourant->resize(116, kTopRowHeight);
  // Both rows end at the same pixel: the upper one with BitBtn1 at 294 + 70 = 364, the lower one
  // with Button1 at 328 + 36 = 364. A control made wider has to take its pixels from its
  // neighbours in the row.
  Label25->setGeometry(4, kTopRow1 + 2, 76, kTopRowHeight - 4);
  Label23->setGeometry(82, kTopRow1 + 1, 130, kTopRowHeight - 2);
  BitBtn3->setGeometry(220, kTopRow1, 70, kTopRowHeight);
  BitBtn1->setGeometry(294, kTopRow1, 70, kTopRowHeight);
  ListBox1->setGeometry(4, kTopRow2 + 1, 262, kTopRowHeight - 2);
  stopnmea->setGeometry(270, kTopRow2, 54, kTopRowHeight);
  Button1->setGeometry(328, kTopRow2, 36, kTopRowHeight);

  // The buttons of this bar share one path, forward(), which calls the presenter and then redraws.
  connect(enronof, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::enronofClick); });
  connect(ecourant, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::ecourantClick); });
  connect(motoring, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::motoringClick); });
  connect(Label25, &ClickableLabel::clicked, this,
          [this] { forward(&MainWindowPresenter::label25Click); });
  connect(BitBtn3, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::bitBtn3Click); });
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::bitBtn1Click); });
  connect(stopnmea, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::stopnmeaClick); });
  connect(Button1, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::button1Click); });
}

void Tpolairedubateau::buildLeftPanel() {
  Panel3 = new QFrame(this);
  Panel3->setObjectName("Panel3");
  setBackground(Panel3, kSkyBlue);

  buildShowGraphics();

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
  setFontColour(Label17, kColourRed);
  setFontColour(Label18, kColourRed);
  anglemoyvent = makeLabel(dataUsedGroup, "anglemoyvent");
  vmoyvent = makeLabel(dataUsedGroup, "vmoyvent");
  vmoy = makeLabel(dataUsedGroup, "vmoy");
  vmoypourcent = makeLabel(dataUsedGroup, "vmoypourcent");
  // The copied font keeps the family and size of the desktop; just the weight changes.
  QFont bold = vmoypourcent->font();
  bold.setBold(true);
  vmoypourcent->setFont(bold);
  // The grid has four columns, caption and value twice over. Longer texts such as Label17 and
  // Label18 span several columns, so that they do not widen the value columns.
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
  // Polar % and the target beside the instrument values, while the deck outputs send them.
  deck_ = new DeckController(presenter_.run(), this);
  dataGrid->addWidget(deck_->makeSummaryLabel(dataUsedGroup), 7, 0, 1, 4);
  dataGrid->addWidget(deck_->makeButton(dataUsedGroup), 8, 2, 1, 2);
  // The empty row 9 takes the spare height, which keeps the rows above it close together at the
  // top.
  dataGrid->setRowStretch(9, 1);

  modifyPolarGroup = new QGroupBox("Modify this polar", Panel3);
  modifyPolarGroup->setObjectName("modifyPolarGroup");
  auto *modify = new QVBoxLayout(modifyPolarGroup);
  BitBtn5 = makeButton(modifyPolarGroup, "BitBtn5", "Edit and modify this polar");
  BitBtn8 = makeButton(modifyPolarGroup, "BitBtn8", "Edit a new polar");
  modify->addWidget(BitBtn5);
  modify->addWidget(BitBtn8);
  modify->addStretch();
  connect(BitBtn5, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::bitBtn5Click); });
  connect(BitBtn8, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::bitBtn8Click); });

  loadPolarGroup = new QGroupBox("Load a polar", Panel3);
  loadPolarGroup->setObjectName("loadPolarGroup");
  auto *load = new QGridLayout(loadPolarGroup);
  load->setContentsMargins(6, 2, 6, 2);
  ComboBox1 = new QComboBox(loadPolarGroup);
  ComboBox1->setObjectName("ComboBox1");
  // Editable so that a name can be typed, with NoInsert because Enter would otherwise add the
  // typed text as an entry; the entries come from the presenter's view.
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  BitBtn2 = makeButton(loadPolarGroup, "BitBtn2", "OK");
  Button2 = makeButton(loadPolarGroup, "Button2", "Load an existing polar");
  load->addWidget(ComboBox1, 0, 0);
  load->addWidget(BitBtn2, 0, 1);
  load->addWidget(Button2, 1, 0, 1, 2);
  connect(BitBtn2, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::bitBtn2Click); });
  // The list's text is the control's own value: typing in it only changes that text.
  connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString &typed) {
    if (!rendering_) presenter_.polarListText() = typed.toStdString();
  });
  ComboBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  Rename1 = new QAction("Rename", this);
  Rename1->setObjectName("Rename1");
  connect(ComboBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    // The action's visibility, set by render(), decides whether there is a menu at all; an empty
    // menu would otherwise open.
    if (!Rename1->isVisible()) return;
    QMenu menu(this);
    menu.addAction(Rename1);
    menu.exec(ComboBox1->mapToGlobal(at));
  });
  connect(Rename1, &QAction::triggered, this, [this] {
    // A box that is not editable has no line edit, hence the null test before asking for the
    // selection.
    const bool selected =
        ComboBox1->lineEdit() != nullptr && ComboBox1->lineEdit()->hasSelectedText();
    presenter_.rename1Click(selected);
    render();
  });
  connect(Button2, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::button2Click); });
  // Sent when the user picks an entry and not when the program changes the box, unlike
  // editTextChanged.
  connect(ComboBox1, &QComboBox::textActivated, this, [this](const QString &entry) {
    if (rendering_) return;
    presenter_.comboBox1Change(entry.toStdString());
    render();
  });

  seaStateGroup = new QGroupBox("Sea state", Panel3);
  seaStateGroup->setObjectName("seaStateGroup");
  auto *sea = new QVBoxLayout(seaStateGroup);
  sea->setContentsMargins(6, 2, 6, 2);
  sea->setSpacing(2);
  RadioGroup1 = new QGroupBox(seaStateGroup);
  RadioGroup1->setObjectName("RadioGroup1");
  // The button's id is cast directly to SeaState below, so these four captions must stay in the
  // order of that enumeration.
  seaStateButtons = fillRadioGroup(RadioGroup1, {"Typical", "Quiet", "Rough", "Roughest"}, 2);
  seaStateMemo = makeLabel(seaStateGroup, "seaStateMemo",
                           "If Quiet, Rough or Roughest is checked\n"
                           "the polar name is auto changed, otherwise\n"
                           "if Typical is checked, its the polar with the boat name.");
  seaStateMemo->setWordWrap(true);
  QFont small = seaStateMemo->font();
  // Scaled from the desktop's size: a font of 10 points becomes 8.5.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  seaStateMemo->setFont(small);
  sea->addWidget(RadioGroup1);
  sea->addWidget(seaStateMemo);
  sea->addStretch();
  connect(seaStateButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (rendering_ || !checked) return;
    presenter_.radioGroup1Click(static_cast<SeaState>(id));
    render();
  });
}

void Tpolairedubateau::buildShowGraphics() {
  GroupBox1 = new QGroupBox("Show graphics", Panel3);
  GroupBox1->setObjectName("GroupBox1");
  setBackground(GroupBox1, kSilver);
  Panel1 = new QFrame(GroupBox1);
  Panel1->setObjectName("Panel1");
  setBackground(Panel1, kSilver);

  // The curves run on from list to list: item 2 of the second list is curve kItemsPerList + 2,
  // both counted from 0. render() uses the same formula to read the ticks back.
  for (int list = 0; list < kShowGraphicsLists; ++list) {
    auto *checks = new QListWidget(Panel1);
    checks->setObjectName(QString("CheckListBox%1").arg(list + 1));
    checks->setFlow(QListView::LeftToRight);
    checks->setWrapping(false);
    checks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checks->setSelectionMode(QAbstractItemView::SingleSelection);
    checks->setFrameShape(QFrame::NoFrame);
    // The items are added before itemChanged is connected, so filling the list calls no handler.
    for (int item = 0; item < kItemsPerList; ++item) {
      auto *entry = new QListWidgetItem(qtText(curveItemText(list * kItemsPerList + item)));
      entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      entry->setCheckState(Qt::Unchecked);
      checks->addItem(entry);
    }
    // Also sent when render() sets a check state, which is why the guard comes first. The shown
    // ticks live in the presenter's ShowGraphics; the list item just reports the change.
    connect(checks, &QListWidget::itemChanged, this, [this, list, checks](QListWidgetItem *entry) {
      if (rendering_) return;
      checkListItemToggled(presenter_.showGraphics(), list, checks->row(entry),
                           entry->checkState() == Qt::Checked, *this);
      render();
    });
    // A click on an item's text selects it; the tick handler clears the highlight again.
    connect(checks, &QListWidget::itemClicked, this, [this, list, checks](QListWidgetItem *) {
      if (rendering_) return;
      // Remembers the highlighted row; a negative value makes render() clear the selection.
      presenter_.showGraphics().itemIndex[static_cast<std::size_t>(list)] = checks->currentRow();
    });
    checkLists_[static_cast<std::size_t>(list)] = checks;
  }
  // Counts from 1 for names and hints but stores from 0: swatch 3 is named "Shape3", reads "6 kn"
  // and sits at Shape[2].
  for (int swatch = 1; swatch <= kCurveCount; ++swatch) {
    auto *shape = new ColourSwatch(Panel1);
    shape->setObjectName(QString("Shape%1").arg(swatch));
    shape->setToolTip(QString("%1 kn").arg(2 * swatch));
    connect(shape, &ColourSwatch::pressed, this, [this, swatch] {
      swatchPressed(swatch, presenter_.surfaces(), presenter_.colours(), *colourDialogs_, *this);
      render();
    });
    Shape[static_cast<std::size_t>(swatch - 1)] = shape;
  }
  BitBtn4 = makeButton(Panel1, "BitBtn4", "All");
  BitBtn6 = makeButton(Panel1, "BitBtn6", "None");
  connect(BitBtn4, &QPushButton::clicked, this, [this] {
    // The free functions change ShowGraphics and get this window as their host for the redraw of
    // the diagram; render() then brings the check boxes into line.
    bitBtn4Click(presenter_.showGraphics(), *this);
    render();
  });
  connect(BitBtn6, &QPushButton::clicked, this, [this] {
    bitBtn6Click(presenter_.showGraphics(), *this);
    render();
  });

  // The design geometry, inside Panel1, that the proportional layout starts from.
  for (std::size_t i = 0; i < layout_.swatches.size(); ++i) {
    // The swatches start at one and the same place. layoutMainWindow() has to spread them before
    // layoutPanels() can take the width of an item from the distance between the first two.
    layout_.swatches[i] = Geometry{13, 2, 17, 17};
  }
  for (Geometry &list : layout_.checkLists) list = Geometry{0, 21, 258, 22};
  // These numbers are a starting point and not the final geometry; layoutPanels() feeds layout_
  // through layoutMainWindow() and applies what comes back.
  layout_.Panel1 = Geometry{4, 18, 268, 145};
  layout_.GroupBox1 = Geometry{2, 0, 278, 169};
}

void Tpolairedubateau::buildRightPanel() {
  Panel4 = new QFrame(this);
  Panel4->setObjectName("Panel4");
  setBackground(Panel4, kSkyBlue);

  // One row and one column more than the polar has, for the wind speeds and angles. They are
  // ordinary cells at index 0, so Qt's own headers are hidden, and a polar cell has the same index
  // here as in PolarTable, starting at 1.
  StringGrid1 = new QTableWidget(kPolarRows + 1, kPolarColumns + 1, Panel4);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->verticalHeader()->setDefaultSectionSize(21);
  setBackground(StringGrid1, kCream, QPalette::Base);
  const PolarTable headers;  // the header texts are the same for every table
  // Creates an item for each cell at once. renderTable() and renderColours() call item(row,
  // column) and use the result without a null test, so no cell may be left without one.
  for (int row = 0; row <= kPolarRows; ++row) {
    for (int column = 0; column <= kPolarColumns; ++column) {
      auto *item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      if (row == 0 || column == 0) {
        // PolarTable takes the column first and the Qt table the row first; the two orders meet in
        // this loop and in renderTable().
        item->setText(qtText(headers.headerText(column, row)));
        item->setBackground(colourFromBgr(kSkyBlue));
        // Enabled but not selectable, so a click on a heading does not mark it as a polar cell.
        item->setFlags(Qt::ItemIsEnabled);
      }
      // The table owns the item from here on.
      StringGrid1->setItem(row, column, item);
    }
  }
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { forward(&MainWindowPresenter::stringGrid1DblClick); });
  // A cell's hover text tells how many points stand behind it, taken when the pointer comes.
  StringGrid1->setMouseTracking(true);
  // Qt sends itemEntered just when mouse tracking is on. The text is fetched for the one cell
  // under the pointer, which spares asking for the evidence of the whole table at each render().
  connect(StringGrid1, &QTableWidget::itemEntered, this, [this](QTableWidgetItem *item) {
    item->setToolTip(qtText(presenter_.cellEvidenceText(item->column(), item->row())));
  });

  nompolaire = new ClickableLabel(Panel4);
  nompolaire->setObjectName("nompolaire");
  nompolaire->setAlignment(Qt::AlignCenter);
  nompolaire->setToolTip(qtText(kNompolaireHint));
  // Shared by the polar name and the boat name, so both lines stand at the same height below the
  // table.
  QFont big = nompolaire->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  nompolaire->setFont(big);
  connect(nompolaire, &ClickableLabel::clicked, this,
          [this] { forward(&MainWindowPresenter::nompolaireClick); });

  Image1 = makeLabel(Panel4, "Image1");
  Image1->setPixmap(boatMark());
  Image1->setToolTip("Indique que c'est la polaire avec le nom du bateau ");
  nboat = makeLabel(Panel4, "nboat");
  nboat->setFont(big);
  cr1 = makeLabel(Panel4, "cr1", "Current < 1 nd");
  cr1->setToolTip(QString::fromUtf8(
      "L'enregistrement est actif que si le courant est inf\u00E9rieur \u00E0 un nd"));
  // ProgramWindows looks this button up by the name "BitBtn7" to connect a second handler, so the
  // name has to change in both places or not at all.
  BitBtn7 = makeButton(Panel4, "BitBtn7", "Regate mode");
  connect(BitBtn7, &QPushButton::clicked, this,
          [this] { forward(&MainWindowPresenter::bitBtn7Click); });

  rangeswind = makeLabel(Panel4, "rangeswind");
  rangedwind = makeLabel(Panel4, "rangedwind");
  pourcent = makeLabel(Panel4, "pourcent");
  Label19 = makeLabel(Panel4, "Label19");
  ecartv = makeLabel(Panel4, "ecartv");
  ecartvvent = makeLabel(Panel4, "ecartvvent");
  ecartdirvent = makeLabel(Panel4, "ecartdirvent");
  sourceStatusLabel = makeLabel(Panel4, "sourceStatusLabel");
  sourceStatusLabel->setToolTip("What the source does now");
  problemLabel = makeLabel(Panel4, "problemLabel");
  problemLabel->setWordWrap(true);
  setFontColour(problemLabel, kColourRed);
}

// Works out the position of the widgets from the window's size. It runs at each resize and in each
// render(), because showing or hiding a group changes how the left panel is shared. Sizes fixed by
// the design go into layout_ first, layoutMainWindow() derives the rest, and then the widgets are
// moved.
void Tpolairedubateau::layoutPanels() {
  // The proportional layout works on the client area; the mode group keeps its design size.
  const int w = width();
  const int h = height();
  constexpr int kModeWidth = 640;
  constexpr int kModeHeight = 57;
  // A reference, so the results stay in layout_ and serve as the input of the next run.
  MainLayout &l = layout_;
  l.RadioGroup2 = Geometry{0, 0, kModeWidth, kModeHeight};
  l.Panel7 = Geometry{0, 0, w, kModeHeight};
  l.enronof = Geometry{0, kTopRow1, 116, kTopRowHeight};
  l.ecourant = Geometry{0, kTopRow2, 116, kTopRowHeight};
  l.Panel9.height = kModeHeight;
  for (Geometry *group : {&l.dataUsed, &l.modifyPolar, &l.loadPolar, &l.seaState}) {
    group->left = 2;
  }
  // The table fills the right panel above the polar name and the summary lines; its size
  // comes from the right panel's, so the layout runs once for the panel and once for it.
  l = layoutMainWindow(w, h, l);
  // With a right panel of 700 x 500 the table gets 692 x 422. The 78 pixels below are for the name
  // row (26), the summary and status lines (18 each) and, with what remains, the problem line. The
  // lower bound of 100 keeps the sizes positive in a very small panel.
  l.StringGrid1 =
      Geometry{4, 0, std::max(100, l.Panel4.width - 8), std::max(100, l.Panel4.height - 78)};
  // The second run moves what depends on the table's size, such as the polar name, whose position
  // is read further down.
  l = layoutMainWindow(w, h, l);

  const auto apply = [](QWidget *widget, const Geometry &g) {
    widget->setGeometry(g.left, g.top, g.width, g.height);
  };
  apply(Panel7, l.Panel7);
  apply(RadioGroup2, l.RadioGroup2);
  apply(Panel9, l.Panel9);
  apply(enronof, l.enronof);
  apply(ecourant, l.ecourant);
  // In the free end of the mode group's second row, beside the recording button.
  motoring->setGeometry(l.ecourant.left - 88, l.ecourant.top, 84, l.ecourant.height);
  apply(Panel3, l.Panel3);
  apply(Panel4, l.Panel4);
  // The side panels overlap the top bar's lower edge and stay over it. Lowering the bar keeps
  // the order of the other children, which the search of a control by name follows.
  Panel7->lower();

  apply(GroupBox1, l.GroupBox1);
  // The width follows the group and keeps the same gap on both sides: with the design numbers 278
  // - 2 * 4 = 270.
  Panel1->setGeometry(l.Panel1.left, l.Panel1.top, l.GroupBox1.width - 2 * l.Panel1.left,
                      l.Panel1.height);
  // The check boxes stand under their swatches: each item is as wide as a swatch and its gap.
  const int itemWidth = l.swatches[1].left - l.swatches[0].left;
  for (std::size_t list = 0; list < checkLists_.size(); ++list) {
    const Geometry &g = l.checkLists[list];
    // Exactly as wide as its items, so the list has nothing to scroll and each box stays under its
    // swatch.
    checkLists_[list]->setGeometry(g.left, g.top, itemWidth * kItemsPerList, g.height);
    checkLists_[list]->setGridSize(QSize(itemWidth, l.checkListItemHeight));
    // On a window a little narrower than the design (a 1024-pixel screen less the window's
    // borders) the items' texts take a smaller font rather than run out of their cells.
    QListWidget *checks = checkLists_[list];
    // Starts again from the group's font at each layout; going on from the list's present font
    // would keep the texts small after the window has been widened.
    QFont font = GroupBox1->font();
    checks->setFont(font);
    // Four steps at most, so a narrow window ends with texts a little too wide and not with
    // unreadable ones. A font of 9 points goes down to 7 at the lowest.
    for (int step = 0; step < 4 && checks->sizeHintForColumn(0) > itemWidth; ++step) {
      // A font is sized either in pixels or in points, and Qt gives -1 for the one not in use, so
      // the size that is in use has to be the one reduced.
      if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() - 1);
      } else {
        font.setPointSizeF(font.pointSizeF() - 0.5);
      }
      checks->setFont(font);
    }
  }
  for (std::size_t i = 0; i < Shape.size(); ++i) apply(Shape[i], l.swatches[i]);
  // The buttons hang below the third list, which has to exist for this index.
  const int buttonsTop = l.checkLists[2].bottom() + 2;
  // With a panel 145 high and the buttons at 125 the height is 145 - 125 - 2 = 18; with the
  // buttons at 110 there would be room for 33 and the limit gives 24.
  const int buttonsHeight = std::clamp(l.Panel1.height - buttonsTop - 2, 16, 24);
  // Each button is two items wide with one item between them: for items of 40 and a first swatch
  // at 13, "All" covers 13 to 93 and "None" starts at 13 + 120 = 133.
  BitBtn4->setGeometry(l.swatches[0].left, buttonsTop, 2 * itemWidth, buttonsHeight);
  BitBtn6->setGeometry(l.swatches[0].left + 3 * itemWidth, buttonsTop, 2 * itemWidth,
                       buttonsHeight);

  apply(dataUsedGroup, l.dataUsed);
  apply(modifyPolarGroup, l.modifyPolar);
  apply(loadPolarGroup, l.loadPolar);
  apply(seaStateGroup, l.seaState);
  // "Load a polar" and "Sea state" take the same place; in the confirmation mode both show,
  // and the list then keeps the height it needs with the sea state below it.
  if (loadPolarGroup->isVisibleTo(Panel3) && seaStateGroup->isVisibleTo(Panel3)) {
    // The list takes the height its content asks for and the sea state starts below it. With a sea
    // state at 300 and 200 high, and a list of 70, it moves to 370 and keeps 130; it does not go
    // under 40.
    const int loadHeight = loadPolarGroup->sizeHint().height();
    loadPolarGroup->setGeometry(l.loadPolar.left, l.loadPolar.top, l.loadPolar.width, loadHeight);
    seaStateGroup->setGeometry(l.seaState.left, l.seaState.top + loadHeight, l.seaState.width,
                               std::max(40, l.seaState.height - loadHeight));
  }
  // The 12 pixels are the left and right margins of 6 that the group's layout was given.
  seaStateMemo->setFixedSize(std::min(l.seaStateMemo.width, l.seaState.width - 12),
                             l.seaStateMemo.height);

  apply(StringGrid1, l.StringGrid1);
  // The sections set a default size, so the rows and columns follow without being sized one by
  // one.
  StringGrid1->horizontalHeader()->setDefaultSectionSize(l.defaultColWidth);
  StringGrid1->verticalHeader()->setDefaultSectionSize(l.defaultRowHeight);
  // Size 11 unless a cell such as "10.8" would not fit the column in this font: the grid
  // then steps down, so that speeds stay readable instead of being cut short.
  QFont tableFont = StringGrid1->font();
  int fontSize = l.fontSize;
  // Measures "10.88", wider than the speeds shown, plus 6 pixels of margin: in a column of 34 the
  // text may take 28. If no size from l.fontSize down to 7 fits, the loop ends at 6, which is then
  // used without a test.
  for (; fontSize > 6; --fontSize) {
    tableFont.setPointSize(fontSize);
    if (QFontMetrics(tableFont).horizontalAdvance("10.88") + 6 <= l.defaultColWidth) break;
  }
  tableFont.setPointSize(fontSize);
  // Setting a font makes the table lay itself out again, so an unchanged one is left alone; this
  // code runs in each render().
  if (StringGrid1->font() != tableFont) StringGrid1->setFont(tableFont);
  // Whole rows only: the last row in view is never cut short by the table's lower edge (the
  // others scroll into view one row at a time).
  const int frame = 2 * StringGrid1->frameWidth();
  // The division drops the part of a row: a height of 430 with a frame of 2 and rows of 21 gives
  // 428 / 21 = 20 rows, so the table becomes 20 * 21 + 2 = 422 high. At least one row stays in
  // view.
  const int rowsShown = std::max(1, (l.StringGrid1.height - frame) / l.defaultRowHeight);
  StringGrid1->resize(l.StringGrid1.width, rowsShown * l.defaultRowHeight + frame);

  const int tableWidth = l.StringGrid1.width;
  apply(nompolaire, Geometry{l.nompolaire.left, l.nompolaire.top, l.nompolaire.width, 24});
  // The rows under the table are placed from the top of the polar name, so they move together when
  // the layout changes.
  const int below = l.nompolaire.top;
  Image1->setGeometry(8, below + 1, 22, 22);
  nboat->setGeometry(34, below, std::max(0, l.nompolaire.left - 40), 24);
  // Starts at three quarters of the table's width: for 692 that is 519, so the button covers 529
  // to 639 and cr1 begins 6 pixels further on, at 645.
  BitBtn7->setGeometry(4 + tableWidth * 3 / 4 + 6, below, 110, 24);
  cr1->setGeometry(4 + tableWidth * 3 / 4 + 122, below, 110, 24);

  const int summaryTop = below + 26;
  QLabel *summary[] = {rangeswind, rangedwind, pourcent, Label19, ecartv, ecartvvent, ecartdirvent};
  // Seven equal parts, rounded down: a table of 692 gives 98 each, and the last one ends at 4 +
  // 686 = 690, inside the table's edge.
  const int step = tableWidth / 7;
  for (int i = 0; i < 7; ++i) summary[i]->setGeometry(4 + i * step, summaryTop, step, 18);
  sourceStatusLabel->setGeometry(4, summaryTop + 18, tableWidth, 18);
  // Gets what is left of the panel, and a height of 0 when nothing is left, since its text can
  // wrap over several lines.
  problemLabel->setGeometry(4, summaryTop + 36, tableWidth,
                            std::max(0, l.Panel4.height - summaryTop - 36));
}

void Tpolairedubateau::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The order matters: the texts are fitted to the sizes just given, and the diagram is refreshed
  // last.
  layoutPanels();
  fitTexts(this);
  refreshGraph();
}

// Compares the polar with the texts shown last and touches just the cells that differ, because
// render() runs for each block of bytes and a change of an item repaints it. The comparison is
// with shownCells_ and not with the table widget, so a cell text written elsewhere would go
// unnoticed here.
void Tpolairedubateau::renderTable() {
  const PolarTable &table = presenter_.table();
  for (int column = 1; column <= kPolarColumns; ++column) {
    for (int row = 1; row <= kPolarRows; ++row) {
      const std::string &cell = table.cellText(column, row);
      // Column by column, with both indices counted from 1: column 1, row 1 is entry 0, and column
      // 2, row 3 is entry kPolarRows + 2.
      std::string &shown =
          shownCells_[static_cast<std::size_t>((column - 1) * kPolarRows + row - 1)];
      if (shown == cell) continue;
      shown = cell;
      StringGrid1->item(row, column)->setText(qtText(cell));
    }
  }
}

// Brings the status line up to date from what the port looks like now, compared with what the last
// call saw. It is called by the one-second timer, by link changes and by render(), so it must give
// a right result however often it runs.
void Tpolairedubateau::renderSourceStatus() {
  const SourceStatus::Millis now(clock_.elapsed());
  // A link opened by the program's own checks (a serial port) tells no change of its own.
  if (port_.portName() != statusSource_) {
    // Another port begins with a clean history. Clearing linkSeenOpen_ as well makes a port that
    // is already open count as newly connected two lines further on.
    statusSource_ = port_.portName();
    sourceStatus_.reset();
    linkSeenOpen_ = false;
  }
  const bool open = port_.isOpen();
  // The two tests react to a change between two calls, not to the state itself, so a link that
  // stays open is reported as connected once and its time is not restarted.
  if (open && !linkSeenOpen_) sourceStatus_.connected(now);
  if (!open && linkSeenOpen_) sourceStatus_.closed();
  linkSeenOpen_ = open;
  // Passes the count of packets received with the time, after the connection state has been
  // settled.
  sourceStatus_.sentences(presenter_.run().sources().packetsReceived(), now);
  const SourceUse use{presenter_.run().sources().controls().portActive,
                      isOpenablePortName(port_.portName()), presenter_.replayActive()};
  const bool flowing = sourceStatus_.dataFlowing(use, now);
  setLabelText(sourceStatusLabel, "Source: " + sourceStatus_.text(use, now));
  // Green while data flows and red otherwise, from the same answer that greys the values below.
  setFontColour(sourceStatusLabel, flowing ? 0x008000 : kColourRed);
  // The values shown from a source that gives none are greyed, not shown as if current.
  for (QLabel *value : {Label14, Label15, Label16, anglemoyvent, vmoyvent, vmoy, vmoypourcent}) {
    if (value != nullptr) value->setEnabled(flowing);
  }
}

// Copies the presenter's present view into the widgets; the handlers call it after each action, so
// it can run many times a second. Parts that are costly or that the user may be working in, such
// as the table, the colours and the polar list, are changed only where they differ.
void Tpolairedubateau::render() {
  const MainWindowView view = presenter_.view();
  // Set before the first widget is touched. A return added between here and the line that clears
  // it would leave the handlers deaf to the user.
  rendering_ = true;
  renderSourceStatus();

  if (!view.caption.empty()) setWindowTitle(qtText(view.caption));
  selectRadio(modeButtons, view.RadioGroup2);
  selectRadio(seaStateButtons, view.RadioGroup1);

  enronof->setText(qtText(view.enronofCaption));
  setFontColour(enronof, view.enronofFontColour);
  enronof->setToolTip(qtText(view.enronofHint));
  setLabelText(nompolaire, view.nompolaireText);
  setFontColour(nompolaire, view.nompolaireFontColour);

  setLabelText(Label23, view.Label23);
  setBackground(Label23, view.Label23Colour);
  // The list is built anew each time, so no trace of an older sentence stays behind.
  ListBox1->clear();
  for (const std::string &entry : view.ListBox1) {
    QString line = qtText(entry);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    auto *item = new QListWidgetItem(line, ListBox1);
    item->setToolTip(line);
    // As large as the visible part of the list, which makes one entry fill it.
    item->setSizeHint(ListBox1->viewport()->size());
  }
  ListBox1->scrollToTop();
  setBackground(ListBox1, view.ListBox1Colour, QPalette::Base);
  stopnmea->setVisible(presenter_.replayActive());

  setLabelText(Label12, view.Label12);
  setLabelText(Label13, view.Label13);
  setLabelText(Label14, view.Label14);
  setLabelText(Label15, view.Label15);
  setLabelText(Label16, view.Label16);
  setLabelText(Label17, view.Label17);
  setLabelText(Label18, view.Label18);
  setLabelText(vmoypourcent, view.vmoypourcent);
  setLabelText(anglemoyvent, view.anglemoyvent);
  setFontColour(anglemoyvent, view.anglemoyventColour);
  setLabelText(vmoyvent, view.vmoyvent);
  setFontColour(vmoyvent, view.vmoyventColour);
  setLabelText(vmoy, view.vmoy);

  setLabelText(rangeswind, view.rangeswind);
  setLabelText(rangedwind, view.rangedwind);
  setLabelText(pourcent, view.pourcent);
  setLabelText(Label19, view.Label19);
  setLabelText(ecartv, view.ecartv);
  setLabelText(ecartvvent, view.ecartvvent);
  setLabelText(ecartdirvent, view.ecartdirvent);
  setLabelText(nboat, view.nboat);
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
  for (const std::string &item : view.ComboBox1Items) items << qtText(item);
  QStringList shownItems;
  for (int i = 0; i < ComboBox1->count(); ++i) shownItems << ComboBox1->itemText(i);
  // The box is refilled just when the entries changed, since clear() also wipes the typed text and
  // closes the user's place in the list.
  if (shownItems != items) {
    ComboBox1->clear();
    ComboBox1->addItems(items);
  }
  // Comes after the refill, because adding entries to an empty box can make the first of them the
  // current text.
  if (ComboBox1->currentText() != qtText(view.ComboBox1Text)) {
    ComboBox1->setCurrentText(qtText(view.ComboBox1Text));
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
  motoring->setEnabled(view.motoringEnabled);
  // Sends toggled but not clicked, and the handler hangs on clicked, so this does not call the
  // presenter again.
  motoring->setChecked(view.motoringOn);
  motoring->setToolTip(qtText(view.motoringHint));
  // Plain to see from the helm while it is on.
  motoring->setStyleSheet(view.motoringOn ? "QPushButton { background: #FF8C00; color: black; "
                                            "font-weight: bold; }"
                                          : "");

  setLabelText(problemLabel, view.problemText);
  setFontColour(problemLabel, view.problemColour);

  renderTable();
  renderColours();
  const ShowGraphics &show = presenter_.showGraphics();
  for (std::size_t list = 0; list < checkLists_.size(); ++list) {
    for (int item = 0; item < kItemsPerList; ++item) {
      const bool ticked = show.isCurveShown(static_cast<int>(list) * kItemsPerList + item);
      QListWidgetItem *entry = checkLists_[list]->item(item);
      const Qt::CheckState wanted = ticked ? Qt::Checked : Qt::Unchecked;
      // Written when it differs; each write sends itemChanged, which the handler drops while
      // rendering_ is set.
      if (entry->checkState() != wanted) entry->setCheckState(wanted);
    }
    if (show.itemIndex[list] < 0) checkLists_[list]->clearSelection();
  }
  // Has to follow the setVisible() calls above, as the layout asks whether the polar list and the
  // sea state both show. The fitting of the texts needs the final sizes and comes after it.
  layoutPanels();
  fitTexts(this);
  rendering_ = false;
  // Updates the labels and the legend of the diagram, without the full redraw of refreshGraph().
  // Tgraph::render() does not report back to this window, so the two do not call each other in a
  // circle.
  if (diagram_ != nullptr) diagram_->render();
  if (viewer_ != nullptr && viewer_->isVisible()) viewer_->refresh();

  // Done last, when the widgets agree with the view whose timers are started or stopped.
  syncTimer(Timer1, view.Timer1Enabled);
  syncTimer(Timer2, view.Timer2Enabled);
  syncTimer(timerlecturenmea, view.timerlecturenmeaEnabled);
}

// Repaints the surfaces when the colours differ from those applied last. shownColours_ has no
// value before the first call, so that call paints them in any case.
void Tpolairedubateau::renderColours() {
  const SurfaceColours &colours = presenter_.surfaces();
  if (shownColours_ == colours) return;
  // This and the copy below have to be taken before shownColours_ is overwritten.
  const bool first = !shownColours_;
  const SurfaceColours before = shownColours_.value_or(SurfaceColours{});
  shownColours_ = colours;

  for (std::size_t i = 0; i < Shape.size(); ++i) Shape[i]->setColour(colours.swatches[i]);
  setBackground(this, colours.mainFill);
  setBackground(StringGrid1, colours.StringGrid1, QPalette::Base);
  setBackground(RadioGroup2, colours.RadioGroup2);
  setBackground(GroupBox1, colours.GroupBox1);
  setBackground(Panel1, colours.Panel1);
  for (QWidget *surface :
       std::initializer_list<QWidget *>{nompolaire, dataUsedGroup, modifyPolarGroup, loadPolarGroup,
                                        seaStateGroup, seaStateMemo, Panel3, Panel4}) {
    setBackground(surface, colours.boardBorderSurfaces);
  }
  // Changing the headings means touching each heading item, so it is done for the first call or a
  // new heading colour alone.
  if (first || before.fixedCells != colours.fixedCells) {
    const QColor fixed = colourFromBgr(colours.fixedCells);
    // The row loop starts at 0 and covers the corner cell, so the column loop can start at 1.
    for (int row = 0; row <= kPolarRows; ++row) StringGrid1->item(row, 0)->setBackground(fixed);
    for (int column = 1; column <= kPolarColumns; ++column) {
      StringGrid1->item(0, column)->setBackground(fixed);
    }
  }
}

// Connects the diagram window to this one. A null pointer detaches it here, and the calls that use
// diagram_ test for that, because the main window exists, and can be resized, before the diagram
// does.
void Tpolairedubateau::setDiagram(Tgraph *diagram) {
  diagram_ = diagram;
  if (diagram_ == nullptr) return;
  DiagramWindowLinks links;
  links.mainWindow = this;
  links.selectTableCell = [this](int column, int row) {
    // The diagram sends (-1, -1) for no selection, and index 0 is a heading; both clear the
    // selection.
    if (column <= 0 || row <= 0) {
      StringGrid1->clearSelection();
      return;
    }
    StringGrid1->setCurrentCell(row, column);
  };
  // Goes through the button, so the untick, the redraw and the render() are the same as for a
  // click by the user.
  links.untickAllCurves = [this] { BitBtn6->click(); };
  links.editGraphBackground = [this] {
    // The mode has to be set before the window opens. The chosen colours are collected after
    // showColourWindow() returns, and render() then applies them.
    presenter_.colourWindow().colourWindowMode = 1;
    showColourWindow();
    collectColours(presenter_.surfaces(), presenter_.colours());
    render();
  };
  links.mainWindowChanged = [this] { render(); };
  diagram_->setLinks(std::move(links));
}

void Tpolairedubateau::askColourChangeAt(QWidget *, ColourQuestionPlace where) {
  // Passes this window as the host that puts the question and opens the colour window; the
  // render() after it shows a new colour, and changes nothing when the colours stayed the same.
  askColourChange(where, presenter_.colourWindow(), *this, presenter_.surfaces(),
                  presenter_.colours());
  render();
}

void Tpolairedubateau::makeTableVisible() { presenter_.panel1Click(); }

void Tpolairedubateau::refreshGraph() {
  if (diagram_ != nullptr) diagram_->refreshGraph();
}

void Tpolairedubateau::dessinegraphe() {
  if (diagram_ != nullptr) diagram_->dessinegraphe();
}

void Tpolairedubateau::repaintPolarName() { nompolaire->update(); }

bool Tpolairedubateau::askYesNo(std::string_view question) {
  return presenter_.platform().askYesNo(kApplicationTitle, question);
}

void Tpolairedubateau::showColourWindow() { presenter_.platform().showModal(WindowId::Colours); }

void Tpolairedubateau::syncTimer(QTimer &timer, bool enabled) {
  // A running timer keeps its rhythm: it is only started when it was stopped.
  if (enabled && !timer.isActive()) timer.start();
  if (!enabled && timer.isActive()) timer.stop();
}

// Runs one handler of the presenter and shows its result. Buttons and timers come through here, so
// a handler does not have to ask for a redraw.
void Tpolairedubateau::forward(void (MainWindowPresenter::*handler)()) {
  (presenter_.*handler)();
  render();
}

void Tpolairedubateau::timer1Timeout() { forward(&MainWindowPresenter::timer1Tick); }
void Tpolairedubateau::timer2Timeout() { forward(&MainWindowPresenter::timer2Tick); }
void Tpolairedubateau::timerlecturenmeaTimeout() { forward(&MainWindowPresenter::replayTick); }

void Tpolairedubateau::activated() { forward(&MainWindowPresenter::formActivate); }

bool Tpolairedubateau::event(QEvent *event) {
  // Every activation runs the session's; one that comes while an earlier one is still running
  // (a dialog it opened has closed) is queued by the session, not lost and not nested.
  if (event->type() == QEvent::WindowActivate) activated();
  return QWidget::event(event);
}

void Tpolairedubateau::closeEvent(QCloseEvent *event) {
  // The session may refuse, and then nothing has been stopped and the program goes on as before.
  // After formClose() there is no render(), because syncTimer() could start again the timers that
  // are stopped here.
  if (!presenter_.formCloseQuery()) {
    event->ignore();
    return;
  }
  presenter_.formClose();
  Timer1.stop();
  Timer2.stop();
  timerlecturenmea.stop();
  event->accept();
}

// Creates the presenter and the windows and ties them to one session. The lambdas hold run by
// reference, and this object as well, so the session has to outlive the windows and the object
// must stay where it was built. The lambdas that name a window built later are stored here and
// called once the program runs.
ProgramWindows::ProgramWindows(Session &run, QtSourceLink &port, QtPlatform &platform)
    : session(run),
      presenter(run),
      mainWindow(presenter, port),
      configuration(
          ConfigurationWindowLinks{
              run.configWindow(), run.configControls(), run.sources(), run.port(), run.platform(),
              run.settings(), [&run](const SaveResult &result) { run.reportSave(result); },
              [&run] { run.configurationActivate(); }, [&run] { run.configurationClose(); },
              [this] { presenter.colourSettingsClick(); },
              [&run](std::vector<std::filesystem::path> files) {
                return run.beginLogRecording(std::move(files));
              },
              [&run](const LogRecording &recording, double seconds) {
                return run.endLogRecording(recording, seconds);
              },
              [&run] { return run.logRecordingRuns(); }, run.recordLogsSummary},
          [this] { mainWindow.render(); }, &mainWindow),
      boatName(
          presenter.boatNameWindow(), run.choice(), [this] { presenter.boatNameSaveClick(); },
          [this] { presenter.boatNameWindowClose(); }, [this] { mainWindow.render(); },
          &mainWindow),
      // A window of its own, not a child of the main window: its controls keep the names of
      // the main window's (StringGrid1, GroupBox1, BitBtn1...), and a search by name from the
      // main window must find the main window's own.
      editor(presenter, [this] { mainWindow.render(); }),
      help(&mainWindow),
      viewer(run.sources().viewer(), &mainWindow),
      rename(presenter.renameWindow(), &mainWindow),
      colours(presenter.colourWindow(), run.settings().colours, presenter.surfaces(),
              presenter.showGraphics(), mainWindow.displayHost(), &mainWindow),
      diagram(
          DiagramValues{run.table(), run.polars(), run.settings(), presenter.showGraphics(),
                        run.choice(), presenter.controls(), run.platform(),
                        [&run] { return run.recordingRuns(); }, [this] { presenter.panel1Click(); },
                        [&run](const SaveResult &result) { run.reportSave(result); },
                        [&run](int column, int row) { return run.cellEvidenceText(column, row); }},
          &mainWindow),
      regatta(RegattaWindowLinks{run.regatta(), presenter.surfaces(), run.settings().colours,
                                 presenter.colourWindow(), run.platform()},
              &mainWindow, [this] { mainWindow.render(); }),
      current(
          run.current(), run.instruments(), [&run] { run.currentTick(); },
          [this] { mainWindow.render(); }, &mainWindow),
      regattaSettings(
          run.settingsStore(), run.regatta(), run.controls().problemText,
          [this] { regatta.render(); }, &mainWindow) {
  // Comes first, so that boxes the platform opens from here on have the main window to belong to.
  platform.setParentWindow(&mainWindow);
  // Installed on the application object, the filter sees the events of each window, also of those
  // opened later. It needs the QApplication to exist, as do the widgets above.
  QApplication::instance()->installEventFilter(&screenFit);
  platform.setHomeFolder(pathToUtf8(session.home()));
  // The presenter opens windows through their WindowId, so a window has to be registered before an
  // action can ask for it.
  platform.registerWindow(WindowId::Colours, &colours);
  platform.registerWindow(WindowId::Diagram, &diagram);
  // Both windows exist by now; from here the main window can redraw the diagram and the diagram
  // can select cells in the table.
  mainWindow.setDiagram(&diagram);
  // The session gets a plain function for the redraw and so does not need to know the window.
  session.setDiagramRefresh([this] { diagram.refreshGraph(); });
  platform.registerWindow(WindowId::Configuration, &configuration);
  platform.registerWindow(WindowId::BoatName, &boatName);
  platform.registerWindow(WindowId::Editor, &editor);
  // An editor save loads its polar again: the main window repaints its table and curve lists.
  editor.fileHost().setCurveListRefresh([this] { mainWindow.render(); });
  platform.registerWindow(WindowId::Viewer, &viewer);
  platform.registerWindow(WindowId::Rename, &rename);
  mainWindow.setViewer(&viewer);
  platform.registerWindow(WindowId::Help, &help);
  platform.registerWindow(WindowId::Regatta, &regatta);
  session.setRegattaSink(&regatta);
  // "Regate mode" sets the regatta window's labels also when it is already shown: repaint it
  // after the main window's own handler.
  QObject::connect(mainWindow.findChild<QPushButton *>("BitBtn7"), &QPushButton::clicked, &regatta,
                   [this] { regatta.render(); });
  platform.registerWindow(WindowId::Current, &current);
  platform.registerWindow(WindowId::RegattaSettings, &regattaSettings);
}

// To be called once the windows are connected. The session's start and the two creation handlers
// come first, since the render() calls at the end show the values those have set; without them the
// windows would open with empty labels until the first event.
void ProgramWindows::start() {
  presenter.start();
  presenter.boatNameWindowCreate();
  regattaSettings.formCreate();
  mainWindow.render();
  configuration.render();
}

}  // namespace halvane
