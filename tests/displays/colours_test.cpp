/*
 * Checks how colours travel between the stored slots, the painted surfaces and the colour window,
 * with no real window. lescouleursenr paints the surfaces from the slots and collectColours reads
 * them back. The colour window writes a picked colour straight into its slot, and its closing
 * buttons paint the surfaces. Scripted dialogs and questions supply the user's answers, and a
 * counting host records the redraws each action asks for. The rest covers the lists that tick
 * curves on and off, and the right-click questions that open the colour window.
 */
#include "displays/colours.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace halvane {
namespace {

struct CountingHost final : DisplayHost {
  void makeTableVisible() override { ++tableShown; }
  void refreshGraph() override { ++refreshes; }
  void dessinegraphe() override { ++backgrounds; }
  void repaintPolarName() override { ++nameRepaints; }
  int tableShown = 0, refreshes = 0, backgrounds = 0, nameRepaints = 0;
};

// Answers each dialog with the scripted colour, or cancels (the start colour) when none.
struct ScriptedDialogs final : ColourDialogs {
  // A cancelled dialog hands back its start colour, so the caller sees an ordinary choice that
  // happens to change nothing. The recorded starts show which slot the dialog was opened for, and
  // how often one was opened.
  std::int32_t chooseColour(std::int32_t start) override {
    starts.push_back(start);
    return answer.value_or(start);
  }
  std::optional<std::int32_t> answer;
  std::vector<std::int32_t> starts;
};

// Every slot a different colour, so a slot taken from the wrong place shows.
ColourSlots distinctSlots() {
  ColourSlots slots;
  for (std::size_t i = 0; i < slots.curveColours.size(); ++i) {
    // Slot i gets i + 1 in each of its three bytes, so index 3 holds 0x040404. The surface colours
    // below use the lowest byte alone and cannot equal any of these.
    slots.curveColours[i] = static_cast<std::int32_t>(0x010101 * (i + 1));
  }
  slots.graphBackground = 0x000019;
  slots.boardBackground = 0x000020;
  slots.recordingChoiceColour = 0x000021;
  slots.boardBorder = 0x000022;
  slots.showGraphicsColour = 0x000023;
  slots.awaSpdBackground = 0x000024;
  return slots;
}

TEST(ColourSlotsOnScreen, AppliedThenCollectedGiveTheSameSlots) {
  const ColourSlots slots = distinctSlots();
  SurfaceColours surfaces;
  lescouleursenr(slots, surfaces);
  EXPECT_EQ(surfaces.swatches, slots.curveColours);
  EXPECT_EQ(surfaces.dialogStarts, slots.curveColours);
  EXPECT_EQ(surfaces.mainFill, 0x000019);
  EXPECT_EQ(surfaces.StringGrid1, 0x000020);
  EXPECT_EQ(surfaces.RadioGroup2, 0x000021);
  EXPECT_EQ(surfaces.fixedCells, 0x000022);
  EXPECT_EQ(surfaces.GroupBox1, 0x000023);
  // The inner panel and the boardBorder surfaces keep their design colours until the colour
  // window closes.
  EXPECT_EQ(surfaces.Panel1, kColourSilver);
  EXPECT_EQ(surfaces.boardBorderSurfaces, kColourSkyBlue);

  // The regatta background survives a run in which the regatta window never opened.
  ColourSlots collected;
  // Collecting starts from default slots, so equality with the originals proves that every slot
  // made the trip out to the surfaces and back.
  collectColours(surfaces, collected);
  EXPECT_EQ(collected, slots);
}

TEST(ShowGraphicsLists, AllAndNoneRunEachListsTickHandler) {
  ShowGraphics show;
  CountingHost host;
  // Each list starts with an item selected, so the -1 values expected below show that the
  // selection was cleared.
  show.itemIndex = {2, 0, 5};
  bitBtn4Click(show, host);
  for (int index = 0; index < kCurveCount; ++index) EXPECT_TRUE(show.isCurveShown(index));
  EXPECT_EQ(show.itemIndex, (std::array<int, 3>{-1, -1, -1}));
  // One refresh comes from each of the three lists, not one from each of the 18 items.
  EXPECT_EQ(host.refreshes, 3);
  EXPECT_EQ(host.tableShown, 3);

  bitBtn6Click(show, host);
  EXPECT_FALSE(show.anyTicked());  // the diagram hides itself with nothing ticked
  EXPECT_EQ(host.refreshes, 6);
}

TEST(ShowGraphicsLists, OneItemTickedShowsItsWindSpeed) {
  struct Case {
    const char *legend;
    int list, item;
    int index;  // column index 0..17
    std::string_view text;
  };
  // Each list holds six items, so the column index is list * 6 + item: the third item of the
  // second list is 1 * 6 + 2 = 8. Its text is twice the column counted from one, 2 * 9 = 18.
  const std::vector<Case> cases = {
      {"first list, first item", 0, 0, 0, "2"},
      {"second list, third item", 1, 2, 8, "18"},
      {"third list, last item", 2, 5, 17, "36"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    ShowGraphics show;
    CountingHost host;
    checkListItemToggled(show, c.list, c.item, true, host);
    for (int index = 0; index < kCurveCount; ++index) {
      EXPECT_EQ(show.isCurveShown(index), index == c.index);
    }
    EXPECT_EQ(curveItemText(c.index), c.text);
    EXPECT_EQ(host.refreshes, 1);
    // Unticking goes through the same handler, and must leave nothing ticked for the next case.
    checkListItemToggled(show, c.list, c.item, false, host);
    EXPECT_FALSE(show.anyTicked());
  }
  ShowGraphics show;
  CountingHost host;
  // A list or item out of range is ignored completely: no tick is set and no refresh is asked for.
  checkListItemToggled(show, 3, 0, true, host);  // no fourth list
  checkListItemToggled(show, 0, 6, true, host);  // no seventh item
  EXPECT_FALSE(show.anyTicked());
  EXPECT_EQ(host.refreshes, 0);
  EXPECT_FALSE(show.isCurveShown(18));
}

TEST(CurveSwatches, PressedSwatchTakesTheDialogsColour) {
  ColourSlots slots = distinctSlots();
  SurfaceColours surfaces;
  lescouleursenr(slots, surfaces);
  ScriptedDialogs dialogs;
  CountingHost host;

  dialogs.answer = kColourAqua;
  // Swatches are numbered from 1, so number 4 works on index 3. The dialog starts from that slot's
  // colour, and the result goes to both the swatch and the slot.
  swatchPressed(4, surfaces, slots, dialogs, host);
  EXPECT_EQ(dialogs.starts, (std::vector<std::int32_t>{0x040404}));
  EXPECT_EQ(surfaces.swatches[3], kColourAqua);
  EXPECT_EQ(slots.curveColours[3], kColourAqua);
  EXPECT_EQ(host.refreshes, 1);

  dialogs.answer.reset();  // cancelled: the colour it started with
  swatchPressed(4, surfaces, slots, dialogs, host);
  EXPECT_EQ(slots.curveColours[3], kColourAqua);

  // There is no nineteenth swatch, so this press adds no refresh. The count of 2 comes from the
  // picked and the cancelled press, as a cancelled dialog still redraws the graph.
  swatchPressed(19, surfaces, slots, dialogs, host);
  EXPECT_EQ(host.refreshes, 2);
}

TEST(ColourWindowRows, ModeChoosesTheVisibleRows) {
  struct Case {
    const char *legend;
    int mode;
    std::array<bool, 6> rows;
  };
  const std::vector<Case> cases = {
      {"configuration window: all six", 0, {true, true, true, true, true, true}},
      {"diagram or free area", 1, {true, false, false, false, false, false}},
      {"table: board background only", 2, {false, true, false, false, false, false}},
      {"regatta panel", 6, {false, false, false, false, false, true}},
      {"unknown mode leaves the rows", 7, {false, false, false, false, false, true}},
      {"negative mode leaves the rows", -1, {false, false, false, false, false, true}},
  };
  ColourWindow window;  // one window, as the program has: each case starts from the last
  const ColourSlots slots = distinctSlots();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    window.colourWindowMode = c.mode;
    // Modes 1, 2 and 6 show only the row of the same number, and mode 0 shows all. The last two
    // cases expect the regatta row because the case before them left it visible, so their place in
    // the table matters.
    window.formActivate(slots);
    EXPECT_EQ(window.rowVisible, c.rows);
  }
  // Activation also loads the six swatches from the surface slots, in row order. It does so in
  // every mode, whichever rows are visible.
  EXPECT_EQ(window.swatches, (std::array<std::int32_t, 6>{0x19, 0x20, 0x21, 0x22, 0x23, 0x24}));
  EXPECT_EQ(kColourRowLabels[1], "board background ");
}

// Each test gets a fresh fixture with the surfaces painted and the window already activated, as
// the buttons expect. No dialog answer is set, so a dialog acts as cancelled until a test scripts
// one.
class ColourWindowButtons : public ::testing::Test {
 protected:
  ColourWindowButtons() {
    slots = distinctSlots();
    lescouleursenr(slots, surfaces);
    window.formActivate(slots);
  }
  ColourSlots slots;
  SurfaceColours surfaces;
  ColourWindow window;
  ScriptedDialogs dialogs;
  CountingHost host;
  ShowGraphics show;
};

TEST_F(ColourWindowButtons, CancelKeepsAPickedColourAndPaintsTheSurfaces) {
  dialogs.answer = kColourTeal;
  // Rows count from 1, so row 4 is swatch index 3, the board border with 0x22. The slot changes as
  // soon as the colour is picked, before any button is pressed.
  window.rowClicked(4, slots, dialogs);  // "Board border .... "
  EXPECT_EQ(dialogs.starts, (std::vector<std::int32_t>{0x22}));
  EXPECT_EQ(window.swatches[3], kColourTeal);
  EXPECT_EQ(slots.boardBorder, kColourTeal);

  // Cancel does not bring the old colour back. It paints the surfaces from the slots, including
  // the inner panel and the border surfaces that lescouleursenr left alone.
  window.cancelClick(slots, surfaces, host, show);
  EXPECT_TRUE(window.closeRequested);
  EXPECT_EQ(slots.boardBorder, kColourTeal);
  EXPECT_EQ(surfaces.fixedCells, kColourTeal);
  EXPECT_EQ(surfaces.boardBorderSurfaces, kColourTeal);
  EXPECT_EQ(surfaces.Panel1, slots.showGraphicsColour);
  EXPECT_EQ(surfaces.regattaPanel, slots.awaSpdBackground);
  EXPECT_EQ(host.refreshes, 3);  // the three check lists' tick handlers
  EXPECT_EQ(host.backgrounds, 1);
  EXPECT_EQ(host.nameRepaints, 1);
}

TEST_F(ColourWindowButtons, CancelledDialogChangesNothing) {
  window.rowClicked(1, slots, dialogs);
  EXPECT_EQ(slots, distinctSlots());
  // Valid rows are 1 to 6. Rows 0 and 7 open no dialog, so the single recorded start belongs to
  // row 1.
  window.rowClicked(0, slots, dialogs);  // no such row
  window.rowClicked(7, slots, dialogs);
  EXPECT_EQ(dialogs.starts.size(), 1u);
}

TEST_F(ColourWindowButtons, OkAppliesTheSwatches) {
  dialogs.answer = kColourLime;
  window.rowClicked(2, slots, dialogs);
  window.okClick(slots, surfaces, host, show);
  EXPECT_EQ(slots.boardBackground, kColourLime);
  EXPECT_EQ(surfaces.StringGrid1, kColourLime);
  EXPECT_TRUE(window.closeRequested);
}

TEST_F(ColourWindowButtons, OriginalRestoresTheSurfacesButNotTheCurves) {
  // The six surface slots return to their original colours, and the surfaces and the window's
  // swatches follow at once. The curve colours are not part of this reset.
  window.originalClick(slots, surfaces, host, show);
  EXPECT_EQ(slots.graphBackground, kColourCream);
  EXPECT_EQ(slots.boardBackground, kColourCream);
  EXPECT_EQ(slots.recordingChoiceColour, kColourPurple);
  EXPECT_EQ(slots.boardBorder, kColourSkyBlue);
  EXPECT_EQ(slots.showGraphicsColour, kColourSilver);
  EXPECT_EQ(slots.awaSpdBackground, kColourWhite);
  EXPECT_EQ(slots.curveColours, distinctSlots().curveColours);
  EXPECT_EQ(surfaces.mainFill, kColourCream);
  EXPECT_EQ(surfaces.regattaPanel, kColourWhite);
  EXPECT_EQ(window.swatches, kOriginalSurfaceColours);
}

struct ScriptedQuestions final : ColourQuestions {
  bool askYesNo(std::string_view question) override {
    asked.emplace_back(question);
    return yes;
  }
  // The hook runs inside the call, so a test can act as the user while the window is open. The
  // caller goes on only when the hook returns, as it would after a modal window.
  void showColourWindow() override {
    ++shown;
    if (whileShown) whileShown();
  }
  bool yes = false;
  std::vector<std::string> asked;
  int shown = 0;
  std::function<void()> whileShown;
};

TEST(ColourQuestionsOnRightClick, PlacesAskTheirQuestionAndOpenTheirMode) {
  struct Case {
    const char *legend;
    ColourQuestionPlace place;
    int mode;
    bool handled;
    std::string_view question;
  };
  const std::vector<Case> cases = {
      {"diagram", ColourQuestionPlace::Diagram, 1, false,
       "Changer la couleur du fond du graphique ?"},
      {"free area", ColourQuestionPlace::MainFreeArea, 1, false,
       "Change the graphic background color ?"},
      {"table", ColourQuestionPlace::Table, 2, false, "Changer la couleur du fond du tableau ?"},
      {"mode group", ColourQuestionPlace::ModeGroup, 3, true,
       "Change the recording choise backgroud color ?"},
      {"data groups", ColourQuestionPlace::DataGroups, 4, true,
       "Change the \"the data used\" background color ?"},
      {"show graphics", ColourQuestionPlace::ShowGraphics, 5, true,
       "Change the \"view the graphics\" background color  ?"},
      {"regatta panel", ColourQuestionPlace::RegattaPanel, 6, false,
       "Changer la couleur du fond ?"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    ColourWindow window;
    ColourSlots slots;
    SurfaceColours surfaces;
    ScriptedQuestions questions;

    // A "no" leaves the window unopened. The handled flag depends only on the place, so it must be
    // the same for both answers.
    const auto no = askColourChange(c.place, window, questions, surfaces, slots);
    EXPECT_FALSE(no.opened);
    EXPECT_EQ(no.handled, c.handled);
    EXPECT_EQ(questions.shown, 0);
    EXPECT_EQ(questions.asked, (std::vector<std::string>{std::string(c.question)}));

    questions.yes = true;
    const auto yes = askColourChange(c.place, window, questions, surfaces, slots);
    EXPECT_TRUE(yes.opened);
    EXPECT_EQ(yes.handled, c.handled);
    EXPECT_EQ(questions.shown, 1);
    // The mode must match the place, because it decides which rows the colour window shows when it
    // is activated.
    EXPECT_EQ(window.colourWindowMode, c.mode);
  }
}

TEST(ColourQuestionsOnRightClick, ColoursAreCollectedAfterTheWindowCloses) {
  ColourWindow window;
  ColourSlots slots = distinctSlots();
  SurfaceColours surfaces;
  lescouleursenr(slots, surfaces);
  ScriptedQuestions questions;
  questions.yes = true;
  // While the window is open the user picks a table colour and presses "OK ".
  ScriptedDialogs dialogs;
  CountingHost host;
  ShowGraphics show;
  // The lambda holds references to these locals, so they must outlive the askColourChange call
  // that runs it.
  questions.whileShown = [&] {
    window.formActivate(slots);
    dialogs.answer = kColourMoneyGreen;
    window.rowClicked(2, slots, dialogs);
    window.okClick(slots, surfaces, host, show);
  };
  // The mode must be set before the window is shown, since formActivate inside the hook reads it.
  // Collecting must come after okClick has painted the table; otherwise the old 0x000020 would be
  // read from the surface and overwrite the picked colour.
  askColourChange(ColourQuestionPlace::Table, window, questions, surfaces, slots);
  EXPECT_EQ(surfaces.StringGrid1, kColourMoneyGreen);
  EXPECT_EQ(slots.boardBackground, kColourMoneyGreen);
  EXPECT_EQ(window.rowVisible, (std::array<bool, 6>{false, true, false, false, false, false}));
}

}  // namespace
}  // namespace halvane
