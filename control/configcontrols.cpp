/*
 * Translates between the items of the configuration window's controls and the setting values they
 * stand for. The item tables serve both directions: itemValues gives a group's row, and
 * itemForValue searches that row for a value. selectedItem reads the current item from the plain
 * state, with check boxes turned into 0 or 1 so that they can be handled like groups of two items.
 */
#include "control/configcontrols.h"

namespace halvane {

// The span points into the constexpr tables at namespace scope, so it stays valid after the call.
std::span<const int> itemValues(SettingControl control) {
  switch (control) {
    case SettingControl::RadioGroup1:
      return kMaxWindSpeedDiffItems;
    case SettingControl::RadioGroup2:
      return kWindDataItems;
    case SettingControl::RadioGroup3:
      return kSpeedSourceItems;
    case SettingControl::RadioGroup4:
      return kExportTypeItems;
    case SettingControl::RadioGroup5:
      return kMaxBoatSpeedDiffItems;
    case SettingControl::RadioGroup6:
      return kAverageSecondsItems;
    case SettingControl::RadioGroup7:
      return kMaxWindDirDiffItems;
    case SettingControl::RadioGroup8:
      return kNewValuePercentItems;
    case SettingControl::RadioGroup9:
      return kGpsSentenceItems;
    case SettingControl::CheckBox2:
    case SettingControl::CheckBox5:
      break;
  }
  return {};
}

std::optional<int> itemForValue(SettingControl control, int value) {
  if (control == SettingControl::CheckBox2 || control == SettingControl::CheckBox5) {
    // A check box has no row to search; its value is its item, and anything but 0 and 1 is
    // refused.
    if (value == 0 || value == 1) return value;
    return std::nullopt;
  }
  // "No speed source" is shown as no item selected.
  if (control == SettingControl::RadioGroup3 && value == -1) return -1;
  const auto values = itemValues(control);
  for (std::size_t item = 0; item < values.size(); ++item) {
    // For RadioGroup5 with the row 1, 3, 5, 10, the value 5 gives item 2, while 4 is in no row and
    // gives no value. That differs from -1, which asks for the selection to be emptied.
    if (values[item] == value) return static_cast<int>(item);
  }
  return std::nullopt;
}

bool restartsAveraging(SettingControl control) {
  return control == SettingControl::RadioGroup5 || control == SettingControl::RadioGroup1 ||
         control == SettingControl::RadioGroup7 || control == SettingControl::RadioGroup6;
}

int selectedItem(const ConfigControls &controls, SettingControl control) {
  // There is no default case, so a compiler can warn when a new control is left out; the -1 below
  // answers for a value outside the enumeration.
  switch (control) {
    case SettingControl::RadioGroup1:
      return controls.RadioGroup1;
    case SettingControl::RadioGroup2:
      return controls.RadioGroup2;
    case SettingControl::RadioGroup3:
      return controls.RadioGroup3;
    case SettingControl::RadioGroup4:
      return controls.RadioGroup4;
    case SettingControl::RadioGroup5:
      return controls.RadioGroup5;
    case SettingControl::RadioGroup6:
      return controls.RadioGroup6;
    case SettingControl::RadioGroup7:
      return controls.RadioGroup7;
    case SettingControl::RadioGroup8:
      return controls.RadioGroup8;
    case SettingControl::RadioGroup9:
      return controls.RadioGroup9;
    case SettingControl::CheckBox2:
      return controls.CheckBox2 ? 1 : 0;
    case SettingControl::CheckBox5:
      return controls.CheckBox5 ? 1 : 0;
  }
  return -1;
}

}  // namespace halvane
