/*
 * Builds the help window from a guide compiled into the program as one raw string literal. The
 * text goes one way: reflow() cuts the literal into source lines, asks startsItem() which of them
 * begin something new and glues the others to the line before; userGuideText() returns the result,
 * and the window's constructor puts it into a read-only memo that does the final wrapping. Nothing
 * is kept between calls, so the text comes out the same each time. The line breaks, indents and
 * closing colons of the literal decide how paragraphs are joined, so an edit to the guide has to
 * respect them.
 */
#include "qt/windows/f_aide.h"

#include <QFont>
#include <QPalette>
#include <QString>
#include <QVBoxLayout>

#include "displays/colours.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"

namespace halvane {

namespace {

// The guide. The first lines and the three section titles are the window's own; the
// program's screen texts are quoted as they appear on screen, misspellings included, so that
// the reader finds them. The lines are broken for the source only: reflow() joins each
// paragraph and list item into one line, which the memo wraps at its own width.
constexpr std::string_view kUserGuide = R"(halvane version 4 - the polar recorder of your boat
OS : Windows starting with XP and a resolution screen of 1024x600 min.
(This build also runs on Linux desktops; the screen needs at least 1024 x 600 pixels.)

What the program does:
halvane listens to your instruments through an NMEA 0183 stream (a serial port, or a
recorded log replayed at ten sentences a second). From the wind, speed, heading and GPS
sentences (RMC, MWV, VHW, VWR, HDG, VTG) it works out the true wind, averages and filters
the measurements, and keeps, for every pair of true wind speed (2 to 36 knots, every 2
knots) and true wind angle (24 to 180 degrees, every 4 degrees), the boat speed you
reached. That table of 18 x 40 cells is the polar of your boat. Every change is saved at
once in a .pl file, together with a .pol export for your navigation software.

To start the first time:
1. Start the program. It asks for the name of your boat ("Boat Name", then "Save").
   Without a name the program cannot make your polars: it says "A name is require !" and
   ends; start it again and type a name.
2. With the name, four empty polars are created in the folder "polaires": one for the
   typical sea (named after the boat) and one each for " quiet sea", " rough sea" and
   " roughest sea".
3. The configuration window ("Configure") opens next. Choose your serial port and its
   speed (NMEA 0183 is usually 4800 bauds), tick "Activate", tick the sentences your
   instruments send, choose where the speed and the wind come from, and close the window.
4. From then on the program starts in "Full auto recording" on the polar of your boat, and
   records by itself as soon as sentences arrive.

Conf page -Actions that can be taken:
The "Conf" button of the main window opens this page; a click on "Port COM  :" opens it with
the port group only. Everything you choose here is saved when the window closes and used
again at the next start.
1. "Port COM": "Activate" opens the port when the main window comes back; pick the port and
   its "Speed". A new speed is used from the next start. A port that disappears (a cable
   pulled) is shown red and opened again by itself once it is back.
2. "Create and Export .pol files": "Create Type" chooses the dialect of the .pol export
   written beside each polar: "Bluewater-OpenCpn" (folder "ocpn"), "Maxsea" (folder "maxs")
   or "qtVlm" (folder "qtv"), all inside "polaires". With "send them  to...." ticked, the
   export is also copied to the folder shown; right-click that folder to see its files or
   to change it.
3. "Option recording new value": "Recording only if the new value is higher" keeps the best
   speed of each cell (the recording button then reads "Recording ON >");
   "Recording only if the current is lower  1 nd" records nothing while the current window
   finds more than one knot of current, or before it has found any.
4. "The NMEA sentences": "The GPS" chooses RMC or VTG for the course and speed over the
   ground; in "The Instruments" tick MWV for the wind, VHW for the speedo, VWR for an
   apparent wind (the true wind is then calculated) and HDG for the compass. HDG is needed
   for the current and leeway window. The program refuses a choice that leaves it without
   any wind or speed data, and tells you why.
5. "NMEA file": "Read" replays a recorded log of sentences, as if it came from the port;
   "Stop" ends the replay. "Record the sentences" writes everything the port receives into
   the file "NMEA du " + the date + ".txt".
6. "Data to use": "Real wind" or "Apparent wind" (the true wind is then worked out from the
   apparent wind and the boat speed), an "Ofset " for a misaligned wind vane (-10 to 10
   degrees), and the boat speed from the "Speedo speed" (with its "Coefficient" of
   calibration) or from the "GPS speed".
7. "Data filters ": how far the measurements of one average may differ before they are
   thrown away (wind speed, wind direction and boat speed), how close to a grid speed and a
   grid angle the averaged wind must be to be recorded ("Recording range speed wind",
   "Recording range dir wind"), how much of a new value is blended with the old one
   ("Percent new value with old") and how many seconds are averaged ("Time average on").
   A change of tack or gybe throws the running average away. For no filter at all enter
   10 -1-10-2-10-100-1, as the note of the page says.
8. "     Boat Name" changes the name of the boat; " Color Settings" opens the colour window,
   where the backgrounds of the graphic, the table, the recording choice, the borders, the
   "Show graphics" group and the regatta window are chosen ("Original" gives back the
   colours of the first start).

Main page - Actions that can be taken:
1. The recording modes, at the top of the window:
   - "Full auto recording": every averaged point that beats the cell (or any point, when
     "Recording only if the new value is higher" is off) is written into the polar of the
     sea state you chose, and saved.
   - "Auto recording with polar choise": the same, into the polar you pick in "Load a polar"
     (any polar of the folder, not only the boat's).
   - "Auto recording with confimation": before each point is written the program asks: Yes
     writes it, No skips it, Cancel stops the recording and goes to "Manual Edit".
   - "Manual Edit": nothing is recorded. The polar can be typed in the editor ("Edit and
     modify this polar", or a double click on the table), a new one made ("Edit a new
     polar"), a polar renamed (right-click the polar list, "Rename"), and the points of the
     diagram dragged with the mouse.
2. The recording switch: the button "Recording ON" / "Recording OF" (with " >" while only
   higher values are recorded) stops and restarts the recording; so does a click on the
   polar name under the table (it asks "Stop recording" first). Green means recording, red
   means stopped. The list beside "Port COM  :" shows the newest sentence; it turns red with
   "STOP !!!" when you stop, "Closed" when no port is open, and "No data" when nothing new
   has come for 12 seconds (the wind and speed labels then read "No wind data !" and
   "No speed data !"). Recording starts again by itself when the sentences come back. "+"
   opens the viewer of the sentences received.
3. "Data used" shows the wind and the speed being recorded: the averaged wind angle and
   speed, the boat speed and the part of the new value blended in, with the filters in use.
4. "Sea state": "Typical", "Quiet", "Rough" or "Roughest" chooses which of the boat's four
   polars is recorded; the polar list and the mark beside the table follow. Keep one polar
   per sea state: a boat makes different speeds in a flat sea and in waves.
5. "Load a polar": pick a polar in the list and press "OK" to load it. Picking another entry
   saves the polar in use first, loads the new one and locks the list; "Load an existing
   polar" unlocks it for the next choice.
6. The editor: type a speed into any cell, or import a polar table of other software
   (TAB-separated text, ";"-separated .csv, .pol, .txt) or another .pl file; "Save" hands
   the result to the main table and saves it with its export.
7. "Show graphics": tick the wind speeds whose curves the polar diagram draws ("All" and
   "None" tick or untick them all); the round swatch above each wind speed chooses that
   curve's colour. With nothing ticked the diagram is hidden.
8. The polar diagram: one curve per ticked wind speed, the wind angle measured clockwise
   from straight up and the boat speed as the distance from the centre. While recording is
   stopped, resting the mouse on a point shows its angle, wind speed and boat speed and
   selects its cell in the table. In "Manual Edit" press a point, drag it along its radial
   and release it: the cell takes the speed of the place where you let go, and the polar is
   saved at once. A right click on the diagram changes its background colour or saves the
   diagram as a PNG or SVG picture.
9. "Edit the current" shows or hides the current and leeway window. From the GPS course and
   speed and the heading and speedo speed it works out the current, leeway included: its
   force in knots (in red above one knot, and the button's text turns red too), a history
   of the force as bars and of its true direction as a trace, and two small dials with the
   current relative to the bow (left) and to north (right). "+ " and "-" change the scale of
   the force graph (2, 4 or 8 knots); a right click sets how often it is worked out (every
   1, 10, 30 or 60 seconds). It keeps working while the window is hidden.
10. "Regate mode" (not in "Manual Edit") opens the regatta window: in very large type the
   apparent wind angle and the boat speed at which your polar gives the best speed made good
   towards or away from the wind for the present true wind, and beside them, under
   "The Boat", your actual true wind speed, apparent angle and speed. The actual angle is
   green when it is within the tolerance of the target, red otherwise; the actual speed is
   red when it is more than the tolerance below the target. " Settings  " sets the two
   tolerances and the dead angles (the closest angles the search may use, upwind and
   downwind); "Edit the boat values" shows or hides "The Boat". "Hint  the principal window"
   hides the main window, to leave the screen to the regatta window, and "Sea the principal
   window" brings it back. A right click changes the background colour.
11. "Conf" opens the configuration page; "Hellp" opens this guide.

Files:
- polaires\<name>.pl: one polar, 720 lines, written whole at every change. The four polars
  of the boat are named after it; other polars may have any safe file name.
- polaires\ocpn, polaires\maxs, polaires\qtv: the .pol exports of each polar, in the
  dialect chosen in the configuration page, rewritten with each save.
- config\: the settings, one small file per setting (the boat name in confnom.nom, the
  colours in confcouleur, the regatta tolerances in confecartawaspd). Delete confnom.nom to
  start again as the first time.
- Both folders sit beside the program (or in the home folder given with --home).

The command-line tool halvane-cli:
It runs the same recording without any window, for a log at home or a check of the settings:
- halvane-cli replay --home DIR [--polar NAME] [--trace] FILE...: records a polar of DIR
  from sentence files as "Full auto recording" would, in virtual time (hours of log in
  seconds), and saves the .pl and its .pol export.
- halvane-cli simulate --polar FILE.pl [--minutes N] [--seed N] [--current KNOTS@DEG]
  [--out FILE]: writes the NMEA log of a simulated boat sailing from a polar, with gusts,
  shifts, tacks and current, to try the program ashore.
- halvane-cli plot FILE.pl --out FILE.svg [--home DIR]: draws a polar as an SVG picture of
  the diagram, with the colours and ticked curves of DIR when given.
- halvane-cli import --type TYPE FILE --home DIR --name NAME [--replace]: turns a polar
  table of other software (ocpn, maxsea, qtvlm, or a halvane .pl) into the polar NAME of DIR.
- halvane-cli decode [--home DIR] [--trace] FILE...: prints what the program reads from
  each sentence.

Run halvane-cli COMMAND --help for all the options.

Good sailing!
)";

// Tells whether a source line opens a new line of the shown text: a blank line, one whose first
// character after the spaces is a dash, or one that starts with digits and a full stop. For a line
// starting "10. " the scan stops at index 2, finds the full stop and answers yes. For the wrapped
// line starting "10 -1-10-2" it finds a space after the digits and answers no, so that line stays
// inside its paragraph.
bool startsItem(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  // Has to come before the indexing below, since an empty line or one of spaces has no first
  // character to look at. It also lets reflow() count on a visible character in a line that is
  // answered with no.
  if (first == std::string_view::npos) return true;
  if (line[first] == '-') return true;
  // Moves from the first visible character to the first one that is not a digit. With no digit at
  // all it stays equal to first, which is how the return tells ".pol" from "1.".
  std::size_t digits = first;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // The size test stands before the index because a line that ends in digits leaves the scan one
  // past the last character. A wrapped sentence whose next source line happened to begin like
  // "1024. Then" would be taken for a list item, so such a sentence must be broken at another
  // word.
  return digits > first && digits < line.size() && line[digits] == '.';
}

// A line continues the one before unless it is blank, starts a list item, follows a blank
// line or a line ending with ':', or is one of the three heading lines.
std::string reflow(std::string_view source) {
  // Has no newline at its start or end, because a newline is written before a line and not after
  // it.
  std::string text;
  // The source line before the current one as it stood in the literal, not the paragraph joined so
  // far. It is a view, so the characters behind source must stay alive during the loop.
  std::string_view previous;
  // Counts source lines from 0, joined ones included, because the heading lines are known by their
  // position alone.
  int lineNumber = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    // When no newline is left, end is npos and substr() takes the rest of the text as the last
    // line.
    const std::string_view line = source.substr(0, end);
    // Without the npos test, end + 1 would wrap round to 0, source would stay whole and the loop
    // would not end. A text that closes with a newline leaves source empty here, so no blank line
    // is added after the last one.
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    const bool continues = lineNumber >= 3 && !line.empty() && !previous.empty() &&
                           previous.back() != ':' && !startsItem(line);
    if (continues) {
      // One space stands for both the line break and the indent of the source, so the joined
      // sentence shows no gap in its middle.
      text += ' ';
      // The search cannot give npos here, which would make substr() throw: startsItem() has
      // already answered yes for lines made of spaces.
      text += line.substr(line.find_first_not_of(' '));
    } else {
      // Skipped for the first line, so the text does not open with a blank one.
      if (lineNumber > 0) text += '\n';
      // A line that starts anew keeps its indent, so the dashes under "1. The recording modes"
      // still stand three spaces in.
      text += line;
    }
    previous = line;
    ++lineNumber;
  }
  return text;
}

}  // namespace

// Joins the guide afresh at each call and hands the caller a string of its own.
std::string userGuideText() { return reflow(kUserGuide); }

// Qt::Window makes this a separate window even when it has a parent; the parent then serves for
// ownership and stacking, not for placing it inside. The text is set once here, so the window
// needs no refresh when it is opened again.
Taide::Taide(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("Taide");
  // The length is passed along with the pointer because a string_view does not promise a closing
  // zero byte.
  setWindowTitle(
      QString::fromUtf8(kHelpCaption.data(), static_cast<qsizetype>(kHelpCaption.size())));
  // Owned by this window through Qt's parent link, so there is no delete for it.
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // With the bar shown at all times the width left for the text, and so the wrapping, does not
  // depend on the length of the guide.
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Eighteen points, to be read from some distance; where Arial is not installed Qt picks the
  // nearest font it has.
  Memo1->setFont(QFont("Arial", 18));
  // palette() gives a copy, so the changes below count once setPalette() hands it back. Background
  // and text are set together: with the background alone, a desktop theme with light text would
  // leave the guide hard to read.
  QPalette palette = Memo1->palette();
  palette.setColor(QPalette::Base, colourFromBgr(kColourMoneyGreen));
  palette.setColor(QPalette::Text, Qt::black);
  Memo1->setPalette(palette);
  // Plain text, so that "<name>" in the list of files appears as written and is not read as
  // markup. fromStdString() reads the bytes as UTF-8.
  Memo1->setPlainText(QString::fromStdString(userGuideText()));
  auto *layout = new QVBoxLayout(this);
  // Without margins the memo fills the window to its edges, and a resize makes it wrap the joined
  // paragraphs again.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
  resize(860, 540);
}

}  // namespace halvane
