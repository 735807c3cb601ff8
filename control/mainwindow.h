// What the main window (Tpolairedubateau) shows, as plain values.
//
// RecordingControls is the recording state the run keeps (the mode, the looks of the recording
// switch, the labels written by the configuration window, the problem line);
// MainWindowControls what the main window's own handlers show and hide. MainWindowView is
// everything the window paints, assembled by MainWindowPresenter::view() from both and from
// the run's other objects; the window renders it after every event and
// never keeps state of its own. Colours are 0x00BBGGRR (measure/labelcolours.h); texts are
// UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/labelcolours.h"
#include "types/mainwindowlabels.h"
#include "types/recordingmode.h"

namespace halvane {

// The texts of the main window and of its messages, as the program shows them. Some are
// misspelt; they are the program's own texts and stay as they are.
inline constexpr std::string_view kApplicationTitle = "halvane";
inline constexpr std::string_view kNoDataText = "No data";
inline constexpr std::string_view kClosedText = "Closed";
inline constexpr std::string_view kStopText = "STOP !!!";
inline constexpr std::string_view kNoPortMessage = "No port COM !";
inline constexpr std::string_view kNameRequiredMessage = "A name is require !";  // sic
inline constexpr std::string_view kSelectPortMessage = "Select a COM Port with Nmea0183 data";
inline constexpr std::string_view kStopRecordingQuestion = "Stop recording";
inline constexpr std::string_view kNoWindDataText = "No wind data !";
inline constexpr std::string_view kNoSpeedDataText = "No speed data !";
inline constexpr std::string_view kPolarOfText = "Polar of ";
inline constexpr std::string_view kTurnOffHint = "Click to turn OFF recording";
inline constexpr std::string_view kTurnOnHint = "Click to turn ON recording";
inline constexpr std::string_view kNompolaireHint =
    "Cliquer pour arr\u00EAter  ou red\u00E9marrer l'enregistrement";

// The items of the mode group RadioGroup2, by RecordingMode value; the blanks after the first
// and the misspellings are the program's own.
inline constexpr std::string_view kModeItems[4] = {
    "Full auto recording        ", "Auto recording with polar choise",
    "Auto recording with confimation", "Manual Edit"};

// What the window caption shows after the polar name, by RecordingMode value.
inline constexpr std::string_view kModeSuffixes[4] = {" Full auto", " Auto with choice",
                                                      " Auto with confirmation", " Manual Edit"};

// The caption of the recording button enronof: running or stopped, with " >" while only
// higher values are recorded. ("OF" is the program's own spelling.)
std::string enronofCaption(bool running, bool onlyIfHigher);

// The running look of the recording controls (enronof and nompolaire): green while points
// are recorded, red once stopped. Handlers test the look, not the colour.
enum class RecordingLook : std::uint8_t { Running, Stopped };

inline std::int32_t recordingLookColour(RecordingLook look) {
  return look == RecordingLook::Running ? kColourGreen : kColourRed;
}

// The recording state the run keeps and the main window shows: the mode, the looks of the
// recording switch, the labels the configuration window and the polar choice write, and the
// problem line. halvane-cli record keeps the same.
struct RecordingControls {
  // The recording mode (the main window's group RadioGroup2 shows it): none until the first
  // activation. The sea state, the polar list's text, the caption and nompolaire's text are
  // the polar choice's (control/boatpolars.h).
  std::optional<RecordingMode> mode;

  // The looks of the recording button enronof and of the polar label nompolaire. They
  // usually agree; an activation that opens the port while recording is off paints the label
  // green and the button red.
  RecordingLook enronofLook = RecordingLook::Running;
  RecordingLook nompolaireLook = RecordingLook::Running;
  std::string enronofText;  // the caption of enronof: enronofCaption, or set by CheckBox2

  // Label12, the filter summary, nboat and whether "Edit the current" is usable: written by
  // the configuration window and the activation.
  MainWindowLabels labels;

