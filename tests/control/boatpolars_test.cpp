/*
 * Exercises the choosing, creating and renaming of polars on real files in a temporary home
 * folder, with FakeHost answering in place of the main window. The functions under test receive
 * the fixture's state through one links object and change it in place, so the checks read the
 * fixture's own members, the host's records and the files on disk. Tests that need a polar to be
 * listed write its file first and then call list(), since a file written later is not in the list.
 * RenameTest starts from a loaded polar with its export and copy already written. File sizes show
 * whether a polar was emptied, kept or overwritten.
 */
#include "control/boatpolars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using halvane::testing::readBytes;
using halvane::testing::TempFolder;
using halvane::testing::writeBytes;

// Each empty line takes two bytes, its CR LF, so 720 x 2 = 1440. A polar with one filled cell is
// longer by that cell's text: "6.5" gives 1443 bytes and "8" gives 1441.
constexpr std::size_t kEmptyPolarBytes = 1440;  // 720 empty lines

// Answers questions from preset fields and records what it was asked to do, so a test can check
// both that something was shown and that nothing was.
class FakeHost final : public PolarChoiceHost {
 public:
  RecordingMode mode() const override { return recordingMode; }
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  bool askYesNo(std::string_view text) override {
    questions.emplace_back(text);
    return answerYes;
  }
  // Counts the show, then runs renameScript before returning, as a modal window would let the user
  // act before the caller goes on. Without a script the window comes back as it was handed over.
  void showRenameWindowModal(RenameWindow &window) override {
    ++renameWindowShows;
    if (renameScript) renameScript(window);
  }
  void dessinegraphe() override { ++redraws; }
  void selectFullAuto() override { ++fullAutoSelections; }

  RecordingMode recordingMode = RecordingMode::FullAuto;
  bool answerYes = true;
  std::function<void(RenameWindow &)> renameScript;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  int renameWindowShows = 0;
  int redraws = 0;
  int fullAutoSelections = 0;
};

// A home folder with its polar folders, and the main window's polar state.
class BoatPolarsTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the stores already hold their paths when the
  // folders are made. An empty optional means success.
  BoatPolarsTest() { EXPECT_FALSE(ensureHomeFolders(home.path()).has_value()); }

  fs::path polarPath(const std::string &name) const { return polars.polarFolder / (name + ".pl"); }
  // A polar file whose first cell (2 knots, 24 degrees) holds firstCell.
  void writePolar(const std::string &name, const std::string &firstCell) {
    // Only one cell is filled, which keeps the file size predictable: kEmptyPolarBytes plus the
    // length of firstCell.
    PolarTable written;
    written.setCellText(1, 1, firstCell);
    writeBytes(polarPath(name), encodePolarText(written));
  }
  void list() { listPolars(polars); }

  // The declaration order matters: home comes first because the stores take its path, settings and
  // controls come before the store built on them, and links comes last because it ties all the
  // others together.
  TempFolder home;
  Settings settings;
  ConfigControls controls;
  SettingsStore store{buildSettingPaths(home.path()), settings, controls};
  PolarStore polars = makePolarStore(home.path());
  PolarTable table;
  PolarChoice choice;
  MainWindowLabels labels;
  FakeHost host;
  PolarChoiceLinks links{polars, table, store, choice, labels, host};
};

// A boat polar is the boat's name alone or with one of the exact sea state endings. The comparison
// minds the case in both parts and accepts nothing after the ending, as the false cases show.
TEST(BoatPolarNames, SeaStateNamesAndBoatPolars) {
  EXPECT_EQ(seaStatePolarName("Aria", SeaState::Typical), "Aria");
  EXPECT_EQ(seaStatePolarName("Aria", SeaState::Quiet), "Aria quiet sea");
  EXPECT_EQ(seaStatePolarName("Aria", SeaState::Rough), "Aria rough sea");
  EXPECT_EQ(seaStatePolarName("Aria", SeaState::Roughest), "Aria roughest sea");
  struct Case {
    const char *name;
    bool boatPolar;
  };
  const std::vector<Case> cases = {
      {"Aria", true},
      {"Aria quiet sea", true},
      {"Aria roughest sea", true},
      {"aria", false},
      {"Aria Rough sea", false},
      {"Aria rough", false},
      {"Aria rough sea 2", false},
      {"Ari", false},
      {"Test", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isBoatPolar(c.name, "Aria"), c.boatPolar);
  }
}

