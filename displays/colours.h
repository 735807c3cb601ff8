// The colours of the curves and surfaces, the curve selection of "Show graphics" and the
// colour window Tlescoul, as plain state.
//
// ColourSlots (control/settings.h) is what the colour file stores. SurfaceColours is what the
// windows paint now: the 18 curve swatches, the main window's surfaces and the regatta panel.
// Colours travel between the two in both directions: collectColours takes the slots from what
// is painted, lescouleursenr paints what the slots hold. The windows render SurfaceColours
// and forward their clicks to the functions below; questions and colour dialogs go through
// the small ports declared here, so tests answer them with scripts.
//
// Every colour is 0x00BBGGRR, as in the colour file and measure/labelcolours.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "measure/labelcolours.h"
#include "types/settings.h"

namespace halvane {

// The named colours of the displays, 0x00BBGGRR (their RGB in the comments).
inline constexpr std::int32_t kColourWhite = 0xFFFFFF;       // FFFFFF
inline constexpr std::int32_t kColourCream = 0xF0FBFF;       // FFFBF0
inline constexpr std::int32_t kColourSkyBlue = 0xF0CAA6;     // A6CAF0
inline constexpr std::int32_t kColourMoneyGreen = 0xC0DCC0;  // C0DCC0
inline constexpr std::int32_t kColourSilver = 0xC0C0C0;      // C0C0C0
inline constexpr std::int32_t kColourPurple = 0x800080;      // 800080
inline constexpr std::int32_t kColourMaroon = 0x000080;      // 800000
inline constexpr std::int32_t kColourLime = 0x00FF00;        // 00FF00
inline constexpr std::int32_t kColourBlue = 0xFF0000;        // 0000FF
inline constexpr std::int32_t kColourTeal = 0x808000;        // 008080
inline constexpr std::int32_t kColourAqua = 0xFFFF00;        // 00FFFF

inline constexpr int kCurveCount = 18;   // one curve per wind speed 2, 4, ... 36 knots
inline constexpr int kItemsPerList = 6;  // items of each "Show graphics" check list
inline constexpr int kShowGraphicsLists = 3;

// What the windows paint now with the colours of the slots.
struct SurfaceColours {
  std::array<std::int32_t, kCurveCount> swatches{};      // Shape1..Shape18
  std::array<std::int32_t, kCurveCount> dialogStarts{};  // ColorDialog1..ColorDialog18
  std::int32_t mainFill = 0;     // the main window's own fill (graphBackground)
  std::int32_t StringGrid1 = 0;  // the table's cells (boardBackground)
  std::int32_t RadioGroup2 = 0;  // the recording-mode group (recordingChoiceColour)
  std::int32_t fixedCells = 0;   // the table's fixed cells (boardBorder)
  std::int32_t GroupBox1 = 0;    // "Show graphics" (showGraphicsColour)
  // Painted from the slots only when the colour window closes; until then their design
  // colours.
  std::int32_t Panel1 = kColourSilver;                // inside "Show graphics"
  std::int32_t boardBorderSurfaces = kColourSkyBlue;  // nompolaire, the four groups, the
                                                      // sea-state memo, Panel3 and Panel4
  std::int32_t regattaPanel = kColourWhite;           // Panel1 of the regatta window

  bool operator==(const SurfaceColours &) const = default;
};

// Takes every slot from what it colours: 1..18 from the swatches, then the main window's
// fill, the table, the mode group, the fixed cells, "Show graphics" and the regatta panel.
void collectColours(const SurfaceColours &surfaces, ColourSlots &slots);

// Paints the slots: the swatches and the start of each swatch's colour dialog, the main
// window's fill, the table, the mode group, the fixed cells, "Show graphics", and the regatta
// panel. The regatta panel is painted here too (not only when its window is activated), so a
// later collectColours keeps the stored regatta background even when that window was never
// opened in the run.
void lescouleursenr(const ColourSlots &slots, SurfaceColours &surfaces);

// What the colour window's close paints: the surfaces of lescouleursenr (without the
// swatches), the inner panel of "Show graphics", the boardBorder surfaces and the regatta
// panel.
void paintSurfacesAfterColourWindow(const ColourSlots &slots, SurfaceColours &surfaces);

// Where the colour logic asks for a redraw of the other windows. Every hook does nothing by
// default.
class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  virtual void makeTableVisible() {}  // the main table StringGrid1
  virtual void refreshGraph() {}      // the whole polar diagram
  virtual void dessinegraphe() {}     // the diagram's background
  virtual void repaintPolarName() {}  // nompolaire
};

// A colour dialog (full-open): returns the colour chosen, or start when it was cancelled.
class ColourDialogs {
 public:
  virtual ~ColourDialogs() = default;
  virtual std::int32_t chooseColour(std::int32_t start) = 0;
};

// The curve selection of "Show graphics": CheckListBox1 ("2".."12"), CheckListBox2
// ("14".."24") and CheckListBox3 ("26".."36"), six items each, nothing ticked at start.
struct ShowGraphics {
  std::array<bool, kCurveCount> ticked{};
  // The selection highlight of each list, -1 for none; a click on an item selects it.
  std::array<int, kShowGraphicsLists> itemIndex{-1, -1, -1};

  // Whether the curve of column index 0..17 (wind speed 2 x (index + 1)) is ticked; false
  // outside 0..17.
  bool isCurveShown(int index) const;
  bool anyTicked() const;
};

// The texts of the check list items, by column index ("2", "4", ... "36").
std::string_view curveItemText(int index);

