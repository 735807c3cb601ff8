#include "control/boatpolars.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "files/atomicfile.h"
#include "nmea/windows1252.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarname.h"

namespace halvane {

namespace {

constexpr std::array<std::string_view, 4> kSeaStateSuffixes{"", " quiet sea", " rough sea",
                                                            " roughest sea"};

constexpr std::array<SeaState, 4> kAllSeaStates{SeaState::Typical, SeaState::Quiet, SeaState::Rough,
                                                SeaState::Roughest};

// The sea-state polars that a boat-name save creates after the typical one, in this order.
constexpr std::array<SeaState, 3> kSavedSeaStates{SeaState::Quiet, SeaState::Rough,
                                                  SeaState::Roughest};

bool inList(const std::vector<std::string> &list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive comparison of the letters A to Z; other characters compare as they are.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool fileExists(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Whether a polar of that name is known: in the list, or its file is there (a file the list
// does not show yet is still never replaced by an empty polar).
bool polarExists(const PolarChoiceLinks &links, std::string_view name) {
  return inList(links.polars.polarList, name) || fileExists(polarFilePath(links.polars, name));
}

// A new empty polar under name, saved with its export; points that a former polar of its name
// left behind are set aside.
SaveResult createEmptyPolar(PolarChoiceLinks &links, const std::string &name) {
  links.polars.polarName = name;
  links.table.tableau1vide();
  SaveResult saved = enregistrer1(links.polars, links.table, links.store.settings());
  setEvidenceAsideOnceSaved(links.polars, name, saved);
  return saved;
}

void showPolarName(PolarChoice &choice, std::string_view boatName) {
  choice.caption = "Polar of " + choice.displayedPolarName + choice.modeSuffix;
  choice.Image1Visible = isBoatPolar(choice.displayedPolarName, boatName);
  choice.nompolaireText = "Polar of " + choice.displayedPolarName;
}

LoadResult refuse(PolarChoiceLinks &links, std::string message) {
  LoadResult result;
  result.outcome = LoadResult::Outcome::Refused;
  result.message = std::move(message);
  // The list's text names the polar that the next save writes: it goes back to the polar in
  // use, so that polar's values are never saved under the refused name.
  links.choice.ComboBox1Text = links.polars.polarName;
  links.host.showMessage(result.message);
  return result;
}

}  // namespace

std::string_view seaStateSuffix(SeaState state) {
  const auto index = static_cast<std::size_t>(state);
  return index < kSeaStateSuffixes.size() ? kSeaStateSuffixes[index] : std::string_view();
}

std::string seaStatePolarName(std::string_view boatName, SeaState state) {
  std::string name(boatName);
  name += seaStateSuffix(state);
  return name;
}

bool isBoatPolar(std::string_view name, std::string_view boatName) {
  if (name.substr(0, boatName.size()) != boatName) return false;
  const std::string_view rest = name.substr(boatName.size());
  return std::find(kSeaStateSuffixes.begin(), kSeaStateSuffixes.end(), rest) !=
         kSeaStateSuffixes.end();
}

std::string_view loadModeSuffix(RecordingMode mode) {
  switch (mode) {
    case RecordingMode::FullAuto:
      return " Full auto";
    case RecordingMode::AutoWithChoice:
      return " Auto with choice";
    // Two blanks: the load has always written it so (the mode change writes one).
    case RecordingMode::AutoWithConfirmation:
      return " Auto with  confirmation";
    case RecordingMode::ManualEdit:
      break;
  }
  return " Manual Edit";
}

LoadResult loadChosenPolar(PolarChoiceLinks &links) {
  PolarChoice &choice = links.choice;
  PolarStore &polars = links.polars;
  const Settings &settings = links.store.settings();
  choice.BitBtn2FontBlack = true;
  const std::string name = choice.ComboBox1Text;
  if (name.empty()) return {};

  if (const auto problem = polarNameProblem(name)) {
    return refuse(links, "The polar \"" + name + "\" cannot be loaded: " + *problem);
  }
  // Read into a spare table first, so that a refused load leaves the polar in use untouched.
  PolarTable loaded = links.table;
  const auto path = polarFilePath(polars, name);
  const ReadResult read = readPolarFile(path, loaded);
  LoadResult result;
  if (read.problem) {
    return refuse(links, "The polar file " + path.string() + " cannot be read (" +
                             read.problem->reason + "). The polar in use is kept.");
  }
  if (read.read) {
    result.outcome = LoadResult::Outcome::Loaded;
  } else if (isBoatPolar(name, settings.boatName) && !fileExists(path)) {
    // A boat polar not made yet (a sea state chosen on a fresh home folder): it starts empty
    // and the save below creates it.
    loaded.tableau1vide();
    loaded.refreshMirror();
    result.outcome = LoadResult::Outcome::Started;
  } else {
    return refuse(links, "The polar file " + path.string() +
                             " is missing or cannot be read. The polar in use is kept.");
  }

  polars.polarName = name;
  choice.displayedPolarName = name;
  const auto listed = std::find(polars.polarList.begin(), polars.polarList.end(), name);
  if (listed != polars.polarList.end()) {
    montepol(polars.polarList, static_cast<std::size_t>(listed - polars.polarList.begin()));
  }
  const RecordingMode mode = links.host.mode();
  choice.modeSuffix = loadModeSuffix(mode);
  links.table = std::move(loaded);
  links.host.dessinegraphe();
  showPolarName(choice, settings.boatName);
  // saveCurrentPolar: outside Full auto the current polar is the list's text, which it
  // already is here.
  result.save = enregistrer1(polars, links.table, settings);
  return result;
}

std::pair<SaveResult, LoadResult> polarPicked(PolarChoiceLinks &links, std::string_view entry) {
  SaveResult saved = enregistrer1(links.polars, links.table, links.store.settings());
  links.choice.ComboBox1Text = std::string(entry);
  LoadResult loaded = loadChosenPolar(links);
  links.host.dessinegraphe();
  links.choice.ComboBox1Enabled = false;
  links.choice.Button2Visible = true;
  return {std::move(saved), std::move(loaded)};
}

void loadAnotherPolar(PolarChoice &choice) {
  choice.ComboBox1Enabled = true;
  choice.Button2Visible = false;
}

LoadResult seaStateChosen(PolarChoiceLinks &links, SeaState state) {
  links.choice.RadioGroup1 = state;
  links.choice.ComboBox1Text = seaStatePolarName(links.store.settings().boatName, state);
  LoadResult result = loadChosenPolar(links);
  links.host.dessinegraphe();
  return result;
}

SettingsFileResult boatNameWindowCreated(PolarChoiceLinks &links, BoatNameWindow &window) {
  SettingsFileResult read = links.store.lirelenom();
  window.LabeledEdit1 = links.store.settings().boatName;
  return read;
}

void boatNameEdited(PolarChoice &choice, BoatNameWindow &window, std::string text) {
  window.LabeledEdit1 = std::move(text);
  choice.caption = "Polaires de " + choice.displayedPolarName + choice.modeSuffix;
  choice.nompolaireText = "Polaires de " + choice.displayedPolarName;
}

BoatNameSaveResult boatNameSaved(PolarChoiceLinks &links, BoatNameWindow &window) {
  BoatNameSaveResult result;
  const std::string name = window.LabeledEdit1;
  if (name.empty()) return result;
  // The name becomes four file names and the line of the boat-name file: check both first.
  // Each of the four polars that is made new must have a name every host can keep.
  auto problem = polarNameProblem(name);
  for (const SeaState state : kAllSeaStates) {
    const std::string polar = seaStatePolarName(name, state);
    if (!problem && !polarExists(links, polar)) problem = newPolarNameProblem(polar);
  }
  if (problem) {
    result.refusal = "The boat name \"" + name + "\" cannot be used: " + *problem;
  } else if (!fitsWindows1252(name)) {
    result.refusal =
        "The boat name \"" + name + "\" holds characters that the boat name file cannot store.";
  }
  if (!result.refusal.empty()) {
    links.host.showMessage(result.refusal);
    return result;
  }

  Settings &settings = links.store.settings();
  if (!sameIgnoringCase(name, settings.boatName)) {
    if (!polarExists(links, name)) result.saves.push_back(createEmptyPolar(links, name));
  } else {
    links.host.showMessage("Vous n'avez pas chang\u00E9 le nom !");
  }
  for (const SeaState state : kSavedSeaStates) {
    const std::string polar = seaStatePolarName(name, state);
    if (!polarExists(links, polar)) result.saves.push_back(createEmptyPolar(links, polar));
  }
  settings.boatName = name;
  result.nameFile = links.store.writeBoatName();

  links.choice.ComboBox1Text = settings.boatName;
  result.load = loadChosenPolar(links);
  links.host.selectFullAuto();
  window.closedWithOk = true;
  result.saved = true;
  listPolars(links.polars);
  links.mainLabels.nboat = settings.boatName;
  return result;
}

std::optional<BoatNameSaveResult> boatNameWindowClosed(PolarChoiceLinks &links) {
  const std::string boatName = links.store.settings().boatName;
  links.choice.ComboBox1Text = boatName;
  auto &list = links.polars.polarList;
  // No boat name: there is no polar to make.
  if (boatName.empty() || inList(list, boatName)) return std::nullopt;
  if (polarNameProblem(boatName)) return std::nullopt;  // a name no file can bear
  BoatNameSaveResult result;
  list.push_back(boatName);
  if (!fileExists(polarFilePath(links.polars, boatName))) {
    result.saves.push_back(createEmptyPolar(links, boatName));
  }
  result.load = loadChosenPolar(links);
  return result;
}

void renameWindowActivated(RenameWindow &window, std::string_view displayedPolarName,
                           bool sendToChecked, std::string_view sendToFolder) {
  window.caption = "Renommer la polaire " + std::string(displayedPolarName);
  window.confirmed = false;
  window.CheckBox1Visible = sendToChecked;
  if (sendToChecked) {
    window.CheckBox1Caption = "Rename also the polar in " + std::string(sendToFolder);
  }
  window.Button1Visible = !window.nname.empty();
}

void renameNameEdited(RenameWindow &window, std::string text) {
  window.nname = std::move(text);
  window.Button1Visible = !window.nname.empty();
}

void renameWindowOk(RenameWindow &window) { window.confirmed = true; }

RenameResult renamePolarFiles(const PolarStore &polars, const Settings &settings,
                              std::string_view oldName, std::string_view newName, bool alsoSendTo) {
  RenameResult result;
  if (const auto problem = newPolarNameProblem(newName)) {
    result.refusal = "The new name \"" + std::string(newName) + "\" cannot be used: " + *problem;
    return result;
  }
  if (polarNameProblem(oldName)) {
    result.refusal = "The polar \"" + std::string(oldName) + "\" cannot be renamed.";
    return result;
  }
  const auto newPolar = polarFilePath(polars, newName);
  const std::string taken =
      "A polar named \"" + std::string(newName) + "\" already exists; it is not replaced.";
  if (fileExists(newPolar) || std::find(polars.polarList.begin(), polars.polarList.end(),
                                        newName) != polars.polarList.end()) {
    result.refusal = taken;
    return result;
  }

  // Each rename gives the file its new name only while nothing bears it, in one step: a file
  // that appears there after the check above is never replaced. A rename that cannot be done
  // (missing source, existing target) is skipped.
  auto rename = [&result](const std::filesystem::path &from, const std::filesystem::path &to) {
    auto problem = renameWithoutReplacing(from, to);
    if (problem) result.skipped.push_back(from);
    return problem;
  };
  const auto polarProblem = rename(polarFilePath(polars, oldName), newPolar);
  if (polarProblem && polarProblem->kind == FileProblemKind::refused) {
    // A polar of the new name came in the meantime: it is kept, and nothing is renamed.
    result.skipped.clear();
    result.refusal = taken;
    return result;
  }
  result.renamed = !polarProblem;
  rename(exportFilePath(polars, oldName, settings.exportType),
         exportFilePath(polars, newName, settings.exportType));
  // The points behind the cells follow the polar. No polar has the new name, so a points file
  // already there belongs to none: it is replaced rather than left to a polar it never saw.
  if (result.renamed) {
    for (const auto &[from, to] :
         {std::pair{evidenceFilePath(polars, oldName), evidenceFilePath(polars, newName)},
          std::pair{setAsideEvidencePath(polars, oldName),
                    setAsideEvidencePath(polars, newName)}}) {
      if (!fileExists(from)) continue;
      std::error_code error;
      std::filesystem::rename(from, to, error);
      if (error) result.skipped.push_back(from);
    }
  }
  if (alsoSendTo && !settings.sendToFolder.empty()) {
    const std::filesystem::path folder = copyFolderFor(polars, settings);
    rename(folder / (std::string(oldName) + ".pol"), folder / (std::string(newName) + ".pol"));
  }
  return result;
}

RenameClickResult renameClicked(PolarChoiceLinks &links, RenameWindow &window, bool textSelected,
                                bool sendToChecked) {
  RenameClickResult result;
  PolarChoiceHost &host = links.host;
  if (!textSelected) {
    host.showMessage("No file selected !");
    return result;
  }
  if (host.mode() != RecordingMode::ManualEdit) return result;
  if (!host.askYesNo("Rename this file ?")) return result;
  const std::string oldName = links.choice.ComboBox1Text;
  const Settings &settings = links.store.settings();
  if (isBoatPolar(oldName, settings.boatName)) return result;

  renameWindowActivated(window, links.choice.displayedPolarName, sendToChecked,
                        settings.sendToFolder);
  host.showRenameWindowModal(window);
  if (!window.confirmed || window.nname.empty()) return result;

  const std::string newName = window.nname;
  result.rename =
      renamePolarFiles(links.polars, settings, oldName, newName, sendToChecked && window.CheckBox1);
  if (!result.rename.refusal.empty()) {
    host.showMessage(result.rename.refusal);
    return result;
  }
  auto &list = links.polars.polarList;
  const auto old = std::find(list.begin(), list.end(), oldName);
  if (old != list.end()) list.erase(old);
  list.push_back(newName);
  links.choice.ComboBox1Text = newName;
  result.load = loadChosenPolar(links);
  return result;
}

}  // namespace halvane
