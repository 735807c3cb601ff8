// What the configuration window shows of the settings, as plain state.
//
// The window renders this state and turns the user's clicks into calls of the settings store;
// the store's reads change it the same way. Reading a setting selects the item that shows its
// value, and a selection changed from code runs the control's change behaviour exactly as a
// click does, so both paths go through SettingsStore::select and SettingsStore::setChecked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace halvane {

class SettingsStore;

// The configuration window's controls whose selection follows a setting. They keep the
// window's control names.
enum class SettingControl : std::uint8_t {
  RadioGroup1,  // "Maxi diff speed wind": maxWindSpeedDiff
  RadioGroup2,  // wind data: windData
  RadioGroup3,  // speed source: speedSource
  RadioGroup4,  // "Create Type": exportType
  RadioGroup5,  // "Maxi diff speed boat": maxBoatSpeedDiff
  RadioGroup6,  // "Time average on": averageSeconds
  RadioGroup7,  // "Maxi diff dir wind": maxWindDirDiff
  RadioGroup8,  // "Percent new value with old": newValuePercent
  RadioGroup9,  // "The GPS": gpsSentence
  CheckBox2,    // "Recording only if the new value is higher": onlyIfHigher
  CheckBox5,    // "Recording only if the current is lower  1 nd": onlyIfLowCurrent
};

// The setting value each item of a radio group stands for, item 0 first.
inline constexpr std::array<int, 4> kMaxWindSpeedDiffItems{1, 2, 4, 10};     // RadioGroup1
inline constexpr std::array<int, 2> kWindDataItems{0, 1};                    // RadioGroup2
inline constexpr std::array<int, 2> kSpeedSourceItems{0, 1};                 // RadioGroup3
inline constexpr std::array<int, 3> kExportTypeItems{0, 1, 2};               // RadioGroup4
inline constexpr std::array<int, 4> kMaxBoatSpeedDiffItems{1, 3, 5, 10};     // RadioGroup5
inline constexpr std::array<int, 4> kAverageSecondsItems{1, 5, 10, 15};      // RadioGroup6
inline constexpr std::array<int, 4> kMaxWindDirDiffItems{2, 4, 6, 10};       // RadioGroup7
inline constexpr std::array<int, 4> kNewValuePercentItems{100, 75, 50, 25};  // RadioGroup8
inline constexpr std::array<int, 2> kGpsSentenceItems{0, 1};                 // RadioGroup9

// The values of a radio group's items; empty for a check box.
std::span<const int> itemValues(SettingControl control);

// The item that shows value: -1 for no item (speedSource -1 only), no value when the value is
// in no row, which leaves the control's selection as it is. For a check box, 0 gives item 0
// (cleared) and 1 item 1 (checked).
std::optional<int> itemForValue(SettingControl control, int value);

// Whether choosing an item of this control restarts the averaging: the boat speed, wind
// speed, wind direction and averaging groups.
bool restartsAveraging(SettingControl control);

// The state of the configuration window's setting controls, and of the main window labels
// that the reads write. The starting values are the controls' states when the window is
// created, which show the default of every setting.
struct ConfigControls {
  // Selected item of each radio group; -1 for none.
  int RadioGroup1 = 2;  // 4 knots
  int RadioGroup2 = 0;  // "Real wind"
  int RadioGroup3 = 0;  // "Speedo speed"
  int RadioGroup4 = 0;  // "Bluewater-OpenCpn"
  int RadioGroup5 = 2;  // 5 knots
  int RadioGroup6 = 2;  // 10 s
  int RadioGroup7 = 2;  // 6 degrees
  int RadioGroup8 = 0;  // 100
  int RadioGroup9 = 0;  // "RMC"

  bool CheckBox2 = true;  // checked at start
  bool CheckBox5 = false;

  // The check marks of "RMC or VTG" (CheckListBox1) and of "MWV ( Vent )",
  // "VHW ( le speedo )", "VWR ( Vent apparent )", "HDG ( Compas )" (CheckListBox2), indexed
  // like Settings::sentenceEnabled.
  std::array<bool, 5> sentenceChecks{};

  std::string Edit1 = "1";   // windSpeedRange
  std::string Edit2 = "2";   // windAngleRange
  std::string Edit3 = "0";   // windAngleOffset
  std::string Edit4 = "1";   // speedoCoefficient
  std::string Label1;        // sendToFolder, beside "send them  to...."
  bool fillExports = false;  // "Fill holes in exports"
  std::string LabeledEdit1;  // sentenceLogFolder
  std::string ComComboBox1;  // port selector: portName
  std::string ComComboBox2;  // baud selector: baudRate
  // The source choice (control/sourcechoice.h): its item, and the host and port fields of
  // the network sources.
  int sourceKind = 0;  // "Serial port"
  std::string sourceHost;
  std::string sourcePort;

  // Main window: the label that marks "record only while the current is low", and the port
  // label.
  bool cr1Visible = false;
  std::string Label23;

  bool operator==(const ConfigControls &) const = default;
};

// The selected item of a control (a check box gives 1 checked, 0 cleared).
int selectedItem(const ConfigControls &controls, SettingControl control);

// Where the settings store hands over to the windows and the recorder. Every hook does
// nothing by default, so the store runs on its own in tests and in the command-line tool.
class SettingsListener {
 public:
  virtual ~SettingsListener() = default;

  // A control's selection changed (from a read or a click) and its change behaviour has set
  // the setting from the item; the windows rewrite what shows it (summary labels, the
  // "Coefficient" panel, the recording caption, the true wind texts for "Apparent wind").
  virtual void selectionChanged(SettingControl control) { (void)control; }

  // The recorder's wind and boat sample counts go back to 0.
  virtual void restartAveraging() {}

  // After the check marks follow Settings::sentenceEnabled: the speed and wind groups follow
  // the checked sentences (selection and whether they are usable).
  virtual void applySentenceChoice(SettingsStore &store) { (void)store; }

  // The two sentence checks of the configuration window's activation, in this order.
  virtual void checkSpeedSentences(SettingsStore &store) { (void)store; }
  virtual void checkWindSentences(SettingsStore &store) { (void)store; }

  // The serial component takes the port name and rate read at the configuration window's
  // creation.
  virtual void configureSerialPort(const std::string &portName, int baudRate) {
    (void)portName;
    (void)baudRate;
  }

  // Applies the colours just loaded to the display; runs after every loadColours, whether
  // or not the file was read.
  virtual void lescouleursenr() {}
};

}  // namespace halvane