// Covers both ways to load, by sea state and by the list's text, and what each does to the order
// of the list, the caption and the boat image.
TEST_F(BoatPolarsTest, SeaStateLoadsTheBoatPolarAndMovesItToTheTop) {
  settings.boatName = "Aria";
  writePolar("Aria", "6.5");
  writePolar("Aria rough sea", "7.1");
  writePolar("Test", "5");
  list();
  ASSERT_EQ(polars.polarList, (std::vector<std::string>{"Aria", "Aria rough sea", "Test"}));

  const auto rough = seaStateChosen(links, SeaState::Rough);
  EXPECT_EQ(rough.outcome, LoadResult::Outcome::Loaded);
  EXPECT_TRUE(rough.save.ok());
  EXPECT_EQ(polars.polarName, "Aria rough sea");
  EXPECT_EQ(table.cellText(1, 1), "7.1");
  // The text and the numeric speed of a cell are held side by side, so a load has to fill both.
  EXPECT_EQ(table.cellSpeed(1, 1), 7.1);
  EXPECT_EQ(polars.polarList.front(), "Aria rough sea");
  EXPECT_TRUE(choice.Image1Visible);
  // The caption carries the recording mode after the polar's name; nompolaireText has the name
  // alone.
  EXPECT_EQ(choice.caption, "Polar of Aria rough sea Full auto");
  EXPECT_EQ(choice.nompolaireText, "Polar of Aria rough sea");
  // Only a lower bound: the number of redraws during one load is not part of what is promised.
  EXPECT_GE(host.redraws, 1);

  host.recordingMode = RecordingMode::AutoWithConfirmation;
  // loadChosenPolar takes the name from the list's text, so the text must be set before the call.
  choice.ComboBox1Text = "Test";
  loadChosenPolar(links);
  EXPECT_FALSE(choice.Image1Visible);
  EXPECT_EQ(choice.caption, "Polar of Test Auto with  confirmation");
  // A loaded polar moves to the front and the others keep their order: Aria, Aria rough sea, Test
  // becomes Aria rough sea, Aria, Test after the first load, and then this.
  EXPECT_EQ(polars.polarList, (std::vector<std::string>{"Test", "Aria rough sea", "Aria"}));

  seaStateChosen(links, SeaState::Typical);
  EXPECT_EQ(polars.polarName, "Aria");
  EXPECT_EQ(table.cellText(1, 1), "6.5");
  EXPECT_TRUE(host.messages.empty());
}

// With no name to load, the button's font still turns black again, but no export is written to
// ocpn.
TEST_F(BoatPolarsTest, EmptyListTextLoadsNothing) {
  choice.BitBtn2FontBlack = false;
  EXPECT_EQ(loadChosenPolar(links).outcome, LoadResult::Outcome::Nothing);
  EXPECT_TRUE(choice.BitBtn2FontBlack);
  EXPECT_TRUE(fs::is_empty(polars.polarFolder / "ocpn"));
}

