// Reading and writing the settings files of the config folder.
//
// Each setting has one read ("lire...") and one write ("enregistre...") operation. A read
// loads its file into the value in use and shows it in its control (ConfigControls); a read
// that changes a control's selection runs that control's change behaviour, as a click would.
// A write stores the value in use; for values shown in a control the user changes (the
// check boxes, the export type, the sentence check marks, the serial selectors and the edit
// and label texts) it first takes the value from the control.
//
// Files and encodings (see settingsfiles.h for the encodings), all in <program folder>/config:
//   confportgps.por     text      portName
//   confvportgps.por    text      baudRate, with no line end
//   confsource          text      source (a source name; without it the port portName)
//   confphases.por      5 bytes   sentenceEnabled
//   confkrmcvtg         byte      gpsSentence
//   confdonnevent       byte      windData
//   confdonnevitesse    int32     speedSource
//   confknew            byte      onlyIfHigher
//   confkcourant        byte      onlyIfLowCurrent
//   confecart           byte      maxBoatSpeedDiff
//   confecartvvent      byte      maxWindSpeedDiff
//   confecartdirvent    byte      maxWindDirDiff
//   confmoyenne         byte      averageSeconds
//   confkpourcent       byte      newValuePercent
//   conftype            byte      exportType (the index of the chosen item)
//   confrecup           text      sendToFolder
//   confcoefspeedo      text      speedoCoefficient
//   confdecalvent       text      windAngleOffset
//   confrangesw         text      windSpeedRange
//   confrangeaw         text      windAngleRange
//   confenrphases.por   text      sentenceLogFolder
//   confnom.nom         text      boatName
//   confcouleur         24 int32  ColourSlots
//   confecartawaspd     text      the four regatta values, one per line
//   confactivport.por   byte      the "Activate" box of the port as the user left it (1 when
//                                 missing: checked, as at every start without the file)
//   confremplir         byte      fillExports, 0 or 1
//   confinterpol        byte      interpolateImport, 0 or 1
//   confpoints, confsteady, confestimate, confsteadylimits: the recording options beyond
//                                 the recording rule (evidencesettings.h), read with the
//                                 configuration window's creation and activation reads and
//                                 written with its close writes
//   confmotoring, confmotoringlimits: recording under sail only (motoringsettings.h), read
//                                 and written with the recording options beyond the rule
//   confrotation        text      mastheadRotation, tenths of a degree (mastheadsetting.h),
//                                 read and written with the same sequences
//
// A missing folder or file is not an error: a read keeps the value, a write does nothing, and
// the folder is never created here. A file shorter than its layout gives the records it holds
// and leaves the others as they were.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "control/configcontrols.h"
#include "control/settingsfiles.h"
#include "types/settings.h"

namespace halvane {

// The full path of every settings file.
struct SettingPaths {
  std::filesystem::path configFolder;
  std::filesystem::path portName;
  std::filesystem::path baudRate;
  std::filesystem::path source;
  std::filesystem::path sentenceEnabled;
  std::filesystem::path gpsSentence;
  std::filesystem::path windData;
  std::filesystem::path speedSource;
  std::filesystem::path onlyIfHigher;
  std::filesystem::path onlyIfLowCurrent;
  std::filesystem::path maxBoatSpeedDiff;
  std::filesystem::path maxWindSpeedDiff;
  std::filesystem::path maxWindDirDiff;
  std::filesystem::path averageSeconds;
  std::filesystem::path newValuePercent;
  std::filesystem::path exportType;
  std::filesystem::path sendToFolder;
  std::filesystem::path speedoCoefficient;
  std::filesystem::path windAngleOffset;
  std::filesystem::path windSpeedRange;
  std::filesystem::path windAngleRange;
  std::filesystem::path sentenceLogFolder;
  std::filesystem::path boatName;
  std::filesystem::path colours;
  std::filesystem::path regatta;
  std::filesystem::path portActivated;
  std::filesystem::path fillExports;
  std::filesystem::path interpolateImport;
};

// The paths of the files in <programFolder>/config, the folder beside the program file (not
// the working directory).
SettingPaths buildSettingPaths(const std::filesystem::path &programFolder);

// The serial component's rate for a baud rate text: one of the rates the baud selector
// offers; an empty or unknown text gives kDefaultBaudRate, the rate of NMEA 0183.
inline constexpr int kDefaultBaudRate = 4800;
int baudRateFromText(const std::string &baudRate);

// The reads and writes of every setting, on one Settings and the controls that show it.
// Holds references: the settings, the controls and the listener must outlive the store.
class SettingsStore {
 public:
  SettingsStore(SettingPaths paths, Settings &settings, ConfigControls &controls);