// An item of list 0..2 ticked or unticked (by a click or from code): the tick changes, then
// the list's tick handler runs. Outside the lists nothing happens.
void checkListItemToggled(ShowGraphics &show, int list, int item, bool tick, DisplayHost &host);

// The tick handler of a list: its highlight cleared, the main table made visible, the
// diagram redrawn.
void checkListClickCheck(ShowGraphics &show, int list, DisplayHost &host);

// "All" (BitBtn4) and "None" (BitBtn6): every item of each list ticked or unticked, each
// list followed by its tick handler.
void bitBtn4Click(ShowGraphics &show, DisplayHost &host);
void bitBtn6Click(ShowGraphics &show, DisplayHost &host);

// Swatch 1..18 pressed: its colour dialog opens on the swatch's colour; the swatch takes the
// dialog's answer, collectColours runs and the diagram is redrawn. Outside 1..18 nothing.
void swatchPressed(int swatch, SurfaceColours &surfaces, ColourSlots &slots, ColourDialogs &dialogs,
                   DisplayHost &host);

// The colour window Tlescoul.
inline constexpr std::string_view kColourWindowCaption = "Colors choise";  // sic
inline constexpr int kColourRows = 6;
// The row labels, in row order; the blanks, dots and spellings are the window's own.
inline constexpr std::array<std::string_view, kColourRows> kColourRowLabels{
    "Graphic background", "board background ", "Enregistrements  choises",
    "Board border .... ", "Show the graphics", "AWA SPD  background"};
// The row swatches' control names, in row order.
inline constexpr std::array<std::string_view, kColourRows> kColourRowSwatches{
    "fondgraph", "fondtableau", "choixenr", "bordtableau", "affichercourbes", "afficheawaspd"};
inline constexpr std::array<std::string_view, 2> kColourWindowMemo{
    "Click on the text to change the colors then on OK.",
    "Click  on Original for the beginig colors."};  // sic
inline constexpr std::string_view kColourOkText = "OK ";
inline constexpr std::string_view kColourCancelText = "Cancel";
inline constexpr std::string_view kColourOriginalText = "Original";

// The six surface slots of the colour window, row 1 first.
std::array<std::int32_t *, kColourRows> surfaceSlots(ColourSlots &slots);

// The values "Original" restores: cream, cream, purple, sky blue, silver, white.
inline constexpr std::array<std::int32_t, kColourRows> kOriginalSurfaceColours{
    kColourCream, kColourCream, kColourPurple, kColourSkyBlue, kColourSilver, kColourWhite};

class ColourWindow {
 public:
  // Set by the caller before the window opens: 0 shows every row, 1..6 that row alone; any
  // other value leaves the rows as they were.
  int colourWindowMode = 0;

  std::array<bool, kColourRows> rowVisible{true, true, true, true, true, true};
  std::array<std::int32_t, kColourRows> swatches{};  // the colours the row swatches show

  // Shows the rows of the mode and paints each swatch with its slot.
  void formActivate(const ColourSlots &slots);

  // A row's label or swatch clicked (row 1..6): its colour dialog opens on the slot; the
  // slot and the swatch take the dialog's answer at once, so "Cancel" keeps them.
  void rowClicked(int row, ColourSlots &slots, ColourDialogs &dialogs);

  // "OK ": the six slots taken from the swatches, the colours applied, the window closed.
  void okClick(ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host, ShowGraphics &show);
  // "Cancel": the window closes; colours already chosen stay.
  void cancelClick(const ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host,
                   ShowGraphics &show);
  // "Original": the six surface slots restored, the colours applied, the window closed. The
  // curve colours are not touched.
  void originalClick(ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host,
                     ShowGraphics &show);

  // The close, whichever button: the surfaces painted from the slots, the polar name and the
  // diagram's background repainted, and the three check lists' tick handlers run.
  void formClose(const ColourSlots &slots, SurfaceColours &surfaces, DisplayHost &host,
                 ShowGraphics &show);

  // True once a button closed the window; the window closes itself when it reads it.
  bool closeRequested = false;
};

// Where a right click asks to change a background colour.
enum class ColourQuestionPlace : std::uint8_t {
  Diagram,       // the polar diagram
  MainFreeArea,  // the main window between the side panels, below the mode group
  Table,         // StringGrid1
  ModeGroup,     // RadioGroup2
  DataGroups,    // nompolaire, "Data used", "Modify this polar", "Load a polar", "Sea state"
  ShowGraphics,  // GroupBox1
  RegattaPanel,  // Panel1 of the regatta window
};

// The question of a place; French and English as the windows ask them, misspellings
// included.
std::string_view colourQuestion(ColourQuestionPlace place);
// The colour window mode a place opens: 1 to 6.
int colourWindowModeFor(ColourQuestionPlace place);
// Whether the right click is marked handled (so no other menu opens): modes 3 to 5.
bool rightClickHandled(ColourQuestionPlace place);

// The warning box and the modal colour window.
class ColourQuestions {
 public:
  virtual ~ColourQuestions() = default;
  // A warning box with Yes and No; true for Yes.
  virtual bool askYesNo(std::string_view question) = 0;
  // Opens the colour window modally; returns once it has closed.
  virtual void showColourWindow() = 0;
};

struct ColourQuestionResult {
  bool opened = false;   // Yes was answered and the colour window ran
  bool handled = false;  // the right click is marked handled
};

// A right click on a place: the question; on Yes the colour window opens in the place's mode
// and collectColours runs afterwards.
ColourQuestionResult askColourChange(ColourQuestionPlace place, ColourWindow &window,
                                     ColourQuestions &questions, const SurfaceColours &surfaces,
                                     ColourSlots &slots);

}  // namespace halvane
