// Several programs saving one polar and keeping one points file: each save merges what the
// others wrote meanwhile, and a rewrite of the points file keeps what it did not write itself.
// Programs are played here by tables and evidences of their own, as each process holds them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "files/atomicfile.h"
#include "polarfiles/evidencefile.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

namespace fs = std::filesystem;

TEST(SharedSave, EachCellTakesWhatItsRuleSays) {
  struct Case {
    const char *legend;
    const char *mine, *theirs, *base;
    bool deliberate, onlyIfHigher;
    const char *merged;
  };
  const Case cases[] = {
      {"nobody changed it", "6.5", "6.5", "6.5", false, true, "6.5"},
      {"only this program changed it", "7.1", "6.5", "6.5", false, true, "7.1"},
      {"only the other changed it", "6.5", "7.1", "6.5", false, true, "7.1"},
      {"the other emptied it", "6.5", "", "6.5", false, true, ""},
      {"both recorded: the higher", "7.1", "7.3", "6.5", false, true, "7.3"},
      {"both recorded: the higher is mine", "7.4", "7.3", "6.5", false, true, "7.4"},
      {"both recorded, any value: this program's", "7.1", "7.3", "6.5", false, false, "7.1"},
      {"both recorded the same", "7.1", "7.1", "", false, true, "7.1"},
      {"a deliberate change wins", "5.0", "7.3", "6.5", true, true, "5.0"},
      {"a deliberate emptying wins", "", "7.3", "6.5", true, true, ""},
      {"a number beats a text that is none", "6.1", "6,5", "", false, true, "6.1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(mergedCellText(c.mine, c.theirs, c.base, c.deliberate, c.onlyIfHigher), c.merged);
  }
}

class SharedSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ensureHomeFolders(home.path()));
    store = makePolarStore(home.path());
    store.polarName = "Aria";
  }
  // A program that starts on the polar as its file holds it.
  PolarTable program() {
    PolarTable table;
    loadPolarToRecord(store, table);
    return table;
  }
  PolarTable onDisk() {
    PolarTable table;
    EXPECT_TRUE(readPolarFile(polarFilePath(store, "Aria"), table).read);
    return table;
  }

  TempFolder home;
  PolarStore store;
  Settings settings;
};

TEST_F(SharedSaveTest, NoSaveTakesAwayACellAnotherProgramWrote) {
  PolarTable earlier;
  earlier.setCellText(1, 1, "3.3");
  earlier.setCellText(2, 2, "4.4");
  ASSERT_TRUE(enregistrer1(store, earlier, settings).ok());

  PolarTable recorder = program();
  PolarTable replay = program();
  PolarTable window = program();
  recorder.setCellText(6, 8, "6.5");
  ASSERT_TRUE(enregistrer1(store, recorder, settings).ok());
  replay.setCellText(3, 20, "4.25");
  replay.setCellText(6, 8, "6.9");  // both recorded it: the higher stays
  replay.setCellText(2, 2, "4.1");  // lower than the polar's, but only replay changed it
  ASSERT_TRUE(enregistrer1(store, replay, settings).ok());
  // The save leaves the table as the file: the replay now holds the recorder's cells too.
  EXPECT_EQ(replay.cellText(6, 8), "6.9");
  recorder.setCellText(10, 18, "8.1");
  ASSERT_TRUE(enregistrer1(store, recorder, settings).ok());
  // The window closes with the polar as it was when it opened.
  ASSERT_TRUE(enregistrer1(store, window, settings).ok());

  const PolarTable saved = onDisk();
  EXPECT_EQ(saved.cellText(1, 1), "3.3");
  EXPECT_EQ(saved.cellText(2, 2), "4.1");
  EXPECT_EQ(saved.cellText(6, 8), "6.9");
  EXPECT_EQ(saved.cellText(3, 20), "4.25");
  EXPECT_EQ(saved.cellText(10, 18), "8.1");
  EXPECT_EQ(window.cellText(10, 18), "8.1");
  EXPECT_EQ(window.cellSpeed(10, 18), 8.1);
}

