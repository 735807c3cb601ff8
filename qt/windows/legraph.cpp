/*
 * Puts a window around the diagram core and passes events between the two. Mouse, activation and
 * close events go to diagram_, which works out the new state, draws on canvas_ and calls back
 * through the DiagramHost overrides at the end; render() then copies the core's state to the
 * labels, the legend, the caption and the visibility. The overrides pass requests on to the main
 * window through links_ or to the run through values_. recordingRuns_ has to be fetched before the
 * core handles an event that reads it, and canvas_ has to be between begin() and end() while the
 * core draws.
 */
#include "qt/windows/legraph.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "displays/svgcanvas.h"
#include "files/atomicfile.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {

namespace {

// Takes the switch by reference because the caller passes its member recordingRuns_, which goes on
// changing after the diagram has been built.
DiagramLinks linksOf(const DiagramValues &values, const bool &recordingRuns) {
  return DiagramLinks{values.table,
                      values.polars,
                      values.settings,
                      values.showGraphics.ticked,
                      values.choice.nompolaireText,
                      recordingRuns,
                      values.controls.diagramMayMovePoints,
                      values.controls.legendVisible};
}

// Gives a label the look of a link and nothing more; the clicks are picked up by
// Tgraph::eventFilter(). adjustSize() is needed because the label sits in no layout that would
// size it.
QLabel *clickableLabel(QWidget *parent, const char *name, std::string_view caption) {
  auto *label = new QLabel(qtText(caption), parent);
  label->setObjectName(name);
  label->setCursor(Qt::PointingHandCursor);
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  label->adjustSize();
  return label;
}

// The size of the legend box, and its gap to the window's edges.
constexpr int kLegendWidth = 105;
// Used with kLegendWidth as a least size: placeLabels() lets the legend grow beyond it.
constexpr int kLegendHeight = 97;
constexpr int kMargin = 6;

}  // namespace

