#include "polarfiles/evidencefile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/atomicfile.h"
#include "files/filelock.h"
#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

EvidencePoint pointAt(std::int64_t time, double boatSpeed, int column = 6, int row = 8) {
  return {time, 12.345, 52, boatSpeed, column, row, time % 2 == 0};
}

std::size_t linesOf(const std::string &bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

TEST(EvidenceFile, PointsPlacesAndLines) {
  PolarStore store;
  store.polarFolder = "/home/boat/polaires";
  EXPECT_EQ(evidenceFilePath(store, "Aria rough sea"),
            "/home/boat/polaires/Aria rough sea.samples");
  EXPECT_EQ(evidenceFileBeside("/a/boat.plus.pl"), "/a/boat.plus.samples");
  EXPECT_EQ(evidenceFileBeside("/a/table"), "/a/table.samples");

  const EvidencePoint point{1718445610, 12.3456, 45, 6.2, 6, 6, true};
  EXPECT_EQ(encodeEvidenceLine(point), "1718445610\t12.346\t45\t6.2\t12\t44\t1");
  const auto back = decodeEvidenceLine(encodeEvidenceLine(point) + "\r");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->time, point.time);
  EXPECT_DOUBLE_EQ(back->windSpeed, 12.346);
  EXPECT_EQ(back->column, 6);
  EXPECT_EQ(back->row, 6);
  EXPECT_TRUE(back->written);

  const char *notPoints[] = {
      "",
      "# a comment",
      "10\t12.3\t45\t6.2\t12\t44",        // a field short
      "10\t12.3\t45\t6.2\t12\t44\t1\t0",  // a field too many
      "10\t12.3\t45\t6.2\t13\t44\t1",     // no such column
      "10\t12.3\t45\t6.2\t12\t46\t1",     // no such row
      "10\t12.3\t181\t6.2\t12\t44\t1",    // an angle beyond 180
      "-10\t12.3\t45\t6.2\t12\t44\t1",    // a time before 1970
      "10\t0\t45\t6.2\t12\t44\t1",        // no wind
      "10\t12.3\t45\tinf\t12\t44\t1",     // not a speed
      "10\t12,3\t45\t6.2\t12\t44\t1",     // a comma
      "10\t12.3\t45\t6.2\t12\t44\t2",     // written is 0 or 1
      "10\t1e3\t45\t6.2\t12\t44\t1",      // no exponents
      "10 12.3 45 6.2 12 44 1",           // blanks are not TABs
  };
  for (const char *line : notPoints) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(decodeEvidenceLine(line));
  }
}

TEST(EvidenceFile, AppendsAsPointsComeAndReadsThemBack) {
  TempFolder folder;
  const auto path = folder.path() / "Aria.samples";
  PolarEvidence evidence;
  ASSERT_FALSE(evidence.open(path));  // no file yet: no problem, nothing written
  EXPECT_FALSE(std::filesystem::exists(path));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(evidence.add(pointAt(i, 6 + 0.1 * i)));
  evidence.markLastWritten();
  ASSERT_FALSE(evidence.flush());
  EXPECT_FALSE(evidence.add(pointAt(2, 6.2)));  // already there: a log replayed twice
  evidence.add(pointAt(4, 6.4, 7, 9));
  ASSERT_FALSE(evidence.flush());
  const std::string bytes = readBytes(path);
  EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), std::string(kEvidenceFileHeader) + "\r\n");
  EXPECT_EQ(linesOf(bytes), 5u);

  PolarEvidence again;
  ASSERT_FALSE(again.open(path));
  EXPECT_EQ(again.cells().size(), 4u);
  EXPECT_EQ(again.readStats().ignored, 0u);
  EXPECT_FALSE(again.readStats().tornTail);
  const auto &kept = again.cells().pointsOf(6, 8);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_TRUE(kept.back().written);  // marked before the flush
  EXPECT_DOUBLE_EQ(kept.back().boatSpeed, 6.3);
}

TEST(EvidenceFile, SurvivesAKillInTheMiddleOfALine) {
  TempFolder folder;
  const auto path = folder.path() / "Aria.samples";
  PolarEvidence evidence;
  evidence.open(path);
  for (int i = 1; i <= 5; ++i) evidence.add(pointAt(i, 6 + 0.1 * i));
  ASSERT_FALSE(evidence.flush());
  const std::string whole = readBytes(path);
  const std::size_t lastStart = whole.rfind('\n', whole.size() - 2) + 1;

  // Cut inside every field of the last line, and just before its line end.
  for (std::size_t cut = lastStart + 1; cut < whole.size(); ++cut) {
    SCOPED_TRACE(::testing::Message() << "cut after " << (cut - lastStart) << " bytes");
    writeBytes(path, whole.substr(0, cut));
    PolarEvidence killed;
    ASSERT_FALSE(killed.open(path));
    EXPECT_EQ(killed.cells().size(), 4u);  // the four whole lines
    EXPECT_TRUE(killed.readStats().tornTail);

    // The next run appends on a line of its own; the torn one stays ignored.
    killed.add(pointAt(6, 7.5));
    ASSERT_FALSE(killed.flush());
    PolarEvidence next;
    ASSERT_FALSE(next.open(path));
    const auto &kept = next.cells().pointsOf(6, 8);
    ASSERT_GE(kept.size(), 5u);
    EXPECT_EQ(kept.back().time, 6);
    EXPECT_DOUBLE_EQ(kept.back().boatSpeed, 7.5);
    // Cut only before the CR LF, the last point was whole and is read back too.
    EXPECT_EQ(kept.size(), cut >= whole.size() - 2 ? 6u : 5u);
    EXPECT_FALSE(next.readStats().tornTail);
  }
}

