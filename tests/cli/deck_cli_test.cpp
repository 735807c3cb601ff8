// halvane-cli replay --output: the deck sentences each virtual second would send, on a polar
// known by hand (the one of tests/performance/deckvalues_test.cpp), both sides of the wind and
// a gap in the log.
#include <gtest/gtest.h>

#include <fstream>

#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using namespace halvane::testing;

void writeBytes(const std::filesystem::path &path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string handPolar() {
  PolarTable table;
  const auto set = [&table](int tws, int angle, const char *text) {
    table.setCellText(tws / 2, (angle - 24) / 4 + 1, text);
  };
  set(10, 40, "5");
  set(10, 44, "6");
  set(10, 48, "6");
  set(10, 140, "7");
  set(10, 148, "7.2");
  set(10, 152, "6.4");
  return encodePolarText(table);
}

// One virtual second (ten lines): the true wind of the instrument at `angle` (0..360), 5.5 kn
// through the water, heading 100.
std::string second(const char *angle) {
  std::string lines;
  lines += withChecksum(std::string("IIMWV,") + angle + ",T,10.0,N,A") + "\r\n";
  lines += withChecksum("IIVHW,,T,,M,5.50,N,,K") + "\r\n";
  lines += withChecksum("HCHDG,100.0,,,,") + "\r\n";
  for (int k = 0; k < 7; ++k) lines += "\r\n";
  return lines;
}

TEST(DeckCli, ReplayWritesTheSentencesOfEachSecond) {
  TemporaryFolder home;
  writeBytes(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeBytes(home.path() / "config/confnom.nom", "Aria\r\n");
  writeBytes(home.path() / "polaires/Hand.pl", handPolar());
  std::string log = second("040.0") + second("320.0");
  for (int k = 0; k < 5; ++k) log += std::string(10, '\n');  // five seconds without a sentence
  writeBytes(home.path() / "day.txt", log);
  const auto out = home.path() / "deck.txt";

  CliRun run = runCli({"replay", "--home", home.path().string(), "--output", out.string(),
                       "--output-polar", "Hand", (home.path() / "day.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "lines=70 ticks=7 averages=0 points=0 polar=Aria\n");
  // Second 1 on starboard, 2 on port (wind from 60: the other tack 16), 3 to 5 the last values
  // held through the gap, then nothing.
  std::string expected =
      "1\t$PNKEP,01,6.00,N,11.11,K*5E\n"
      "1\t$PNKEP,02,184.0*61\n"
      "1\t$PNKEP,03,44.0,97.6,110.0*65\n"
      "1\t$IIVPW,4.21,N,2.17,M*51\n"
      "1\t$PSILTBS,6.00,N*15\n"
      "1\t$PSILCD1,5.00,44.00*05\n";
  std::string port;
  for (int tick = 2; tick <= 5; ++tick) {
    const std::string t = std::to_string(tick) + "\t";
    port += t + "$PNKEP,01,6.00,N,11.11,K*5E\n" + t + "$PNKEP,02,16.0*5B\n" + t +
            "$PNKEP,03,44.0,97.6,110.0*65\n" + t + "$IIVPW,4.21,N,2.17,M*51\n" + t +
            "$PSILTBS,6.00,N*15\n" + t + "$PSILCD1,5.00,-44.00*28\n";
  }
  EXPECT_EQ(readFile(out), expected + port);

  // The sentences of confdeck, and the polar named there.
  writeBytes(home.path() / "config/confdeck", "sentences=PSILCD1\r\npolar=Hand\r\ncolour=red\r\n");
  run = runCli({"replay", "--home", home.path().string(), "--output", out.string(),
                (home.path() / "day.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("confdeck: line 3: unknown setting 'colour'"), std::string::npos)
      << run.err;
  EXPECT_EQ(readFile(out).substr(0, 26), "1\t$PSILCD1,5.00,44.00*05\n2");

  // A polar that is not there, an output that is one of the logs.
  run = runCli({"replay", "--home", home.path().string(), "--output", out.string(),
                "--output-polar", "Nowhere", (home.path() / "day.txt").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no polar 'Nowhere' for the outputs"), std::string::npos) << run.err;
  run = runCli({"replay", "--home", home.path().string(), "--output",
                (home.path() / "day.txt").string(), (home.path() / "day.txt").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(readFile(home.path() / "day.txt"), log);
}

}  // namespace
}  // namespace halvane
