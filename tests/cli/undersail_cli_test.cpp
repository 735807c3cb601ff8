// halvane-cli replay --under-sail on simulated logs with legs under engine: the averages taken
// while the engine runs, and for the settle time after, are left out and counted; without the
// option the output is what it always was.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kData = HALVANE_TEST_DATA;
const std::string kDemoPolar = (kData / "../../app/demo/demo-boat.pl").string();

void writeBytes(const std::filesystem::path &path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeRecordingConfig(const std::filesystem::path &home) {
  writeBytes(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeBytes(home / "config/confnom.nom", "Aria\r\n");
}

// An hour with 10 minutes under engine every 30, the engine telling its speed as `engineData`.
std::string simulatedLog(const std::filesystem::path &folder, const std::string &engineData) {
  const std::string log = (folder / ("log-" + engineData + ".txt")).string();
  const CliRun run = runCli({"simulate", "--polar", kDemoPolar, "--minutes", "60", "--seed", "3",
                             "--motoring", "10@30", "--engine-data", engineData, "--out", log});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return log;
}

// The tick of each trace line "TICK\tWHAT".
std::vector<std::pair<long, std::string>> changesOf(const std::string &out) {
  std::vector<std::pair<long, std::string>> changes;
  std::istringstream lines(out);
  std::string line;
  const std::regex change("([0-9]+)\t(engine running|engine stopped|engine unknown|under sail)");
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, change)) changes.emplace_back(std::stol(match[1]), match[2]);
  }
  return changes;
}

TEST(UnderSailCli, EngineLegsAreLeftOutAndCounted) {
  const TemporaryFolder folder;
  const std::string log = simulatedLog(folder.path(), "rpm");

  // Without the option: the usual summary, the motoring legs recorded as any other average.
  TemporaryFolder plain;
  writeRecordingConfig(plain.path());
  const CliRun as = runCli({"replay", "--home", plain.path().string(), log});
  ASSERT_EQ(as.exitCode, 0) << as.err;
  EXPECT_TRUE(std::regex_match(as.out, std::regex("lines=[0-9]+ ticks=[0-9]+ averages=[0-9]+ "
                                                  "points=[0-9]+ polar=Aria\n")))
      << as.out;

  TemporaryFolder home;
  writeRecordingConfig(home.path());
  const CliRun run =
      runCli({"replay", "--home", home.path().string(), "--under-sail", "--trace", log});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::smatch summary;
  ASSERT_TRUE(std::regex_search(run.out, summary,
                                std::regex("\nlines=[0-9]+ ticks=[0-9]+ averages=[0-9]+ "
                                           "points=[0-9]+ motoring=([0-9]+) polar=Aria\n$")))
      << run.out;
  EXPECT_GT(std::stol(summary[1]), 5);
  // Two legs: the engine runs, goes quiet when it stops (its sentences stop with it), and the
  // settle time of 30 seconds passes; no point is written in between.
  const auto changes = changesOf(run.out);
  ASSERT_EQ(changes.size(), 6u) << run.out;
  std::istringstream lines(run.out);
  std::string line;
  const std::regex point("([0-9]+)\t[0-9]+\t[0-9]+\t[^\t]*\t[^\t]*");
  std::smatch match;
  for (std::size_t leg = 0; leg < 2; ++leg) {
    EXPECT_EQ(changes[3 * leg].second, "engine running");
    EXPECT_EQ(changes[3 * leg + 1].second, "engine unknown");
    EXPECT_EQ(changes[3 * leg + 2].second, "under sail");
    // The replay reads ten lines a virtual second: a second of the log is about half of one.
    EXPECT_GE(changes[3 * leg + 2].first - changes[3 * leg + 1].first, 30);
  }
  while (std::getline(lines, line)) {
    if (!std::regex_match(line, match, point)) continue;
    const long tick = std::stol(match[1]);
    for (std::size_t leg = 0; leg < 2; ++leg) {
      EXPECT_FALSE(tick >= changes[3 * leg].first && tick < changes[3 * leg + 2].first) << line;
    }
  }

  // The engine as an XDR tachometer tells the same; a boat whose engine sends nothing needs
  // the switch.
  TemporaryFolder xdr;
  writeRecordingConfig(xdr.path());
  const CliRun byXdr = runCli({"replay", "--home", xdr.path().string(), "--under-sail",
                               simulatedLog(folder.path(), "xdr")});
  EXPECT_EQ(byXdr.out, summary[0].str().substr(1)) << byXdr.out;
  TemporaryFolder none;
  writeRecordingConfig(none.path());
  const CliRun silent = runCli({"replay", "--home", none.path().string(), "--under-sail",
                                simulatedLog(folder.path(), "none")});
  EXPECT_NE(silent.out.find(" motoring=0 polar=Aria\n"), std::string::npos) << silent.out;
}

TEST(UnderSailCli, TheSettingsFilesAndTheirWarnings) {
  const TemporaryFolder folder;
  const std::string log = simulatedLog(folder.path(), "rpm");
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  // Left out by the settings alone, with a threshold above the engine's speed: nothing counts
  // as motoring.
  writeBytes(home.path() / "config/confmotoring", std::string(1, '\1'));
  writeBytes(home.path() / "config/confmotoringlimits", "4000\r\n30\r\n");
  const CliRun high = runCli({"replay", "--home", home.path().string(), log});
  EXPECT_EQ(high.err, "");
  EXPECT_NE(high.out.find(" motoring=0 polar=Aria\n"), std::string::npos) << high.out;

  // Values that cannot be used are named with their file.
  writeBytes(home.path() / "config/confmotoring", std::string(1, '\7'));
  writeBytes(home.path() / "config/confmotoringlimits", "fast\r\n9999\r\n");
  const CliRun bad = runCli({"replay", "--home", home.path().string(), log});
  EXPECT_EQ(bad.exitCode, 0);
  const std::string config = (home.path() / "config").string();
  EXPECT_NE(
      bad.err.find(config + "/confmotoring: holds the byte 7, neither 0 nor 1; it is not used"),
      std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find(config + "/confmotoringlimits: the rpm threshold 'fast' is not a whole "
                                  "number; 100 is used; the settle time 9999 is outside 0..600; "
                                  "600 is used"),
            std::string::npos)
      << bad.err;
  // The unusable byte keeps the default: motoring is not left out.
  EXPECT_EQ(bad.out.find("motoring="), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace halvane
