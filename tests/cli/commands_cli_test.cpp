// The command table and the one parser of halvane-cli: the usage list, the dispatch, and the
// messages every command's arguments get, word for word.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// Compared as a whole, so the order of the commands, the column spacing and the closing line all
// count. A new command or a reworded description has to be changed here too.
constexpr const char *kUsageList =
    "usage: halvane-cli COMMAND [OPTIONS] ...\n"
    "Commands:\n"
    "  cells      print the points behind each cell of a polar\n"
    "  decode     decode sentence files and print the instrument values\n"
    "  plot       draw a polar file as an SVG picture of the diagram\n"
    "  export     write a polar file in one export dialect, holes filled on request\n"
    "  import     turn a polar table of other software into a polar of a home folder\n"
    "  record     record a polar live from a serial port, the network or gpsd, without a window\n"
    "  replay     record a polar from sentence files in virtual time\n"
    "  simulate   write the NMEA log of a simulated boat sailing from a polar\n"
    "  calibrate  find the speedo factor, masthead rotation and wind-angle offset from logs\n"
    "Run 'halvane-cli COMMAND --help' for the options of a command.\n";

// The same list serves two ends: asked for, it goes to standard output with status 0; with no
// command at all it goes to standard error with status 2, as a usage error. An unknown command
// gets one line instead of the list.
TEST(CommandTable, UsageListOnHelpAndOnNoCommand) {
  for (const char *help : {"--help", "-h", "help"}) {
    const CliRun run = runCli({help});
    EXPECT_EQ(run.exitCode, 0) << help;
    EXPECT_EQ(run.out, kUsageList) << help;
  }
  const CliRun none = runCli({});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err, kUsageList);
  const CliRun unknown = runCli({"bogus"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err, "halvane-cli: unknown command 'bogus' (see halvane-cli --help)\n");
}

