/*
 * Checks loading, saving, listing and creating polars against real files in a temporary home, and
 * the text format alone in memory. A fixture test typically sets store.polarName and some cells of
 * the table, then calls enregistrer1 or lire1, which find the file through that name, so the name
 * has to be set first. A load with no name or no file reports neither a read nor a problem, while
 * a refused file reports a problem. For this reason the tests look at the result and also at what
 * is left in the table, in the store and on disk.
 */
#include "polarfiles/polarfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// A home folder with its polar folders, and a store on it.
class PolarFileTest : public ::testing::Test {
 protected:
  // The folders have to exist before a test body runs, because several tests write straight into
  // polaires without going through a save. A returned value is a problem, so an empty optional
  // means success, and ASSERT skips the test body if the folders could not be made.
  void SetUp() override {
    ASSERT_FALSE(ensureHomeFolders(home.path()).has_value());
    store = makePolarStore(home.path());
  }

  // The extension is appended as text, so a name with a dot keeps all its parts: aux.boat gives
  // aux.boat.pl, where replace_extension would give aux.pl.
  std::filesystem::path plPath(const std::string &name) const {
    return home.path() / "polaires" / (name + ".pl");
  }

  TempFolder home;
  PolarStore store;
  PolarTable table;
  Settings settings;
};

// A polar has 18 columns of 40 rows, one line per cell, so 720 line ends are an empty polar of
// 1440 bytes. Putting n line ends before a text places that text on line n + 1.
std::string repeatedLineEnds(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

TEST_F(PolarFileTest, SavedFileSizesAndOrder) {
  store.polarName = "Aria";
  table.setCellText(1, 1, "6.5");
  SaveResult saved = enregistrer1(store, table, settings);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(readBytes(plPath("Aria")), "6.5" + repeatedLineEnds(720));  // 1443 bytes

  // The second save goes over the file of the first. The size of 1440 shows that the emptied cell
  // also left the file and that nothing was appended.
  table.tableau1vide();
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  EXPECT_EQ(readBytes(plPath("Aria")).size(), 1440u);

  // Column by column: line (c - 1) x 40 + r. Column 2, row 3 is line 43; column 18, row 40
  // the last line.
  table.setCellText(2, 3, "4.2");
  table.setCellText(18, 40, "9.9");
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  const std::string expected = repeatedLineEnds(42) + "4.2" + repeatedLineEnds(677) + "9.9\r\n";
  EXPECT_EQ(readBytes(plPath("Aria")), expected);
}

TEST_F(PolarFileTest, TextsRoundTripUnchanged) {
  store.polarName = "Aria";
  table.setCellText(1, 1, "6,5");  // not a number: kept, counts as 0
  table.setCellText(1, 2, "7.0");
  table.setCellText(5, 7, "5\xC2\xB0");  // degree sign: one byte 0xB0 on disk
  ASSERT_TRUE(enregistrer1(store, table, settings).ok());
  const std::string bytes = readBytes(plPath("Aria"));
  EXPECT_EQ(bytes.substr(0, 10), "6,5\r\n7.0\r\n");
  // The line ends on both sides prove that the cell is exactly two bytes on disk. A UTF-8 degree
  // sign would leave 0xC2 between the 5 and 0xB0, and the search would fail.
  EXPECT_NE(bytes.find("\r\n5\xB0\r\n"), std::string::npos);

  // A fresh table makes sure that the texts compared below come from the file and not from the
  // cells set above.
  PolarTable loaded;
  const ReadResult read = lire1(store, loaded);
  EXPECT_TRUE(read.read);
  EXPECT_FALSE(read.problem.has_value());
  EXPECT_EQ(loaded.cellText(1, 1), "6,5");
  EXPECT_EQ(loaded.cellSpeed(1, 1), 0);
  EXPECT_EQ(loaded.cellText(1, 2), "7.0");
  EXPECT_EQ(loaded.cellSpeed(1, 2), 7);
  EXPECT_EQ(loaded.cellText(5, 7), "5\xC2\xB0");
}

TEST_F(PolarFileTest, ShortFileEmptiesTheCellsItDoesNotReach) {
  // Every cell starts filled, so one that the load forgets to empty still shows its 1.
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) table.setCellText(c, r, "1");
  }
  std::string forty;
  for (int r = 1; r <= 40; ++r) forty += std::to_string(r) + ".5\r\n";
  writeBytes(plPath("short"), forty);
  store.polarName = "short";
  EXPECT_TRUE(lire1(store, table).read);
  for (int r = 1; r <= 40; ++r) {
    EXPECT_EQ(table.cellText(1, r), std::to_string(r) + ".5");
    // Halves are exact in binary floating point, so the speeds can be compared with EXPECT_EQ
    // without a tolerance.
    EXPECT_EQ(table.cellSpeed(1, r), r + 0.5);
  }
  for (int c = 2; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      // ASSERT stops at the first wrong cell; EXPECT could print a message for each of the 680
      // cells in columns 2 to 18.
      ASSERT_EQ(table.cellText(c, r), "") << c << "," << r;
      ASSERT_EQ(table.cellSpeed(c, r), 0);
    }
  }
}