// Two kinds of unreadable polar are tried: Gone loses its file after being listed, and Bad has a
// folder where its file should be. Both must end in the same refusal.
TEST_F(BoatPolarsTest, ListedPolarWithoutItsFileIsRefusedAndTheCurrentPolarKept) {
  writePolar("Test", "6.5");
  writePolar("Gone", "4");
  fs::create_directory(polarPath("Bad"));  // a name whose "file" cannot be read
  list();
  choice.ComboBox1Text = "Test";
  loadChosenPolar(links);
  // Removed only after list(), so the name is still offered although its file is gone.
  fs::remove(polarPath("Gone"));
  const std::string testBytes = readBytes(polarPath("Test"));

  for (const std::string refused : {"Gone", "Bad"}) {
    SCOPED_TRACE(refused);
    // Cleared on each round so that the size check below counts this refusal alone.
    host.messages.clear();
    // A pick gives two results, a save that comes first and then the load. The save succeeds even
    // when the load is refused.
    const auto [firstSave, load] = polarPicked(links, refused);
    EXPECT_TRUE(firstSave.ok());
    EXPECT_EQ(load.outcome, LoadResult::Outcome::Refused);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(polarPath(refused).string()), std::string::npos);
    EXPECT_EQ(load.message, host.messages[0]);
    // Nothing of Test is written under the refused name, and Test stays in use.
    EXPECT_EQ(polars.polarName, "Test");
    EXPECT_EQ(choice.ComboBox1Text, "Test");
    EXPECT_EQ(choice.displayedPolarName, "Test");
    EXPECT_EQ(table.cellText(1, 1), "6.5");
    EXPECT_EQ(readBytes(polarPath("Test")), testBytes);
    EXPECT_FALSE(fs::exists(polars.polarFolder / "ocpn" / (refused + ".pol")));
    // The pick still locks the list until "Load an existing polar".
    EXPECT_FALSE(choice.ComboBox1Enabled);
    EXPECT_TRUE(choice.Button2Visible);
    loadAnotherPolar(choice);
    EXPECT_TRUE(choice.ComboBox1Enabled);
    EXPECT_FALSE(choice.Button2Visible);
  }
  // The refused pick must not have made an empty file in place of the missing one.
  EXPECT_FALSE(fs::exists(polarPath("Gone")));
}

// Unlike a listed polar whose file is gone, a boat polar without a file is not refused: the
// outcome is Started, with no message, and an empty file is written.
TEST_F(BoatPolarsTest, BoatPolarWithoutAFileStartsEmptyAndIsCreated) {
  settings.boatName = "Aria";
  writePolar("Test", "6.5");
  list();
  choice.ComboBox1Text = "Test";
  loadChosenPolar(links);
  // The table must hold a value beforehand, or the empty cell checked below would not prove that
  // the former polar was cleared.
  ASSERT_EQ(table.cellText(1, 1), "6.5");

  const auto quiet = seaStateChosen(links, SeaState::Quiet);
  EXPECT_EQ(quiet.outcome, LoadResult::Outcome::Started);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(polars.polarName, "Aria quiet sea");
  EXPECT_EQ(table.cellText(1, 1), "");
  EXPECT_EQ(table.cellSpeed(1, 1), 0);
  EXPECT_EQ(readBytes(polarPath("Aria quiet sea")).size(), kEmptyPolarBytes);
  EXPECT_TRUE(choice.Image1Visible);
}

