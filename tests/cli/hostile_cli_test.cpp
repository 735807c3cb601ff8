// Every command of halvane-cli against what a careless user or an attacker leaves on a real
// home folder: names that are no files, inputs given as outputs, planted links, read-only
// files, polars that are no polars, settings with control characters, and a standard output
// that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "support/hostilefiles.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;
namespace fs = std::filesystem;

const fs::path kData = HALVANE_TEST_DATA;
// Tests that need a log which decodes take this one; two commands also hand it over in place of a
// polar, where an argument naming something else has to be refused first.
const std::string kLog = (kData / "nmea/simulated-30min.log").string();

// Parent folders are created first, so a test can write home / "config/..." before anything else
// exists, and a file already there is truncated. Binary mode keeps "\r\n" and control bytes as
// given. A string literal passed directly ends at its first NUL; bytes with a NUL inside must come
// as a std::string built with an explicit length.
void writeBytes(const fs::path &path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts newline characters, not pieces of text: "a\nb" gives 1 and a message without its final
// newline gives 0. Comparing with 1 therefore also demands that the line is terminated.
std::size_t lines(const std::string &text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The table is built and encoded anew on each call and the bytes come out the same, so tests write
// the result to disk and later compare the file with a second call instead of keeping a copy.
std::string smallPolar() {
  PolarTable table;
  table.setCellText(6, 8, "6.5");
  table.setCellText(3, 20, "4.25");
  return encodePolarText(table);
}

// A home folder with the boat Aria and the sentences RMC, MWV, VHW and HDG, averaging over 1 s.
void writeRecordingConfig(const fs::path &home) {
  // The length 5 is needed because the fourth byte is NUL: without it the string would end after
  // three bytes.
  writeBytes(home / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  // A replay without --polar records into polaires/Aria.pl because of this name, so the paths the
  // tests check depend on it.
  writeBytes(home / "config/confnom.nom", "Aria\r\n");
}

// What stands at the name a command is told to write, and what the command must do with it.
struct OutTarget {
  const char *legend;
  // Creates the target inside the test's folder and returns the path to pass as --out. It runs
  // after the input and outside.txt are written, so it may return the input or link to the other
  // file.
  std::function<fs::path(const fs::path &folder, const fs::path &input)> make;
  // 2 stands for a target refused for what it is, 3 for a write the system denied, and 0 for a
  // target that is replaced.
  int exitCode;
  const char *inError;  // a part of the one line on standard error; nullptr for none
};

// The list is built once, on the first call, and shared by reference. The entries hold no state of
// their own: each call of make works on the folder it is given, so the same entry serves every
// command.
const std::vector<OutTarget> &outTargets() {
  static const std::vector<OutTarget> targets = {
      {"a FIFO",
       [](const fs::path &folder, const fs::path &) {
         makeFifo(folder / "fifo");
         return folder / "fifo";
       },
       2, "FIFO"},
      {"a device",
       [](const fs::path &folder, const fs::path &) {
         // Where makeDevice cannot create a node, the test falls back on /dev/full, a device that
         // Linux provides. The path then lies outside the test folder, which is why later checks
         // take the name from out and not from a fixed string.
         return makeDevice(folder / "device") ? folder / "device" : fs::path("/dev/full");
       },
       2, "device"},
      {"a folder",
       [](const fs::path &folder, const fs::path &) {
         // The subfolder keeps the target from being empty, so a plain remove followed by a rename
         // could not put a file in its place unnoticed.
         fs::create_directories(folder / "folder" / "inside");
         return folder / "folder";
       },
       2, "folder"},
      {"the input itself", [](const fs::path &, const fs::path &input) { return input; }, 2,
       "input"},
      {"a link to a file outside",
       [](const fs::path &folder, const fs::path &) {
         // outside.txt already holds "precious" at this point, so the link leads to a real file. A
         // command that wrote through the link would change those bytes; one that renames a
         // finished file over the name replaces only the link.
         fs::create_symlink(folder / "outside.txt", folder / "link");
         return folder / "link";
       },
       0, nullptr},
      {"a read-only file",
       [](const fs::path &folder, const fs::path &) {
         writeBytes(folder / "read-only", "kept");
         ::chmod((folder / "read-only").c_str(), 0444);
         return folder / "read-only";
       },
       3, "Permission denied"},
  };
  return targets;
}

// Runs both commands against each of the six targets, twelve runs in all. Whatever the outcome,
// the input and outside.txt must keep their bytes; beyond that, a replaced target must be a new
// regular file, and a refused one must keep its type and leave no temporary file.
TEST(CliHostileFiles, OutTargetsThatAreNoFilesOrInputsAreRefusedAndLinksReplaced) {
  struct Command {
    const char *name;
    std::function<std::vector<std::string>(const fs::path &input, const fs::path &out)> arguments;
  };
  const std::vector<Command> commands = {
      {"plot",
       [](const fs::path &in, const fs::path &out) {
         return std::vector<std::string>{"plot", in.string(), "--out", out.string()};
       }},
      {"simulate",
       [](const fs::path &in, const fs::path &out) {
         return std::vector<std::string>{"simulate", "--polar", in.string(), "--minutes",
                                         "1",        "--out",   out.string()};
       }},
  };
  for (const Command &command : commands) {
    for (const OutTarget &target : outTargets()) {
      SCOPED_TRACE(std::string(command.name) + " onto " + target.legend);
      // Each pair of command and target gets its own folder, since a run may replace the target
      // and the setup changes file modes.
      TemporaryFolder folder;
      const fs::path input = folder.path() / "Aria.pl";
      writeBytes(input, smallPolar());
      writeBytes(folder.path() / "outside.txt", "precious");
      const fs::path out = target.make(folder.path(), input);
      // symlink_status looks at the name itself. With status, the link would be reported as the
      // regular file behind it.
      const auto typeBefore = fs::symlink_status(out).type();
      openToEveryone(folder.path());
      // Set after openToEveryone, so the run starts from mode 0444 whatever that call did to the
      // modes. Both the read-only file and the input given as output pass this condition; a link
      // does not, which matters because chmod would follow it and change outside.txt.
      if (fs::is_regular_file(fs::symlink_status(out))) ::chmod(out.c_str(), 0444);
      // The run must be unprivileged: root ignores the permission bits, and the read-only file
      // would then be writable even in mode 0444.
      const CliRun run = runCliUnprivileged(command.arguments(input, out));
      EXPECT_EQ(run.exitCode, target.exitCode) << run.err;
      EXPECT_EQ(readFile(input), smallPolar());
      EXPECT_EQ(readFile(folder.path() / "outside.txt"), "precious");
      if (target.exitCode == 0) {
        // The name was a link before the run, so a regular file here shows that the link was
        // replaced and not followed.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
        EXPECT_FALSE(readFile(out).empty());
        continue;
      }
      EXPECT_EQ(lines(run.err), 1u) << run.err;
      EXPECT_NE(run.err.find(target.inError), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(out.filename().string()), std::string::npos) << run.err;
      EXPECT_EQ(fs::symlink_status(out).type(), typeBefore);
      // The conversion to std::string makes this a comparison of text; two const char pointers
      // would be compared by address.
      if (std::string(target.legend) == "a read-only file") {
        EXPECT_EQ(readFile(out), "kept");
        EXPECT_EQ(fs::status(out).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      }
      // Only the top level is searched, as the targets made in the test folder stand there and a
      // temporary file beside them would too.
      for (const auto &entry : fs::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
      }
    }
  }
}

// replay reads the polar it records into with the reader of every load: what is not a polar
// is refused and kept, and the save never replaces one of the logs or a file it may not write.
TEST(CliHostileFiles, ReplayRecordsOntoNothingButAPolarItMayWrite) {
  // Little-endian UTF-16 with its byte order mark: each of the 8 characters is followed by a NUL,
  // 18 bytes in total.
  std::string utf16 = "\xFF\xFE";
  // The braces matter: std::string{c, '\0'} holds two characters, while parentheses would ask for
  // c copies of NUL, 54 of them for '6'.
  for (const char c : std::string("6.5\r\n7\r\n")) utf16 += std::string{c, '\0'};
  struct Case {
    const char *legend;
    std::function<void(const fs::path &polar)> make;  // makes polaires/Aria.pl
    // A value that is not empty is taken relative to the home folder, so a case can name a file
    // which exists only once its home is set up.
    std::string log;                                  // empty: the 30-minute log
    int exitCode;
    const char *inError;
  };
  const std::vector<Case> cases = {
      {"random bytes",
       [](const fs::path &polar) {
         // The length is given because a NUL lies among the bytes, and a plain literal would be
         // cut there.
         writeBytes(polar, std::string("\x8F\x01\xE3\x00\x7Fz\x9C", 7));
       },
       "", 2, "binary data"},
      {"UTF-16 text", [&](const fs::path &polar) { writeBytes(polar, utf16); }, "", 2,
       "binary data"},
      {"a TAB table",
       [](const fs::path &polar) { writeBytes(polar, "TWA\t6\t8\r\n52\t5.1\t6.2\r\n"); }, "", 2,
       "boat speed"},
      {"a FIFO", [](const fs::path &polar) { makeFifo(polar); }, "", 2, "not a regular file"},
      {"the polar given as the log", [](const fs::path &polar) { writeBytes(polar, smallPolar()); },
       "polaires/Aria.pl", 2, "input"},
      {"its export given as the log",
       [](const fs::path &polar) { writeBytes(polar, smallPolar()); }, "polaires/ocpn/Aria.pol", 2,
       "input"},
      {"a read-only polar",
       [](const fs::path &polar) {
         writeBytes(polar, smallPolar());
         ::chmod(polar.c_str(), 0444);
       },
       "", 3, "Permission denied"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    writeRecordingConfig(home.path());
    ASSERT_FALSE(ensureHomeFolders(home.path()));
    const fs::path polar = home.path() / "polaires/Aria.pl";
    // Written before c.make for two reasons: it creates polaires and polaires/ocpn, where the
    // polar is about to be placed, and one case passes this very file as the log. After a refusal
    // it must still read "the export".
    writeBytes(home.path() / "polaires/ocpn/Aria.pol", "the export");
    c.make(polar);
    const auto type = fs::symlink_status(polar).type();
    // Only a regular file is read, before and after the run. Opening a FIFO that has no writer
    // would block the test itself.
    const bool regular = type == fs::file_type::regular;
    const std::string before = regular ? readFile(polar) : "";
    // Remembered before openToEveryone and put back after it, so the read-only polar is still 0444
    // when the command starts. The same value serves as the expected mode after the run.
    const auto mode = fs::symlink_status(polar).permissions();
    const fs::path log = c.log.empty() ? fs::path(kLog) : home.path() / c.log;
    openToEveryone(home.path());
    if (regular) fs::permissions(polar, mode);
    const CliRun run = runCliUnprivileged({"replay", "--home", home.path().string(), log.string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
    // "Aria.p" is the common start of Aria.pl and Aria.pol, so the message may name either the
    // polar or its export.
    EXPECT_NE(run.err.find("Aria.p"), std::string::npos) << run.err;
    EXPECT_EQ(fs::symlink_status(polar).type(), type);
    EXPECT_EQ(fs::symlink_status(polar).permissions(), mode);
    if (regular) {
      EXPECT_EQ(readFile(polar), before);
    }
    // Exit code 2 means refused before any work: nothing on standard output, one line of error,
    // and the export unchanged. The read-only polar ends with 3 and is not held to these.
    if (c.exitCode == 2) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(lines(run.err), 1u) << run.err;
      EXPECT_EQ(readFile(home.path() / "polaires/ocpn/Aria.pol"), "the export");
    }
  }
}

// import never turns a file into itself, and refuses what it may not replace.
TEST(CliHostileFiles, ImportRefusesItsOwnInputAndNamesThatAreNoFiles) {
  struct Case {
    const char *legend;
    std::function<fs::path(const fs::path &home)> make;  // returns the file to import
    const char *inError;
  };
  const std::vector<Case> cases = {
      {"the polar imported onto itself",
       [](const fs::path &home) {
         writeBytes(home / "polaires/Aria.pl", smallPolar());
         return home / "polaires/Aria.pl";
       },
       "input"},
      {"a .pl imported onto its own export",
       [](const fs::path &home) {
         // The file stands where the export of Aria belongs, so the clash is with the second file
         // that belongs to the polar, not with polaires/Aria.pl.
         writeBytes(home / "polaires/ocpn/Aria.pol", smallPolar());
         return home / "polaires/ocpn/Aria.pol";
       },
       "input"},
      {"a folder where the polar goes",
       [](const fs::path &home) {
         // The input lies elsewhere and is a valid polar, so only the folder at the destination
         // can be the reason for the refusal.
         fs::create_directories(home / "polaires/Aria.pl");
         writeBytes(home / "other.pl", smallPolar());
         return home / "other.pl";
       },
       "folder"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    ASSERT_FALSE(ensureHomeFolders(home.path()));
    const fs::path file = c.make(home.path());
    const std::string before = fs::is_regular_file(file) ? readFile(file) : "";
    // With --replace, an existing polar is no obstacle in itself. Exit code 2 then has to come
    // from the clash with the input or from the folder.
    const CliRun run = runCli({"import", "--type", "halvane", file.string(), "--home",
                               home.path().string(), "--name", "Aria", "--replace"});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
    EXPECT_EQ(readFile(file), before);
  }
}

// Settings that could not be used as they stand: one warning naming the file, and nothing
// written where the bad value would have led.
TEST(CliHostileFiles, SettingsThatCannotBeUsedAsTheyStandWarnOnceAndMisleadNoWrite) {
  struct Case {
    const char *legend;
    // Runs after the recording settings are written and before the command; elsewhere is a second
    // temporary folder, which is also the working directory of the run.
    std::function<void(const fs::path &home, const fs::path &elsewhere)> make;
    const char *file;  // the settings file the warning names; nullptr for no warning
    // Looks at the two folders after the run, for effects that the exit code and the warning do
    // not show.
    std::function<void(const fs::path &home, const fs::path &elsewhere)> check;
  };
  const std::vector<Case> cases = {
      {"a NUL inside the copy folder",
       [](const fs::path &home, const fs::path &elsewhere) {
         // If the setting were cut at its NUL, the copy folder would be elsewhere itself and the
         // copy would land on exactly this file, so its bytes reveal it.
         writeBytes(elsewhere / "Aria.pol", "not to be touched");
         // The length 8 counts the NUL and the seven characters of "/copies"; without it nothing
         // would be appended.
         writeBytes(home / "config/confrecup",
                    elsewhere.string() + std::string("\0/copies", 8) + "\r\n");
       },
       "confrecup",
       [](const fs::path &, const fs::path &elsewhere) {
         EXPECT_EQ(readFile(elsewhere / "Aria.pol"), "not to be touched");
       }},
      {"an escape sequence inside the copy folder",
       [](const fs::path &home, const fs::path &) {
         writeBytes(home / "config/confrecup", "copies\x1B[2J\r\n");
       },
       "confrecup",
       [](const fs::path &home, const fs::path &) {
         EXPECT_FALSE(fs::exists(home / "copies\x1B[2J"));
       }},
      {"a relative copy folder is the home's",
       [](const fs::path &home, const fs::path &) {
         // The folder exists in the home but not in the working directory of the run, so the copy
         // can only succeed if the relative path is resolved against the home.
         fs::create_directories(home / "copies");
         writeBytes(home / "config/confrecup", "copies\r\n");
       },
       nullptr,
       [](const fs::path &home, const fs::path &) {
         EXPECT_EQ(readFile(home / "copies/Aria.pol"), readFile(home / "polaires/ocpn/Aria.pol"));
       }},
      {"an escape sequence as the source",
       [](const fs::path &home, const fs::path &) {
         writeBytes(home / "config/confsource", "tcp://\x1B[2Jhost:10110\r\n");
       },
       "confsource", [](const fs::path &, const fs::path &) {}},
      {"bytes of another file as the source",
       [](const fs::path &home, const fs::path &) {
         writeBytes(home / "config/confsource", "\x89PNG\xFF\xFE blocks\r\n");
       },
       "confsource", [](const fs::path &, const fs::path &) {}},
      {"negative steady-sailing limits are brought within their bounds",
       [](const fs::path &home, const fs::path &) {
         writeBytes(home / "config/confsteady", "\1");
         writeBytes(home / "config/confsteadylimits", "-3\r\n-10\r\n-5\r\n");
       },
       "confsteadylimits", [](const fs::path &, const fs::path &) {}},
      {"steady-sailing limits that are no numbers",
       [](const fs::path &home, const fs::path &) {
         writeBytes(home / "config/confsteady", "\1");
         // The second line is a run of 1 << 20 = 1,048,576 digits, far beyond the range of a
         // double. It must still end in the one short warning, as must "nan", which common number
         // parsers accept.
         writeBytes(home / "config/confsteadylimits", "nan\r\n" + std::string(1 << 20, '7'));
       },
       "confsteadylimits", [](const fs::path &, const fs::path &) {}},
      {"a percent of the new value of 255",
       [](const fs::path &home, const fs::path &) {
         // A single byte of value 255, far above 100 percent. The check below verifies that it
         // does not drive the recorded speeds out of range.
         writeBytes(home / "config/confkpourcent", "\xFF");
       },
       "confkpourcent",
       [](const fs::path &home, const fs::path &) {
         PolarTable table;
         // ASSERT_TRUE returns from the lambda alone, which is enough to keep the loops from
         // running over a table that was not read.
         ASSERT_TRUE(readPolarFile(home / "polaires/Aria.pl", table).read);
         for (int c = 1; c <= kPolarColumns; ++c) {
           for (int r = 1; r <= kPolarRows; ++r) {
             // The mirror is stored column by column, while c and r count from 1: cell (1, 1) has
             // index 0 and cell (2, 1) has index kPolarRows.
             EXPECT_LE(
                 table.mirror()[static_cast<std::size_t>((c - 1) * kPolarRows + r - 1)].cellSpeed,
                 15)
                 << c << "," << r;
           }
         }
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    TemporaryFolder elsewhere;
    // Only the config folder is made here, without ensureHomeFolders, so the replay has to create
    // polaires itself.
    writeRecordingConfig(home.path());
    c.make(home.path(), elsewhere.path());
    // Run from another folder: a relative path must not depend on it.
    const CliRun run =
        runProgram("sh", {"-c", "cd \"$1\" && exec \"$0\" replay --home \"$2\" \"$3\"", HALVANE_CLI,
                          elsewhere.path().string(), home.path().string(), kLog});
    // A bad setting never stops the replay: the run succeeds and the only sign is the warning.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (c.file == nullptr) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(lines(run.err), 1u) << run.err;
      EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("warning"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << "a raw escape reached the terminal";
    }
    c.check(home.path(), elsewhere.path());
  }
}

// Names echoed in messages cannot reach the terminal as control sequences.
TEST(CliHostileFiles, NamesInMessagesHaveTheirControlBytesEscaped) {
  TemporaryFolder home;
  // The first sequence sets a terminal's window title and ends with the BEL byte; the second
  // clears the screen. Both control bytes, 0x1B and 0x07, have to be escaped in the messages.
  const std::string name = "evil\x1B]0;owned\x07\x1B[2J";
  const std::string missing = (home.path() / (name + ".log")).string();
  // Each command receives the name in a different role: path, polar name, sentence list or the
  // command word itself. Where kLog is given as well, the one line must still be about the name,
  // so the name has to be rejected before any complaint about the log.
  const std::vector<std::vector<std::string>> commands = {
      {"decode", missing},
      {"replay", "--home", home.path().string(), "--polar", name, kLog},
      {"replay", "--home", home.path().string(), "--polar", "P", missing},
      {"plot", missing, "--out", (home.path() / "x.svg").string()},
      {"import", "--type", "halvane", missing, "--home", home.path().string(), "--name", "P"},
      {"import", "--type", "halvane", kLog, "--home", home.path().string(), "--name", name},
      {"simulate", "--polar", missing},
      {"simulate", "--polar", kLog, "--sentences", name},
      {name},
  };
  for (const auto &arguments : commands) {
    SCOPED_TRACE(arguments.front());
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1B\x07"), std::string::npos) << run.err;
    // The doubled backslashes stand for one printed backslash each, so the expected text is the
    // visible form \x1B with two upper-case hex digits. The printable characters between the
    // control bytes stay as they are.
    EXPECT_NE(run.err.find("evil\\x1B]0;owned\\x07\\x1B[2J"), std::string::npos) << run.err;
  }
}

// Polar names that the host could not hold with the temporary name of a save, or that Windows
// takes for devices, make no new polar; an existing polar of such a name is still used.
TEST(CliHostileFiles, ReplayRefusesNewPolarsOfNamesNoHostCanKeep) {
  struct Case {
    const char *legend;
    std::string name;
    bool exists;  // a polar of that name is there already
    int exitCode;
  };
  // The lengths 219 and 220 stand on either side of the limit. Linux file names commonly hold 255
  // bytes, so 219 leaves 36 for what a save adds. 250 bytes with ".pl" make 253 and would fit
  // alone, yet a new polar of that name is refused, while an existing one of 240 is still recorded
  // into.
  const std::vector<Case> cases = {
      {"CON", "CON", false, 2},
      {"nul with an extension, in lower case", "nul.boat", false, 2},
      {"LPT9", "LPT9", false, 2},
      {"COM0 is no device", "COM0", false, 0},
      {"CONSOLE is no device", "CONSOLE", false, 0},
      {"a name of 219 bytes", std::string(219, 'a'), false, 0},
      {"a name of 220 bytes", std::string(220, 'a'), false, 2},
      {"a name of 250 bytes", std::string(250, 'a'), false, 2},
      {"an existing AUX keeps recording", "AUX", true, 0},
      {"an existing polar of 240 bytes keeps recording", std::string(240, 'b'), true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    writeRecordingConfig(home.path());
    ASSERT_FALSE(ensureHomeFolders(home.path()));
    // The extension is appended as text. Replacing it on the path would turn "nul.boat" into
    // "nul.pl" and check the wrong file.
    const fs::path polar = home.path() / "polaires" / (c.name + ".pl");
    if (c.exists) writeBytes(polar, smallPolar());
    const CliRun run = runCli({"replay", "--home", home.path().string(), "--polar", c.name, kLog});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // Holds in both directions: success leaves a polar of that name, and a refusal must not leave
    // even an empty one.
    EXPECT_EQ(fs::exists(polar), c.exitCode == 0);
    if (c.exitCode != 0) {
      EXPECT_EQ(lines(run.err), 1u) << run.err;
      EXPECT_TRUE(run.err.find("Windows") != std::string::npos ||
                  run.err.find("too long") != std::string::npos)
          << run.err;
    }
  }
}

// A standard output that cannot be written is a failure: one line, exit code 3.
TEST(CliHostileFiles, AStandardOutputThatCannotBeWrittenExitsWith3) {
  TemporaryFolder folder;
  const fs::path polar = folder.path() / "Aria.pl";
  writeBytes(polar, smallPolar());
  const fs::path home = folder.path() / "home";
  writeRecordingConfig(home);
  const std::string svg = (folder.path() / "Aria.svg").string();
  // Each of these prints something on success, simulate because it has no --out. Since output may
  // be buffered, the error can appear as late as the final flush, so even a few lines such as
  // those of --help need a check at the end.
  const std::vector<std::vector<std::string>> commands = {
      {"decode", kLog},
      {"decode", "--trace", kLog},
      {"replay", "--home", home.string(), kLog},
      {"plot", polar.string(), "--out", svg},
      {"import", "--type", "halvane", polar.string(), "--home", home.string(), "--name", "Copy"},
      {"simulate", "--polar", polar.string(), "--minutes", "1"},
      {"--help"},
  };
  for (const auto &arguments : commands) {
    SCOPED_TRACE(arguments.front() + " " + arguments.back());
    // The shell takes the word after the script as "$0", here the program, and the rest as "$@".
    // /dev/full opens normally but fails each write with ENOSPC, and exec makes the exit code that
    // of the command itself.
    std::vector<std::string> words = {"-c", "exec \"$0\" \"$@\" >/dev/full", HALVANE_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const CliRun run = runProgram("sh", words);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("cannot write standard output: No space left on device"),
              std::string::npos)
        << run.err;
  }
}

// halvane-cli run with its peak memory: exit code, standard error, and the most memory it
// held at once (KiB).
struct MeasuredRun {
  // Stays -1 when the fork fails or a signal ends the child, so neither can be mistaken for an
  // exit code of the command.
  int exitCode = -1;
  std::string err;
  long peakKiB = 0;
};

// Forks by hand because the peak memory of one child is needed: wait4 reports the usage of just
// the process it waits for, whereas getrusage for children would give the largest of all earlier
// runs.
MeasuredRun runMeasured(const std::vector<std::string> &arguments, const fs::path &errFile) {
  MeasuredRun run;
  const pid_t child = ::fork();
  // The child never leaves this block: execv replaces it, or _exit(127) ends it without running
  // the exit handlers of the test process or flushing its copied buffers.
  if (child == 0) {
    // O_TRUNC removes the message of the previous run, as the callers reuse one file.
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard input becomes /dev/null, so a command that reads it meets the end at once instead
    // of waiting for a terminal.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::alarm(30);  // a command that hangs is ended, and fails the test, rather than holding it
    // The pending alarm survives execv, so the limit applies to the command. The const_casts only
    // satisfy the signature of execv, which does not modify the strings.
    std::vector<char *> argv = {const_cast<char *>(HALVANE_CLI)};
    for (const std::string &argument : arguments)
      argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(HALVANE_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // A child ended by SIGALRM fails WIFEXITED and keeps exit code -1. On Linux ru_maxrss is in KiB
  // and is carried across execv, so memory resident in the child before the exec counts too; the
  // test process has to stay small.
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
    run.peakKiB = usage.ru_maxrss;
  }
  run.err = readFile(errFile);
  return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;  // the sanitizer's own memory would be measured
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The test is
// nested because a preprocessor without __has_feature could not parse its call in the same
// condition.
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
#else
constexpr bool kMemoryMeasured = true;
#endif

// Inputs that never end or never stop: a FIFO without a writer, a device, and a polar of one
// line of 2 GB (its first 64 MiB written, the rest a hole). Every command that reads them ends
// at once with one line and exit code 2, holding little memory, and writes nothing.
TEST(CliHostileFiles, InputsThatNeverEndStopEveryCommandAtOnce) {
  TemporaryFolder folder;
  const fs::path home = folder.path() / "home";
  writeRecordingConfig(home);
  ASSERT_FALSE(ensureHomeFolders(home));
  makeFifo(folder.path() / "fifo.pl");
  // The fallback /dev/zero is a device too, and one that delivers bytes without end.
  const fs::path device =
      makeDevice(folder.path() / "device.pl") ? folder.path() / "device.pl" : fs::path("/dev/zero");
  const fs::path huge = folder.path() / "huge.pl";
  {
    // The inner scope closes the stream, and so flushes it, before the file is resized.
    std::ofstream out(huge, std::ios::binary);
    const std::string block(1 << 20, 'x');
    // 64 blocks of 1 MiB without a newline or a NUL: the start looks like text, and it is larger
    // than the 48 MiB a command may hold, so reading the line whole would exceed the limit.
    for (int i = 0; i < 64; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  // 2 << 30 is 2,147,483,648, one more than a 32-bit int can hold, hence the wide type. The added
  // part takes no disk blocks and reads as zeros.
  fs::resize_file(huge, std::uintmax_t{2} << 30);
  // The polar a replay or a record would go into, as each of the inputs.
  const auto asHomePolar = [&home](const fs::path &input) {
    const fs::path polar = home / "polaires/Aria.pl";
    // The previous command may have left a polar here. Removing a link takes away only the link,
    // so the huge file and the device remain for the next command.
    fs::remove(polar);
    if (input.filename() == "fifo.pl") {
      makeFifo(polar);
    } else {
      fs::create_symlink(input, polar);
    }
    return polar;
  };
  struct Command {
    const char *name;
    std::function<std::vector<std::string>(const fs::path &input)> arguments;
    bool readsAPolar = true;  // a log of any size is streamed: only a polar has a bound
  };
  // Only a common beginning: plot, export and simulate add their own suffix, and the loop below
  // checks that none of the three files came into being.
  const fs::path out = folder.path() / "out";
  const std::vector<Command> commands = {
      {"cells",
       [](const fs::path &in) {
         return std::vector<std::string>{"cells", in.string()};
       }},
      {"plot",
       [&](const fs::path &in) {
         return std::vector<std::string>{"plot", in.string(), "--out", out.string() + ".svg"};
       }},
      {"export",
       [&](const fs::path &in) {
         return std::vector<std::string>{"export",    "--type", "ocpn",
                                         in.string(), "--out",  out.string() + ".pol"};
       }},
      {"import",
       [&](const fs::path &in) {
         return std::vector<std::string>{"import", "--type",      "halvane", in.string(),
                                         "--home", home.string(), "--name",  "Imported"};
       }},
      {"simulate",
       [&](const fs::path &in) {
         return std::vector<std::string>{"simulate", "--polar", in.string(),          "--minutes",
                                         "1",        "--out",   out.string() + ".txt"};
       }},
      {"decode",
       [](const fs::path &in) {
         return std::vector<std::string>{"decode", in.string()};
       },
       false},
      {"replay of the input",
       [&](const fs::path &in) {
         return std::vector<std::string>{"replay", "--home", home.string(), in.string()};
       },
       false},
      {"replay into the input",
       [&](const fs::path &in) {
         // Building the arguments also puts the input in place as the home's polar. This works
         // because the arguments are evaluated before runMeasured starts the command.
         asHomePolar(in);
         return std::vector<std::string>{"replay", "--home", home.string(), kLog};
       }},
      {"record into the input",
       [&](const fs::path &in) {
         asHomePolar(in);
         return std::vector<std::string>{"record", "--source", "-", "--home", home.string()};
       }},
  };
  // The FIFO and the device go through all nine commands, the huge file through the seven that
  // read a polar: 25 runs.
  for (const fs::path &input : {folder.path() / "fifo.pl", device, huge}) {
    for (const Command &command : commands) {
      if (input == huge && !command.readsAPolar) continue;
      SCOPED_TRACE(std::string(command.name) + " of " + input.filename().string());
      const MeasuredRun run = runMeasured(command.arguments(input), folder.path() / "err");
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_EQ(lines(run.err), 1u) << run.err;
      if (kMemoryMeasured) {
        // The limit is 48 MiB in KiB, deliberately compared with a file whose written part alone
        // is 64 MiB.
        EXPECT_LT(run.peakKiB, 48 * 1024) << run.err;
      }
      for (const char *suffix : {".svg", ".pol", ".txt"}) {
        EXPECT_FALSE(fs::exists(out.string() + suffix)) << suffix;
      }
      EXPECT_FALSE(fs::exists(home / "polaires/Imported.pl"));
    }
  }
}

// An empty or cell-less file is refused by every type of import, as --type auto refuses it,
// and the polar it would have replaced keeps its cells and its points.
TEST(CliHostileFiles, NothingToImportNeverReplacesAPolar) {
  TemporaryFolder home;
  ASSERT_FALSE(ensureHomeFolders(home.path()));
  const fs::path polar = home.path() / "polaires/Aria.pl";
  // Written once, outside the loops: a run that damaged it would make the comparison fail for the
  // later inputs as well.
  writeBytes(polar, smallPolar());
  writeBytes(home.path() / "polaires/Aria.samples", "1\t12\t52\t6.5\t12\t52\t1\r\n");
  // The last one, a table's first line alone, is refused for what it lacks.
  const std::vector<std::string> files = {"", "\r\n\r\n", std::string(1440, '\n'),
                                          encodePolarText(PolarTable{}), "TWA\t6\t8\r\n"};
  for (const char *type : {"ocpn", "maxsea", "qtvlm", "halvane", "auto"}) {
    // Has to iterate by reference, because the check below recognises the last entry by its
    // address; a copy would never match.
    for (const std::string &bytes : files) {
      SCOPED_TRACE(std::string(type) + ", " + std::to_string(bytes.size()) + " bytes");
      const fs::path file = home.path() / "empty.pol";
      writeBytes(file, bytes);
      // With --replace the existing polar is no reason to refuse, so exit code 2 must come from
      // the content of the file.
      const CliRun run = runCli({"import", "--type", type, file.string(), "--home",
                                 home.path().string(), "--name", "Aria", "--replace"});
      EXPECT_EQ(run.exitCode, 2) << run.err;
      if (&bytes != &files.back()) {
        EXPECT_EQ(lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find("it is empty, not a polar table"), std::string::npos) << run.err;
      }
      EXPECT_EQ(readFile(polar), smallPolar());
      EXPECT_TRUE(fs::exists(home.path() / "polaires/Aria.samples"));
    }
  }
}

// A points file hard-linked to a file outside the polar folder: nothing is appended there.
TEST(CliHostileFiles, APointsFileWithASecondNameIsRefused) {
  TemporaryFolder home;
  writeRecordingConfig(home.path());
  ASSERT_FALSE(ensureHomeFolders(home.path()));
  const fs::path outside = home.path() / "outside.txt";
  writeBytes(outside, "precious\r\n");
  // Both names now share one file. Appending through Aria.samples would change outside.txt, and
  // unlike a symbolic link this shows only in the link count, which is 2 here.
  fs::create_hard_link(outside, home.path() / "polaires/Aria.samples");
  const CliRun run = runCli({"replay", "--home", home.path().string(), "--points", kLog});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(lines(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("more than one link"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(outside), "precious\r\n");
}

// The smaller hostile cases of the commands: each ends with one clear line.
TEST(CliHostileFiles, OddArgumentsGetAClearAnswer) {
  TemporaryFolder folder;
  const fs::path polar = folder.path() / "Aria.pl";
  writeBytes(polar, smallPolar());
  const fs::path empty = folder.path() / "Empty.pl";
  writeBytes(empty, encodePolarText(PolarTable{}));
  const fs::path home = folder.path() / "home";
  writeRecordingConfig(home);
  // 5 + 300 = 305 characters, above the limit of 255 that the expected message names.
  const std::string longDevice = "/dev/" + std::string(300, 't');
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char *inOut;    // a part of standard output; nullptr when it stays empty
    const char *inError;  // a part of the one line on standard error; nullptr for none
  };
  // A truth without cells leaves nothing to compare, so the count is 0 and the median and p90
  // print as "-". As an output name "-" is refused by plot and export, while simulate takes it for
  // standard output, where "$" shows that a sentence arrived.
  const std::vector<Case> cases = {
      {{"cells", polar.string(), "--truth", empty.string()}, 0, "of=0 median=- p90=-", nullptr},
      {{"plot", polar.string(), "--out", "-"}, 2, nullptr, "give a file name"},
      {{"export", "--type", "ocpn", polar.string(), "--out", "-"}, 2, nullptr, "give a file name"},
      {{"simulate", "--polar", polar.string(), "--minutes", "1", "--out", "-"}, 0, "$", nullptr},
      {{"record", "--source", longDevice, "--home", home.string()},
       2,
       nullptr,
       "longer than 255 characters"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.inOut != nullptr) {
      EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.out, "");
    }
    if (c.inError != nullptr) {
      EXPECT_EQ(lines(run.err), 1u) << run.err;
      EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
    }
  }
  // A command that took "-" for an ordinary file name would have left such a file in the current
  // folder.
  EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
}

}  // namespace
}  // namespace halvane
