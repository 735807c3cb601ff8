#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/runcli.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using namespace halvane::testing;

const fs::path kDemoPolar = fs::path(HALVANE_TEST_DATA) / "../../app/demo/demo-boat.pl";

// The number after `label` in the output, or NaN.
double numberAfter(const std::string &text, const std::string &label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::stod(text.substr(at + label.size()));
}

TEST(CalibrateCli, FindsTheSimulatedErrorsAndWritesThemOnlyWithApply) {
  TemporaryFolder folder;
  const std::string log = (folder.path() / "day.txt").string();
  const CliRun simulated =
      runCli({"simulate", "--polar", kDemoPolar.string(), "--minutes", "480", "--seed", "7",
              "--speedo-factor", "0.94", "--masthead-offset", "3", "--wind-angle-error", "2",
              "--current", "0.5@200", "--out", log});
  ASSERT_EQ(simulated.exitCode, 0) << simulated.err;
  const fs::path home = folder.path() / "boat";
  fs::create_directories(home / "config");

  const CliRun looked = runCli({"calibrate", "--home", home.string(), log});
  ASSERT_EQ(looked.exitCode, 0) << looked.err;
  EXPECT_NEAR(numberAfter(looked.out, "speedo factor: "), 0.94, 0.0094) << looked.out;
  EXPECT_NEAR(numberAfter(looked.out, "masthead rotation: "), 3, 0.5) << looked.out;
  EXPECT_NEAR(numberAfter(looked.out, "wind-angle offset: "), 2, 1) << looked.out;
  EXPECT_NE(looked.out.find("\nwritten: nothing"), std::string::npos) << looked.out;
  EXPECT_TRUE(fs::is_empty(home / "config"));

  const fs::path picture = folder.path() / "calibration.svg";
  const CliRun applied =
      runCli({"calibrate", "--home", home.string(), "--apply", "--plot", picture.string(), log});
  ASSERT_EQ(applied.exitCode, 0) << applied.err;
  const std::string last = applied.out.substr(applied.out.rfind("written: "));
  EXPECT_EQ(
      last.rfind("written: speedo coefficient 0.94, wind-angle offset 2, masthead rotation +", 0),
      0u)
      << last;
  EXPECT_EQ(readFile(home / "config/confcoefspeedo"), "0.94\r\n");
  EXPECT_EQ(readFile(home / "config/confdecalvent"), "2\r\n");
  EXPECT_EQ(readFile(picture).rfind("<?xml", 0), 0u);

  // Calibrated, the same log shows the errors as they were sent, and the settings in use.
  const CliRun again = runCli({"calibrate", "--home", home.string(), log});
  EXPECT_NE(again.out.find("(coefficient in use 0.94;"), std::string::npos) << again.out;
}