// Four names belong to a boat: the typical one and three sea states. One file exists already, so
// three are saved, while the list ends up with all four.
TEST_F(BoatPolarsTest, SavingANewBoatNameCreatesItsPolarsAndLoadsIt) {
  writePolar("Bora rough sea", "8");  // already there: left as it is
  list();
  BoatNameWindow window;
  boatNameWindowCreated(links, window);
  EXPECT_EQ(window.LabeledEdit1, "");
  boatNameEdited(choice, window, "Bora");

  const auto result = boatNameSaved(links, window);
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(result.saves.size(), 3u);
  for (const auto &save : result.saves) EXPECT_TRUE(save.ok());
  for (const char *name : {"Bora", "Bora quiet sea", "Bora roughest sea"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readBytes(polarPath(name)).size(), kEmptyPolarBytes);
  }
  // 1441 bytes, the empty size plus the "8", shows that the existing polar was not written over.
  EXPECT_EQ(readBytes(polarPath("Bora rough sea")).size(), kEmptyPolarBytes + 1);
  EXPECT_EQ(settings.boatName, "Bora");
  EXPECT_EQ(readBytes(home.path() / "config" / "confnom.nom"), "Bora\r\n");
  EXPECT_EQ(result.load.outcome, LoadResult::Outcome::Loaded);
  EXPECT_EQ(polars.polarName, "Bora");
  EXPECT_EQ(host.fullAutoSelections, 1);
  EXPECT_TRUE(window.closedWithOk);
  EXPECT_EQ(polars.polarList.size(), 4u);
  EXPECT_EQ(labels.nboat, "Bora");
  EXPECT_TRUE(host.messages.empty());

  // The window's close finds the name in the list and does nothing more.
  EXPECT_FALSE(boatNameWindowClosed(links).has_value());
  // Closing leaves the polar loaded by the save selected.
  EXPECT_EQ(choice.ComboBox1Text, "Bora");
}

// Points left behind by polars of the new boat's names (their files gone) would bring their
// values back into the empty polars: they are set aside. An existing polar keeps its own.
TEST_F(BoatPolarsTest, PolarsMadeAfreshByTheBoatNameWindowKeepNoFormerPoints) {
  writePolar("Bora rough sea", "8");
  list();
  for (const char *name : {"Bora", "Bora quiet sea", "Bora rough sea", "Zed"}) {
    // Each file of points holds its own polar's name, so a file that was moved can be recognised
    // by its content.
    writeBytes(polars.polarFolder / (std::string(name) + ".samples"), name);
  }
  BoatNameWindow window;
  window.LabeledEdit1 = "Bora";
  ASSERT_TRUE(boatNameSaved(links, window).saved);
  for (const char *name : {"Bora", "Bora quiet sea"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::exists(polars.polarFolder / (std::string(name) + ".samples")));
    // Set aside means renamed with .old added, the content intact, rather than deleted.
    EXPECT_EQ(readBytes(polars.polarFolder / (std::string(name) + ".samples.old")), name);
  }
  EXPECT_EQ(readBytes(polars.polarFolder / "Bora rough sea.samples"), "Bora rough sea");

  // The typical polar the window's close makes, too.
  settings.boatName = "Zed";
  // A returned value means the close had to make the polar; it is empty when the name was already
  // listed.
  ASSERT_TRUE(boatNameWindowClosed(links).has_value());
  EXPECT_FALSE(fs::exists(polars.polarFolder / "Zed.samples"));
  EXPECT_EQ(readBytes(polars.polarFolder / "Zed.samples.old"), "Zed");
}

// The existing typical polar is matched without regard to case, so "Aria" finds "aria" and its
// points stay. The message does not stop the save: the new spelling is stored and the missing sea
// states are made.
TEST_F(BoatPolarsTest, SavingTheSameNameInOtherLettersKeepsTheTypicalPolar) {
  settings.boatName = "aria";
  writePolar("aria", "6.5");
  list();
  BoatNameWindow window;
  window.LabeledEdit1 = "Aria";
  const auto result = boatNameSaved(links, window);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Vous n'avez pas chang\u00E9 le nom !"});
  // Only the three sea states were made by the save itself.
  EXPECT_EQ(result.saves.size(), 3u);
  EXPECT_TRUE(fs::exists(polarPath("Aria quiet sea")));
  EXPECT_EQ(settings.boatName, "Aria");
  EXPECT_EQ(readBytes(home.path() / "config" / "confnom.nom"), "Aria\r\n");
  // Still 1440 + 3 bytes, so the "6.5" was not replaced by an empty polar.
  EXPECT_EQ(readBytes(polarPath("aria")).size(), kEmptyPolarBytes + 3);
}

