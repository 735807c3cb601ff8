/*
 * Carries colours between the painted surfaces and the stored slots, keeps the curve ticks, and
 * runs the colour window and the right-click questions that open it. A curve swatch changes the
 * surface first and collectColours then fills the slots; the colour window changes the slots first
 * and paints the surfaces when it closes. Each direction overwrites its target, so the side that
 * holds the new colour must be copied before the other side is. Redraws are requested through
 * DisplayHost once the state has changed.
 */
#include "displays/colours.h"

namespace halvane {

// A slot changed but not yet painted loses its new value here. Panel1 and boardBorderSurfaces are
// not read, because GroupBox1 and fixedCells supply the same two slots.
void collectColours(const SurfaceColours &surfaces, ColourSlots &slots) {
  slots.curveColours = surfaces.swatches;
  slots.graphBackground = surfaces.mainFill;
  slots.boardBackground = surfaces.StringGrid1;
  slots.recordingChoiceColour = surfaces.RadioGroup2;
  slots.boardBorder = surfaces.fixedCells;
  slots.showGraphicsColour = surfaces.GroupBox1;
  slots.awaSpdBackground = surfaces.regattaPanel;
}

// Panel1 and boardBorderSurfaces are left alone here, so they keep their earlier colours until
// formClose paints them.
void lescouleursenr(const ColourSlots &slots, SurfaceColours &surfaces) {
  surfaces.swatches = slots.curveColours;
  surfaces.dialogStarts = slots.curveColours;
  surfaces.mainFill = slots.graphBackground;
  surfaces.StringGrid1 = slots.boardBackground;
  surfaces.RadioGroup2 = slots.recordingChoiceColour;
  surfaces.fixedCells = slots.boardBorder;
  surfaces.GroupBox1 = slots.showGraphicsColour;
  surfaces.regattaPanel = slots.awaSpdBackground;
}

// cancelClick reaches this without lescouleursenr, so this is what paints a colour picked in a row
// before "Cancel".
void paintSurfacesAfterColourWindow(const ColourSlots &slots, SurfaceColours &surfaces) {
  surfaces.mainFill = slots.graphBackground;
  surfaces.StringGrid1 = slots.boardBackground;
  surfaces.RadioGroup2 = slots.recordingChoiceColour;
  surfaces.fixedCells = slots.boardBorder;
  surfaces.GroupBox1 = slots.showGraphicsColour;
  surfaces.Panel1 = slots.showGraphicsColour;
  surfaces.boardBorderSurfaces = slots.boardBorder;
  surfaces.regattaPanel = slots.awaSpdBackground;
}

bool ShowGraphics::isCurveShown(int index) const {
  // The range tests come first, so a negative index is never cast to a huge unsigned one and used
  // on the array.
  return index >= 0 && index < kCurveCount && ticked[static_cast<std::size_t>(index)];
}

bool ShowGraphics::anyTicked() const {
  for (const bool tick : ticked) {
    if (tick) return true;
  }
  return false;
}

std::string_view curveItemText(int index) {
  static constexpr std::array<std::string_view, kCurveCount> kTexts{
      "2",  "4",  "6",  "8",  "10", "12", "14", "16", "18",
      "20", "22", "24", "26", "28", "30", "32", "34", "36"};
  if (index < 0 || index >= kCurveCount) return {};
  return kTexts[static_cast<std::size_t>(index)];
}

namespace {

bool validList(int list) { return list >= 0 && list < kShowGraphicsLists; }

void tickWholeList(ShowGraphics &show, int list, bool tick) {
  for (int item = 0; item < kItemsPerList; ++item) {
    // The lists lie one after another in `ticked`: list 1, item 2 is index 1 * 6 + 2 = 8, the
    // curve "18".
    show.ticked[static_cast<std::size_t>(list * kItemsPerList + item)] = tick;
  }
}

// The handler runs once per finished list, so "All" asks for three redraws rather than eighteen;
// during the first two, the later lists still hold their old ticks.
void tickEveryList(ShowGraphics &show, bool tick, DisplayHost &host) {
  for (int list = 0; list < kShowGraphicsLists; ++list) {
    tickWholeList(show, list, tick);
    checkListClickCheck(show, list, host);
  }
}

}  // namespace

void checkListItemToggled(ShowGraphics &show, int list, int item, bool tick, DisplayHost &host) {
  if (!validList(list) || item < 0 || item >= kItemsPerList) return;
  show.ticked[static_cast<std::size_t>(list * kItemsPerList + item)] = tick;
  checkListClickCheck(show, list, host);
}

void checkListClickCheck(ShowGraphics &show, int list, DisplayHost &host) {
  if (!validList(list)) return;
  show.itemIndex[static_cast<std::size_t>(list)] = -1;
  host.makeTableVisible();
  host.refreshGraph();
}

void bitBtn4Click(ShowGraphics &show, DisplayHost &host) { tickEveryList(show, true, host); }
void bitBtn6Click(ShowGraphics &show, DisplayHost &host) { tickEveryList(show, false, host); }

void swatchPressed(int swatch, SurfaceColours &surfaces, ColourSlots &slots, ColourDialogs &dialogs,
                   DisplayHost &host) {
  if (swatch < 1 || swatch > kCurveCount) return;
  // Swatches count from 1 and the arrays from 0: swatch 18 is index 17.
  const auto index = static_cast<std::size_t>(swatch - 1);
  // The dialog is shown on the swatch's colour; its answer goes to the swatch.
  surfaces.dialogStarts[index] = surfaces.swatches[index];
  const std::int32_t chosen = dialogs.chooseColour(surfaces.dialogStarts[index]);
  // A cancelled dialog returns its start colour, so both entries keep the swatch's colour, though
  // the slots are still collected and the diagram redrawn.
  surfaces.dialogStarts[index] = chosen;
  surfaces.swatches[index] = chosen;
  collectColours(surfaces, slots);
  host.refreshGraph();
}

// The order must match kColourRowLabels, kOriginalSurfaceColours and the modes of
// colourWindowModeFor, which all address a row by position. The pointers lead into the caller's
// `slots` and are valid only while it lives.
std::array<std::int32_t *, kColourRows> surfaceSlots(ColourSlots &slots) {
  return {&slots.graphBackground, &slots.boardBackground,    &slots.recordingChoiceColour,
          &slots.boardBorder,     &slots.showGraphicsColour, &slots.awaSpdBackground};
}

void ColourWindow::formActivate(const ColourSlots &slots) {
  // formClose leaves this flag true; without the reset, a reopened window would read it and close
  // again.
  closeRequested = false;
  if (colourWindowMode == 0) {
    rowVisible.fill(true);
  } else if (colourWindowMode >= 1 && colourWindowMode <= kColourRows) {
    rowVisible.fill(false);
    rowVisible[static_cast<std::size_t>(colourWindowMode - 1)] = true;
  }
  swatches = {slots.graphBackground, slots.boardBackground,    slots.recordingChoiceColour,
              slots.boardBorder,     slots.showGraphicsColour, slots.awaSpdBackground};
}

void ColourWindow::rowClicked(int row, ColourSlots &slots, ColourDialogs &dialogs) {
  if (row < 1 || row > kColourRows) return;
  const auto index = static_cast<std::size_t>(row - 1);
  // A reference into `slots`, so the assignment below changes the stored colour at once, while the
  // painted surfaces wait for formClose.
  std::int32_t &slot = *surfaceSlots(slots)[index];
  slot = dialogs.chooseColour(slot);
  swatches[index] = slot;
}

void ColourWindow::okClick(ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host,
                           ShowGraphics &show) {
  const auto rows = surfaceSlots(slots);
  // Hidden rows are copied too, so formActivate must have filled the swatches first: unfilled ones
  // are 0, and "OK " would turn those slots black.
  for (std::size_t row = 0; row < rows.size(); ++row) *rows[row] = swatches[row];
  lescouleursenr(slots, surfaces);
  formClose(slots, surfaces, host, show);
}

void ColourWindow::cancelClick(const ColourSlots &slots, SurfaceColours &surfaces,
                               DisplayHost &host, ShowGraphics &show) {
  formClose(slots, surfaces, host, show);
}

void ColourWindow::originalClick(ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host,
                                 ShowGraphics &show) {
  const auto rows = surfaceSlots(slots);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    *rows[row] = kOriginalSurfaceColours[row];
    swatches[row] = kOriginalSurfaceColours[row];
  }
  lescouleursenr(slots, surfaces);
  formClose(slots, surfaces, host, show);
}

