#include "displays/diagram.h"

#include <string>

#include "measure/labelcolours.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"

namespace halvane {

namespace {

constexpr std::uint8_t kApparentWind = 1;
constexpr std::int32_t kGpsSpeed = 1;

}  // namespace

Diagram::Diagram(DiagramLinks links, DiagramHost &host) : links_(links), host_(host) {}

void Diagram::refreshGraph(Canvas &canvas, DiagramSize size) {
  if (!anyCurveTicked(links_.curves)) {
    state_.visible = false;
    return;
  }
  state_.visible = true;
  // The usual label "Polar of NAME" holds no "Polaire", so textAfter drops its first six
  // characters: the caption reads "Graphic of NAME".
  state_.caption = std::string(kDiagramCaptionPrefix) + textAfter(links_.nompolaire, "Polaire");
  drawDiagram(drawing_, canvas, frame(size), links_.table, links_.settings.colours, links_.curves);
}

DiagramFrame Diagram::frame(DiagramSize size) const {
  return {size, scale_, keyTop_, state_.visible ? state_.caption : std::string()};
}

void Diagram::dessinegraphe(Canvas &canvas, DiagramSize size) {
  halvane::dessinegraphe(drawing_, canvas, frame(size), links_.table, links_.settings.colours,
                         links_.curves);
}

void Diagram::showLegend(int column, int row) {
  if (column <= 0 || row <= 0) {
    state_.awaoutwa.clear();
    state_.awsoutws.clear();
    state_.stwousog.clear();
    state_.evidenceText.clear();
  } else {
    state_.evidenceText = host_.cellEvidenceText(column, row);
    const PolarTable &table = links_.table;
    const bool apparent = links_.settings.windData == kApparentWind;
    state_.awaoutwa = std::string(apparent ? "AWA : " : "TWA : ") + table.headerText(0, row);
    state_.awsoutws =
        std::string(apparent ? "AWS :" : "TWS :") + table.headerText(column, 0) + " nds";
    const bool gps = links_.settings.speedSource == kGpsSpeed;
    state_.stwousog = std::string(gps ? "SOG : " : "STW : ") + table.cellText(column, row);
  }
  host_.selectTableCell(column, row);
}

void Diagram::formMouseMove(const Canvas &canvas, Point pointer) {
  if (links_.recordingOn) return;
  if (const auto pixel = canvas.pixelColourAt(pointer.x, pointer.y);
      pixel && paintedColour(*pixel) != kColourBlack) {
    state_.legendColour = paintedColour(*pixel);
  }
  state_.cursor = DiagramCursor::Arrow;
  showLegend(-1, -1);
  const auto hit = hoveredCell(drawing_.pointOffsets,
                               offsetFromOrigin(drawing_.graphOrigin, pointer), links_.curves);
  if (!hit) return;
  if (links_.mayMovePoints) state_.cursor = DiagramCursor::PointingHand;
  host_.showTable();
  showLegend(hit->column, hit->row);
}

void Diagram::formMouseDown(const Canvas &canvas, Point pointer) {
  if (!links_.mayMovePoints) return;
  state_.dragRow = 0;
  state_.dragging = false;
  state_.dragColumn = 0;
  const int row =
      pressedRow(drawing_.pointOffsets, offsetFromOrigin(drawing_.graphOrigin, pointer));
  if (row == 0) return;
  state_.dragRow = static_cast<std::uint8_t>(row);
  state_.dragging = true;
  // The row comes from the geometry, the column from the colour under the pointer: a press on
  // a marker's inside or between curves matches no curve, and the release then does nothing.
  if (const auto pixel = canvas.pixelColourAt(pointer.x, pointer.y)) {
    state_.dragColumn = columnOfColour(links_.settings.colours, *pixel);
  }
}

void Diagram::formMouseUp(Canvas &canvas, DiagramSize size, Point pointer) {
  if (state_.dragRow == 0 || state_.dragColumn == 0 || !links_.mayMovePoints) return;
  // A surface too narrow for a scale has no speed to give: the cell is left alone rather
  // than emptied.
  if (drawing_.graphScale <= 0) return;
  const DiagramGeometry geometry{drawing_.graphOrigin, drawing_.graphScale, 0};
  const double speed = draggedSpeed(state_.dragRow, pointer, geometry);
  dessinegraphe(canvas, size);
  if (!state_.dragging) return;
  const int column = state_.dragColumn;
  const int row = state_.dragRow;
  links_.table.setCellSpeed(column, row, speed);
  links_.table.setCellText(column, row, realToText(speed, 3, 1));
  links_.table.markDeliberate(column, row);
  refreshGraph(canvas, size);
  host_.polarSaved(enregistrer1(links_.polars, links_.table, links_.settings));
}

void Diagram::formContextPopup() {
  if (host_.askYesNo(kBackgroundQuestion)) host_.editGraphBackground();
}

void Diagram::formActivate() { links_.legendVisible = !links_.recordingOn; }

void Diagram::cacherClick() {
  host_.setMainWindowVisible(false);
  state_.cacherVisible = false;
  state_.voirVisible = true;
}

void Diagram::voirClick() {
  state_.voirVisible = false;
  state_.cacherVisible = true;
  host_.restoreDiagramWindow();
  host_.setMainWindowVisible(true);
}

bool Diagram::formCloseQuery() {
  host_.untickAllCurves();
  // "None" redraws and so hides the diagram; the window does not wait for that to be sure.
  if (!anyCurveTicked(links_.curves)) state_.visible = false;
  host_.setMainWindowVisible(true);
  return true;
}

}  // namespace halvane