TEST(CalibrateCli, RefusalsAndLogsThatCannotTell) {
  TemporaryFolder folder;
  EXPECT_EQ(runCli({"calibrate", "--home", folder.path().string()}).exitCode, 2);
  EXPECT_EQ(runCli({"calibrate", "x.txt"}).exitCode, 2);
  const CliRun missing =
      runCli({"calibrate", "--home", folder.path().string(), (folder.path() / "no.txt").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read input file"), std::string::npos) << missing.err;

  // A log without a compass: the factor and the offset cannot be told, and say why.
  fs::create_directories(folder.path() / "config");
  const std::string log = (folder.path() / "nohdg.txt").string();
  ASSERT_EQ(runCli({"simulate", "--polar", kDemoPolar.string(), "--minutes", "60", "--sentences",
                    "rmc,mwvr,vhw", "--out", log})
                .exitCode,
            0);
  const CliRun run = runCli({"calibrate", "--home", folder.path().string(), "--apply", log});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("speedo factor: cannot tell: the logs hold no compass heading (HDG)"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("wind-angle offset: cannot tell: "), std::string::npos);

  // The picture may not replace a log.
  const CliRun onInput =
      runCli({"calibrate", "--home", folder.path().string(), "--plot", log, log});
  EXPECT_EQ(onInput.exitCode, 2) << onInput.err;
}

// A day of a speedo reading 5 % low, a unit turned 2 degrees to port and an angle read 3
// degrees too close to the bow, whose log holds the instruments' own true wind (MWV T) worked
// out from those readings: the polar recorded with steady sailing and estimated cells comes
// back within 1.2 % (median) and 3 % (90th percentile) of the truth once the corrections are
// applied, and not without them.
TEST(CalibrateCli, ThePolarRecordedAfterApplyComesBackToTheTruth) {
  TemporaryFolder folder;
  const std::string log = (folder.path() / "day.txt").string();
  ASSERT_EQ(runCli({"simulate", "--polar", kDemoPolar.string(), "--minutes", "1440", "--seed", "7",
                    "--speedo-factor", "1.05", "--masthead-offset", "-2", "--wind-angle-error", "3",
                    "--out", log})
                .exitCode,
            0);
  const auto recorded = [&](const char *name, bool apply) {
    const fs::path home = folder.path() / name;
    fs::create_directories(home / "config");
    fs::create_directories(home / "polaires");
    std::ofstream(home / "config/confphases.por", std::ios::binary) << std::string("\1\1\1\0\1", 5);
    if (apply) {
      const CliRun applied = runCli({"calibrate", "--home", home.string(), "--apply", log});
      EXPECT_EQ(applied.exitCode, 0) << applied.err;
      // The rotation found makes the decoder mend the instruments' true wind: no note.
      EXPECT_EQ(applied.out.find("note: "), std::string::npos) << applied.out;
    }
    const CliRun replay = runCli(
        {"replay", "--home", home.string(), "--polar", "Day", "--steady", "--estimate", log});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    const CliRun cells =
        runCli({"cells", (home / "polaires/Day.pl").string(), "--truth", kDemoPolar.string()});
    EXPECT_EQ(cells.exitCode, 0) << cells.err;
    return std::pair{numberAfter(cells.out, "median="), numberAfter(cells.out, "p90=")};
  };
  const auto [median, p90] = recorded("applied", true);
  EXPECT_LE(median, 1.2);
  EXPECT_LE(p90, 3.0);
  const auto [rawMedian, rawP90] = recorded("raw", false);
  EXPECT_GT(rawMedian, 1.2);
  EXPECT_GT(rawP90, 3.0);
}

// The rotation rests on the tacks' angles at like wind and boat speed; on simulated days whose
// legs are sailed at angles drawn afresh, it must hold from one day to the next within half a
// degree (two days on which a smooth surface over each band of wind was 0.6 degrees off).
TEST(CalibrateCli, TheRotationHoldsFromOneDayToTheNext) {
  TemporaryFolder folder;
  fs::create_directories(folder.path() / "config");
  for (const char *seed : {"6", "11"}) {
    const std::string log = (folder.path() / (std::string(seed) + ".txt")).string();
    ASSERT_EQ(runCli({"simulate", "--polar", kDemoPolar.string(), "--minutes", "1440", "--seed",
                      seed, "--masthead-offset", "-1.5", "--out", log})
                  .exitCode,
              0);
    const CliRun run = runCli({"calibrate", "--home", folder.path().string(), log});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NEAR(numberAfter(run.out, "masthead rotation: "), -1.5, 0.5) << seed << run.out;
    // Starboard minus port, twice the rotation before and nothing left after.
    EXPECT_NEAR(numberAfter(run.out, "starboard minus port: "), -3, 1) << seed << run.out;
    const std::string difference = run.out.substr(run.out.find("starboard minus port: "));
    EXPECT_NEAR(numberAfter(difference, " degrees before, "), 0, 0.5) << seed << run.out;
  }
}

TEST(CalibrateCli, SimulateRefusesInstrumentErrorsOutOfBounds) {
  for (const auto &[option, value] :
       {std::pair{"--speedo-factor", "0.2"}, std::pair{"--masthead-offset", "31"},
        std::pair{"--wind-angle-error", "-11"}, std::pair{"--speedo-factor", "x"}}) {
    const CliRun run = runCli({"simulate", "--polar", kDemoPolar.string(), option, value});
    EXPECT_EQ(run.exitCode, 2) << option << " " << value;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace halvane