// Members are set up in the order of their declaration, and diagram_ relies on that: linksOf()
// reads values_ after the parameter has been moved into it, and recordingRuns_ already has its
// default. Declaring diagram_ ahead of either would hand it values not yet built.
Tgraph::Tgraph(DiagramValues values, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      values_(std::move(values)),
      diagram_(linksOf(values_, recordingRuns_), *this) {
  setObjectName("Tgraph");
  setWindowTitle(qtText(kDiagramFirstCaption));
  // Tells Qt not to clear the background before a paint, which holds as long as paintEvent()
  // covers the whole client area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Needed for move events without a pressed button; hovering over a point depends on them.
  setMouseTracking(true);
  setMinimumSize(kDiagramMinimumSize, kDiagramMinimumSize);
  // Qt holds back the resize event of a hidden widget until it is shown, so placeLabels() does not
  // run before the legend below exists.
  resize(kDiagramDesignWidth, kDiagramDesignHeight);
  QFont gridFont = font();
  // Set in pixels, not points, so that the grid texts keep their proportion to a drawing that is
  // worked out in pixels.
  gridFont.setPixelSize(11);
  setFont(gridFont);

  cacher = clickableLabel(this, "cacher", kDiagramCacherText);
  voir = clickableLabel(this, "voir", kDiagramVoirText);
  cacher->installEventFilter(this);
  voir->installEventFilter(this);

  GroupBox1 = new QGroupBox(qtText(kLegendTitle), this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setAutoFillBackground(true);
  auto *legend = new QVBoxLayout(GroupBox1);
  legend->setContentsMargins(4, 2, 2, 2);
  legend->setSpacing(0);
  const QFont legendFont = narrowFont(17, true);
  // Pairs the address of each member pointer with its object name, so one loop creates the three
  // lines in the order in which they stand in the legend.
  for (auto [label, name] : {std::pair{&awaoutwa, "awaoutwa"}, std::pair{&awsoutws, "awsoutws"},
                             std::pair{&stwousog, "stwousog"}}) {
    *label = new QLabel(GroupBox1);
    (*label)->setObjectName(name);
    (*label)->setFont(legendFont);
    legend->addWidget(*label);
  }

  savePngAction = new QAction("Save as PNG...", this);
  savePngAction->setObjectName("savePngAction");
  saveSvgAction = new QAction("Save as SVG...", this);
  saveSvgAction->setObjectName("saveSvgAction");
  backgroundAction = new QAction("Background colour...", this);
  backgroundAction->setObjectName("backgroundAction");
  connect(savePngAction, &QAction::triggered, this, [this] {
    // A cancelled dialog gives an empty name, and with an empty name nothing is written and no
    // message appears.
    const QString file = withPictureSuffix(
        QFileDialog::getSaveFileName(this, "Save as PNG", QString(), "PNG picture (*.png)"), "png");
    if (!file.isEmpty() && !savePng(file)) {
      values_.platform.showMessage("Could not save " + file.toStdString());
    }
  });
  connect(saveSvgAction, &QAction::triggered, this, [this] {
    const QString file = withPictureSuffix(
        QFileDialog::getSaveFileName(this, "Save as SVG", QString(), "SVG picture (*.svg)"), "svg");
    if (!file.isEmpty() && !saveSvg(file)) {
      values_.platform.showMessage("Could not save " + file.toStdString());
    }
  });
  fixedScaleAction = new QAction("Fixed scale (rings of 3 to 18 knots)", this);
  fixedScaleAction->setObjectName("fixedScaleAction");
  fixedScaleAction->setCheckable(true);
  // Checking or clearing the entry changes the scale in the core, and the redraw follows at once
  // so that the hit tests match the new scale.
  connect(fixedScaleAction, &QAction::toggled, this, [this](bool fixed) {
    diagram_.setScale(fixed ? DiagramScale::Fixed : DiagramScale::Fit);
    refreshGraph();
  });
  connect(backgroundAction, &QAction::triggered, this, [this] {
    diagram_.formContextPopup();
    refreshGraph();
  });

  render();
  placeLabels();
}

DiagramSize Tgraph::surfaceSize() const { return DiagramSize{width(), height()}; }

void Tgraph::draw() {
  diagram_.setKeyTop(keyTop());
  canvas_.begin(size(), font());
  // With no curve ticked the core's dessinegraphe() is asked for the picture in place of its
  // refreshGraph().
  if (anyCurveTicked(values_.showGraphics.ticked)) {
    diagram_.refreshGraph(canvas_, surfaceSize());
  } else {
    diagram_.dessinegraphe(canvas_, surfaceSize());
  }
  canvas_.end();
}

void Tgraph::refreshGraph() {
  // Drawn at once, so that the hit tests read the new picture even before the next paint.
  diagram_.setKeyTop(keyTop());
  canvas_.begin(size(), font());
  diagram_.refreshGraph(canvas_, surfaceSize());
  canvas_.end();
  // Centres the window once, before render() shows it for the first time; later shows leave it
  // where the user moved it. With the main window's centre at (512, 300) and a diagram of 400 x
  // 400 its corner goes to (312, 100). Before setLinks() there is no main window to centre on.
  if (diagram_.state().visible && !placed_ && links_.mainWindow != nullptr) {
    placed_ = true;
    const QRect main = links_.mainWindow->frameGeometry();
    move(main.center() - QPoint(width() / 2, height() / 2));
  }
  render();
  update();
}

void Tgraph::dessinegraphe() { update(); }

void Tgraph::render() {
  const DiagramWindowState &state = diagram_.state();
  if (state.visible != isVisible()) setVisible(state.visible);
  setWindowTitle(qtText(state.caption));
  cacher->setVisible(state.cacherVisible);
  voir->setVisible(state.voirVisible);
  GroupBox1->setVisible(values_.controls.legendVisible);
  awaoutwa->setText(qtText(state.awaoutwa));
  awsoutws->setText(qtText(state.awsoutws));
  stwousog->setText(qtText(state.stwousog));
  // A copy, changed for both roles and then given to the group and its three lines, so that text
  // and background stay a matching pair.
  QPalette palette = GroupBox1->palette();
  palette.setColor(QPalette::Window, state.legendColour
                                         ? colourFromBgr(*state.legendColour)
                                         : colourFromBgr(values_.settings.colours.graphBackground));
  // The legend takes the colour of the curve under the pointer: its text black or white,
  // whichever reads on it.
  palette.setColor(
      QPalette::WindowText,
      colourFromBgr(readableInk(state.legendColour ? *state.legendColour
                                                   : values_.settings.colours.graphBackground)));
  GroupBox1->setPalette(palette);
  for (QLabel *line : {awaoutwa, awsoutws, stwousog}) line->setPalette(palette);
  setCursor(state.cursor == DiagramCursor::PointingHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setToolTip(qtText(state.evidenceText));
  // Repeated after each change of the texts, since a longer line can widen the legend and shift
  // its left edge.
  placeLabels();
  fitTexts(this);
}

int Tgraph::keyTop() const {
  constexpr int kKeyBelowLegend = 4;
  // Asks the option and not isVisible(), which is false for a child as long as the window itself
  // is hidden. With the legend at 6 and 97 high the key starts at 6 + 97 + 4 = 107, without it at
  // 6.
  if (GroupBox1 != nullptr && values_.controls.legendVisible) {
    return GroupBox1->y() + GroupBox1->height() + kKeyBelowLegend;
  }
  return kMargin;
}

void Tgraph::placeLabels() {
  // The legend's design size, or more where its lines need it in the fonts installed.
  const QSize needed = GroupBox1->sizeHint();
  const int legendWidth = std::max(kLegendWidth, needed.width());
  const int legendHeight = std::max(kLegendHeight, needed.height());
  // Anchored to the right edge: in a window 500 wide a legend of 105 starts at 500 - 105 - 6 =
  // 389.
  GroupBox1->setGeometry(width() - legendWidth - kMargin, kMargin, legendWidth, legendHeight);
  // Both labels take the same bottom right corner; render() decides from the core's state which of
  // them shows.
  for (QLabel *label : {cacher, voir}) {
    label->adjustSize();
    label->move(width() - label->width() - kMargin, height() - label->height() - kMargin);
  }
}

bool Tgraph::savePng(const QString &file) const { return savePngFile(canvas_.image(), file); }

bool Tgraph::saveSvg(const QString &file) const {
  const DiagramSize size = surfaceSize();
  SvgCanvas svg(size.width, size.height, diagram_.state().caption);
  // A drawing of its own, so the window's point offsets stay those of the window's picture.
  DiagramDrawing drawing;
  drawDiagram(drawing, svg, diagram_.frame(size), values_.table, values_.settings.colours,
              values_.showGraphics.ticked);
  const std::string path = file.toStdString();
  // writeFileAtomically() returns a value when it failed, hence the negation.
  return !writeFileAtomically(std::filesystem::path(path), svg.document()).has_value();
}

bool Tgraph::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate) {
    // Fetched ahead of formActivate(), so the core works with the present state of the recording.
    recordingRuns_ = values_.recordingRuns();
    diagram_.formActivate();
    render();
  }
  return QWidget::event(event);
}

void Tgraph::paintEvent(QPaintEvent *) {
  // Every paint draws the whole diagram again, so whatever covered the window is restored.
  if (!canvas_.drawing()) draw();
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_.image());
}