TEST(EvidenceFile, StaysBoundedAndKeepsTheNewestPoints) {
  TempFolder folder;
  const auto path = folder.path() / "Aria.samples";
  PolarEvidence evidence;
  evidence.open(path);
  const int total = 3000;
  for (int i = 1; i <= total; ++i) {
    evidence.add(pointAt(i, 6 + 0.001 * i));
    if (i % 100 == 0) {
      ASSERT_FALSE(evidence.flush());
    }
  }
  const std::size_t lines = linesOf(readBytes(path));
  EXPECT_LE(lines, 2 * kPointsKeptPerCell + 1024 + 100);
  PolarEvidence again;
  again.open(path);
  const auto &kept = again.cells().pointsOf(6, 8);
  ASSERT_EQ(kept.size(), kPointsKeptPerCell);
  EXPECT_EQ(kept.front().time, total - static_cast<int>(kPointsKeptPerCell) + 1);
  EXPECT_EQ(kept.back().time, total);
  // No temporary file is left beside it, only the folder's lock.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / kFolderLockName));
}

TEST(EvidenceFile, LeavesAFileItCannotReadAlone) {
  TempFolder folder;
  const auto target = folder.path() / "elsewhere.txt";
  writeBytes(target, "not points\n");
  const auto link = folder.path() / "Aria.samples";
  std::filesystem::create_symlink(target, link);
  std::filesystem::create_directory(folder.path() / "Folder.samples");
  for (const auto &path : {link, folder.path() / "Folder.samples"}) {
    SCOPED_TRACE(path.string());
    PolarEvidence evidence;
    const auto problem = evidence.open(path);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->path, path);
    EXPECT_FALSE(evidence.isOpen());
    evidence.add(pointAt(1, 6.0));
    EXPECT_FALSE(evidence.flush());
  }
  EXPECT_EQ(readBytes(target), "not points\n");
  // Nor is anything appended through a link, nor to a file that is an input.
  ASSERT_TRUE(appendToFile(link, "x\r\n"));
  const std::filesystem::path inputs[] = {target};
  ASSERT_TRUE(appendToFile(target, "x\r\n", inputs));
  EXPECT_EQ(readBytes(target), "not points\n");
  ASSERT_FALSE(appendToFile(target, "x\r\n"));
  EXPECT_EQ(readBytes(target), "not points\nx\r\n");
}

TEST(EvidenceFile, PointsSetAsideAreNeverReadAgain) {
  TempFolder home;
  PolarStore store = makePolarStore(home.path());
  std::filesystem::create_directories(store.polarFolder);
  const auto points = evidenceFilePath(store, "Aria");
  const auto aside = setAsideEvidencePath(store, "Aria");
  EXPECT_EQ(aside, store.polarFolder / "Aria.samples.old");

  // Moved aside, over what an earlier replacement left; the polar then starts with no point.
  writeBytes(points, "1\t12\t52\t7.1\t12\t52\t1\r\n");
  writeBytes(aside, "older\r\n");
  ASSERT_FALSE(setEvidenceAside(store, "Aria"));
  EXPECT_FALSE(std::filesystem::exists(points));
  EXPECT_EQ(readBytes(aside), "1\t12\t52\t7.1\t12\t52\t1\r\n");
  PolarEvidence evidence;
  ASSERT_FALSE(evidence.open(points));
  EXPECT_EQ(evidence.cells().size(), 0u);
  EXPECT_FALSE(setEvidenceAside(store, "Aria")) << "no points file: nothing to do";

  // Where it cannot be moved aside it is removed; what is no points file is left alone.
  writeBytes(points, "points\r\n");
  std::filesystem::remove(aside);
  std::filesystem::create_directories(aside / "inside");
  ASSERT_FALSE(setEvidenceAside(store, "Aria"));
  EXPECT_FALSE(std::filesystem::exists(points));
  EXPECT_TRUE(std::filesystem::exists(aside / "inside"));
  std::filesystem::create_directories(points / "inside");
  EXPECT_FALSE(setEvidenceAside(store, "Aria"));
  EXPECT_TRUE(std::filesystem::exists(points / "inside"));
}

}  // namespace
}  // namespace halvane
