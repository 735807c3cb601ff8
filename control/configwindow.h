// The configuration window's logic: its creation, activation and close, the change behaviour
// of its controls, the two sentence checks, the HDG rule, the up-downs and the folder of the
// exported copies.
//
// The window renders ConfigWindowView, the settings store's ConfigControls and the sources'
// SourceControls ("Activate", "Read", "Stop", "Record the sentences" and its edit live there),
// and forwards each click to the matching function here. The store's reads select controls
// as clicks would; their change behaviour arrives here through the SettingsListener hooks, so
// a read and a click do the same thing.
//
// The two sentence checks show their message through SourcePrompts::showMessage. Closing a
// message box activates the window again, whose activation runs the checks again: so at an
// activation a message is shown only when its condition newly holds (it did not hold at the
// previous check). A click in a sentence list always shows it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "control/configcontrols.h"
#include "control/settingsstore.h"
#include "nmea/GPS.h"
#include "polar/recordingtick.h"
#include "polarfiles/polarfile.h"
#include "sources/sentencelink.h"
#include "sources/sentencesources.h"
#include "types/mainwindowlabels.h"
#include "types/recordingmode.h"

namespace halvane {

// The messages of the two sentence checks, as the program has always written them.
inline constexpr std::string_view kNoSpeedSentenceMessage =
    "No speedo and no gps ! you must check RMC or VTG or VHW";
inline constexpr std::string_view kNoWindSentenceMessage =
    "No wind data ! you must check MWV or VWR";
// Shown at the close when the host or port of a network source is wrong, before the reason.
inline constexpr std::string_view kSourceNotChangedMessage = "The source is not changed: ";

// What the configuration window shows besides the setting controls. Starting values are
// those of the window when it is created.
struct ConfigWindowView {
  std::string caption = "Configure";  // "Configure " from the first activation on

  // showPortSectionOnly hides these, showAllSections shows them again.
  bool buttonsVisible = true;           // "     Boat Name" and " Color Settings"
  bool sentencesGroupVisible = true;    // "The NMEA sentences"
  bool exportGroupVisible = true;       // "Create and Export .pol files"
  bool dataToUseGroupVisible = true;    // "Data to use"
  bool dataFiltersGroupVisible = true;  // "Data filters "

  bool RadioGroup2Enabled = true;       // wind data: usable only with a wind sentence
  bool RadioGroup3Enabled = true;       // speed source: usable only with both speed sentences
  bool coefficientPanelVisible = true;  // the "Coefficient" panel: with "Speedo speed"

  bool CheckBox1 = false;        // "send them  to....": the folder text is ConfigControls::Label1
  bool Label1Visible = false;    // the folder label beside it
  bool CheckBox5Visible = true;  // "Recording only if the current is lower  1 nd": with HDG

