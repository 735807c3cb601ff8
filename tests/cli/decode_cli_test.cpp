/*
 * Exercises halvane-cli decode on recorded logs, on small files written for one case, and on input
 * that comes through a pipe. The program is started through runCli, or through runProgram where a
 * shell has to set up its standard input, and its outputs are compared with golden files, with
 * fixed text or with a second run. Warnings leave the exit status at 0 and the decoded output in
 * place, while refused arguments give status 2, one line of error and no output.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

const std::filesystem::path kData = HALVANE_TEST_DATA;

// One run and the file in the cli folder of the test data that its output must match; the legend
// names the case when it fails.
struct GoldenCase {
  const char *legend;
  std::vector<std::string> arguments;
  const char *golden;
};

TEST(DecodeCli, MatchesTheGoldenOutputs) {
  const std::string edge = (kData / "nmea/edge.log").string();
  const std::string bundg = (kData / "nmea/bundg-zeus-9.log").string();
  const std::string irene = (kData / "nmea/irene-2008-05-21-head.txt").string();
  const std::vector<GoldenCase> cases = {
      {"line handling, every line", {"decode", "--trace", edge}, "decode-edge-trace.txt"},
      {"a chartplotter log with comments, every line",
       {"decode", "--trace", bundg},
       "decode-bundg-trace.txt"},
      {"two files form one stream", {"decode", edge, irene}, "decode-edge-irene.txt"},
      {"VWR and the heading column at 1 Hz",
       {"decode", "--trace", irene},
       "decode-irene-trace.txt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // These logs must also raise no warning, so standard error is checked apart from the golden
    // text.
    EXPECT_EQ(run.err, "");
    expectMatchesGolden(run.out, kData / "cli" / c.golden);
  }
}

TEST(DecodeCli, ReadsTheSentenceChoiceFromTheHomeFolder) {
  TemporaryFolder home;
  std::filesystem::create_directories(home.path() / "config");
  // RMC or VTG and MWV only, VTG as the GPS sentence, offset 2 and coefficient 1.1.
  std::ofstream(home.path() / "config/confphases.por", std::ios::binary).write("\1\1\0\0\0", 5);
  // The file holds a single byte of value 1, not the digit, hence write with a length.
  std::ofstream(home.path() / "config/confkrmcvtg", std::ios::binary).write("\1", 1);
  std::ofstream(home.path() / "config/confdecalvent", std::ios::binary) << "2\r\n";
  std::ofstream(home.path() / "config/confcoefspeedo", std::ios::binary) << "1.1\r\n";
  const auto log = home.path() / "log.txt";
  std::ofstream(log, std::ios::binary) << "$IIMWV,214.8,R,12.5,N,A*04\r\n"
                                          "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n"
                                          "$IIVHW,,T,,M,06.12,N,11.33,K*50\r\n";
  const CliRun run = runCli({"decode", "--home", home.path().string(), log.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The wind angle 214.8 lies past 180, so from the bow it is 360 - 214.8 = 145.2, and the offset
  // of 2 makes it 147.2. The course 054.7 appears as 054, cut and not rounded. The 06.12 of the
  // VHW line appears nowhere, as that sentence is not switched on. The leading 3 is the number of
  // lines read.
  EXPECT_EQ(run.out, "3\t005.5\t054\t12.5\t147.2\t\t\t\t5.5\t0\t1\t1\t0\t0\t0\t0\t0\t0\n");
}

TEST(DecodeCli, NoLineAtAllGivesLineZeroAndTheEmptyState) {
  TemporaryFolder folder;
  const auto empty = folder.path() / "empty.txt";
  // Opening the stream creates the file and nothing is written to it, so decode meets a file of
  // length zero and not a missing one.
  std::ofstream(empty, std::ios::binary).flush();
  const CliRun run = runCli({"decode", empty.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "0\t\t\t\t\t\t\t\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
}

TEST(DecodeCli, RefusesBadArgumentsWithOneLineAndExitCode2) {
  TemporaryFolder folder;
  const auto log = folder.path() / "log.txt";
  // A good sentence, so that the first case would have something to print. Its empty output shows
  // that the unreadable second file is noticed before the first one is printed.
  std::ofstream(log, std::ios::binary) << "$IIMWV,214.8,R,12.5,N,A*04\r\n";
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    const char *inError;
  } cases[] = {
      {"unreadable file after a good one",
       {"decode", log.string(), "/nonexistent/x.log"},
       "/nonexistent/x.log"},
      {"a folder is not a file", {"decode", folder.path().string()}, folder.path().c_str()},
      {"no file", {"decode"}, "no input file"},
      {"unknown option", {"decode", "--fast", log.string()}, "--fast"},
      {"--home without a folder", {"decode", log.string(), "--home"}, "--home"},
      {"unknown command", {"decipher"}, "decipher"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
    // One line end: the refusal is a single line, without the usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST(DecodeCli, WarnsOfInputsWithoutASentenceAndOfCutLines) {
  TemporaryFolder folder;
  const std::string sentence = "$IIMWV,214.8,R,12.5,N,A*04";
  const auto write = [&](const std::string &name, const std::string &bytes) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  };
  // The literal is split because an octal escape takes up the digits that follow it: "\0" next to
  // "4" would become the one byte 4. The length 24 is twelve characters of two bytes each; without
  // it the string would end after the "$".
  const std::string utf16(
      "$\0I\0I\0M\0W\0V\0,\0*\0"
      "0\0"
      "4\0\r\0\n\0",
      24);
  const std::string noSentence = write("utf16.txt", utf16);
  // The hex escape stops at "[", so the name holds one ESC byte. Printed as it is, the name would
  // clear a terminal's screen.
  const std::string controlName = write("log\x1b[2J.txt", "no sentence\n");
  const std::string good = write("good.txt", sentence + "\r\n");
  const std::size_t kMiB = std::size_t{1} << 20;
  const std::string longLine(kMiB + 10, 'x');
  // Two overlong lines around a sentence, the second without a line end, which must be counted all
  // the same. The sentence keeps the other warning away.
  const std::string cut = write("cut.txt", longLine + "\r\n" + sentence + "\n" + longLine);
  const std::string cutByHand =
      write("cut-by-hand.txt",
            longLine.substr(0, kMiB) + "\n" + sentence + "\n" + longLine.substr(0, kMiB));
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {"UTF-16 text",
       {"decode", noSentence},
       "halvane-cli: no NMEA sentence found in " + noSentence + "\n"},
      {"a name with control bytes is shown escaped",
       {"decode", good, controlName},
       "halvane-cli: no NMEA sentence found in " + (folder.path() / "log\\x1B[2J.txt").string() +
           "\n"},
      {"lines over 1 MiB",
       {"decode", cut},
       "halvane-cli: decode: 2 lines longer than 1 MiB were cut to their first 1 MiB\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    // Equality also shows that good.txt, given beside the file with the odd name, gets no warning.
    EXPECT_EQ(run.err, c.err);
  }
  // A cut line decodes as its first 1 MiB would.
  EXPECT_EQ(runCli({"decode", "--trace", cut}).out, runCli({"decode", "--trace", cutByHand}).out);
  const CliRun standardInput = runCli({"decode", "-"});  // empty: runCli gives it /dev/null
  EXPECT_EQ(standardInput.exitCode, 0);
  EXPECT_EQ(standardInput.err, "halvane-cli: no NMEA sentence found in standard input\n");
}

TEST(DecodeCli, ALogReadInPlaceDecodesAsItsBytesThroughAPipe) {
  // Several MiB, so that a file is read through more than one mapped window: a real log again
  // and again, with CR LF line ends, a line over 1 MiB that runs across a window's end, NUL
  // bytes, and a last line without its line end.
  TemporaryFolder folder;
  // sizeof less 1 drops the closing NUL of the literal but keeps the two in the middle.
  static constexpr char kOddBytes[] = "$IIMWV,214.8,R,12.5,N,A*04\r\n\0\0$IIVHW,,,,,5.2,N,,*\r\n";
  const std::string kOddLines(kOddBytes, sizeof kOddBytes - 1);
  const std::string log = readFile(kData / "nmea/bundg-zeus-9.log");
  std::string bytes;
  while (bytes.size() < (std::size_t{3} << 20)) {
    bytes += log;
    // True once, after the first MiB: from then on the text contains an "x". The line added is 1.5
    // MiB and 17 bytes long, and being the one overlong line it explains the "1 line" in the
    // warning below.
    if (bytes.size() > (std::size_t{1} << 20) && bytes.find('x') == std::string::npos) {
      bytes += std::string((std::size_t{3} << 19) + 17, 'x') + "\r\n";
    }
    bytes += kOddLines;
  }
  bytes += "$IIMWV,210.0,R,11.5,N,A*06";
  const auto path = folder.path() / "log.txt";
  std::ofstream(path, std::ios::binary) << bytes;
  const CliRun file = runCli({"decode", "--trace", path.string()});
  // The words after the script become $0 and $1, here the program and the log, so their paths need
  // no quoting inside the script.
  const CliRun piped = runProgram(
      "sh", {"-c", "cat \"$1\" | exec \"$0\" decode --trace -", HALVANE_CLI, path.string()});
  EXPECT_EQ(file.exitCode, 0);
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(file.err, "halvane-cli: decode: 1 line longer than 1 MiB was cut to its first 1 MiB\n");
  EXPECT_EQ(file.err, piped.err);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both traces, several MiB, on a
  // failure.
  EXPECT_TRUE(file.out == piped.out) << "the traces differ";
  // Two empty or shortened traces would be equal too; the size rules that out.
  EXPECT_GT(file.out.size(), bytes.size() / 2);
  // Standard input redirected from the file is read from where whoever gave it left it.
  const auto tail = folder.path() / "tail.txt";
  std::ofstream(tail, std::ios::binary) << bytes.substr(bytes.find('\n') + 1);
  // The shell's read takes the first line and exec hands the same open file on, so decoding must
  // begin at the second line, as it does for tail.txt.
  const CliRun afterFirstLine =
      runProgram("sh", {"-c", "{ read -r first; exec \"$0\" decode --trace -; } < \"$1\"",
                        HALVANE_CLI, path.string()});
  EXPECT_TRUE(afterFirstLine.out == runCli({"decode", "--trace", tail.string()}).out)
      << "standard input was not read from its reading position";
}

TEST(DecodeCli, HelpDescribesTheOutput) {
  const CliRun run = runCli({"decode", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--trace"), std::string::npos);
}

}  // namespace
}  // namespace halvane