  // The red line that names a file that could not be saved or read, and why; empty when the
  // last save went well. It replaces a message box, which would hold up the recording tick.
  std::string problemText;
};

// The state the main window's own handlers set and keep: what it shows and hides.
struct MainWindowControls {
  // Groups and buttons the mode change shows and hides (their window captions in comments).
  bool BitBtn7Visible = true;       // "Regate mode"
  bool dataUsedVisible = true;      // group "Data used"
  bool seaStateVisible = true;      // group "Sea state"
  bool modifyPolarVisible = false;  // group "Modify this polar"
  bool loadPolarVisible = false;    // group "Load a polar"
  bool BitBtn8Visible = true;       // "Edit a new polar"
  bool BitBtn2Visible = true;       // "OK" of "Load a polar"; hidden at creation
  bool Rename1Visible = true;       // menu item "Rename" of the polar list

  // The polar diagram's options that the mode change sets (the diagram window reads them).
  bool diagramMayMovePoints = false;
  bool legendVisible = false;  // the diagram's group "Légende"

  // The polar table StringGrid1.
  bool StringGrid1Visible = false;
  bool StringGrid1Enabled = false;
};

// Everything the main window paints.
struct MainWindowView {
  std::string caption;  // "Polar of " + displayed polar + mode suffix, set at activation

  int RadioGroup2 = -1;  // selected mode item, -1 for none
  int RadioGroup1 = 0;   // selected sea state

  std::string enronofCaption;
  std::int32_t enronofFontColour = kColourGreen;
  std::string enronofHint;  // set when the mouse moves over the button
  std::string nompolaireText;
  std::int32_t nompolaireFontColour = kColourGreen;

  std::string Label23;  // the port name
  std::int32_t Label23Colour = 0x0000FF;
  std::vector<std::string> ListBox1;  // newest sentence first
  std::int32_t ListBox1Colour = 0xC0C0C0;

  // "Data used" and the averages.
  std::string Label12, Label13, Label14, Label15, Label16, Label17, Label18;
  std::string vmoypourcent, anglemoyvent, vmoyvent, vmoy;
  std::int32_t anglemoyventColour = kColourNavy;
  std::int32_t vmoyventColour = kColourNavy;

  std::string rangeswind, rangedwind, pourcent, Label19, ecartv, ecartvvent, ecartdirvent, nboat;
  bool cr1Visible = false;

  // Groups, buttons and the table.
  bool BitBtn7Visible = true;
  bool dataUsedVisible = true;
  bool seaStateVisible = true;
  bool modifyPolarVisible = false;
  bool loadPolarVisible = false;
  bool BitBtn8Visible = true;
  bool BitBtn2Visible = true;
  bool Rename1Visible = true;
  bool Image1Visible = false;
  bool StringGrid1Visible = false;
  bool StringGrid1Enabled = false;

  std::vector<std::string> ComboBox1Items;
  std::string ComboBox1Text;
  bool ComboBox1Enabled = true;
  bool Button2Visible = false;
  std::int32_t BitBtn2FontColour = kColourBlack;

  // "Edit the current": its font is the current verdict (navy until a current is known).
  std::int32_t ecourantFontColour = kColourNavy;

  // Buttons of windows that are not built yet stay visibly disabled: "Hellp" (BitBtn1),
  // "Regate mode" (BitBtn7), "Edit the current" (ecourant) and the colour settings. The
  // editor's "Edit and modify this polar" (BitBtn5) and "Edit a new polar" (BitBtn8) are
  // enabled by the session.
  bool BitBtn1Enabled = false;
  bool BitBtn5Enabled = false;
  bool BitBtn8Enabled = false;
  bool BitBtn7Enabled = false;
  bool ecourantEnabled = false;

  // "Motoring" beside the recording button: usable while "Leave out motoring" is ticked, and
  // shown pressed, in orange, while the switch is on.
  bool motoringEnabled = false;
  bool motoringOn = false;
  std::string motoringHint;
  bool coloursEnabled = false;

  std::string problemText;  // shown in red when not empty
  std::int32_t problemColour = kColourRed;

  // The window's timers: Timer1 the recording tick (1000 ms), Timer2 the watchdog (3000 ms),
  // timerlecturenmea the replay (100 ms).
  bool Timer1Enabled = false;
  bool Timer2Enabled = true;
  bool timerlecturenmeaEnabled = true;
};

}  // namespace halvane
