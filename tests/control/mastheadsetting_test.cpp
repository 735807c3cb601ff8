/*
 * Checks the masthead rotation from its settings file to the edit box, with the value held as a
 * whole number of tenths of a degree, so -25 is shown as -2.5. Each test that touches files works
 * in a temporary home, where put and get handle raw bytes so that line endings are compared
 * exactly. The value is written by the configuration window's close or by applying a calibration,
 * then read back through the startup read. Unusable text leaves the earlier value in place, while
 * numbers out of range are held to 200 either way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/calibrationapply.h"
#include "control/mastheadsetting.h"
#include "control/settingsstore.h"
#include "support/runcli.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Binary mode keeps \r\n as given. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file when put returns.
void put(const fs::path &path, const std::string &bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string get(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MastheadSetting, ReadAndWrittenWithTheConfigurationWindowLikeTheOthers) {
  TemporaryFolder home;
  fs::create_directories(home.path() / "config");
  // Missing: 0, every angle as sent.
  EXPECT_EQ(readSettingsAtStart(home.path()).mastheadRotation, 0);

  Settings settings;
  ConfigControls controls;
  SettingsStore store(buildSettingPaths(home.path()), settings, controls);
  // Changed after the store was built: the write below has to pick up the current value, not the
  // one at construction.
  settings.mastheadRotation = -25;
  EXPECT_TRUE(writeAtConfigurationClose(store).empty());
  EXPECT_EQ(get(home.path() / "config/confrotation"), "-25\r\n");
  std::vector<std::string> warnings;
  EXPECT_EQ(readSettingsAtStart(home.path(), warnings).mastheadRotation, -25);
  EXPECT_TRUE(warnings.empty());
}

TEST(MastheadSetting, AnUnusableFileWarnsNamingItself) {
  const struct {
    const char *bytes;
    std::int32_t value;   // in use after the read (from 7)
    const char *warning;  // part of the warning, or empty for none
  } cases[] = {
      {"30\r\n", 30, ""},
      {"+12", 12, ""},
      {"", 7, ""},
      {"2.5\r\n", 7, "not a whole number"},
      {"abc", 7, "not a whole number"},
      {"999\r\n", 200, "200 is used"},
      {"-4000", -200, "-200 is used"},
  };
  for (const auto &c : cases) {
    TemporaryFolder home;
    put(home.path() / "config/confrotation", c.bytes);
    Settings settings;
    // Starting from 7 and not from the default 0 tells a value left alone from one that was reset.
    settings.mastheadRotation = 7;
    const SettingsFileResult result = readMastheadRotation(home.path() / "config", settings);
    EXPECT_EQ(settings.mastheadRotation, c.value) << c.bytes;
    if (*c.warning == 0) {
      EXPECT_FALSE(result.warned()) << c.bytes << ": " << result.warning;
    } else {
      EXPECT_NE(result.warning.find(c.warning), std::string::npos)
          << c.bytes << ": " << result.warning;
      std::vector<std::string> warnings;
      readSettingsAtStart(home.path(), warnings);
      // Exactly one warning is expected, so the settings files that are absent from this home must
      // add none. The assertion also protects the index below.
      ASSERT_EQ(warnings.size(), 1u) << c.bytes;
      EXPECT_NE(warnings[0].find("confrotation: "), std::string::npos) << warnings[0];
    }
  }
}

TEST(MastheadSetting, ApplyingACalibrationWritesWhatWasFoundAndSaysSoInOneLine) {
  TemporaryFolder home;
  fs::create_directories(home.path() / "config");
  Settings settings;
  CalibratedSettings found;
  found.speedoCoefficient = "0.94";
  found.mastheadRotation = 30;
  const AppliedCalibration applied = applyCalibration(home.path() / "config", found, settings);
  // The summary shows degrees with a sign, so 30 becomes +3.0, while the file below keeps the
  // plain 30.
  EXPECT_EQ(applied.summary, "written: speedo coefficient 0.94, masthead rotation +3.0");
  EXPECT_TRUE(applied.failures.empty());
  EXPECT_EQ(get(home.path() / "config/confcoefspeedo"), "0.94\r\n");
  EXPECT_EQ(get(home.path() / "config/confrotation"), "30\r\n");
  EXPECT_FALSE(fs::exists(home.path() / "config/confdecalvent"));  // not told: left alone
  const Settings read = readSettingsAtStart(home.path());
  EXPECT_EQ(read.speedoCoefficient, "0.94");
  EXPECT_EQ(read.mastheadRotation, 30);

  // Nothing found, nothing written; a missing config folder is a failure to write.
  EXPECT_EQ(applyCalibration(home.path() / "config", {}, settings).summary, "written: nothing");
  const AppliedCalibration missing =
      applyCalibration(home.path() / "nowhere/config", found, settings);
  // One failure for each of the two values found; the summary names just what was really written.
  EXPECT_EQ(missing.failures.size(), 2u);
  EXPECT_EQ(missing.summary, "written: nothing");
}

TEST(MastheadSetting, TheEditShowsDegreesWithOneDecimal) {
  EXPECT_EQ(mastheadRotationEditText(-25), "-2.5");
  // 3.04 degrees are 30.4 tenths, rounded to 30.
  EXPECT_EQ(mastheadRotationFromEdit("+3.04"), 30);
  EXPECT_EQ(mastheadRotationFromEdit(" -2.5 "), -25);
  // 45 degrees would be 450 tenths, so the limit of 200 applies here as it does to the file.
  EXPECT_EQ(mastheadRotationFromEdit("45"), 200);
  // A decimal comma or an empty box gives no value at all, which the caller can tell apart from a
  // rotation of 0.
  EXPECT_FALSE(mastheadRotationFromEdit("3,5"));
  EXPECT_FALSE(mastheadRotationFromEdit(""));
}

}  // namespace
}  // namespace halvane