  // Where selection changes and the other hand-overs go; nullptr (the default) for none.
  void setListener(SettingsListener *listener) { listener_ = listener; }
  SettingsListener *listener() const { return listener_; }

  const SettingPaths &paths() const { return paths_; }
  Settings &settings() { return settings_; }
  ConfigControls &controls() { return controls_; }

  // Selects an item of a radio group (-1 for none) or sets a check box (item 1 checked,
  // 0 cleared), and, when that changes what the control shows, runs its change behaviour.
  // Selecting what is already shown runs nothing.
  void select(SettingControl control, int item);

  // The change behaviour of a control, as a click runs it: the setting takes the value of the
  // selected item (for "Create Type" also exportFolder; for CheckBox5 also the main window's
  // cr1), the listener hears of it, and the four filter and averaging groups restart the
  // averaging. An item that stands for no value (none selected) leaves the setting alone,
  // except for the speed source, which becomes -1.
  void itemChosen(SettingControl control);

  // Port name and baud rate, each file read only if it opens.
  SettingsFileResult choisirleportenrgps();
  // Takes both texts from the two serial selectors, then writes the port name followed by
  // CR LF and the baud rate with no line end.
  SettingsFileResult enregistreleportgps();

  // The source name, then the source choice shows it (a serial source also fills the port
  // and baud selectors).
  SettingsFileResult liresource();
  // Takes the name from the source choice (a choice that makes no source keeps the name in
  // use), then writes it as one line.
  SettingsFileResult enregistresource();

  // The five sentence flags, then applySentenceChoice: each check mark follows its flag (1
  // checked, anything else cleared) and the listener applies the group rules.
  SettingsFileResult choisirphases();
  // Takes the five check marks, then writes them as five bytes 0 or 1.
  SettingsFileResult enregistrephases();

  SettingsFileResult lirekrmcvtg();
  SettingsFileResult enregistrekrmcvtg();
  SettingsFileResult liredonnevent();
  SettingsFileResult enregistredonnevent();
  SettingsFileResult liredonnevitesse();
  SettingsFileResult enregistredonnevitesse();
  SettingsFileResult lireknew();
  SettingsFileResult enregistreknew();
  // Also shows the main window's cr1 for 1 and hides it for 0.
  SettingsFileResult lirekcourant();
  SettingsFileResult enregistrekcourant();
  SettingsFileResult lireecart();
  SettingsFileResult enregistreecart();
  SettingsFileResult lireecartvvent();
  SettingsFileResult enregistreecartvvent();
  SettingsFileResult lireecartdirvent();
  SettingsFileResult enregistreecartdirvent();
  SettingsFileResult liremoyenne();
  SettingsFileResult enregistremoyenne();
  SettingsFileResult lirekpourcent();
  SettingsFileResult enregistrekpourcent();

  // Reads the byte as the item index of "Create Type" (item 0 when the file cannot be
  // opened; an index beyond the three items leaves the selection as it is), then always runs
  // the export type's change behaviour, which sets exportType and exportFolder.
  SettingsFileResult liretypepol();
  // Stores the chosen item index as one byte.
  SettingsFileResult enregistretypepol();

  SettingsFileResult lirerecup();
  SettingsFileResult enregistrerecup();
  SettingsFileResult lirecoefspeedo();
  SettingsFileResult enregistrecoefspeedo();
  SettingsFileResult liredecalvent();
  SettingsFileResult enregistredecalvent();
  // The range texts also set their doubles, textToReal of the line (0 when not a number).
  SettingsFileResult lirerangesw();
  SettingsFileResult enregistrerangesw();
  SettingsFileResult lirerangeaw();
  SettingsFileResult enregistrerangeaw();
  SettingsFileResult lireenrphases();
  SettingsFileResult enregistreenrphases();

  // The boat name: the first line of its file; a file that cannot be opened keeps the name.
  SettingsFileResult lirelenom();
  // Writes boatName as the single line of its file (the boat-name window's save).
  SettingsFileResult writeBoatName();

