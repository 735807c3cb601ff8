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
  EXPECT_NEAR(numberAfter(looked.out, "masthead rotation: "), 3, 0.7) << looked.out;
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
