/*
 * Puts the state held in session_.editorWindow() on screen and turns what the user does back into
 * changes of that state. A typed cell is stored directly; the radio choices, the name and the
 * column fill call a logic function and then render(); the push buttons go through forward(),
 * which also tells the main window and may close the dialog. render() copies the whole state into
 * the widgets, and while it runs rendering_ makes the handlers ignore the signals it causes.
 * Characters typed in the grid are screened by eventFilter() before they reach a cell.
 */
#include "qt/windows/editpolaire.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShowEvent>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {
namespace {

// Both colours are written blue, green, red, the order colourFromBgr takes: 0xF0CAA6 is blue F0,
// green CA and red A6.
constexpr std::int32_t kHeaderColour = 0xF0CAA6;  // sky blue, as the main window's headers
constexpr std::int32_t kCellColour = 0xF0FBFF;    // cream

// The grid's cell editor gets the window's key filter as soon as it is made, so that every
// character typed into a cell passes the filter, whether the typing opened the editor or not.
class FilteredDelegate : public QStyledItemDelegate {
 public:
  // keyFilter is borrowed, not owned: it must live as long as an editor can still be opened.
  FilteredDelegate(QObject *keyFilter, QObject *parent)
      : QStyledItemDelegate(parent), keyFilter_(keyFilter) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class may return no editor for a cell, so the pointer is tested before the filter
    // goes on.
    if (editor != nullptr) editor->installEventFilter(keyFilter_);
    return editor;
  }

 private:
  QObject *keyFilter_;
};