  bool operator==(const ConfigWindowView &) const = default;
};

// The up-down buttons beside the read-only edits.
enum class UpDownControl : std::uint8_t {
  UpDown1,       // Edit1, the wind speed range: 0.1 steps, 0 to 1
  UpDown2,       // Edit2, the wind direction range: 0.5 steps, 0 to 2
  UpDown4,       // Edit4, the speedo coefficient: 0.01 steps, 0.01 to 2
  OffsetUpDown,  // Edit3, the wind angle offset "Ofset ": steps of 1, -10 to 10
};
enum class UpDownDirection : std::uint8_t { Up, Down };

// One step of an up-down on its edit's text: the text read with textToReal, stepped, and
// written with realToText (3 significant digits), or "0" when the result rounds to 0 at the
// step's precision (0.1 for the ranges, 0.01 for the coefficient). Nothing when the step is
// not allowed: up only while the value is below the top (1, 2, 2), down only while it is at
// least one step above the bottom (0.1, 0.5, 0.02). The offset steps integers from -10 to 10.
std::optional<std::string> stepUpDownText(UpDownControl control, UpDownDirection direction,
                                          std::string_view text);

// The recording button's caption after "Recording only if the new value is higher" changes:
// "Recording ON >" / "Recording ON" while the recording tick runs, "Recording OF >" /
// "Recording OF" while it does not (">" when the box is checked).
std::string enronofCaptionForOnlyIfHigher(bool onlyIfHigher, bool timer1Enabled);

// What the configuration window asks of the main window.
class ConfigWindowHost {
 public:
  virtual ~ConfigWindowHost() = default;
  // The main window's recording mode.
  virtual RecordingMode mode() const = 0;
  // Whether the main window's sentence list ListBox1 is red (closed, stopped).
  virtual bool sentenceListRed() const = 0;
  // The recording button shows this caption.
  virtual void enronofCaptionChanged(const std::string &caption) { (void)caption; }
  // saveCurrentPolar: outside Full auto the current polar becomes the list's text, then it is
  // saved with its export (and its copy in the folder of "send them  to....").
  virtual SaveResult saveCurrentPolar() = 0;
  // "See the files in that directory": a file dialog on the folder, default extension
  // ".pol", filter "pol|*.pol", for looking only.
  virtual void browseExportFiles(const std::string &folder) { (void)folder; }
};

// Everything the configuration window reads and writes; all must outlive the window.
struct ConfigWindowLinks {
  SettingsStore &store;  // the settings and the setting controls
  InstrumentState &instruments;
  RecorderState &recorder;  // Label13 to Label18, Timer1, the sample counts
  MainWindowLabels &mainLabels;
  SentenceSources &sources;
  SentenceLink &port;
  SourcePrompts &prompts;  // messages and the folder chooser
  ConfigWindowHost &host;
};

struct ConfigCreationReport {
  SettingsFileFailures failures;   // reads that failed
  std::optional<SaveResult> save;  // the save a stored "send them  to...." folder leads to
};

struct ConfigActivationReport {
  SettingsFileFailures failures;
  bool noSpeedSentence = false;  // neither "RMC or VTG" nor "VHW ( le speedo )" is checked
  bool noWindSentence = false;   // neither "MWV ( Vent )" nor "VWR ( Vent apparent )"
};

struct ConfigCloseReport {
  SettingsFileFailures failures;  // writes that failed
  PortOpening opening;            // the port opened (or not) with the new name
};

class ConfigWindow : public SettingsListener {
 public:
  // Installs itself as the store's listener.
  explicit ConfigWindow(ConfigWindowLinks links);
  ~ConfigWindow() override;
  ConfigWindow(const ConfigWindow &) = delete;
  ConfigWindow &operator=(const ConfigWindow &) = delete;

  // FormCreate, once at start: the decoder's sample counts emptied, the port and the
  // creation reads, the HDG rule, Label12 and Label13 (Label15 with no speed source), then
  // "send them  to...." and "Record the sentences" follow their folders (the record file
  // named with shortDate, today's date in the system's short format).
  ConfigCreationReport create(std::string_view shortDate);

  // FormActivate, also run by every activation of the main window (after its own liretypepol
  // and lirelenom): caption "Configure ", the activation reads with the two sentence checks,
  // then writeSummaryLabels.
  //
  // While the window stays open (opened() to close()), only its first activation reads: the
  // later ones, coming back from its own message boxes, file choosers and runs ("Record from
  // logs...", "Calibrate from logs..."), run the two sentence checks and the summary but read
  // nothing, since nothing else writes the settings while it is open and a read would undo the
  // choices shown, which the close has not yet stored.
  ConfigActivationReport activate();

  // The window is shown: its next activation reads the settings.
  void opened();

  // FormClose: every write, then the port takes the chosen source name (an open port on
  // another name is closed first, so the new name is used from now on) and is opened when
  // wanted (a source choice that makes no source shows kSourceNotChangedMessage with the
  // reason and keeps the stored source); Label12, Label13 (emptied, and Label15 warning, with
  // no speed source), writeSummaryLabels and a restart of the averaging.
  ConfigCloseReport close();

  // The reduced window of the main window's "Port COM  :" label, and back.
  void showPortSectionOnly();
  void showAllSections();

  // A radio group item or check box chosen by the user: the store's select, whose change
  // behaviour comes back through the hooks.
  void choose(SettingControl control, int item);