void Tgraph::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Comes before the redraw, because keyTop() reads the legend's position while the picture is
  // drawn.
  placeLabels();
  if (isVisible()) refreshGraph();
}

void Tgraph::mouseMoveEvent(QMouseEvent *event) {
  recordingRuns_ = values_.recordingRuns();
  diagram_.formMouseMove(canvas_,
                         {event->position().toPoint().x(), event->position().toPoint().y()});
  render();
  // Hovering changes the main window (its table's selection) only while recording is stopped.
  if (!recordingRuns_) mainWindowChanged();
}

void Tgraph::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  diagram_.formMouseDown(canvas_,
                         {event->position().toPoint().x(), event->position().toPoint().y()});
}

void Tgraph::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  // The canvas is opened around the call because the core is given it, with the surface size, to
  // draw on when a drag ends.
  canvas_.begin(size(), font());
  diagram_.formMouseUp(canvas_, surfaceSize(),
                       {event->position().toPoint().x(), event->position().toPoint().y()});
  canvas_.end();
  render();
  update();
  mainWindowChanged();
}

// The actions belong to the window and are merely lent to this menu, so they outlive it and keep
// the check mark of the fixed scale.
void Tgraph::contextMenuEvent(QContextMenuEvent *event) {
  QMenu menu(this);
  menu.addAction(savePngAction);
  menu.addAction(saveSvgAction);
  menu.addSeparator();
  menu.addAction(fixedScaleAction);
  menu.addAction(backgroundAction);
  menu.exec(event->globalPos());
}

void Tgraph::closeEvent(QCloseEvent *event) {
  diagram_.formCloseQuery();
  render();
  mainWindowChanged();
  event->accept();
}

bool Tgraph::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    if (watched == cacher) {
      diagram_.cacherClick();
      render();
      // Returning true keeps the press from the label and from this window, which would otherwise
      // take it as a press on the diagram.
      return true;
    }
    if (watched == voir) {
      diagram_.voirClick();
      render();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The links are empty until setLinks() has been called, and calling an empty std::function throws;
// that is why the callbacks from links_ are tested first. Those from values_ are called without a
// test, so whoever builds the window must supply them.
void Tgraph::selectTableCell(int column, int row) {
  if (links_.selectTableCell) links_.selectTableCell(column, row);
}

void Tgraph::showTable() { values_.showTable(); }

void Tgraph::setMainWindowVisible(bool visible) {
  if (links_.mainWindow != nullptr) links_.mainWindow->setVisible(visible);
}

void Tgraph::restoreDiagramWindow() { showNormal(); }

void Tgraph::untickAllCurves() {
  if (links_.untickAllCurves) links_.untickAllCurves();
}

bool Tgraph::askYesNo(std::string_view question) {
  return values_.platform.askYesNo(kApplicationTitle, question);
}

void Tgraph::editGraphBackground() {
  if (links_.editGraphBackground) links_.editGraphBackground();
}

void Tgraph::polarSaved(const SaveResult &result) { values_.polarSaved(result); }

std::string Tgraph::cellEvidenceText(int column, int row) {
  return values_.cellEvidence(column, row);
}

void Tgraph::mainWindowChanged() {
  if (links_.mainWindowChanged) links_.mainWindowChanged();
}

}  // namespace halvane