// A refused name must leave no trace: the setting, its file, the exports and the recording mode
// stay as they were, and the window stays open for another try.
TEST_F(BoatPolarsTest, UnusableBoatNamesAreRefusedBeforeAnyFile) {
  settings.boatName = "Aria";
  writeBytes(home.path() / "config" / "confnom.nom", "Aria\r\n");
  const std::vector<std::string> names = {"../Evil", "a/b", "back\\slash", "\u03A9mega"};
  for (const auto &name : names) {
    SCOPED_TRACE(name);
    host.messages.clear();
    BoatNameWindow window;
    window.LabeledEdit1 = name;
    const auto result = boatNameSaved(links, window);
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(window.closedWithOk);
    ASSERT_EQ(host.messages.size(), 1u);
    // The text shown to the user and the one returned are the same, and it quotes the name
    // refused.
    EXPECT_EQ(host.messages[0], result.refusal);
    EXPECT_NE(result.refusal.find(name), std::string::npos);
    EXPECT_EQ(settings.boatName, "Aria");
  }
  EXPECT_TRUE(fs::is_empty(polars.polarFolder / "ocpn"));
  EXPECT_EQ(readBytes(home.path() / "config" / "confnom.nom"), "Aria\r\n");
  EXPECT_EQ(host.fullAutoSelections, 0);

  // An empty edit saves nothing and says nothing.
  BoatNameWindow empty;
  EXPECT_FALSE(boatNameSaved(links, empty).saved);
  EXPECT_FALSE(empty.closedWithOk);
}

// Closing the window makes the typical polar when neither the list nor the disk has it, then loads
// it and puts it first.
TEST_F(BoatPolarsTest, ClosingTheBoatNameWindowMakesAMissingTypicalPolar) {
  settings.boatName = "Aria";
  writePolar("Test", "6.5");
  list();
  const auto made = boatNameWindowClosed(links);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(readBytes(polarPath("Aria")).size(), kEmptyPolarBytes);
  EXPECT_EQ(polars.polarName, "Aria");
  EXPECT_EQ(polars.polarList.front(), "Aria");

  // A file the list does not show yet is loaded, never emptied.
  settings.boatName = "Zed";
  // list() is deliberately not called afterwards, so the name is on disk but absent from the list
  // when the window closes.
  writePolar("Zed", "9");
  boatNameWindowClosed(links);
  EXPECT_EQ(readBytes(polarPath("Zed")).size(), kEmptyPolarBytes + 1);
  EXPECT_EQ(table.cellText(1, 1), "9");
}

// A polar Test in Manual Edit, with its export and its copy in the folder of
// "send them  to....".
class RenameTest : public BoatPolarsTest {
 protected:
  // The base constructor has already made the home folders. The boat name makes "Aria quiet sea" a
  // boat polar, which one of the refusal cases relies on.
  RenameTest() {
    settings.boatName = "Aria";
    copies = home.path() / "copies";
    fs::create_directory(copies);
    // Must be set before loadChosenPolar below, which writes the copy into this folder.
    settings.sendToFolder = copies.string();
    writePolar("Aria quiet sea", "6");
    writePolar("Other", "5");
    choice.ComboBox1Text = "Test";
    writePolar("Test", "6.5");
    list();
    loadChosenPolar(links);  // writes the export and the copy
    // A rename is accepted only in Manual Edit; the tests that need another mode change it
    // themselves.
    host.recordingMode = RecordingMode::ManualEdit;
    // Plays a user who types Test2, ticks the box for the copy and presses OK. Tests replace it to
    // act differently.
    host.renameScript = [](RenameWindow &window) {
      renameNameEdited(window, "Test2");
      window.CheckBox1 = true;
      renameWindowOk(window);
    };
  }
  fs::path exportPath(const std::string &name) const {
    return polars.polarFolder / "ocpn" / (name + ".pol");
  }
  fs::path copyPath(const std::string &name) const { return copies / (name + ".pol"); }

  fs::path copies;
};