// Arguments are taken from left to right and the first one that settles the matter wins: "--bogus
// --help" is an error, "--help --bogus" prints the help. For simulate a bad value counts as soon
// as it is met, so "--minutes 0 --bogus" complains of the minutes. For record the range comes
// after the parse, so "--seconds 0" without a source complains of the source.
TEST(CommandTable, OneParserForEveryCommand) {
  const struct {
    const char *legend;
    std::vector<std::string> arguments;
    const char *error;  // empty: --help printed, exit 0
  } cases[] = {
      {"unknown option",
       {"decode", "--bogus"},
       "halvane-cli: decode: unknown option '--bogus' (see halvane-cli decode --help)\n"},
      {"unknown short option",
       {"cells", "-x"},
       "halvane-cli: cells: unknown option '-x' (see halvane-cli cells --help)\n"},
      {"missing value", {"replay", "--home"}, "halvane-cli: replay: --home needs a value\n"},
      {"error before a later --help",
       {"plot", "--bogus", "--help"},
       "halvane-cli: plot: unknown option '--bogus' (see halvane-cli plot --help)\n"},
      {"--help before a later error", {"export", "--help", "--bogus"}, ""},
      {"options only: a word",
       {"simulate", "-"},
       "halvane-cli: simulate: unexpected argument '-' (see halvane-cli simulate --help)\n"},
      {"options only: a short option",
       {"simulate", "-x"},
       "halvane-cli: simulate: unexpected argument '-x' (see halvane-cli simulate --help)\n"},
      {"options only: missing value",
       {"simulate", "--polar"},
       "halvane-cli: simulate: --polar needs a value (see halvane-cli simulate --help)\n"},
      {"options only: a bad value before an unknown option",
       {"simulate", "--minutes", "0", "--bogus"},
       "halvane-cli: simulate: bad --minutes 0: the minutes must be a whole number 1..10080 "
       "(see halvane-cli simulate --help)\n"},
      {"options only: a bad value before --help",
       {"simulate", "--seed", "-1", "--help"},
       "halvane-cli: simulate: bad --seed -1: the seed must be a whole number 0..2^64-1 (see "
       "halvane-cli simulate --help)\n"},
      {"a range checked after the parse",
       {"record", "--seconds", "0", "--home", "h"},
       "halvane-cli: record: --source SOURCE is required (see halvane-cli record --help)\n"},
      {"a plus sign is no whole number",
       {"record", "--source", "-", "--home", "h", "--seconds", "+5"},
       "halvane-cli: record: bad --seconds '+5': the seconds must be a whole number "
       "1..2147483647\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    if (*c.error == '\0') {
      EXPECT_EQ(run.exitCode, 0);
      // Just the start is compared, with the command's own name in it; the rest of the usage text
      // differs from command to command.
      EXPECT_EQ(run.out.rfind("usage: halvane-cli " + c.arguments.front(), 0), 0u);
    } else {
      EXPECT_EQ(run.exitCode, 2);
      // Equality, not a search: the message must be the whole of standard error, with its line
      // end.
      EXPECT_EQ(run.err, c.error);
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(CommandTable, VersionIsOneLineWithoutAnything) {
  const CliRun run = runCli({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // regex_match has to cover the entire output, so a second line or a lost line end fails. The
  // numbers are left open, and a new version needs no change here.
  EXPECT_TRUE(std::regex_match(run.out, std::regex("halvane-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << run.out;
  EXPECT_EQ(run.err, "");
}

// Only record needs the Qt libraries: every other command runs without loading one (the
// dynamic loader says what it loads under LD_DEBUG=libs), and record still loads them, in the
// program it is handed over to, with its output and exit status as they were.
TEST(CommandTable, OnlyRecordLoadsTheQtLibraries) {
  TemporaryFolder folder;
  const std::string log = (folder.path() / "day.txt").string();
  const std::string home = (folder.path() / "home").string();
  // The decode and replay rows below read this log, so the test stops here if it could not be
  // made.
  ASSERT_EQ(runCli({"simulate", "--polar",
                    std::string(HALVANE_TEST_DATA) + "/../../app/demo/demo-boat.pl", "--minutes",
                    "2", "--seed", "1", "--out", log})
                .exitCode,
            0);
  struct Case {
    std::vector<std::string> arguments;
    bool loadsQt;
  };
  // The order matters: the cells row reads the polar P.pl that the replay row before it records
  // into the same home.
  const Case cases[] = {
      {{"--version"}, false},
      {{"decode", log}, false},
      {{"replay", "--home", home, "--polar", "P", "--steady", "--estimate", log}, false},
      {{"cells", (folder.path() / "home/polaires/P.pl").string()}, false},
      {{"record", "--help"}, true},
      {{"record", "--source", "-", "--home", home}, true},
  };
  for (const Case &c : cases) {
    // env takes NAME=value words up to the program name, so LD_DEBUG is set for this one run and
    // not for the test itself.
    std::vector<std::string> words = {"LD_DEBUG=libs", HALVANE_CLI};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    // The loader writes its report to standard error, which is why just the output and the exit
    // status are compared with the plain run. A row that writes to the home does so twice, first
    // traced and then plain, and must print the same both times.
    const CliRun traced = runProgram("env", words);
    const CliRun plain = runCli(c.arguments);
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    EXPECT_EQ(traced.err.find("libQt6Core") != std::string::npos, c.loadsQt);
    EXPECT_EQ(traced.exitCode, plain.exitCode);
    EXPECT_EQ(traced.out, plain.out);
  }
}

// The completion written from the rows offers the commands, and for each command exactly the
// options its --help names: a row out of step with its usage text shows here.
TEST(CommandTable, CompletionFollowsTheRowsAndTheUsage) {
  // Put in front of each bash script below, because each runs in a new shell. The scripts then do
  // what bash does on a Tab: fill COMP_WORDS and COMP_CWORD, call the function, and read the
  // offers from COMPREPLY.
  const std::string complete = std::string("source '") + HALVANE_COMPLETION + "'; ";
  // Word 0 is the program, so COMP_CWORD=1 points at "re", the start of two commands.
  const CliRun commands = runProgram(
      "bash", {"-c", complete + "COMP_WORDS=(halvane-cli re); COMP_CWORD=1; _halvane_cli; "
                                "echo \"${COMPREPLY[*]}\""});
  EXPECT_EQ(commands.out, "record replay\n") << commands.err;

  // An empty word at the cursor leaves the offers unfiltered, which gives the names to walk
  // through.
  const CliRun all = runProgram(
      "bash", {"-c", complete + "COMP_WORDS=(halvane-cli ''); COMP_CWORD=1; _halvane_cli; "
                                "echo \"${COMPREPLY[*]}\""});
  std::istringstream names(all.out);
  std::string name;
  int checked = 0;
  while (names >> name) {
    // Options offered beside the commands have no --help of their own to compare with.
    if (name.front() == '-') continue;
    SCOPED_TRACE(name);
    // One offer per line here, so that getline reads each option by itself.
    const CliRun options = runProgram(
        "bash", {"-c", complete + "COMP_WORDS=(halvane-cli " + name +
                           " --); COMP_CWORD=2; _halvane_cli; printf '%s\\n' \"${COMPREPLY[@]}\""});
    const std::string usage = runCli({name, "--help"}).out;
    std::istringstream lines(options.out);
    std::string option;
    int offered = 0;
    while (std::getline(lines, option)) {
      ++offered;
      // Counted above but not looked up in the usage text.
      if (option == "--help") continue;
      EXPECT_NE(usage.find(option), std::string::npos) << option << " is not in the usage";
    }
    // With no offers at all, printf still prints one empty line, which counts as 1 and is found in
    // any text. More than 1 therefore shows that real options came back.
    EXPECT_GT(offered, 1);
    ++checked;
  }
  // Keeps the loop from passing when the completion returned no names: the usage list has nine
  // commands, and at least eight must have been checked.
  EXPECT_GE(checked, 8);
}

}  // namespace
}  // namespace halvane