void ColourWindow::formClose(const ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host,
                             ShowGraphics &show) {
  closeRequested = true;
  // Painted before the host calls below, so that whatever they redraw finds the new colours in
  // `surfaces`.
  paintSurfacesAfterColourWindow(slots, surfaces);
  host.repaintPolarName();
  host.dessinegraphe();
  // The ticks stay as they are; each pass clears one list's highlight and asks for the table and
  // the diagram again.
  for (int list = 0; list < kShowGraphicsLists; ++list) checkListClickCheck(show, list, host);
}

std::string_view colourQuestion(ColourQuestionPlace place) {
  switch (place) {
    case ColourQuestionPlace::Diagram:
      return "Changer la couleur du fond du graphique ?";
    case ColourQuestionPlace::MainFreeArea:
      return "Change the graphic background color ?";
    case ColourQuestionPlace::Table:
      return "Changer la couleur du fond du tableau ?";
    // "choise" and "backgroud" are the window's own spelling.
    case ColourQuestionPlace::ModeGroup:
      return "Change the recording choise backgroud color ?";
    case ColourQuestionPlace::DataGroups:
      return "Change the \"the data used\" background color ?";
    // Two blanks before the question mark, as the window asks it.
    case ColourQuestionPlace::ShowGraphics:
      return "Change the \"view the graphics\" background color  ?";
    case ColourQuestionPlace::RegattaPanel:
      return "Changer la couleur du fond ?";
  }
  return {};
}