  // "RMC or VTG" of CheckListBox1 ticked or cleared: checkSpeedSentences, then the speed
  // source is written.
  SettingsFileFailures sentenceList1Toggled(bool checked);
  // An item of CheckListBox2 (1 MWV, 2 VHW, 3 VWR, 4 HDG, as SentenceFlag) ticked or
  // cleared: the sentence flags are written, both checks run, the speed source is written,
  // then the HDG rule.
  SettingsFileFailures sentenceList2Toggled(std::size_t flag, bool checked);

  // "send them  to...." ticked or cleared (CheckBox1Click). Ticked with no folder: the folder
  // chooser (from "C:\"); cancelling it clears the box. Cleared: the folder is emptied. When
  // the box ends ticked with a folder, the current polar is saved (with its copy there).
  std::optional<SaveResult> sendToClicked(bool checked);
  // "Fill holes in exports" ticked or cleared: from the next save on, every export (and its
  // copy) is written with its holes filled, or as the table holds it; stored at the close.
  void fillExportsClicked(bool checked);
  // "Complete exports from the base polar" ticked or cleared: from the next save on, every
  // export is completed (completion.h), from the base polar when one is chosen; stored at the
  // close.
  void completeExportsClicked(bool checked);
  bool completeExports() const;
  // A base polar chosen from a file: put onto the grid and kept in the config folder at once.
  // Returns what is wrong with the file, and keeps the former base then.
  std::optional<std::string> chooseBasePolar(const std::filesystem::path &file);
  // No base polar any more.
  void forgetBasePolar();
  // What the window says of the base: "Base polar: none" or "Base polar: N cells".
  std::string basePolarText() const;
  // The folder of the exported copies as the saves write into it (copyFolderFor: a relative
  // folder is taken from the home folder), UTF-8; empty for none.
  std::string exportCopyFolder() const;
  // "See the files in that directory" of the folder label's menu, on exportCopyFolder.
  void seeExportFiles();
  // "Change this directory": the folder chooser from exportCopyFolder; cancelling keeps the
  // folder. With the box ticked and a folder, the current polar is saved.
  std::optional<SaveResult> changeSendToFolder();

  // "Record the sentences" ticked or cleared, and the menu of its edit.
  void recordSentencesClicked(bool checked);
  void seeRecordFiles();
  void changeRecordFolder();

  // One click of an up-down; a step that is not allowed does nothing. The range up-downs
  // also set their range doubles.
  void upDown(UpDownControl control, UpDownDirection direction);

  // The main window's filter summary.
  void writeSummaryLabels();

  // The sentence checks; each returns whether its condition (no speed sentence, no wind
  // sentence) holds. alwaysShowMessage false is the activation's rule: the message only when
  // the condition newly holds; true shows it whenever it holds.
  bool checkSpeedSentences(bool alwaysShowMessage);
  bool checkWindSentences(bool alwaysShowMessage);
  // "HDG ( Compas )" checked: "Recording only if the current is lower  1 nd" shown and
  // "Edit the current" usable; otherwise the box is cleared (so onlyIfLowCurrent and cr1
  // too), hidden, and the button not usable.
  void applyHdgRule();

  const ConfigWindowView &view() const { return view_; }

  // SettingsListener.
  void selectionChanged(SettingControl control) override;
  void restartAveraging() override;
  void applySentenceChoice(SettingsStore &store) override;
  void checkSpeedSentences(SettingsStore &store) override;
  void checkWindSentences(SettingsStore &store) override;
  void configureSerialPort(const std::string &portName, int baudRate) override;

 private:
  // Label12 from the wind data and Label13 from the speed source; with no speed source
  // Label13 is emptied, Label15 warns and, at creation, Label12 is emptied too.
  void writeDataUsedLabels(bool noSpeedEmptiesWind);
  void setTimer1ForSpeedSentence();
  void useSendToFolder();
  void showSentenceMessage(bool condition, bool &latch, bool always, std::string_view text);

  ConfigWindowLinks links_;
  ConfigWindowView view_;
  bool noSpeedShown_ = false;  // the condition held at the previous speed check
  bool noWindShown_ = false;
  ConfigActivationReport *activation_ = nullptr;  // while activate() runs
  bool open_ = false;                             // shown, not yet closed
  bool readSinceOpened_ = false;  // an activation has read since the window was shown
};

}  // namespace halvane