  // The four regatta lines into the edit texts and the values: awaTolerance, spdTolerance
  // (tenths of a knot, kept in knots), deadAngleUpwind, deadAngleDownwind. A missing line
  // reads as the empty text, which gives 0; a line that is not an integer where one is due
  // stops the read there, keeping what the lines before it set.
  SettingsFileResult lireecartawaspd();
  // Writes the four edit texts, each followed by CR LF.
  SettingsFileResult enregistreecartawaspd();

  // "Fill holes in exports" of the configuration window: the byte 1 checks the box and fills
  // the exports, 0 clears it; a missing file or another byte leaves both as they are. The
  // write first takes the value from the box.
  SettingsFileResult readFillExports();
  SettingsFileResult writeFillExports();
  // "Interpolate onto the grid" of the editor: the byte 1 or 0, as for the box above. The
  // write stores the value in use (the editor sets it at each click).
  SettingsFileResult readInterpolateImport();
  SettingsFileResult writeInterpolateImport();

  // Reads the 24 colour records present, then lets the display apply the colours
  // (lescouleursenr), whether or not the file was read.
  SettingsFileResult loadColours();
  // Writes the 24 colour records.
  SettingsFileResult saveColours();

 private:
  SettingsFileResult readSelectingByte(const std::filesystem::path &path, std::uint8_t &value,
                                       SettingControl control);
  SettingsFileResult readText(const std::filesystem::path &path, std::string &value,
                              std::string *shownIn);
  // readText for a setting that holds a path: a path with a NUL or another control character
  // is not used at all (the value and its control keep what they hold) and the result warns.
  SettingsFileResult readPath(const std::filesystem::path &path, std::string &value,
                              std::string *shownIn, std::string_view what);
  SettingsFileResult writeByte(const std::filesystem::path &path, std::uint8_t value);
  SettingsFileResult writeLine(const std::filesystem::path &path, const std::string &text);
  void showSelection(SettingControl control, int item);

  SettingPaths paths_;
  Settings &settings_;
  ConfigControls &controls_;
  SettingsListener *listener_ = nullptr;
};

// The reads of the configuration window's creation, in this order: the port and the source
// (then the serial component gets the source name in use and the rate and the main window's
// Label23 shows the name), lirecoefspeedo, liredecalvent, lirekrmcvtg, lireenrphases,
// lirerangesw, lirerangeaw, choisirphases, lirerecup, liredonnevent, liredonnevitesse,
// liretypepol, lireecart, lireecartvvent, lireecartdirvent, liremoyenne, lirekpourcent, lireknew,
// lirekcourant, then the two boxes of the exports and the imports (readFillExports,
// readInterpolateImport).
SettingsFileFailures readAtConfigurationCreation(SettingsStore &store);

// The reads of the configuration window's activation (run by every activation of the main
// window too), in this order: the port (then the two serial selectors show it), the source,
// liredonnevitesse, choisirphases, lirecoefspeedo, liredecalvent, liredonnevent, the speed and
// wind sentence checks, lireecart, lireecartvvent, lireecartdirvent, liremoyenne,
// lirekpourcent, lirerangesw, lirerangeaw, lireknew, lirekrmcvtg, lirekcourant, lireenrphases.
SettingsFileFailures readAtConfigurationActivation(SettingsStore &store);

// The main window's activation: liretypepol and lirelenom, then the configuration window's
// activation reads.
SettingsFileFailures readAtMainWindowActivation(SettingsStore &store);

// The writes of the configuration window's close: every setting but the regatta values, the
// boat name, the colours and the editor's interpolation, in the order of the settings list
// above.
SettingsFileFailures writeAtConfigurationClose(SettingsStore &store);

// Reads every setting from <homeFolder>/config the way the program's start reads them: the
// colours at the main window's creation, the configuration window's creation reads, the boat
// name and the regatta values as their windows are created, then the main window's first
// activation. A missing folder or file leaves the default of that value.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder);
// The same, with the hand-overs going to a listener.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder, SettingsListener &listener);
// The same, with one warning per file whose value could not be used as it stands, each
// naming its file ("<file>: <what was done>"), in the order the files were read.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder,
                             std::vector<std::string> &warnings);

}  // namespace halvane
