/*
 * Moves settings between small files, the values in use (settings_) and the configuration controls
 * (controls_). A read stores the file's content in settings_ and then shows it in the matching
 * control, while many writes copy their control into settings_ first, so the controls must already
 * show the values in use. Radio groups and check boxes go through select and itemChosen, which
 * turn an item into its value and tell the listener, if one is set. The functions at the end run
 * these operations in fixed orders as windows are created, activated and closed, and carry on
 * after a failure while gathering the results.
 */
#include "control/settingsstore.h"

#include <algorithm>
#include <array>
#include <utility>

#include "control/completionsettings.h"
#include "control/evidencesettings.h"
#include "control/mastheadsetting.h"
#include "control/motoringsettings.h"
#include "control/sourcechoice.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"
#include "sources/sourcename.h"

namespace halvane {

namespace {

// Setting texts are short; a file far longer than any of them is read only this far.
constexpr std::size_t kTextFileLimit = 64 * 1024;
// Must match the slots filled by colourSlotsInFileOrder: the last fixed one is 23, so 24 records,
// or 96 bytes in the file.
constexpr std::size_t kColourRecords = 24;
constexpr std::uint8_t kFullPercent = 100;

// The text up to the first CR or LF, converted to UTF-8; the empty text for an empty file.
std::string firstLine(std::string_view bytes) {
  // Without a line end find_first_of returns npos and substr then takes the whole text, which is
  // what the baud rate file needs.
  return windows1252ToUtf8(bytes.substr(0, bytes.find_first_of("\r\n")));
}

// Gives loadColours and saveColours one shared record order, so a file written by one is read back
// into the same fields by the other. The curve colours take the first slots and must stop before
// 18, where the fixed ones begin. The pointers lead into the colours passed in, which must outlive
// the array. Changing the order would give the colours in existing files to the wrong fields.
std::array<std::int32_t *, kColourRecords> colourSlotsInFileOrder(ColourSlots &colours) {
  std::array<std::int32_t *, kColourRecords> slots{};
  for (std::size_t i = 0; i < colours.curveColours.size(); ++i) slots[i] = &colours.curveColours[i];
  slots[18] = &colours.graphBackground;
  slots[19] = &colours.boardBackground;
  slots[20] = &colours.recordingChoiceColour;
  slots[21] = &colours.boardBorder;
  slots[22] = &colours.showGraphicsColour;
  slots[23] = &colours.awaSpdBackground;
  return slots;
}

// Keeps the low eight bits, so 300 would become 44; callers pass values meant to fit in 0 to 255.
std::uint8_t asByte(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

// Joins names without touching the disk, so a missing config folder shows up later as skipped
// reads and writes. The names are the link to files already on users' disks: changing one makes
// the setting stored under the old name fall back to its default.
SettingPaths buildSettingPaths(const std::filesystem::path &programFolder) {
  SettingPaths paths;
  paths.configFolder = programFolder / "config";
  const auto &config = paths.configFolder;
  paths.portName = config / "confportgps.por";
  paths.baudRate = config / "confvportgps.por";
  paths.source = config / "confsource";
  paths.sentenceEnabled = config / "confphases.por";
  paths.gpsSentence = config / "confkrmcvtg";
  paths.windData = config / "confdonnevent";
  paths.speedSource = config / "confdonnevitesse";
  paths.onlyIfHigher = config / "confknew";
  paths.onlyIfLowCurrent = config / "confkcourant";
  paths.maxBoatSpeedDiff = config / "confecart";
  paths.maxWindSpeedDiff = config / "confecartvvent";
  paths.maxWindDirDiff = config / "confecartdirvent";
  paths.averageSeconds = config / "confmoyenne";
  paths.newValuePercent = config / "confkpourcent";
  paths.exportType = config / "conftype";
  paths.sendToFolder = config / "confrecup";
  paths.speedoCoefficient = config / "confcoefspeedo";
  paths.windAngleOffset = config / "confdecalvent";
  paths.windSpeedRange = config / "confrangesw";
  paths.windAngleRange = config / "confrangeaw";
  paths.sentenceLogFolder = config / "confenrphases.por";
  paths.boatName = config / "confnom.nom";
  paths.colours = config / "confcouleur";
  paths.regatta = config / "confecartawaspd";
  paths.portActivated = config / "confactivport.por";
  paths.fillExports = config / "confremplir";
  paths.interpolateImport = config / "confinterpol";
  return paths;
}

// A text that is not an integer, or an integer that isSerialRate refuses, gives the default rate,
// so the caller gets a usable number whatever the file held. The text itself stays unchanged in
// the settings.
int baudRateFromText(const std::string &baudRate) {
  const auto rate = textToInt(baudRate);
  return rate && isSerialRate(*rate) ? *rate : kDefaultBaudRate;
}

// The paths are taken over, but the settings and controls stay the caller's: readAtStart returns
// the very Settings object the store has filled. Both must outlive the store.
SettingsStore::SettingsStore(SettingPaths paths, Settings &settings, ConfigControls &controls)
    : paths_(std::move(paths)), settings_(settings), controls_(controls) {}

// Changes the control alone: no value in settings_ moves and no listener is told. Callers that
// want those effects must run itemChosen afterwards, as select and liretypepol do. For the two
// check boxes item 1 means checked and any other item unchecked.
void SettingsStore::showSelection(SettingControl control, int item) {
  switch (control) {
    case SettingControl::RadioGroup1:
      controls_.RadioGroup1 = item;
      break;
    case SettingControl::RadioGroup2:
      controls_.RadioGroup2 = item;
      break;
    case SettingControl::RadioGroup3:
      controls_.RadioGroup3 = item;
      break;
    case SettingControl::RadioGroup4:
      controls_.RadioGroup4 = item;
      break;
    case SettingControl::RadioGroup5:
      controls_.RadioGroup5 = item;
      break;
    case SettingControl::RadioGroup6:
      controls_.RadioGroup6 = item;
      break;
    case SettingControl::RadioGroup7:
      controls_.RadioGroup7 = item;
      break;
    case SettingControl::RadioGroup8:
      controls_.RadioGroup8 = item;
      break;
    case SettingControl::RadioGroup9:
      controls_.RadioGroup9 = item;
      break;
    case SettingControl::CheckBox2:
      controls_.CheckBox2 = item == 1;
      break;
    case SettingControl::CheckBox5:
      controls_.CheckBox5 = item == 1;
      break;
  }
}

// Acts as a user's choice would, but does nothing when the item is already selected, so the
// listener is not told of a change that did not happen. A caller that needs the effects regardless
// must call itemChosen itself.
void SettingsStore::select(SettingControl control, int item) {
  const bool checkBox =
      control == SettingControl::CheckBox2 || control == SettingControl::CheckBox5;
  // A radio group accepts -1, meaning no item selected, up to its last index: with three values
  // the range is -1 to 2. A check box has just the items 0 and 1.
  const int lowest = checkBox ? 0 : -1;
  const int highest = checkBox ? 1 : static_cast<int>(itemValues(control).size()) - 1;
  if (item < lowest || item > highest) return;  // no such item
  if (selectedItem(controls_, control) == item) return;
  // The control must change first, because itemChosen reads the item back from it instead of
  // receiving it.
  showSelection(control, item);
  itemChosen(control);
}

// Derives the setting from what the control shows now, then tells the listener. With no item
// selected most settings keep their value, so clearing a radio group does not put a false 0 in
// use.
void SettingsStore::itemChosen(SettingControl control) {
  const int item = selectedItem(controls_, control);
  const auto values = itemValues(control);
  const bool hasItem = item >= 0 && static_cast<std::size_t>(item) < values.size();
  // The 0 is a filler for the case without an item; the branches below test hasItem before using
  // value.
  const int value = hasItem ? values[static_cast<std::size_t>(item)] : 0;
  switch (control) {
    case SettingControl::RadioGroup1:
      if (hasItem) settings_.maxWindSpeedDiff = asByte(value);
      break;
    case SettingControl::RadioGroup2:
      if (hasItem) settings_.windData = asByte(value);
      break;
    case SettingControl::RadioGroup3:
      // Here having no item is a value in its own right, stored as -1, which is why this setting
      // is a signed integer and its file holds an int32 record.
      settings_.speedSource = hasItem ? value : -1;
      break;
    case SettingControl::RadioGroup4:
      if (hasItem) settings_.exportType = asByte(value);
      // Runs even without a selected item, so the folder matches exportType from the first call
      // on, when the type may still be at its default.
      settings_.exportFolder = exportFolderFor(settings_.exportType);
      break;
    case SettingControl::RadioGroup5:
      if (hasItem) settings_.maxBoatSpeedDiff = asByte(value);
      break;
    case SettingControl::RadioGroup6:
      if (hasItem) settings_.averageSeconds = asByte(value);
      break;
    case SettingControl::RadioGroup7:
      if (hasItem) settings_.maxWindDirDiff = asByte(value);
      break;
    case SettingControl::RadioGroup8:
      if (hasItem) settings_.newValuePercent = asByte(value);
      break;
    case SettingControl::RadioGroup9:
      if (hasItem) settings_.gpsSentence = asByte(value);
      break;
    case SettingControl::CheckBox2:
      settings_.onlyIfHigher = controls_.CheckBox2 ? 1 : 0;
      break;
    case SettingControl::CheckBox5:
      settings_.onlyIfLowCurrent = controls_.CheckBox5 ? 1 : 0;
      // The mark cr1Visible follows the box in the same step, so the two agree before the listener
      // is called.
      controls_.cr1Visible = controls_.CheckBox5;
      break;
  }
  // Comes after the switch so that the listener finds the new value already in settings_.
  // Averaging restarts just for the controls that restartsAveraging names, and after the selection
  // notice.
  if (listener_ != nullptr) {
    listener_->selectionChanged(control);
    if (restartsAveraging(control)) listener_->restartAveraging();
  }
}

// Reads the one record straight into the value in use, then selects the item that shows it;
// a value in no row of the control's list stays in use with the selection unchanged.
SettingsFileResult SettingsStore::readSelectingByte(const std::filesystem::path &path,
                                                    std::uint8_t &value, SettingControl control) {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(path, 1, result);
  // A missing file and an empty one both leave the value and the selection as they are.
  if (!bytes || bytes->empty()) return result;
  // Stored before the selection is touched, since select may do nothing: if the item is already
  // selected, or the byte has no row in the list, this line alone brings the file's value into
  // use.
  value = static_cast<std::uint8_t>((*bytes)[0]);
  if (const auto item = itemForValue(control, value)) select(control, *item);
  return result;
}

// Takes the first line of the file as the value. A file that exists but is empty sets the value to
// the empty text, whereas a file that cannot be opened leaves it alone.
SettingsFileResult SettingsStore::readText(const std::filesystem::path &path, std::string &value,
                                           std::string *shownIn) {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(path, kTextFileLimit, result);
  if (!bytes) return result;
  value = firstLine(*bytes);
  // The control has to follow the value, because the matching write copies the control back into
  // settings_; a stale control would overwrite the file with the old text at the next save.
  if (shownIn != nullptr) *shownIn = value;
  return result;
}

// Works like readText, with a check before the line is accepted. On refusal both the value and the
// control keep what they had, and what names the setting in the warning.
SettingsFileResult SettingsStore::readPath(const std::filesystem::path &path, std::string &value,
                                           std::string *shownIn, std::string_view what) {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(path, kTextFileLimit, result);
  if (!bytes) return result;
  const std::string line = firstLine(*bytes);
  // An empty line is how the file says "none"; a control character (a NUL above all, which
  // would cut the path short) makes a path that is not the one the user chose.
  if (holdsControlByte(line)) {
    // The outcome stays done, since the reading itself worked; noteFailure still keeps the result
    // because it also looks at warned().
    result.warning = std::string(what) + " holds a control character; it is not used";
    return result;
  }
  value = line;
  if (shownIn != nullptr) *shownIn = value;
  return result;
}

// The string is built with an explicit length of one, so the value 0 gives a file of one zero byte
// and not an empty file, which a read would ignore.
SettingsFileResult SettingsStore::writeByte(const std::filesystem::path &path, std::uint8_t value) {
  return writeSettingsFile(path, std::string(1, static_cast<char>(value)));
}

SettingsFileResult SettingsStore::writeLine(const std::filesystem::path &path,
                                            const std::string &text) {
  return writeSettingsFile(path, textFileBytes({text}));
}

// Reads both files whatever happens to the first, but returns one result: the port's when it
// failed or warned, otherwise the rate's. Nothing is shown in the controls here;
// readAtConfigurationActivation fills the two combo boxes afterwards.
SettingsFileResult SettingsStore::choisirleportenrgps() {
  const auto port = readPath(paths_.portName, settings_.portName, nullptr, "the port name");
  const auto rate = readText(paths_.baudRate, settings_.baudRate, nullptr);
  return port.failed() || port.warned() ? port : rate;
}

// Takes both texts from the combo boxes, so these must have been filled before a save. The rate is
// written even when writing the port name failed.
SettingsFileResult SettingsStore::enregistreleportgps() {
  settings_.portName = controls_.ComComboBox1;
  settings_.baudRate = controls_.ComComboBox2;
  const auto port = writeLine(paths_.portName, settings_.portName);
  // The rate is stored alone, with no line end.
  const auto rate = writeSettingsFile(paths_.baudRate, utf8ToWindows1252(settings_.baudRate));
  return port.failed() ? port : rate;
}

SettingsFileResult SettingsStore::liresource() {
  // Works on a copy that starts as the source in use, so a missing file passes through the checks
  // with that value and a refused text never reaches settings_.
  std::string source = settings_.source;
  auto result = readPath(paths_.source, source, nullptr, "the source");
  if (!result.warned()) {
    // Bytes that are no text (another file's, a name in another encoding) would be shown as
    // the port label and opened as a serial port. A text that does not parse is used as it
    // is: its link says what is wrong with it.
    const bool text = std::none_of(source.begin(), source.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // The line is already UTF-8 here, where a character outside ASCII is made of bytes from 0x80
    // up: a Windows-1252 E9 has become C3 A9 and is refused. In effect just ASCII sources are
    // accepted.
    if (text) {
      settings_.source = source;
    } else {
      result.warning = "the source holds bytes that are no plain text; it is not used";
    }
  }
  // Runs after a skipped or refused read too, so the controls show the source really in use, not
  // the text that was turned down.
  showSourceChoice(controls_, settings_.source);
  return result;
}

// If the controls do not describe a valid source, the one in use stays and is written again, so a
// half-filled choice does not replace a working source in the file.
SettingsFileResult SettingsStore::enregistresource() {
  const ChosenSource chosen = chosenSourceName(controls_);
  if (chosen.error.empty()) settings_.source = chosen.name;
  return writeLine(paths_.source, settings_.source);
}

// Reads one flag byte per sentence, in list order, and no more than there are flags. A shorter
// file changes the leading flags and leaves the rest: three bytes set flags 0 to 2. When the file
// cannot be opened, the check marks and the listener are left alone as well.
SettingsFileResult SettingsStore::choisirphases() {
  SettingsFileResult result;
  const auto bytes =
      readSettingsFile(paths_.sentenceEnabled, settings_.sentenceEnabled.size(), result);
  if (!bytes) return result;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    settings_.sentenceEnabled[i] = static_cast<std::uint8_t>((*bytes)[i]);
  }
  // applySentenceChoice: every list item whose flag is 1 is checked, the others cleared; the
  // speed and wind groups then follow the check marks.
  for (std::size_t i = 0; i < settings_.sentenceEnabled.size(); ++i) {
    // Compares with exactly 1, so a byte such as 5 counts as unchecked although the flag keeps it
    // until the next save.
    controls_.sentenceChecks[i] = settings_.sentenceEnabled[i] == 1;
  }
  // Called once the flags and check marks are complete, since the listener is handed the whole
  // store and may look at any of them.
  if (listener_ != nullptr) listener_->applySentenceChoice(*this);
  return result;
}

// The check marks decide, and the flags are rewritten from them as plain 0 or 1 before saving. The
// position of a byte is its sentence's index, so reordering the list would shift the meaning of
// existing files.
SettingsFileResult SettingsStore::enregistrephases() {
  std::string bytes;
  for (std::size_t i = 0; i < settings_.sentenceEnabled.size(); ++i) {
    settings_.sentenceEnabled[i] = controls_.sentenceChecks[i] ? 1 : 0;
    bytes.push_back(static_cast<char>(settings_.sentenceEnabled[i]));
  }
  return writeSettingsFile(paths_.sentenceEnabled, bytes);
}

SettingsFileResult SettingsStore::lirekrmcvtg() {
  return readSelectingByte(paths_.gpsSentence, settings_.gpsSentence, SettingControl::RadioGroup9);
}
// Writes the value in use and not the selected item. A value that was read but has no row in the
// list therefore survives a save; the same holds for the other writes that pass a setting straight
// to writeByte.
SettingsFileResult SettingsStore::enregistrekrmcvtg() {
  return writeByte(paths_.gpsSentence, settings_.gpsSentence);
}

SettingsFileResult SettingsStore::liredonnevent() {
  return readSelectingByte(paths_.windData, settings_.windData, SettingControl::RadioGroup2);
}
SettingsFileResult SettingsStore::enregistredonnevent() {
  return writeByte(paths_.windData, settings_.windData);
}

// The int32 counterpart of readSelectingByte. The number may be negative, as -1 stands for no
// selected item, and a number without a row in the list stays in use with the selection unchanged.
SettingsFileResult SettingsStore::liredonnevitesse() {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(paths_.speedSource, 4, result);
  if (!bytes) return result;
  const auto records = int32Records(*bytes);
  // A file of fewer than four bytes holds no whole record, so the value in use remains.
  if (records.empty()) return result;
  settings_.speedSource = records[0];
  if (const auto item = itemForValue(SettingControl::RadioGroup3, settings_.speedSource)) {
    select(SettingControl::RadioGroup3, *item);
  }
  return result;
}
SettingsFileResult SettingsStore::enregistredonnevitesse() {
  return writeSettingsFile(paths_.speedSource, int32FileBytes({settings_.speedSource}));
}

SettingsFileResult SettingsStore::lireknew() {
  return readSelectingByte(paths_.onlyIfHigher, settings_.onlyIfHigher, SettingControl::CheckBox2);
}
// Takes the state of the box, so an odd byte that was read, such as 7, is replaced by a plain 0 or
// 1 in both settings_ and the file.
SettingsFileResult SettingsStore::enregistreknew() {
  settings_.onlyIfHigher = controls_.CheckBox2 ? 1 : 0;
  return writeByte(paths_.onlyIfHigher, settings_.onlyIfHigher);
}

// Does the work of readSelectingByte itself because it also needs the item found, to set the mark.
// A byte without an item is stored but leaves the box and the mark as they were.
SettingsFileResult SettingsStore::lirekcourant() {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(paths_.onlyIfLowCurrent, 1, result);
  if (!bytes || bytes->empty()) return result;
  settings_.onlyIfLowCurrent = static_cast<std::uint8_t>((*bytes)[0]);
  const auto item = itemForValue(SettingControl::CheckBox5, settings_.onlyIfLowCurrent);
  if (item) {
    select(SettingControl::CheckBox5, *item);
    // The main window's mark follows the value read even when the box already showed it.
    controls_.cr1Visible = *item == 1;
  }
  return result;
}
SettingsFileResult SettingsStore::enregistrekcourant() {
  settings_.onlyIfLowCurrent = controls_.CheckBox5 ? 1 : 0;
  return writeByte(paths_.onlyIfLowCurrent, settings_.onlyIfLowCurrent);
}

SettingsFileResult SettingsStore::lireecart() {
  return readSelectingByte(paths_.maxBoatSpeedDiff, settings_.maxBoatSpeedDiff,
                           SettingControl::RadioGroup5);
}
SettingsFileResult SettingsStore::enregistreecart() {
  return writeByte(paths_.maxBoatSpeedDiff, settings_.maxBoatSpeedDiff);
}

SettingsFileResult SettingsStore::lireecartvvent() {
  return readSelectingByte(paths_.maxWindSpeedDiff, settings_.maxWindSpeedDiff,
                           SettingControl::RadioGroup1);
}
SettingsFileResult SettingsStore::enregistreecartvvent() {
  return writeByte(paths_.maxWindSpeedDiff, settings_.maxWindSpeedDiff);
}

SettingsFileResult SettingsStore::lireecartdirvent() {
  return readSelectingByte(paths_.maxWindDirDiff, settings_.maxWindDirDiff,
                           SettingControl::RadioGroup7);
}
SettingsFileResult SettingsStore::enregistreecartdirvent() {
  return writeByte(paths_.maxWindDirDiff, settings_.maxWindDirDiff);
}

SettingsFileResult SettingsStore::liremoyenne() {
  return readSelectingByte(paths_.averageSeconds, settings_.averageSeconds,
                           SettingControl::RadioGroup6);
}
SettingsFileResult SettingsStore::enregistremoyenne() {
  return writeByte(paths_.averageSeconds, settings_.averageSeconds);
}

// The byte is first stored and selected as it stands, then brought down to 100 if needed. A file
// holding 150 gives a warning that quotes 150, and 100 ends up in use; the file keeps 150 until
// the next save.
SettingsFileResult SettingsStore::lirekpourcent() {
  auto result = readSelectingByte(paths_.newValuePercent, settings_.newValuePercent,
                                  SettingControl::RadioGroup8);
  // Above 100 the blend of the new value with the old one would extrapolate beyond both.
  if (settings_.newValuePercent > kFullPercent) {
    // The text must be built before the assignment below, or it would quote 100 instead of the
    // value found.
    result.warning = "a percent of the new value of " + std::to_string(settings_.newValuePercent) +
                     " is above 100; 100 is used";
    // Set directly because select changes nothing when the item for 100 is already selected.
    settings_.newValuePercent = kFullPercent;
    if (const auto item = itemForValue(SettingControl::RadioGroup8, kFullPercent)) {
      select(SettingControl::RadioGroup8, *item);
    }
  }
  return result;
}
SettingsFileResult SettingsStore::enregistrekpourcent() {
  return writeByte(paths_.newValuePercent, settings_.newValuePercent);
}

// Here, unlike in the other reads, a file that cannot be opened selects the first item. An empty
// file keeps the current selection, and an input/output error returns before anything is changed.
SettingsFileResult SettingsStore::liretypepol() {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(paths_.exportType, 1, result);
  if (result.failed()) return result;
  if (!bytes) {
    showSelection(SettingControl::RadioGroup4, 0);
  } else if (!bytes->empty()) {
    const auto index = static_cast<std::uint8_t>((*bytes)[0]);
    // The byte is the item index itself; an index beyond the items keeps the selection, so
    // exportType always names one of the three dialects.
    if (index < kExportTypeItems.size()) showSelection(SettingControl::RadioGroup4, index);
  }
  // Run once whether or not the selection changed: exportFolder always follows.
  itemChosen(SettingControl::RadioGroup4);
  return result;
}
// Saves the item index, the form liretypepol expects. With no item selected, the type already in
// use is written again.
SettingsFileResult SettingsStore::enregistretypepol() {
  const int item = controls_.RadioGroup4;
  if (item >= 0 && static_cast<std::size_t>(item) < kExportTypeItems.size()) {
    settings_.exportType = asByte(item);
  }
  return writeByte(paths_.exportType, settings_.exportType);
}

SettingsFileResult SettingsStore::lirerecup() {
  return readPath(paths_.sendToFolder, settings_.sendToFolder, &controls_.Label1,
                  "the folder of the export copies");
}
// The label is where the chosen folder is kept until the save, so it is copied into the settings
// before writing.
SettingsFileResult SettingsStore::enregistrerecup() {
  settings_.sendToFolder = controls_.Label1;
  return writeLine(paths_.sendToFolder, settings_.sendToFolder);
}

SettingsFileResult SettingsStore::lirecoefspeedo() {
  return readText(paths_.speedoCoefficient, settings_.speedoCoefficient, &controls_.Edit4);
}
SettingsFileResult SettingsStore::enregistrecoefspeedo() {
  settings_.speedoCoefficient = controls_.Edit4;
  return writeLine(paths_.speedoCoefficient, settings_.speedoCoefficient);
}

SettingsFileResult SettingsStore::liredecalvent() {
  return readText(paths_.windAngleOffset, settings_.windAngleOffset, &controls_.Edit3);
}
SettingsFileResult SettingsStore::enregistredecalvent() {
  settings_.windAngleOffset = controls_.Edit3;
  return writeLine(paths_.windAngleOffset, settings_.windAngleOffset);
}

SettingsFileResult SettingsStore::lirerangesw() {
  auto result = readText(paths_.windSpeedRange, settings_.windSpeedRangeText, &controls_.Edit1);
  // The number is derived again only after a completed read, so text and number stay as they were
  // when the file is missing or the read fails.
  if (result.outcome == SettingsFileResult::Outcome::done) {
    settings_.windSpeedRange = textToReal(settings_.windSpeedRangeText);
  }
  return result;
}
// Updates and saves the text; the number windSpeedRange is worked out from it when lirerangesw
// next reads the file.
SettingsFileResult SettingsStore::enregistrerangesw() {
  settings_.windSpeedRangeText = controls_.Edit1;
  return writeLine(paths_.windSpeedRange, settings_.windSpeedRangeText);
}

SettingsFileResult SettingsStore::lirerangeaw() {
  auto result = readText(paths_.windAngleRange, settings_.windAngleRangeText, &controls_.Edit2);
  if (result.outcome == SettingsFileResult::Outcome::done) {
    settings_.windAngleRange = textToReal(settings_.windAngleRangeText);
  }
  return result;
}
SettingsFileResult SettingsStore::enregistrerangeaw() {
  settings_.windAngleRangeText = controls_.Edit2;
  return writeLine(paths_.windAngleRange, settings_.windAngleRangeText);
}

SettingsFileResult SettingsStore::lireenrphases() {
  return readPath(paths_.sentenceLogFolder, settings_.sentenceLogFolder, &controls_.LabeledEdit1,
                  "the folder of the sentence records");
}
SettingsFileResult SettingsStore::enregistreenrphases() {
  settings_.sentenceLogFolder = controls_.LabeledEdit1;
  return writeLine(paths_.sentenceLogFolder, settings_.sentenceLogFolder);
}

SettingsFileResult SettingsStore::lirelenom() {
  return readText(paths_.boatName, settings_.boatName, nullptr);
}
SettingsFileResult SettingsStore::writeBoatName() {
  return writeLine(paths_.boatName, settings_.boatName);
}

SettingsFileResult SettingsStore::lireecartawaspd() {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(paths_.regatta, kTextFileLimit, result);
  if (!bytes) return result;
  const auto lines = textFileLines(*bytes);
  auto &regatta = settings_.regatta;
  for (std::size_t i = 0; i < regatta.texts.size(); ++i) {
    // Each line goes into its edit, then into its value.
    regatta.texts[i] = i < lines.size() ? lines[i] : std::string();
    const auto &text = regatta.texts[i];
    if (i == 1) {
      // The file holds tenths, so a line "5" gives a tolerance of 0.5. The text keeps the file's
      // form and is what gets written back.
      regatta.spdTolerance = textToReal(text) / 10;  // stored in tenths of a knot
      continue;
    }
    const auto value = textToInt(text);
    // The text just read is already in its edit while its number keeps the former value, and the
    // later texts and numbers are untouched. The result still counts as done, so no failure is
    // reported.
    if (!value) return result;  // not an integer: the rest of the read is abandoned
    if (i == 0) regatta.awaTolerance = *value;
    if (i == 2) regatta.deadAngleUpwind = *value;
    if (i == 3) regatta.deadAngleDownwind = *value;
  }
  return result;
}
// Writes the four-line form from the texts alone, not from the numbers, so what was typed is kept
// exactly and no rounding or rescaling creeps in.
SettingsFileResult SettingsStore::enregistreecartawaspd() {
  const auto &texts = settings_.regatta.texts;
  return writeSettingsFile(paths_.regatta, textFileBytes({texts.begin(), texts.end()}));
}

// A missing or empty file, or a byte other than 0 and 1, leaves both the setting and the box
// alone, so the setting cannot take an odd value from the file.
SettingsFileResult SettingsStore::readFillExports() {
  SettingsFileResult result;
  if (const auto flag = readFlagFile(paths_.fillExports, result)) {
    settings_.fillExports = *flag;
    controls_.fillExports = *flag == 1;
  }
  return result;
}
SettingsFileResult SettingsStore::writeFillExports() {
  settings_.fillExports = controls_.fillExports ? 1 : 0;
  return writeByte(paths_.fillExports, settings_.fillExports);
}

SettingsFileResult SettingsStore::readInterpolateImport() {
  SettingsFileResult result;
  if (const auto flag = readFlagFile(paths_.interpolateImport, result)) {
    settings_.interpolateImport = *flag;
  }
  return result;
}
// Saves the setting itself, as no control is copied here; whoever changes the choice must update
// settings_ before calling this.
SettingsFileResult SettingsStore::writeInterpolateImport() {
  return writeByte(paths_.interpolateImport, settings_.interpolateImport);
}

SettingsFileResult SettingsStore::loadColours() {
  SettingsFileResult result;
  const auto bytes = readSettingsFile(paths_.colours, kColourRecords * 4, result);
  if (bytes) {
    const auto records = int32Records(*bytes);
    const auto slots = colourSlotsInFileOrder(settings_.colours);
    // A short file sets just the colours it reaches: ten bytes hold two whole records, so slots 0
    // and 1 change and the others keep their colours.
    for (std::size_t i = 0; i < records.size() && i < slots.size(); ++i) *slots[i] = records[i];
  }
  // Told even when no file was read, so the colours in use, defaults included, still get applied.
  if (listener_ != nullptr) listener_->lescouleursenr();
  return result;
}
SettingsFileResult SettingsStore::saveColours() {
  std::vector<std::int32_t> records;
  for (const std::int32_t *slot : colourSlotsInFileOrder(settings_.colours)) {
    records.push_back(*slot);
  }
  return writeSettingsFile(paths_.colours, int32FileBytes(records));
}

namespace {

// Runs the operations in order and keeps the failed results.
class Sequence {
 public:
  explicit Sequence(SettingsStore &store) : store_(store) {}

  // The fold over the comma operator calls the member functions strictly from left to right, so
  // the argument order is the order of reading or writing. A failed operation is noted and the
  // next one still runs.
  template <typename... Operations>
  void run(Operations... operations) {
    (note((store_.*operations)()), ...);
  }

  void note(const SettingsFileResult &result) { noteFailure(failures_, result); }

  // Moves the list out, so it is to be called once, after the last operation.
  SettingsFileFailures failures() { return std::move(failures_); }

 private:
  SettingsStore &store_;
  SettingsFileFailures failures_;
};

}  // namespace

// Reads the settings the configuration window needs when it is created. The port and the source
// come first because the label and the serial port are set up from them; everything else follows
// and may call the listener along the way.
SettingsFileFailures readAtConfigurationCreation(SettingsStore &store) {
  Sequence sequence(store);
  sequence.run(&SettingsStore::choisirleportenrgps, &SettingsStore::liresource);
  const Settings &settings = store.settings();
  // Depends on both reads above, as the name in use is worked out from the settings they filled.
  store.controls().Label23 = sourceNameInUse(settings);
  if (auto *listener = store.listener()) {
    listener->configureSerialPort(sourceNameInUse(settings), baudRateFromText(settings.baudRate));
  }
  // These reads fill the controls as well as the settings, which a later writeAtConfigurationClose
  // relies on when it copies the controls back.
  sequence.run(
      &SettingsStore::lirecoefspeedo, &SettingsStore::liredecalvent, &SettingsStore::lirekrmcvtg,
      &SettingsStore::lireenrphases, &SettingsStore::lirerangesw, &SettingsStore::lirerangeaw,
      &SettingsStore::choisirphases, &SettingsStore::lirerecup, &SettingsStore::liredonnevent,
      &SettingsStore::liredonnevitesse, &SettingsStore::liretypepol, &SettingsStore::lireecart,
      &SettingsStore::lireecartvvent, &SettingsStore::lireecartdirvent, &SettingsStore::liremoyenne,
      &SettingsStore::lirekpourcent, &SettingsStore::lireknew, &SettingsStore::lirekcourant);
  sequence.run(&SettingsStore::readFillExports, &SettingsStore::readInterpolateImport);
  for (const auto &failure :
       readEvidenceSettings(store.paths().configFolder, store.settings().evidence)) {
    sequence.note(failure);
  }
  for (const auto &failure : readCompletionSettings(store.paths().configFolder, store.settings())) {
    sequence.note(failure);
  }
  for (const auto &failure :
       readMotoringSettings(store.paths().configFolder, store.settings().motoring)) {
    sequence.note(failure);
  }
  sequence.note(readMastheadRotation(store.paths().configFolder, store.settings()));
  return sequence.failures();
}

// Reads the files again each time the window is activated, so the controls show what is stored and
// unsaved choices give way to the files. The export type, the copy folder and the completion
// settings are not part of this pass.
SettingsFileFailures readAtConfigurationActivation(SettingsStore &store) {
  Sequence sequence(store);
  sequence.run(&SettingsStore::choisirleportenrgps);
  // choisirleportenrgps fills the settings alone, so the combo boxes are set here.
  // enregistreleportgps takes its texts from them, and without this step a save would store
  // whatever they held before.
  store.controls().ComComboBox1 = store.settings().portName;
  store.controls().ComComboBox2 = store.settings().baudRate;
  sequence.run(&SettingsStore::liresource);
  sequence.run(&SettingsStore::liredonnevitesse, &SettingsStore::choisirphases,
               &SettingsStore::lirecoefspeedo, &SettingsStore::liredecalvent,
               &SettingsStore::liredonnevent);
  // These checks need the speed source, the wind data and the sentence flags, so they come after
  // the reads of those files and not at the end of the function.
  if (auto *listener = store.listener()) {
    listener->checkSpeedSentences(store);
    listener->checkWindSentences(store);
  }
  sequence.run(&SettingsStore::lireecart, &SettingsStore::lireecartvvent,
               &SettingsStore::lireecartdirvent, &SettingsStore::liremoyenne,
               &SettingsStore::lirekpourcent, &SettingsStore::lirerangesw,
               &SettingsStore::lirerangeaw, &SettingsStore::lireknew, &SettingsStore::lirekrmcvtg,
               &SettingsStore::lirekcourant, &SettingsStore::lireenrphases);
  for (const auto &failure :
       readEvidenceSettings(store.paths().configFolder, store.settings().evidence)) {
    sequence.note(failure);
  }
  for (const auto &failure :
       readMotoringSettings(store.paths().configFolder, store.settings().motoring)) {
    sequence.note(failure);
  }
  sequence.note(readMastheadRotation(store.paths().configFolder, store.settings()));
  return sequence.failures();
}

// Adds the export type and the boat name, then goes through the whole activation of the
// configuration window. The results keep the order in which the files were read.
SettingsFileFailures readAtMainWindowActivation(SettingsStore &store) {
  Sequence sequence(store);
  sequence.run(&SettingsStore::liretypepol, &SettingsStore::lirelenom);
  auto failures = sequence.failures();
  for (auto &failure : readAtConfigurationActivation(store)) failures.push_back(std::move(failure));
  return failures;
}

// Writes the configuration window's settings one file after another; one that cannot be written
// does not keep the rest from being saved. The boat name, the regatta values, the colours and the
// import interpolation have writes of their own and are not saved here.
SettingsFileFailures writeAtConfigurationClose(SettingsStore &store) {
  Sequence sequence(store);
  sequence.run(&SettingsStore::enregistreleportgps, &SettingsStore::enregistresource,
               &SettingsStore::enregistrephases, &SettingsStore::enregistrekrmcvtg,
               &SettingsStore::enregistredonnevent, &SettingsStore::enregistredonnevitesse,
               &SettingsStore::enregistreknew, &SettingsStore::enregistrekcourant,
               &SettingsStore::enregistreecart, &SettingsStore::enregistreecartvvent,
               &SettingsStore::enregistreecartdirvent, &SettingsStore::enregistremoyenne,
               &SettingsStore::enregistrekpourcent, &SettingsStore::enregistretypepol,
               &SettingsStore::enregistrerecup, &SettingsStore::enregistrecoefspeedo,
               &SettingsStore::enregistredecalvent, &SettingsStore::enregistrerangesw,
               &SettingsStore::enregistrerangeaw, &SettingsStore::enregistreenrphases);
  sequence.run(&SettingsStore::writeFillExports);
  for (const auto &failure :
       writeEvidenceSettings(store.paths().configFolder, store.settings().evidence)) {
    sequence.note(failure);
  }
  for (const auto &failure :
       writeCompletionSettings(store.paths().configFolder, store.settings())) {
    sequence.note(failure);
  }
  for (const auto &failure :
       writeMotoringSettings(store.paths().configFolder, store.settings().motoring)) {
    sequence.note(failure);
  }
  sequence.note(writeMastheadRotation(store.paths().configFolder, store.settings()));
  return sequence.failures();
}

namespace {

// Plays the opening of the program once on a temporary store, so the result reflects the same
// reads in the same order as the windows would make. The controls serve as working state and are
// dropped at the end; the settings are what remains.
Settings readAtStart(const std::filesystem::path &homeFolder, SettingsListener &listener,
                     std::vector<std::string> *warnings) {
  Settings settings;
  ConfigControls controls;
  SettingsStore startStore(buildSettingPaths(homeFolder), settings, controls);
  // Must be set before the first read, because loadColours already calls the listener.
  startStore.setListener(&listener);
  // The windows are created in their order (the main window, the configuration window, the
  // boat-name window, ..., the regatta settings window last), then the main window is
  // activated for the first time.
  SettingsFileFailures results;
  results.push_back(startStore.loadColours());
  for (auto &result : readAtConfigurationCreation(startStore)) results.push_back(result);
  results.push_back(startStore.lirelenom());
  results.push_back(startStore.lireecartawaspd());
  for (auto &result : readAtMainWindowActivation(startStore)) results.push_back(result);
  if (warnings != nullptr) {
    // Several reads of one file make one warning.
    std::vector<std::filesystem::path> warned;
    // Many files are read both at creation and at activation. A percent file holding 150 warns
    // both times with the same path, and the first warning is the one passed on. Results without a
    // warning are passed over.
    for (const SettingsFileResult &result : results) {
      if (!result.warned() ||
          std::find(warned.begin(), warned.end(), result.path) != warned.end()) {
        continue;
      }
      warned.push_back(result.path);
      warnings->push_back(pathToUtf8(result.path) + ": " + result.warning);
    }
  }
  return settings;
}

}  // namespace

// For a caller that wants to take part: its listener is called during the reads, for instance to
// configure the serial port, so it must be ready before this call. Warnings are not handed out.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder, SettingsListener &listener) {
  return readAtStart(homeFolder, listener, nullptr);
}

// Uses a plain SettingsListener that lives as long as the call, for callers that need nothing but
// the settings.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder) {
  SettingsListener none;
  return readAtStart(homeFolder, none, nullptr);
}

// Adds one line per file with a warning, in the form of the path, a colon and the text. The lines
// are appended, so what the list already held stays in it.
Settings readSettingsAtStart(const std::filesystem::path &homeFolder,
                             std::vector<std::string> &warnings) {
  SettingsListener none;
  return readAtStart(homeFolder, none, &warnings);
}

}  // namespace halvane