// The mode is the row number in surfaceSlots: Table gives 2, formActivate then shows only index 1,
// and that row edits boardBackground. Two places share mode 1 because both change graphBackground.
int colourWindowModeFor(ColourQuestionPlace place) {
  switch (place) {
    case ColourQuestionPlace::Diagram:
    case ColourQuestionPlace::MainFreeArea:
      return 1;
    case ColourQuestionPlace::Table:
      return 2;
    case ColourQuestionPlace::ModeGroup:
      return 3;
    case ColourQuestionPlace::DataGroups:
      return 4;
    case ColourQuestionPlace::ShowGraphics:
      return 5;
    case ColourQuestionPlace::RegattaPanel:
      return 6;
  }
  // Reached only by a value outside the enumerators; as a mode, 0 would show every row.
  return 0;
}

bool rightClickHandled(ColourQuestionPlace place) {
  const int mode = colourWindowModeFor(place);
  return mode >= 3 && mode <= 5;
}

ColourQuestionResult askColourChange(ColourQuestionPlace place, ColourWindow &window,
                                     ColourQuestions &questions, const SurfaceColours &surfaces,
                                     ColourSlots &slots) {
  ColourQuestionResult result;
  // Set before the question, so a click answered with No is still reported as handled.
  result.handled = rightClickHandled(place);
  if (!questions.askYesNo(colourQuestion(place))) return result;
  // Must precede showColourWindow, since formActivate picks the visible rows from it.
  window.colourWindowMode = colourWindowModeFor(place);
  questions.showColourWindow();
  // Correct only after the window has closed: formClose has by then painted the slots, so
  // collecting returns the chosen colours. Run earlier, it would put the old painted colours back
  // over a row just picked.
  collectColours(surfaces, slots);
  result.opened = true;
  return result;
}

}  // namespace halvane
