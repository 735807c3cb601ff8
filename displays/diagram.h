// The polar diagram window (Tgraph): what it shows and how it answers the mouse, as plain
// state, without a windowing toolkit.
//
// The window draws the current polar, one curve per wind speed ticked in the main window. It
// is visible exactly while at least one wind speed is ticked. While recording is stopped,
// hovering a point shows its angle, wind speed and boat speed in the legend "Légende" and
// selects its cell in the main table; while the diagram may move points ("Manual Edit"), a
// point pressed and released elsewhere takes the speed of the release position and the polar
// is saved.
//
// The window owns a Diagram and a Canvas on its own image. It forwards its events to the
// methods of the same name, passing that canvas and the size it draws on; after each call it
// repaints the image and applies state(): visible, caption, the labels cacher and voir, the
// legend's texts and colour, and the cursor. The hit tests read the colour under the pointer
// from the same canvas (Canvas::pixelColourAt); on a canvas that cannot be read back no point
// can be dragged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "displays/canvas.h"
#include "displays/diagramdrawing.h"
#include "displays/diagramgeometry.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "types/settings.h"

namespace halvane {

// Texts of the diagram window, as the program shows them.
inline constexpr std::string_view kDiagramFirstCaption = "graph";
inline constexpr std::string_view kDiagramCaptionPrefix = "Graphic ";
inline constexpr std::string_view kDiagramCacherText = "Hint the principal window";  // sic
inline constexpr std::string_view kDiagramVoirText = "See the principal window";
inline constexpr std::string_view kLegendTitle = "L\u00E9gende";
inline constexpr std::string_view kBackgroundQuestion = "Changer la couleur du fond du graphique ?";

enum class DiagramCursor : std::uint8_t { Arrow, PointingHand };

// What the diagram window shows besides its drawing.
struct DiagramWindowState {
  bool visible = false;  // the window is shown
  std::string caption{kDiagramFirstCaption};
  bool cacherVisible = true;  // "Hint the principal window"
  bool voirVisible = false;   // "See the principal window"

  // The legend GroupBox1: its three lines awaoutwa, awsoutws and stwousog, and the colour it
  // took from the pixel last hovered (none until a pixel that is not black was hovered).
  std::string awaoutwa = "AWA :";
  std::string awsoutws = "AWS : ";
  std::string stwousog = "STW : ";
  std::optional<Colour> legendColour;
  // What stands behind the cell of the legend (how many points and their spread), shown as
  // the hover text; empty when no point stands behind it.
  std::string evidenceText;

  DiagramCursor cursor = DiagramCursor::Arrow;

  // The point pressed last: its row and column (0 = none) and whether a press hit a point.
  // A release without a new press uses them again.
  std::uint8_t dragRow = 0;
  std::int32_t dragColumn = 0;
  bool dragging = false;
};

// What the diagram asks of the other windows. Every call has a default that does nothing, so
// a test overrides only what it watches.
class DiagramHost {
 public:
  virtual ~DiagramHost() = default;
  // The main table's selection becomes the single cell (column, row); (-1, -1) selects none.
  virtual void selectTableCell(int column, int row) {
    (void)column;
    (void)row;
  }
  // Makes the main table visible.
  virtual void showTable() {}
  // Shows or hides the main window.
  virtual void setMainWindowVisible(bool visible) { (void)visible; }
  // Brings the diagram window back from maximised to its normal size.
  virtual void restoreDiagramWindow() {}
  // The main window's "None": every wind speed unticked, each check list followed by its tick
  // handler (which redraws, and so hides, the diagram).
  virtual void untickAllCurves() {}
  // A warning box with Yes and No; true for Yes.
  virtual bool askYesNo(std::string_view text) {
    (void)text;
    return false;
  }
  // Opens the colour window modally on the graphic background only, then takes the colours
  // back from what they colour.
  virtual void editGraphBackground() {}
  // What stands behind a cell: how many averaged points, their spread.
  virtual std::string cellEvidenceText(int column, int row) {
    (void)column;
    (void)row;
    return {};
  }
  // The outcome of the save after a dragged point, for the window to show a failure.
  virtual void polarSaved(const SaveResult &result) { (void)result; }
};

// What the diagram reads and writes of the rest of the program. Each reference must outlive
// the diagram; the windowed program binds them once: the session's table, polars, settings,
// recordingOn and its main window controls' nompolaireText, diagramMayMovePoints and
// legendVisible, and the ticks of the "Show graphics" lists (ShowGraphics::ticked).
struct DiagramLinks {
  PolarTable &table;              // the main window's grid StringGrid1
  const PolarStore &polars;       // where a dragged point is saved
  const Settings &settings;       // colours, wind and speed choice, export of the save
  const CurveTicks &curves;       // the ticks of the main window's three check lists
  const std::string &nompolaire;  // the main window's polar label
  const bool &recordingOn;        // the user's recording switch
  const bool &mayMovePoints;      // true exactly in "Manual Edit"
  bool &legendVisible;            // the legend group "Légende"
};

class Diagram {
 public:
  Diagram(DiagramLinks links, DiagramHost &host);

  const DiagramWindowState &state() const { return state_; }

  // Fitted (the default) or the fixed design scale; the next redraw uses it.
  void setScale(DiagramScale scale) { scale_ = scale; }
  DiagramScale scale() const { return scale_; }
  // The key starts below this (the window keeps the corner above it for the legend).
  void setKeyTop(int top) { keyTop_ = top; }
  // The surface of a drawing of this diagram: its scale, key and title (the caption).
  DiagramFrame frame(DiagramSize size) const;
  const DiagramDrawing &drawing() const { return drawing_; }

  // The whole redraw: hidden when no wind speed is ticked (nothing drawn); otherwise shown,
  // captioned "Graphic " + textAfter(nompolaire, "Polaire"), background and grid drawn and
  // every ticked curve plotted.
  void refreshGraph(Canvas &canvas, DiagramSize size);
  // Background and grid only.
  void dessinegraphe(Canvas &canvas, DiagramSize size);

  // The legend for a cell: for column or row 0 or below, three empty lines and no selection;
  // otherwise the row's angle, the column's wind speed and the cell's text, labelled after
  // the wind choice ("TWA : "/"TWS :" for the real wind, "AWA : "/"AWS :" for the apparent
  // wind, the speed followed by " nds") and the speed choice ("SOG : " for the GPS speed,
  // "STW : " otherwise), and the points behind the cell as the hover text. The main table's
  // selection becomes the cell either way.
  void showLegend(int column, int row);

  // The mouse, in surface pixels. Moving shows the point under the pointer while recording is
  // stopped; pressing and releasing drag a point while the diagram may move points.
  void formMouseMove(const Canvas &canvas, Point pointer);
  void formMouseDown(const Canvas &canvas, Point pointer);
  void formMouseUp(Canvas &canvas, DiagramSize size, Point pointer);

  // Right click: asks whether to change the background colour and, on Yes, lets the user.
  void formContextPopup();
  // Activation: the legend shows while recording is stopped.
  void formActivate();
  // "Hint the principal window": the main window hidden, voir shown instead of cacher.
  void cacherClick();
  // "See the principal window": cacher shown instead of voir, this window back to its normal
  // size, the main window shown.
  void voirClick();
  // Close asked: every wind speed unticked (which hides this window) and the main window
  // shown. The close is allowed.
  bool formCloseQuery();

 private:
  DiagramLinks links_;
  DiagramHost &host_;
  DiagramWindowState state_;
  DiagramDrawing drawing_;
  DiagramScale scale_ = DiagramScale::Fit;
  int keyTop_ = 4;
};

}  // namespace halvane