TEST_F(RenameTest, RenamesThePolarItsExportAndItsCopy) {
  RenameWindow window;
  // The third argument says whether the name is highlighted in the list. The last one decides
  // whether the box for renaming the copy is offered: it is visible here and hidden when false is
  // passed.
  const auto result = renameClicked(links, window, true, true);
  EXPECT_TRUE(result.rename.renamed);
  EXPECT_EQ(window.caption, "Renommer la polaire Test");
  EXPECT_TRUE(window.CheckBox1Visible);
  EXPECT_EQ(window.CheckBox1Caption, "Rename also the polar in " + copies.string());
  for (const auto &path : {polarPath("Test"), exportPath("Test"), copyPath("Test")}) {
    EXPECT_FALSE(fs::exists(path)) << path;
  }
  // The size of 1443 bytes shows that the content moved along with the name.
  EXPECT_EQ(readBytes(polarPath("Test2")).size(), kEmptyPolarBytes + 3);
  EXPECT_TRUE(fs::exists(exportPath("Test2")));
  EXPECT_TRUE(fs::exists(copyPath("Test2")));
  EXPECT_EQ(choice.ComboBox1Text, "Test2");
  EXPECT_EQ(polars.polarName, "Test2");
  EXPECT_EQ(std::count(polars.polarList.begin(), polars.polarList.end(), "Test"), 0);
  ASSERT_TRUE(result.load.has_value());
  EXPECT_EQ(result.load->outcome, LoadResult::Outcome::Loaded);
  EXPECT_EQ(table.cellText(1, 1), "6.5");
  EXPECT_TRUE(host.messages.empty());
}