TEST_F(PolarFileTest, MissingFileOrNoNameKeepsTheCellsAndRefreshesTheMirror) {
  table.setCellText(3, 4, "5.25");
  for (const char *name : {"", "nobody"}) {
    SCOPED_TRACE(name);
    // Puts the speed out of step with the text on each pass, so 5.25 can only come back if lire1
    // computes it again from the text, even when there is nothing to read.
    table.setCellSpeed(3, 4, 0);
    store.polarName = name;
    const ReadResult read = lire1(store, table);
    EXPECT_FALSE(read.read);
    EXPECT_FALSE(read.problem.has_value());
    EXPECT_EQ(table.cellText(3, 4), "5.25");
    EXPECT_EQ(table.cellSpeed(3, 4), 5.25);
  }
}

TEST_F(PolarFileTest, EmptyNameWritesNothing) {
  store.polarName.clear();
  const SaveResult saved = enregistrer1(store, table, settings);
  EXPECT_TRUE(saved.ok());
  EXPECT_TRUE(saved.written.empty());
  // With the default settings the .pol copy goes to ocpn, so this folder would show a copy written
  // without a name.
  EXPECT_TRUE(std::filesystem::is_empty(home.path() / "polaires" / "ocpn"));
}

TEST(PolarText, LineEndsAndLengths) {
  struct Case {
    const char *legend;
    std::string bytes;
    std::vector<std::string> firstCells;  // cells 1.. in file order
  };
  // The last "" in each list is the cell after the last line of the file, which must stay empty.
  // In the empty lines case, CR LF, LF and CR are three line ends, so 5 lands in row 4.
  const std::vector<Case> cases = {
      {"CR LF", "1\r\n2\r\n3\r\n", {"1", "2", "3", ""}},
      {"LF only", "1\n2\n3\n", {"1", "2", "3", ""}},
      {"lone CR ends a line too", "1\r2\r3", {"1", "2", "3", ""}},
      {"last line without a line end", "1\r\n2", {"1", "2", ""}},
      {"empty lines count", "\r\n\n\r5\r\n", {"", "", "", "5", ""}},
      {"LF CR is two line ends", "1\n\r2\r\n", {"1", "", "2", ""}},
      {"empty file", "", {"", ""}},
      {"blanks and tabs stay in the text", " 6.5\t\r\n", {" 6.5\t", ""}},
      {"Windows-1252 bytes become UTF-8", "5\xB0\r\n", {"5\xC2\xB0", ""}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    PolarTable table;
    // Old texts in the first cell and in row 40, which none of the cases reach, show that decoding
    // replaces the whole column and not just the lines it finds.
    table.setCellText(1, 1, "old");
    table.setCellText(1, 40, "old");
    decodePolarText(c.bytes, table);
    for (std::size_t i = 0; i < c.firstCells.size(); ++i) {
      EXPECT_EQ(table.cellText(1, static_cast<int>(i) + 1), c.firstCells[i]) << "line " << i + 1;
    }
    EXPECT_EQ(table.cellText(1, 40), "");
  }
}

TEST(PolarText, LinesAfterThe720thAreIgnored) {
  std::string bytes;
  for (int i = 1; i <= 725; ++i) bytes += std::to_string(i) + "\r\n";
  PolarTable table;
  decodePolarText(bytes, table);
  EXPECT_EQ(table.cellText(1, 1), "1");
  EXPECT_EQ(table.cellText(2, 1), "41");
  EXPECT_EQ(table.cellText(18, 40), "720");
  // And the file written again has exactly 720 lines.
  EXPECT_EQ(encodePolarText(table).substr(0, 6), "1\r\n2\r\n");
  EXPECT_TRUE(encodePolarText(table).ends_with("\r\n719\r\n720\r\n"));
}

TEST(PolarText, LineEndInsideACellDoesNotShiftTheOthers) {
  PolarTable table;
  table.setCellText(1, 1, "6.\r\n5");
  table.setCellText(1, 2, "7\n");
  table.setCellText(1, 3, "8");
  const std::string bytes = encodePolarText(table);
  // Encoding removes CR and LF from inside a cell, which leaves 6.5, 7 and 8: 3 + 1 + 1 bytes
  // beside the 720 line ends. If they were kept, every later cell would move down on the next
  // load.
  EXPECT_EQ(bytes.size(), 1440u + 3 + 1 + 1);
  PolarTable loaded;
  decodePolarText(bytes, loaded);
  EXPECT_EQ(loaded.cellText(1, 1), "6.5");
  EXPECT_EQ(loaded.cellText(1, 2), "7");
  EXPECT_EQ(loaded.cellText(1, 3), "8");
  EXPECT_EQ(loaded.cellText(1, 4), "");
}

TEST_F(PolarFileTest, ListsPolarFilesByNameWithoutTheFinalExtension) {
  const std::filesystem::path folder = home.path() / "polaires";
  // Just the exact ending .pl counts, and it needs a name before it, so Zed.PL and .pl are left
  // out. Aria.pl and aria.pl are two files only on a file system that tells letter case apart,
  // which this test needs.
  for (const char *file : {"boat.plus.pl", "Aria.pl", "Bora quiet sea.pl", "aria.pl", "notes.txt",
                           "Aria.pl.tmp", ".pl", "Zed.PL", "Aria.pol"}) {
    writeBytes(folder / file, "");
  }
  // A folder with a matching name must not be listed, so the ending alone is not enough.
  std::filesystem::create_directory(folder / "folder.pl");
  ASSERT_FALSE(listPolars(store).has_value());
  // The order is by byte value, with capitals before small letters, so aria comes after Bora quiet
  // sea. Only the last extension is cut, which keeps boat.plus whole.
  EXPECT_EQ(store.polarList,
            (std::vector<std::string>{"Aria", "Bora quiet sea", "aria", "boat.plus"}));

  // A missing polar folder leaves an empty list, without a problem.
  store.polarFolder = home.path() / "nowhere";
  EXPECT_FALSE(listPolars(store).has_value());
  EXPECT_TRUE(store.polarList.empty());
}

TEST(Montepol, MovesTheSelectedEntryToTheTop) {
  struct Case {
    const char *legend;
    std::size_t selected;
    std::vector<std::string> expected;
    std::size_t newIndex;
  };
  const std::vector<Case> cases = {
      {"third entry", 2, {"c", "a", "b", "d", "e"}, 0},
      {"fifth entry", 4, {"e", "a", "b", "c", "d"}, 0},
      {"first entry stays", 0, {"a", "b", "c", "d", "e"}, 0},
      {"outside the list changes nothing", 5, {"a", "b", "c", "d", "e"}, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    // montepol reorders the list in place and returns where the selection is now. The entries
    // above the chosen one move down by one and keep their order, while an index outside the list
    // comes back unchanged.
    EXPECT_EQ(montepol(list, c.selected), c.newIndex);
    EXPECT_EQ(list, c.expected);
  }
  std::vector<std::string> empty;
  // Index 0 is already outside an empty list, so this 0 is the index handed back and not a move to
  // the top.
  EXPECT_EQ(montepol(empty, 0), 0u);
}

TEST_F(PolarFileTest, BoatPolarsAreCreatedEmptyInOrder) {
  table.setCellText(4, 4, "8");
  // Type 2 sends the .pol copies to qtv; the next test keeps the default settings and finds them
  // in ocpn.
  settings.exportType = 2;
  const SaveResult saved = createBoatPolars(store, table, "Aria", settings);
  ASSERT_TRUE(saved.ok());
  const std::filesystem::path folder = home.path() / "polaires";
  const std::vector<std::filesystem::path> expectedOrder = {
      folder / "Aria roughest sea.pl",
      folder / "qtv" / "Aria roughest sea.pol",
      folder / "Aria rough sea.pl",
      folder / "qtv" / "Aria rough sea.pol",
      folder / "Aria quiet sea.pl",
      folder / "qtv" / "Aria quiet sea.pol",
      folder / "Aria.pl",
      folder / "qtv" / "Aria.pol"};
  // Comparing the whole vector also checks the order: each .pl is followed by its copy, and the
  // boat's own polar comes last, the one that store and table hold afterwards.
  EXPECT_EQ(saved.written, expectedOrder);
  for (const char *name : {"Aria roughest sea", "Aria rough sea", "Aria quiet sea", "Aria"}) {
    // The 8 set in the table before the call must not reach the new files, so each one has to be
    // nothing but line ends.
    EXPECT_EQ(readBytes(plPath(name)), repeatedLineEnds(720)) << name;
  }
  EXPECT_EQ(store.polarName, "Aria");
  EXPECT_EQ(table.cellText(4, 4), "");
  // The list is sorted by name and not by creation. Aria comes first because it is the start of
  // the others, and rough sea precedes roughest sea because a blank sorts before an e.
  EXPECT_EQ(store.polarList, (std::vector<std::string>{"Aria", "Aria quiet sea", "Aria rough sea",
                                                       "Aria roughest sea"}));
}

TEST_F(PolarFileTest, BoatPolarsAlreadyThereAreKeptAndTheBoatsOwnIsLoaded) {
  // A boat whose settings were lost: its recorded polars are kept, the missing one is created.
  writeBytes(plPath("Aria"), "7.5\r\n" + repeatedLineEnds(719));
  writeBytes(plPath("Aria rough sea"), "\r\n6.1\r\n" + repeatedLineEnds(718));
  table.setCellText(4, 4, "8");
  const SaveResult saved = createBoatPolars(store, table, "Aria", settings);
  ASSERT_TRUE(saved.ok());
  const std::filesystem::path folder = home.path() / "polaires";
  const std::vector<std::filesystem::path> created = {
      folder / "Aria roughest sea.pl", folder / "ocpn" / "Aria roughest sea.pol",
      folder / "Aria quiet sea.pl", folder / "ocpn" / "Aria quiet sea.pol"};
  // Polars that were already there do not appear in written, neither their .pl nor a .pol copy,
  // since only the two missing ones are created.
  EXPECT_EQ(saved.written, created);
  EXPECT_EQ(readBytes(plPath("Aria")), "7.5\r\n" + repeatedLineEnds(719));
  EXPECT_EQ(readBytes(plPath("Aria rough sea")), "\r\n6.1\r\n" + repeatedLineEnds(718));
  EXPECT_EQ(store.polarName, "Aria");
  // The table ends with the cells of the boat's own file, so 7.5 appears and the 8 set before the
  // call is gone.
  EXPECT_EQ(table.cellText(1, 1), "7.5");
  EXPECT_EQ(table.cellText(4, 4), "");
}

TEST_F(PolarFileTest, BoatPolarsWithoutOrWithAnUnusableNameOnlyList) {
  writeBytes(plPath("Old"), "");
  store.polarName = "Old";
  for (const char *boat : {"", "../Aria"}) {
    SCOPED_TRACE(boat);
    const SaveResult saved = createBoatPolars(store, table, boat, settings);
    EXPECT_TRUE(saved.written.empty());
    // An empty boat name is a normal state and counts as ok, while a name with a path in it is a
    // failure. In both cases the folder is still listed and the store keeps its polar.
    EXPECT_EQ(saved.ok(), std::string(boat).empty());
    EXPECT_EQ(store.polarList, std::vector<std::string>{"Old"});
    EXPECT_EQ(store.polarName, "Old");
  }
}

TEST_F(PolarFileTest, NameThatLeavesTheFolderIsRefused) {
  // The name ../outside leads from polaires to this file, which is a readable polar. It is
  // therefore the name that causes the refusal and not a missing or bad file.
  writeBytes(home.path() / "outside.pl", "1\r\n");
  store.polarName = "../outside";
  table.setCellText(1, 1, "5");
  const ReadResult read = lire1(store, table);
  EXPECT_FALSE(read.read);
  ASSERT_TRUE(read.problem.has_value());
  EXPECT_EQ(table.cellText(1, 1), "5");

  const SaveResult saved = enregistrer1(store, table, settings);
  ASSERT_EQ(saved.failures.size(), 1u);
  EXPECT_TRUE(saved.written.empty());
  EXPECT_EQ(readBytes(home.path() / "outside.pl"), "1\r\n");
}

// Every load reads a polar with the same reader, which refuses what is not a polar file and
// then leaves the table as it was.
TEST_F(PolarFileTest, WhatIsNotAPolarFileIsRefusedAndLeavesTheTable) {
  std::string utf16 = "\xFF\xFE";
  // The braces build a string of two characters, the letter and a NUL, which is how UTF-16 in
  // little-endian order stores ASCII. The NUL bytes are what sets it apart from a polar text.
  for (const char c : std::string("6.5\r\n7\r\n")) utf16 += std::string{c, '\0'};
  struct Case {
    const char *legend;
    std::function<void(const std::filesystem::path &)> make;
    const char *problem;  // a part of the reason; nullptr for a polar that is read
  };
  const std::vector<Case> cases = {
      {"a folder", [](const auto &path) { std::filesystem::create_directory(path); }, "folder"},
      {"a FIFO", [](const auto &path) { ::mkfifo(path.c_str(), 0644); }, "not a regular file"},
      {"random bytes", [](const auto &path) { writeBytes(path, std::string("\x01\x00\xFE", 3)); },
       "binary data"},
      {"UTF-16 text", [&](const auto &path) { writeBytes(path, utf16); }, "binary data"},
      {"a TAB table", [](const auto &path) { writeBytes(path, "TWA\t6\t8\r\n52\t5.1\t6.2\r\n"); },
       "boat speed"},
      {"words", [](const auto &path) { writeBytes(path, "Dear skipper,\r\nhere is\r\n"); },
       "boat speed"},
      {"a 721st line",
       [](const auto &path) { writeBytes(path, repeatedLineEnds(720) + "6.5\r\n"); },
       "line 721 is beyond the 720 cells"},
      {"blank lines after the 720th",
       [](const auto &path) { writeBytes(path, "6.5" + repeatedLineEnds(730)); }, nullptr},
      {"an empty file", [](const auto &path) { writeBytes(path, ""); }, nullptr},
      {"one value and a word", [](const auto &path) { writeBytes(path, "6.5\r\nfast\r\n"); },
       nullptr},
      {"a zero written out", [](const auto &path) { writeBytes(path, "0.0\r\n"); }, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    // The position in the vector gives each case its own file name, p0, p1 and so on. This works
    // because c is a reference to the element; with a copy the subtraction would be meaningless.
    const std::string name = std::string("p") + std::to_string(&c - cases.data());
    c.make(plPath(name));
    store.polarName = name;
    table.tableau1vide();
    table.setCellText(5, 5, "9.9");
    const ReadResult read = lire1(store, table);
    if (c.problem == nullptr) {
      EXPECT_TRUE(read.read);
      EXPECT_FALSE(read.problem);
      EXPECT_EQ(table.cellText(5, 5), "");
      continue;
    }
    EXPECT_FALSE(read.read);
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->path, plPath(name));
    EXPECT_EQ(read.problem->kind, FileProblemKind::refused);
    EXPECT_NE(read.problem->reason.find(c.problem), std::string::npos) << read.problem->reason;
    EXPECT_EQ(table.cellText(5, 5), "9.9");
    // The polar a recording would go into is refused the same way, and kept.
    PolarTable recording;
    recording.setCellText(1, 1, "1");
    // loadPolarToRecord empties the table for a polar that does not exist yet, so the kept 1 shows
    // that a refused file is not mistaken for a new polar.
    EXPECT_EQ(loadPolarToRecord(store, recording).problem, read.problem);
    EXPECT_EQ(recording.cellText(1, 1), "1");
  }
}

TEST_F(PolarFileTest, ANewPolarToRecordStartsEmptyUnderANameEveryHostCanKeep) {
  table.setCellText(1, 1, "5");
  store.polarName = "New";
  // With no file, lire1 keeps the cells but loadPolarToRecord empties them, so a new polar does
  // not start with the speeds of the one shown before.
  const ReadResult read = loadPolarToRecord(store, table);
  EXPECT_FALSE(read.read);
  EXPECT_FALSE(read.problem);
  EXPECT_EQ(table.cellText(1, 1), "");

  // Windows reserves these device names in any letter case and also with an extension. The
  // refusals have to be checked before the file is written below, because an existing file lifts
  // them.
  for (const char *name : {"CON", "aux.boat", "Com7"}) {
    SCOPED_TRACE(name);
    store.polarName = name;
    const ReadResult refused = loadPolarToRecord(store, table);
    ASSERT_TRUE(refused.problem);
    EXPECT_EQ(refused.problem->kind, FileProblemKind::refused);
    // The save refuses to create it too; a polar of that name already there is saved.
    EXPECT_TRUE(enregistrer1(store, table, settings).refused());
    EXPECT_FALSE(std::filesystem::exists(plPath(name)));
    writeBytes(plPath(name), "6\r\n");
    EXPECT_TRUE(loadPolarToRecord(store, table).read);
    EXPECT_TRUE(enregistrer1(store, table, settings).ok());
  }
}

TEST_F(PolarFileTest, ARelativeCopyFolderBelongsToTheHome) {
  std::filesystem::create_directory(home.path() / "copies");
  store.polarName = "Aria";
  settings.sendToFolder = "copies";
  // A relative folder is joined to the home and not to the working directory of the process, so
  // the result does not depend on where the program was started.
  EXPECT_EQ(copyFolderFor(store, settings), home.path() / "copies");
  const SaveResult saved = enregistrer1(store, table, settings);
  ASSERT_TRUE(saved.ok());
  EXPECT_TRUE(std::filesystem::exists(home.path() / "copies/Aria.pol"));
  settings.sendToFolder = "/elsewhere";
  EXPECT_EQ(copyFolderFor(store, settings), std::filesystem::path("/elsewhere"));
  settings.sendToFolder.clear();
  // An empty setting means no copy folder. Joining it to the home like other relative paths would
  // give the home itself.
  EXPECT_TRUE(copyFolderFor(store, settings).empty());
}

TEST(HomeFolders, CreatedWhenMissingAndReportedWhenImpossible) {
  TempFolder root;
  // The home itself does not exist yet, so the call has to create it as well as the folders below
  // it.
  const std::filesystem::path home = root.path() / "home";
  ASSERT_FALSE(ensureHomeFolders(home).has_value());
  for (const char *folder :
       {"config", "polaires", "polaires/ocpn", "polaires/maxs", "polaires/qtv"}) {
    EXPECT_TRUE(std::filesystem::is_directory(home / folder)) << folder;
  }
  EXPECT_FALSE(ensureHomeFolders(home).has_value());  // again: nothing to do

  // A home below a regular file cannot be made, even for root.
  writeBytes(root.path() / "file", "x");
  const auto problem = ensureHomeFolders(root.path() / "file" / "home");
  ASSERT_TRUE(problem.has_value());
  EXPECT_FALSE(problem->reason.empty());
}

}  // namespace
}  // namespace halvane