TEST_F(SharedSaveTest, DeliberateChangesWinOverWhatTheFileHolds) {
  PolarTable earlier;
  earlier.setCellText(6, 8, "6.5");
  ASSERT_TRUE(enregistrer1(store, earlier, settings).ok());
  PolarTable recorder = program();
  PolarTable window = program();
  recorder.setCellText(6, 8, "7.3");
  recorder.setCellText(7, 8, "7.0");
  ASSERT_TRUE(enregistrer1(store, recorder, settings).ok());

  // A point dragged lower in the diagram: the drag wins, the recorder's other cell stays.
  window.setCellText(6, 8, "5.9");
  window.markDeliberate(6, 8);
  ASSERT_TRUE(enregistrer1(store, window, settings).ok());
  EXPECT_EQ(onDisk().cellText(6, 8), "5.9");
  EXPECT_EQ(onDisk().cellText(7, 8), "7.0");
  // The deliberate change is made once: the next save of the recorder merges again.
  recorder.setCellText(8, 8, "7.5");
  ASSERT_TRUE(enregistrer1(store, recorder, settings).ok());
  EXPECT_EQ(onDisk().cellText(6, 8), "5.9");

  // Init empties the polar whole, whatever another program wrote into it.
  window.tableau1vide();
  window.markAllDeliberate();
  ASSERT_TRUE(enregistrer1(store, window, settings).ok());
  EXPECT_EQ(readBytes(polarFilePath(store, "Aria")), encodePolarText(PolarTable{}));
  // And a program that saves the cells it had before the Init brings back only what it
  // recorded since.
  recorder.setCellText(9, 8, "7.7");
  ASSERT_TRUE(enregistrer1(store, recorder, settings).ok());
  const PolarTable saved = onDisk();
  EXPECT_EQ(saved.cellText(9, 8), "7.7");
  EXPECT_EQ(saved.cellText(6, 8), "");
  EXPECT_EQ(saved.cellText(7, 8), "");
}

