// The regatta settings window Treglages: the two tolerances and the two dead angles of the
// regatta search, as plain state.
//
// The four edits are read-only; their up-down buttons step them within their ranges. Every
// change of an edit's text (a step, or a read of the settings file) runs the edit's change
// behaviour: the value in use follows the text and the regatta window's delta or mort label
// is rewritten. The edit texts are Settings::regatta.texts, which the file stores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/settingsstore.h"
#include "displays/regatta.h"

namespace halvane {

// The four edits, in the order of the settings file's lines.
enum class RegattaEdit : std::uint8_t {
  ecartawa = 0,  // awaTolerance, whole degrees
  ecartspd = 1,  // spdTolerance, tenths of a knot in the text, knots in use
  mort0 = 2,     // deadAngleUpwind, whole degrees
  mort180 = 3,   // deadAngleDownwind, whole degrees
};

// The range of each edit's up-down button (upawa, upspd, UpDown1, UpDown2).
struct UpDownRange {
  int min = 0;
  int max = 0;
};
inline constexpr std::array<UpDownRange, 4> kRegattaRanges{
    UpDownRange{1, 30}, UpDownRange{1, 50}, UpDownRange{22, 40}, UpDownRange{140, 180}};

// The window's texts; blanks and spellings are its own.
inline constexpr std::string_view kRegattaSettingsCaption = "AWA  SPD settings";
inline constexpr std::string_view kEcartawaLabel = "Diff max for AWA : ";
inline constexpr std::string_view kEcartawaUnit = "degr\u00E9";
inline constexpr std::string_view kEcartspdLabel = "Max diff for  SPD :  ";
inline constexpr std::string_view kEcartspdUnit = "tenth of Nds";
inline constexpr std::string_view kMort0Label = "0 -- ";
inline constexpr std::string_view kMort180Label = " --180";
inline constexpr std::string_view kToleranceGroup = "Diff max with optimum values";
inline constexpr std::string_view kDeadAngleGroup = "Dead Angles ";
inline constexpr std::string_view kCheckBox1Text = "Edit the boat values";

class RegattaSettingsWindow {
 public:
  // The store holds the regatta values and reads and writes their file; the regatta display
  // shows delta, mort and "The Boat". Both must outlive the window.
  RegattaSettingsWindow(SettingsStore &store, RegattaDisplay &regatta);

  // Created and at each activation: the settings file read into the edits; when it was
  // read, each edit's change behaviour runs. A file that cannot be opened leaves the texts.
  SettingsFileResult formCreate();
  SettingsFileResult formActivate();

  // An up-down button pressed: the edit's number one step up or down, held within the
  // range (a text that is no number counts as the range's minimum), then its change.
  void upDownClick(RegattaEdit edit, bool up);

  // An edit's text changed: the value in use follows it (a text that is no integer leaves
  // the value), then delta or mort is rewritten.
  void editChanged(RegattaEdit edit);

  // "Edit the boat values": the regatta window's "The Boat" group is visible exactly while
  // it is checked.
  void checkBox1Click(bool checked);

  // Closed: the four edit texts written to the settings file, then delta and mort set.
  SettingsFileResult formClose();

  const std::string &editText(RegattaEdit edit) const;
  bool CheckBox1 = true;

 private:
  RegattaSettings &settings();

  SettingsStore &store_;
  RegattaDisplay &regatta_;
};

}  // namespace halvane
