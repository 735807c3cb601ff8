// The outputs' settings file and the Signal K access file, in a temporary config folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "control/deckfiles.h"
#include "performance/decksettings.h"
#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

TEST(DeckSettings, ParsesWarnsAndReadsBack) {
  const DeckSettingsText parsed = parseDeckSettings({
      "# the boat's displays",
      "output=tcp://:10110",
      "output = /dev/ttyUSB1@4800",
      "output=tcp://:10110",    // the same output twice counts once
      "output=gpsd://nowhere",  // not an output
      "sentences=PNKEP01,VPW,PTAK",
      "polar=Designer",
      "interval=100",  // brought to 500
      "colour=blue",
      "",
  });
  const DeckSettings &settings = parsed.settings;
  // Four output lines leave two: the repeat and the unknown kind are dropped. The assertion stops
  // the test here, since the next line indexes the second output.
  ASSERT_EQ(settings.outputs.size(), 2u);
  EXPECT_EQ(outputNameText(settings.outputs[1]), "/dev/ttyUSB1@4800");
  EXPECT_TRUE(settings.sentences.has(DeckSentence::Ptak));
  // Pnkep02 is in the default choice, so its absence shows that a sentences line replaces the
  // defaults instead of adding to them.
  EXPECT_FALSE(settings.sentences.has(DeckSentence::Pnkep02));
  EXPECT_EQ(settings.polarName, "Designer");
  EXPECT_EQ(settings.intervalMs, 500);
  ASSERT_EQ(parsed.warnings.size(), 3u);
  EXPECT_EQ(parsed.warnings[0].rfind("line 5: output 'gpsd://nowhere': unknown kind", 0), 0u);
  EXPECT_EQ(parsed.warnings[1], "line 8: interval 100 ms is brought to 500 ms");
  EXPECT_EQ(parsed.warnings[2], "line 9: unknown setting 'colour'; it is not used");

  // The lines are written from the corrected settings, so the interval goes out as 500 and the
  // second reading has nothing to warn about.
  const DeckSettingsText again = parseDeckSettings(deckSettingsLines(settings));
  EXPECT_EQ(again.settings, settings);
  EXPECT_TRUE(again.warnings.empty());
  // An unknown sentence leaves the whole choice as it was.
  EXPECT_EQ(parseDeckSettings({"sentences=VPW,XDR"}).settings.sentences, DeckSentenceChoice{});
  // Nothing at all: no output, the defaults.
  EXPECT_EQ(parseDeckSettings({}).settings, DeckSettings{});
}

TEST(DeckSettings, FilesOfTheConfigFolder) {
  testing::TempFolder home;
  DeckSettings settings;
  // A missing file keeps what is in use, without a warning.
  settings.polarName = "kept";
  SettingsFileResult result = readDeckSettings(home.path(), settings);
  EXPECT_EQ(result.outcome, SettingsFileResult::Outcome::skipped);
  EXPECT_EQ(settings.polarName, "kept");

  settings.outputs.push_back(*parseOutputName("udp://192.168.1.255:10110").output);
  settings.polarName = "Bateau ivre é";
  ASSERT_FALSE(writeDeckSettings(home.path(), settings).failed());
  // Binary mode keeps the line ends as they are on disk, so the check below sees the carriage
  // return as well.
  std::ifstream file(deckSettingsPath(home.path()), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(bytes.find("polar=Bateau ivre \xE9\r\n"), std::string::npos);  // Windows-1252
  DeckSettings read;
  result = readDeckSettings(home.path(), read);
  EXPECT_FALSE(result.warned());
  EXPECT_EQ(read, settings);

  // Opening the file this way empties it first, and the temporary stream closes at the end of the
  // statement, so the text is on disk before the next read.
  std::ofstream(deckSettingsPath(home.path()), std::ios::binary) << "output=tcp://x:1\r\n";
  result = readDeckSettings(home.path(), read);
  // The earlier read left the udp output in this object. A file that is present replaces the
  // outputs in use, even when its only line is refused.
  EXPECT_TRUE(read.outputs.empty());
  EXPECT_NE(result.warning.find("line 1: output 'tcp://x:1'"), std::string::npos);
  EXPECT_EQ(result.path, deckSettingsPath(home.path()));
}

TEST(SignalKAccess, KeptForTheUserAlone) {
  testing::TempFolder home;
  const auto path = signalKAccessPath(home.path());
  // The file exists beforehand and is readable by others. A mode given when opening a file counts
  // only if that creates it, so the write has to tighten an existing file too.
  std::ofstream(path) << "planted\n";
  ::chmod(path.c_str(), 0644);
  SignalKAccess access;
  access.clientId = "1234-abcd";
  access.tokens["boat.local:3000"] = "eyJhbGciOi.x-y_z";
  ASSERT_FALSE(writeSignalKAccess(home.path(), access).failed());
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type bits and keeps the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  SignalKAccess read;
  const SettingsFileResult result = readSignalKAccess(home.path(), read);
  EXPECT_FALSE(result.warned());
  EXPECT_EQ(read, access);
}

}  // namespace
}  // namespace halvane