// Checks the item, or none: an exclusive group cannot be cleared while exclusive.
void selectRadio(QButtonGroup *buttons, int item) {
  // An item without a button, such as the -1 that render() passes for no choice, finds nothing
  // here and falls through to the clearing below.
  if (QAbstractButton *wanted = buttons->button(item)) {
    if (!wanted->isChecked()) wanted->setChecked(true);
    return;
  }
  // With nothing checked there is nothing to clear, and the pointer used below would be null.
  if (buttons->checkedButton() == nullptr) return;
  buttons->setExclusive(false);
  buttons->checkedButton()->setChecked(false);
  // Exclusive again at once, so that the user's next click still leaves a single button checked.
  buttons->setExclusive(true);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// The session is held by reference and must outlive the window, as the destructor still reads it.
// The controls are built empty of state here; showEvent() fills them through render() each time
// the window is shown.
Teditpol::Teditpol(EditorSession &session, std::function<void()> changed, QWidget *parent)
    : QDialog(parent), session_(session), changed_(std::move(changed)), host_(this) {
  // Modal: above the tool windows that stay on top.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setObjectName("Teditpol");
  // Modal for the whole program; not flagged to stay on top, so that the questions and
  // messages it raises (boxes of the main window) never open behind it.
  setWindowModality(Qt::ApplicationModal);
  buildControls();
  resize(1000, 700);
  // The session keeps a plain pointer to a member of this window, which is why the destructor has
  // to take it back.
  session_.setEditorHost(&host_);
}

Teditpol::~Teditpol() {
  // Cleared only while it is still this window's host, so that a host set later by someone else is
  // left in place.
  if (session_.editorHost() == &host_) session_.setEditorHost(nullptr);
}

void Teditpol::buildControls() {
  // One row and one column more than the polar has, for the headers at index 0.
  StringGrid1 = new QTableWidget(kPolarRows + 1, kPolarColumns + 1, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(46);
  StringGrid1->verticalHeader()->setDefaultSectionSize(21);
  markScrollingSheet(StringGrid1);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // The table does not take ownership of its delegate, so StringGrid1 is also given as its parent,
  // which deletes it. The first argument is the window, whose eventFilter() does the screening.
  StringGrid1->setItemDelegate(new FilteredDelegate(this, StringGrid1));
  // The table needs the filter as well as the cell editors: the key that opens an editor by typing
  // arrives at the table first.
  StringGrid1->installEventFilter(this);
  connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // renderGrid() sets cell texts too, and each of those raises this signal; without the test a
    // repaint would write into the state it is reading.
    if (rendering_) return;
    const QTableWidgetItem *cell = StringGrid1->item(row, column);
    // The two grids take their indexes in opposite order: the table wants row, column and the
    // session's grid column, row. A cell without an item counts as empty text.
    session_.editorWindow().StringGrid1.setText(
        column, row, cell == nullptr ? std::string() : cell->text().toStdString());
  });

  // The column fill: the digit of the item goes into every data row of the selected column.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QMenu *fill = PopupMenu1->addMenu("Mettre une valeur dans toute la colonne");
  // The item "9" has always been named N101, after N11 to N81 for "1" to "8".
  const char *names[] = {"N11", "N21", "N31", "N41", "N51", "N61", "N71", "N81", "N101"};
  for (int digit = 1; digit <= 9; ++digit) {
    QAction *item = fill->addAction(QString::number(digit));
    item->setObjectName(names[digit - 1]);
    // digit is captured by value, since the loop variable is gone by the time the item is chosen.
    connect(item, &QAction::triggered, this, [this, digit] {
      // The fill changes the session's grid, not the table, so render() is needed to bring the new
      // digits on screen.
      fillColumn(session_.editorWindow(), StringGrid1->currentColumn(), digit);
      render();
    });
  }
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling widget the position comes in viewport coordinates, so it is the viewport that
  // maps it to the screen.
  connect(StringGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { PopupMenu1->exec(StringGrid1->viewport()->mapToGlobal(at)); });

  GroupBox2 = new QGroupBox("Publish and change a polar", this);
  GroupBox2->setObjectName("GroupBox2");
  RadioGroup1 = new QGroupBox(GroupBox2);
  RadioGroup1->setObjectName("RadioGroup1");
  sourceButtons =
      fillRadioGroup(RadioGroup1, {"At hand", "Import a file"}, 1, RadioSpacing::StyleDefault);
  // One choice raises this signal twice, for the button that goes off and for the one that goes
  // on; the test of checked lets the second through, so the event is handled once.
  connect(sourceButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (rendering_ || !checked) return;
    radioGroup1Click(session_.editorWindow(), static_cast<EditorSource>(id),
                     session_.editorSettings());
    render();
  });
  RadioGrouptype = new QGroupBox("Type", GroupBox2);
  RadioGrouptype->setObjectName("RadioGrouptype");
  RadioGrouptype->setToolTip(".pl est l'extension des fichiers de polaires de Halvane");
  // The four types, then "auto" (the type told from the file's content) on a row of its own.
  typeButtons =
      fillRadioGroup(RadioGrouptype, {"Ocpn", "Maxsea", "qtvlm", "Halvane", kAutoTypeItem}, 4,
                     RadioSpacing::StyleDefault);
  connect(typeButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (rendering_ || !checked) return;
    // The id is cast straight to ImportType, so the order of the labels must keep matching the
    // enumerators. The "auto" button has no enumerator and is passed on as nullopt, which render()
    // turns back into kAutoTypeIndex.
    radioGrouptypeClick(session_.editorWindow(), id == kAutoTypeIndex
                                                     ? std::nullopt
                                                     : std::optional(static_cast<ImportType>(id)));
    render();
  });
  importTypeNote = new QLabel(GroupBox2);
  importTypeNote->setObjectName("importTypeNote");
  importTypeNote->setWordWrap(true);
  oktype = makeButton(GroupBox2, "oktype", "OK");
  transform = makeButton(GroupBox2, "transform", "Transforme");
  interpolate = new QCheckBox("Interpolate onto the grid", GroupBox2);
  interpolate->setObjectName("interpolate");
  connect(interpolate, &QCheckBox::toggled, this, [this](bool checked) {
    if (rendering_) return;
    session_.editorInterpolateToggled(checked);
    render();
    // Unlike the radio choices, this one also runs changed_, so that the main window follows.
    if (changed_) changed_();
  });
  auto *publish = new QVBoxLayout(GroupBox2);
  publish->addWidget(RadioGroup1);
  publish->addWidget(RadioGrouptype);
  publish->addWidget(importTypeNote);
  publish->addWidget(interpolate);
  auto *importButtons = new QHBoxLayout;
  importButtons->addWidget(oktype);
  importButtons->addWidget(transform);
  publish->addLayout(importButtons);
  connect(oktype, &QPushButton::clicked, this,
          [this] { forward(&EditorSession::editorOktypeClick); });
  connect(transform, &QPushButton::clicked, this,
          [this] { forward(&EditorSession::editorTransformClick); });

  athand = new QPlainTextEdit(this);
  athand->setObjectName("athand");
  athand->setReadOnly(true);
  athand->setMaximumHeight(70);

  // "Ceate" (sic): the group's caption as the window has always shown it.
  GroupBox1 = new QGroupBox("Ceate this new polar", this);
  GroupBox1->setObjectName("GroupBox1");
  LabeledEdit1 = new QLineEdit(GroupBox1);
  LabeledEdit1->setObjectName("LabeledEdit1");
  auto *nameBox = new QVBoxLayout(GroupBox1);
  nameBox->addWidget(new QLabel("The name of this new polar", GroupBox1));
  nameBox->addWidget(LabeledEdit1);
  // textChanged also fires when render() sets the name, hence the guard; the handler then repaints
  // because the state may show or hide other controls.
  connect(LabeledEdit1, &QLineEdit::textChanged, this, [this](const QString &typed) {
    if (rendering_) return;
    labeledEdit1Change(session_.editorWindow(), typed.toStdString());
    render();
  });

  BitBtn1 = makeButton(this, "BitBtn1", "Save");
  saveEffect = new QLabel(this);
  saveEffect->setObjectName("saveEffect");
  saveEffect->setWordWrap(true);
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { forward(&EditorSession::editorSaveClick); });

  GroupBox3 = new QGroupBox("For this polar :", this);
  GroupBox3->setObjectName("GroupBox3");
  renamp = makeButton(GroupBox3, "renamp", "Rename");
  initialiser = makeButton(GroupBox3, "initialiser", "Init");
  supprimer = makeButton(GroupBox3, "supprimer", "Delete");
  auto *forPolar = new QHBoxLayout(GroupBox3);
  forPolar->addWidget(renamp);
  forPolar->addWidget(initialiser);
  forPolar->addWidget(supprimer);
  connect(renamp, &QPushButton::clicked, this,
          [this] { forward(&EditorSession::editorRenampClick); });
  connect(initialiser, &QPushButton::clicked, this,
          [this] { forward(&EditorSession::editorInitialiserClick); });
  connect(supprimer, &QPushButton::clicked, this,
          [this] { forward(&EditorSession::editorSupprimerClick); });

  auto *side = new QVBoxLayout;
  side->addWidget(GroupBox2);
  side->addWidget(athand);
  side->addWidget(GroupBox1);
  side->addWidget(BitBtn1);
  side->addWidget(saveEffect);
  side->addWidget(GroupBox3);
  side->addStretch();
  auto *layout = new QHBoxLayout(this);
  // The stretch of 1 gives the grid the extra width when the window grows; the side column has
  // none.
  layout->addWidget(StringGrid1, 1);
  layout->addLayout(side);
}

