// The polar diagram window Tgraph: renders the core Diagram (displays/diagram.h) of the
// run's polar and forwards the mouse to it.
//
// Each paint draws the whole diagram through a QtCanvas into an image of the client area and
// blits it; the hit tests read the pixel colours of that same image. The client area is the
// surface the geometry is worked out from. The context menu saves the diagram as a PNG (the
// window's image) or an SVG (the same drawing code on an SvgCanvas), and asks for the
// background colour.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

#include "control/boatpolars.h"
#include "control/mainwindow.h"
#include "control/platform.h"
#include "displays/colours.h"
#include "displays/diagram.h"
#include "qt/windows/qtcanvas.h"

class QAction;

namespace halvane {

// What the diagram window asks of the main window.
struct DiagramWindowLinks {
  QWidget *mainWindow = nullptr;
  std::function<void(int column, int row)> selectTableCell;  // (-1, -1): no selection
  std::function<void()> untickAllCurves;                     // the main window's "None"
  std::function<void()> editGraphBackground;  // colour window on the background, modal
  std::function<void()> mainWindowChanged;    // the table or a label changed: repaint it
};

// What the diagram window works on: the polar it draws and edits, the values it reads, the
// platform's boxes, and the run's answers.
struct DiagramValues {
  PolarTable &table;
  PolarStore &polars;
  Settings &settings;
  ShowGraphics &showGraphics;
  const PolarChoice &choice;
  MainWindowControls &controls;  // the mode change's options of the diagram
  Platform &platform;
  std::function<bool()> recordingRuns;
  std::function<void()> showTable;                     // the main window's panel1Click
  std::function<void(const SaveResult &)> polarSaved;  // shown in the problem line
  std::function<std::string(int column, int row)> cellEvidence;
};

class Tgraph : public QWidget, private DiagramHost {
  Q_OBJECT

 public:
  explicit Tgraph(DiagramValues values, QWidget *parent = nullptr);
  void setLinks(DiagramWindowLinks links) { links_ = std::move(links); }

  // The whole redraw; shows the window while a wind speed is ticked and hides it otherwise.
  void refreshGraph();
  // Background and grid only, until the next paint.
  void dessinegraphe();
  // Applies the labels, the legend and the caption of the core's state.
  void render();

  // Saves the diagram as now shown; false when the file could not be written.
  bool savePng(const QString &file) const;
  bool saveSvg(const QString &file) const;

  const Diagram &diagram() const { return diagram_; }
  // The picture painted last (what the hit tests read).
  const QImage &image() const { return canvas_.image(); }

 protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // DiagramHost
  void selectTableCell(int column, int row) override;
  void showTable() override;
  void setMainWindowVisible(bool visible) override;
  void restoreDiagramWindow() override;
  void untickAllCurves() override;
  bool askYesNo(std::string_view text) override;
  void editGraphBackground() override;
  void polarSaved(const SaveResult &result) override;
  std::string cellEvidenceText(int column, int row) override;

  DiagramSize surfaceSize() const;
  int keyTop() const;  // below the legend while it shows
  void draw();
  void placeLabels();
  void mainWindowChanged();

  DiagramValues values_;
  DiagramWindowLinks links_;
  // What the diagram reads as the recording switch: the run's recordingRuns(), taken
  // before each event that reads it.
  bool recordingRuns_ = true;
  Diagram diagram_;
  QtCanvas canvas_;
  bool placed_ = false;  // centred on the main window at the first show

  QLabel *cacher = nullptr;
  QLabel *voir = nullptr;
  QGroupBox *GroupBox1 = nullptr;  // the legend "Légende"
  QLabel *awaoutwa = nullptr;
  QLabel *awsoutws = nullptr;
  QLabel *stwousog = nullptr;
  QAction *savePngAction = nullptr;
  QAction *saveSvgAction = nullptr;
  QAction *backgroundAction = nullptr;
  QAction *fixedScaleAction = nullptr;  // the design scale instead of the fitted one
};

}  // namespace halvane