// Twelve programs save the same polar at once, each into a cell of its own: no save fails,
// and every cell holds its program's last value.
TEST_F(SharedSaveTest, TwelveWritersAtOnceLoseNothing) {
  constexpr int kWriters = 12;
  constexpr int kSaves = 15;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      PolarTable table;
      for (int s = 1; s <= kSaves; ++s) {
        table.setCellText(w + 1, 1, std::to_string(s));
        const SaveResult saved = enregistrer1(store, table, settings);
        if (!saved.ok()) ++failures;
      }
    });
  }
  for (std::thread &writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  const PolarTable saved = onDisk();
  for (int w = 0; w < kWriters; ++w)
    EXPECT_EQ(saved.cellText(w + 1, 1), std::to_string(kSaves)) << w;
  for (const auto &entry : fs::directory_iterator(store.polarFolder)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// The bare whole-file write, twelve writers of one file three hundred times each, without any
// lock of the folder: a temporary file is removed only by its own writer, so no save fails.
TEST(SharedSave, TwelveWritersOfOneFileNeverRemoveEachOthersTemporaries) {
  TempFolder folder;
  const fs::path target = folder.path() / "Aria.pl";
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 12; ++w) {
    writers.emplace_back([&, w] {
      const std::string bytes(100, static_cast<char>('a' + w));
      for (int s = 0; s < 300; ++s) {
        if (writeFileAtomically(target, bytes)) ++failures;
      }
    });
  }
  for (std::thread &writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(readBytes(target).size(), 100u);
}

EvidencePoint pointAt(std::int64_t time, double boatSpeed) {
  return {time, 12.345, 52, boatSpeed, 6, 8, false};
}

TEST(SharedPoints, TheRewriteKeepsOtherProgramsPointsAndEveryLineThatIsNoPoint) {
  TempFolder folder;
  const fs::path path = folder.path() / "Aria.samples";
  PolarEvidence mine;
  PolarEvidence theirs;
  ASSERT_FALSE(mine.open(path));
  ASSERT_FALSE(theirs.open(path));
  mine.add(pointAt(1, 6.0));
  ASSERT_FALSE(mine.flush());
  // The other program appends its points, and something that is no point lands in the file.
  for (int i = 0; i < 2000; ++i) {
    theirs.add({100000 + i, 20.1, 92, 8.0 + 0.0001 * i, 10, 18, false});
  }
  ASSERT_FALSE(theirs.flush());
  std::string unreadable;
  for (int i = 0; i < 50; ++i) unreadable += "a line from elsewhere " + std::to_string(i) + "\r\n";
  const std::string longLine(300000, 'x');
  {
    std::string bytes = readBytes(path) + unreadable + longLine + "\r\n";
    writeBytes(path, bytes);
  }
  // Enough of this program's own points to make it rewrite the file.
  for (int i = 2; i <= 2000; ++i) mine.add(pointAt(i, 6.0 + 0.0001 * i));
  ASSERT_FALSE(mine.flush());

  const std::string after = readBytes(path);
  EXPECT_NE(after.find(unreadable), std::string::npos) << "the lines that are no points stay";
  EXPECT_NE(after.find(longLine + "\r\n"), std::string::npos);
  PolarEvidence again;
  ASSERT_FALSE(again.open(path));
  // The other's cell keeps its newest points, this one's cell its newest.
  EXPECT_EQ(again.cells().pointsOf(10, 18).size(), kPointsKeptPerCell);
  EXPECT_EQ(again.cells().pointsOf(10, 18).back().time, 100000 + 1999);
  EXPECT_EQ(again.cells().pointsOf(6, 8).size(), kPointsKeptPerCell);
  EXPECT_EQ(again.cells().pointsOf(6, 8).back().time, 2000);
  EXPECT_EQ(again.readStats().ignored, 51u);
  // What this program holds in memory now is what the file holds.
  EXPECT_EQ(mine.cells().pointsOf(10, 18).size(), kPointsKeptPerCell);
  // The rewrite made the file smaller than all that was appended.
  EXPECT_LT(after.size(), 4000u * 20 + unreadable.size() + longLine.size());
}

TEST(SharedPoints, AnAppendStartsOnALineOfItsOwnWhateverAnotherLeft) {
  TempFolder folder;
  const fs::path path = folder.path() / "Aria.samples";
  PolarEvidence mine;
  ASSERT_FALSE(mine.open(path));
  mine.add(pointAt(1, 6.0));
  ASSERT_FALSE(mine.flush());
  // Another program was killed in the middle of its line.
  writeBytes(path, readBytes(path) + "5\t12.3");
  mine.add(pointAt(2, 6.1));
  ASSERT_FALSE(mine.flush());
  PolarEvidence again;
  ASSERT_FALSE(again.open(path));
  EXPECT_EQ(again.cells().size(), 2u);
  EXPECT_EQ(again.readStats().ignored, 1u);
}

TEST(SharedPoints, APointsFileWithASecondNameIsNeitherReadNorWritten) {
  TempFolder folder;
  const fs::path outside = folder.path() / "outside.txt";
  writeBytes(outside, "1\t12.345\t52\t6\t12\t52\t0\r\n");
  const fs::path path = folder.path() / "polaires" / "Aria.samples";
  fs::create_directories(path.parent_path());
  fs::create_hard_link(outside, path);
  PolarEvidence evidence;
  const auto problem = evidence.open(path);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->reason.find("more than one link"), std::string::npos) << problem->reason;
  EXPECT_FALSE(evidence.isOpen());
  const auto appended = appendToFile(path, "2\t12.345\t52\t6\t12\t52\t0\r\n");
  ASSERT_TRUE(appended);
  EXPECT_EQ(appended->kind, FileProblemKind::refused);
  EXPECT_EQ(readBytes(outside), "1\t12.345\t52\t6\t12\t52\t0\r\n");
}

TEST(SharedPoints, PointsNoBoatCanSailAreNotReadNorKept) {
  const char *lines[] = {
      "10\t12.3\t52\t999.999\t12\t52\t1",  // a boat speed beyond 60 knots
      "10\t61\t52\t6.2\t36\t52\t1",        // a wind beyond 60 knots
      "10\t12.3\t52\t60.001\t12\t52\t1",
      "10\t18.3\t52\t6.2\t12\t52\t1",  // a wind that could not have snapped onto 12 knots
      "10\t12.3\t70\t6.2\t12\t52\t1",  // nor an angle onto 52 degrees
  };
  for (const char *line : lines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(decodeEvidenceLine(line));
  }
  EXPECT_TRUE(decodeEvidenceLine("10\t12.3\t52\t60\t12\t52\t1"));
  EXPECT_TRUE(decodeEvidenceLine("10\t45\t52\t9\t36\t52\t1"));  // the last column holds more
  PolarEvidence evidence;
  EXPECT_FALSE(evidence.add({1, 12.3, 52, 250, 6, 8, false}));
  EXPECT_TRUE(evidence.add({1, 12.3, 52, 6.5, 6, 8, false}));
}

}  // namespace
}  // namespace halvane