void Teditpol::renderGrid() {
  const EditorWindow &window = session_.editorWindow();
  const EditorGrid &grid = window.StringGrid1;
  // The table follows the size of the session's grid, so the loops below can address every cell of
  // it.
  if (StringGrid1->columnCount() != grid.columnCount()) {
    StringGrid1->setColumnCount(grid.columnCount());
  }
  if (StringGrid1->rowCount() != grid.rowCount()) StringGrid1->setRowCount(grid.rowCount());
  for (int row = 0; row < grid.rowCount(); ++row) {
    for (int column = 0; column < grid.columnCount(); ++column) {
      QTableWidgetItem *cell = StringGrid1->item(row, column);
      // Items are made once, on the first pass or after the table has grown, and later passes
      // change just their text. Flags and colour are therefore fixed from then on.
      if (cell == nullptr) {
        cell = new QTableWidgetItem();
        cell->setTextAlignment(Qt::AlignCenter);
        // The first row and column are the headers: never edited.
        const bool header = row == 0 || column == 0;
        cell->setFlags(header ? Qt::ItemIsEnabled
                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        cell->setBackground(colourFromBgr(header ? kHeaderColour : kCellColour));
        StringGrid1->setItem(row, column, cell);
      }
      const QString shown = qtText(grid.text(column, row));
      // Setting the text only where it differs spares a signal and a redraw for every unchanged
      // cell.
      if (cell->text() != shown) cell->setText(shown);
    }
  }
  // Switches editing for the grid as a whole; the header cells stay closed either way, because
  // their flags lack ItemIsEditable.
  StringGrid1->setEditTriggers(window.gridEditable ? QAbstractItemView::DoubleClicked |
                                                         QAbstractItemView::EditKeyPressed |
                                                         QAbstractItemView::AnyKeyPressed |
                                                         QAbstractItemView::SelectedClicked
                                                   : QAbstractItemView::NoEditTriggers);
}

// rendering_ is a plain flag, not a counter: a render() started inside another would clear it
// early and let the rest of the outer one pass for edits.
void Teditpol::render() {
  rendering_ = true;
  const EditorWindow &window = session_.editorWindow();
  setWindowTitle(qtText(window.caption));
  renderGrid();

  GroupBox1->setVisible(window.GroupBox1Visible);
  const QString name = qtText(window.LabeledEdit1);
  // setText moves the cursor to the end. Since render() runs after each typed letter, an
  // unconditional call would throw the cursor out of the middle of a name.
  if (LabeledEdit1->text() != name) LabeledEdit1->setText(name);
  GroupBox2->setVisible(window.GroupBox2Visible);
  RadioGroup1->setVisible(window.RadioGroup1Visible);
  // No source chosen becomes -1, which leaves both buttons unchecked; for the type below, no value
  // means "auto" instead.
  selectRadio(sourceButtons, window.RadioGroup1 ? static_cast<int>(*window.RadioGroup1) : -1);
  RadioGrouptype->setVisible(window.RadioGrouptypeVisible);
  selectRadio(typeButtons,
              window.RadioGrouptype ? static_cast<int>(*window.RadioGrouptype) : kAutoTypeIndex);
  importTypeNote->setText(qtText(window.importTypeNote));
  // The note belongs to the type choice, so it is hidden with it and also when it has nothing to
  // say.
  importTypeNote->setVisible(window.RadioGrouptypeVisible && !window.importTypeNote.empty());
  oktype->setVisible(window.oktypeVisible);
  interpolate->setVisible(window.interpolateVisible());
  interpolate->setChecked(session_.editorSettings().interpolateImport == 1);
  transform->setVisible(window.transformVisible);
  BitBtn1->setVisible(window.BitBtn1Visible);
  saveEffect->setText(qtText(saveEffectText(window)));
  // An empty text hides the label, so that it takes no room in the side column.
  saveEffect->setVisible(!saveEffect->text().isEmpty());

  athand->setVisible(window.athandVisible);
  QStringList lines;
  for (const std::string &line : window.athandLines) lines << qtText(line);
  const QString memo = lines.join('\n');
  // Replacing the text would reset the scroll position and any selection, so it is done only when
  // the lines have changed.
  if (athand->toPlainText() != memo) athand->setPlainText(memo);

  GroupBox3->setVisible(window.GroupBox3Visible);
  renamp->setVisible(window.renampVisible);
  initialiser->setVisible(window.initialiserVisible);
  supprimer->setVisible(window.supprimerVisible);
  rendering_ = false;
  // Comes last, when texts and visibility are settled.
  fitTexts(this);
}

// The common path of the push buttons. The order matters: the handler changes the state, render()
// shows it, changed_ lets the main window follow, and only then is the dialog closed.
void Teditpol::forward(void (EditorSession::*handler)()) {
  (session_.*handler)();
  render();
  if (changed_) changed_();
  EditorWindow &window = session_.editorWindow();
  if (window.closed) {
    // Cleared before closing, or the first button pressed at the next opening would close the
    // window again.
    window.closed = false;
    // accept() does not pass through reject(), so closing after a finished action raises no
    // question about unsaved work.
    accept();
  }
}

void Teditpol::reject() {
  // Closed without Save (the close button, Escape): what was typed or imported is lost, so
  // the user is asked first.
  if (isVisible() && editorHasUnsavedWork(session_.editorWindow()) &&
      !session_.editorAskYesNo(kDiscardEditorQuestion)) {
    // Returning without the base call keeps the dialog open with its cells untouched. The question
    // is put last in the condition, so it is asked only of a visible window with unsaved work.
    return;
  }
  QDialog::reject();
}

void Teditpol::showEvent(QShowEvent *event) {
  // The session may have changed while the window was hidden, so the state is drawn before the
  // window appears.
  render();
  QDialog::showEvent(event);
}

bool Teditpol::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // Keys without a character (arrows, function keys) and control characters pass; each
  // character typed goes through the grid's key filter.
  const auto *key = static_cast<QKeyEvent *>(event);
  const QString typed = key->text();
  // Returning false hands the key on unchanged to the table or the cell editor.
  if (typed.isEmpty()) return false;
  QString kept;
  // Goes by whole code points, so that a character stored as two UTF-16 units is judged once and
  // not as two halves.
  for (const char32_t character : typed.toUcs4()) {
    if (const std::optional<char32_t> passed = filterGridKey(character)) {
      kept += QString::fromUcs4(&*passed, 1);
    }
  }
  // Equal text means that nothing was dropped or changed, and the original event can go on.
  if (kept == typed) return false;
  if (!kept.isEmpty()) {
    // A changed character (',' typed as '.') is typed in its place.
    QKeyEvent replaced(QEvent::KeyPress, kept == "." ? Qt::Key_Period : Qt::Key_unknown,
                       key->modifiers(), kept, key->isAutoRepeat());
    // sendEvent runs the filters of watched again, so the replacement comes back through this
    // function. That ends because '.' passes unchanged; a character that the key filter gives out
    // must itself be accepted by it.
    QCoreApplication::sendEvent(watched, &replaced);
  }
  // The original key is consumed, whether it was replaced or had no character left.
  return true;
}

}  // namespace halvane