// Refusals come at two stages. The first four cases stop before the window opens, so windowShows
// is 0; the last two stop on the name typed, so it is 1. Only some of them give a message.
TEST_F(RenameTest, RenameIsRefusedWithoutTouchingAFile) {
  struct Case {
    const char *legend;
    bool textSelected;
    RecordingMode mode;
    bool answerYes;
    const char *listText;
    const char *newName;
    int windowShows;
    bool message;
  };
  const std::vector<Case> cases = {
      {"nothing highlighted", false, RecordingMode::ManualEdit, true, "Test", "Test2", 0, true},
      {"outside Manual Edit", true, RecordingMode::FullAuto, true, "Test", "Test2", 0, false},
      {"answered No", true, RecordingMode::ManualEdit, false, "Test", "Test2", 0, false},
      {"a boat polar", true, RecordingMode::ManualEdit, true, "Aria quiet sea", "X", 0, false},
      {"an existing polar as new name", true, RecordingMode::ManualEdit, true, "Test", "Other", 1,
       true},
      {"a name leaving the folder", true, RecordingMode::ManualEdit, true, "Test", "../Test2", 1,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    host.messages.clear();
    host.renameWindowShows = 0;
    host.recordingMode = c.mode;
    host.answerYes = c.answerYes;
    choice.ComboBox1Text = c.listText;
    const std::string newName = c.newName;
    // The script captures its own copy of the name, so it does not depend on the loop variable.
    host.renameScript = [newName](RenameWindow &window) {
      renameNameEdited(window, newName);
      renameWindowOk(window);
    };
    RenameWindow window;
    const auto before = polars.polarList;
    const auto result = renameClicked(links, window, c.textSelected, false);
    EXPECT_FALSE(result.rename.renamed);
    EXPECT_EQ(host.renameWindowShows, c.windowShows);
    EXPECT_EQ(!host.messages.empty(), c.message);
    EXPECT_EQ(polars.polarList, before);
    // The three sizes differ enough to catch a wrong move: if Test had been renamed over Other,
    // Other would hold 1443 bytes instead of 1441.
    EXPECT_EQ(readBytes(polarPath("Test")).size(), kEmptyPolarBytes + 3);
    EXPECT_EQ(readBytes(polarPath("Other")).size(), kEmptyPolarBytes + 1);
    EXPECT_EQ(readBytes(polarPath("Aria quiet sea")).size(), kEmptyPolarBytes + 1);
  }
}

TEST_F(RenameTest, WindowNotConfirmedRenamesNothingAndKeepsTheName) {
  // Types a name but never presses OK, like a user who closes the window.
  host.renameScript = [](RenameWindow &window) { renameNameEdited(window, "Kept"); };
  RenameWindow window;
  window.confirmed = true;  // from an earlier use: cleared when shown
  renameClicked(links, window, true, false);
  EXPECT_FALSE(window.confirmed);
  EXPECT_FALSE(window.CheckBox1Visible);
  EXPECT_TRUE(fs::exists(polarPath("Test")));
  EXPECT_FALSE(fs::exists(polarPath("Kept")));
  // The new name stays for the next use, and OK shows while it is not empty.
  renameWindowActivated(window, "Test", false, "");
  // Activating the window for Test again does not reset the name typed earlier.
  EXPECT_EQ(window.nname, "Kept");
  EXPECT_TRUE(window.Button1Visible);
  renameNameEdited(window, "");
  EXPECT_FALSE(window.Button1Visible);
}

// What appears at the new name after the check (here a dangling link, which the check does
// not see as a file) is never replaced: the rename is refused as for an existing polar.
TEST_F(RenameTest, APolarAppearingAtTheNewNameIsNeverReplaced) {
  // The link points to a file that does not exist, and an existence check follows links, so the
  // name looks free until the rename itself is tried.
  fs::create_symlink(polars.polarFolder / "nowhere.pl", polarPath("Test2"));
  RenameWindow window;
  const auto result = renameClicked(links, window, true, true);
  EXPECT_FALSE(result.rename.renamed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "A polar named \"Test2\" already exists; it is not replaced.");
  EXPECT_TRUE(fs::is_symlink(polarPath("Test2")));
  // A write that followed the link would have created its target.
  EXPECT_FALSE(fs::exists(polars.polarFolder / "nowhere.pl"));
  // The polar goes first: when it cannot be renamed, its export and copy keep the old name too, so
  // the three never part.
  for (const auto &path : {polarPath("Test"), exportPath("Test"), copyPath("Test")}) {
    EXPECT_TRUE(fs::exists(path)) << path;
  }
  EXPECT_FALSE(fs::exists(exportPath("Test2")));
  EXPECT_FALSE(fs::exists(copyPath("Test2")));
  EXPECT_EQ(choice.ComboBox1Text, "Test");

  // The copy's name taken by a link: that copy is skipped, the rest renamed.
  fs::remove(polarPath("Test2"));
  fs::create_symlink(polars.polarFolder / "nowhere.pol", copyPath("Test2"));
  // Called directly, without the window, to see the list of skipped files.
  const auto renamed = renamePolarFiles(polars, settings, "Test", "Test2", true);
  EXPECT_TRUE(renamed.renamed);
  // A skipped file is reported by its old path, where it still is.
  EXPECT_EQ(renamed.skipped, std::vector<fs::path>{copyPath("Test")});
  EXPECT_TRUE(fs::is_symlink(copyPath("Test2")));
  EXPECT_TRUE(fs::exists(copyPath("Test")));
}

// An export in the way does not fail the rename: the polar and the copy move, the export keeps its
// old name and is listed as skipped.
TEST_F(RenameTest, AnExportAlreadyAtTheNewNameIsNotReplaced) {
  writeBytes(exportPath("Test2"), "kept");
  const auto result = renamePolarFiles(polars, settings, "Test", "Test2", true);
  EXPECT_TRUE(result.renamed);
  EXPECT_EQ(readBytes(exportPath("Test2")), "kept");
  EXPECT_TRUE(fs::exists(exportPath("Test")));
  EXPECT_EQ(result.skipped, std::vector<fs::path>{exportPath("Test")});
  EXPECT_TRUE(fs::exists(copyPath("Test2")));
}

}  // namespace
}  // namespace halvane
