/*
 * Runs the import command through runCli and judges it by its exit code, its two output streams
 * and the files it leaves in a temporary home folder. runImport builds the usual command line; the
 * tests that need other options call runCli themselves. After a successful run, readPolar loads
 * polaires/NAME.pl back from disk, so cells are checked as saved and the export can be compared
 * with one made afresh from the same table. Exit code 0 means imported, 2 means the input or the
 * request was refused, and 3 means a save failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "polarfiles/exports.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;
namespace fs = std::filesystem;

const fs::path kImports = fs::path(HALVANE_TEST_DATA) / "import";

// Missing parent folders are created first, because a fresh home folder has neither config nor
// polaires. Binary mode keeps "\r\n" as given on hosts that would translate line ends.
void writeBytes(const fs::path &path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the
  // content is on disk before a command reads it.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

PolarTable readPolar(const fs::path &path) {
  PolarTable table;
  readPolarFile(path, table);
  return table;
}

// The name decides the files to look at afterwards: "Aria" gives polaires/Aria.pl and
// polaires/ocpn/Aria.pol under home. Without replace, an existing polar of that name makes the
// command exit with 2.
CliRun runImport(const fs::path &home, const char *type, const fs::path &file, const char *name,
                 bool replace = false) {
  std::vector<std::string> args = {"import", "--type",      type,     file.string(),
                                   "--home", home.string(), "--name", name};
  if (replace) args.emplace_back("--replace");
  return runCli(args);
}

TEST(ImportCli, WritesThePolarAndItsExport) {
  struct Case {
    const char *legend;
    const char *type;
    const char *file;
    int column;  // of 6 knots' value at 52 degrees
    const char *value;
  };
  const std::vector<Case> cases = {
      {"TAB table, higher of two rows kept", "maxsea", "tab-table.txt", 3, "5.1"},
      {"same file as qtvlm", "qtvlm", "tab-table.txt", 3, "5.1"},
      {"space-separated pairs", "ocpn", "spaces.pol", 3, "5.1"},
  };
  // A failed ASSERT leaves the whole test, so later cases do not run; the trace tells which case
  // stopped it.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    const CliRun run = runImport(home.path(), c.type, kImports / c.file, "Imported");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PolarTable polar = readPolar(home.path() / "polaires/Imported.pl");
    EXPECT_EQ(polar.cellText(c.column, 8), c.value);
    // Here the 50-degree row holds the higher value of the two that fall on the 52-degree row: 7.2
    // against 6.9. The next test narrows the range and gets 6.9 from the same file.
    if (std::string(c.file) == "tab-table.txt") {
      EXPECT_EQ(polar.cellText(5, 8), "7.2");
    }
    // The expected export is built from the polar read back, so the .pl and the .pol must agree
    // with each other, not just with the input.
    EXPECT_EQ(readFile(home.path() / "polaires/ocpn/Imported.pol"), bluewaterOpenCpnText(polar));
    // Taking everything from " polar=" to the end also proves that nothing follows the name. The
    // cell count before it differs between inputs and is left out.
    EXPECT_EQ(run.out.substr(run.out.find(" polar=")), " polar=Imported\n");
  }
}

TEST(ImportCli, UsesTheRecordingRangesOfTheHomeFolder) {
  TemporaryFolder home;
  // A half-degree range: 50 degrees fits no row any more, only 52 is placed.
  writeBytes(home.path() / "config/confrangeaw", "0.5\r\n");
  const CliRun run = runImport(home.path(), "maxsea", kImports / "tab-table.txt", "Narrow");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "cells=3 polar=Narrow\n");
  const PolarTable polar = readPolar(home.path() / "polaires/Narrow.pl");
  EXPECT_EQ(polar.cellText(3, 8), "5.1");
  // With the 50-degree row left out, the lower 6.9 of the 52-degree row stays. The 6-knot cell is
  // 5.1 with either range, so this is the cell that shows the setting was read.
  EXPECT_EQ(polar.cellText(5, 8), "6.9");
}

TEST(ImportCli, ReplacesAnExistingPolarOnlyWhenAsked) {
  TemporaryFolder home;
  PolarTable old;
  // A marker in a cell the imported table does not fill. It must be gone after the replacement,
  // which proves that the import starts from an empty table instead of merging into the old one.
  old.setCellText(1, 1, "9.9");
  writeBytes(home.path() / "polaires/Aria.pl", encodePolarText(old));
  // The bytes are taken from disk before the refused run, so that even a rewrite with a changed
  // layout would show.
  const std::string before = readFile(home.path() / "polaires/Aria.pl");

  const CliRun refused = runImport(home.path(), "maxsea", kImports / "tab-table.txt", "Aria");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--replace"), std::string::npos) << refused.err;
  EXPECT_EQ(readFile(home.path() / "polaires/Aria.pl"), before);

  const CliRun replaced =
      runImport(home.path(), "maxsea", kImports / "tab-table.txt", "Aria", true);
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
  const PolarTable polar = readPolar(home.path() / "polaires/Aria.pl");
  EXPECT_EQ(polar.cellText(1, 1), "");
  EXPECT_EQ(polar.cellText(3, 8), "5.1");
}

// The points behind the former cells would bring their values back through the estimate: a
// replaced polar, or a new one where an old one left its points, has them set aside.
TEST(ImportCli, TheFormerPointsAreSetAside) {
  TemporaryFolder home;
  const fs::path polars = home.path() / "polaires";
  const std::string points = "1718445610\t12\t52\t9.9\t12\t52\t1\r\n";
  // Aria has both a polar and points; Gone has points alone. The loop below thus covers a replaced
  // polar and a new polar that meets leftover points.
  writeBytes(polars / "Aria.pl", encodePolarText(PolarTable()));
  writeBytes(polars / "Aria.samples", points);
  writeBytes(polars / "Gone.samples", points);
  // A refused import leaves them.
  EXPECT_EQ(runImport(home.path(), "maxsea", kImports / "tab-table.txt", "Aria").exitCode, 2);
  EXPECT_EQ(readFile(polars / "Aria.samples"), points);
  for (const char *name : {"Aria", "Gone"}) {
    SCOPED_TRACE(name);
    const CliRun run = runImport(home.path(), "maxsea", kImports / "tab-table.txt", name, true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(polars / (std::string(name) + ".samples")));
    // The old points are renamed, not deleted: their bytes are found unchanged under the
    // .samples.old name.
    EXPECT_EQ(readFile(polars / (std::string(name) + ".samples.old")), points);
  }
}

TEST(ImportCli, BadInputsWriteNothing) {
  struct Case {
    const char *legend;
    std::vector<std::string> args;  // after "import"; HOME stands for the home folder
    const char *message;            // a part of the error line
  };
  const std::string badAngle = (kImports / "bad-angle.txt").string();
  const std::string tab = (kImports / "tab-table.txt").string();
  // Each case spoils one thing and keeps the rest usable, so the message can be tied to its cause.
  // The device name is refused on whatever host runs the test, as there is no platform condition
  // here; Windows reserves COM1 even with an extension after it.
  const std::vector<Case> cases = {
      {"a stopped table", {"--type", "maxsea", badAngle, "--name", "P"}, "line 3"},
      {"a table read as a .pl", {"--type", "halvane", tab, "--name", "P"}, "not a polar file"},
      {"a table read as Ocpn", {"--type", "ocpn", tab, "--name", "P"}, "Maxsea or qtvlm"},
      {"missing file", {"--type", "maxsea", "/nonexistent/x.pol", "--name", "P"}, "x.pol"},
      {"unknown type", {"--type", "excel", tab, "--name", "P"}, "unknown type"},
      {"unsafe name", {"--type", "maxsea", tab, "--name", "../P"}, "separator"},
      {"a device name on Windows", {"--type", "maxsea", tab, "--name", "com1.boat"}, "Windows"},
      {"a name the host cannot hold",
       {"--type", "maxsea", tab, "--name", std::string(220, 'x')},
       "too long"},
      {"no name", {"--type", "maxsea", tab}, "required"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    TemporaryFolder home;
    // The home folder goes in front, so a case lists only what is particular to it. The folder is
    // new for each case, which keeps the emptiness check below independent of earlier cases.
    std::vector<std::string> args = {"import", "--home", home.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = runCli(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Stricter than looking for a polar: a refused import may not even create the config or
    // polaires folders.
    EXPECT_TRUE(fs::is_empty(home.path()));
  }
}

TEST(ImportCli, AutoTypeAndInterpolation) {
  TemporaryFolder home;
  TemporaryFolder files;
  // A designer's table split at ';', decimal angles, a 0 column: snapped, only the points on
  // the grid's ranges; interpolated, every cell from 2 to 8 knots and 40 to 48 degrees.
  const fs::path table = files.path() / "designer.pol";
  writeBytes(table, "twa/tws;0;4;8\n40.0;0;4;6\n48.0;0;5;8\n");
  const CliRun snapped = runCli({"import", "--type", "auto", table.string(), "--home",
                                 home.path().string(), "--name", "Snapped"});
  ASSERT_EQ(snapped.exitCode, 0) << snapped.err;
  // Two angles by two wind speeds give 4 cells; the 0-knot column has no place in the grid.
  EXPECT_EQ(snapped.out, "cells=4 polar=Snapped\n");
  // The guessed type is told on standard error, which leaves the one-line summary on standard
  // output alone for scripts.
  EXPECT_EQ(snapped.err,
            "halvane-cli: import: --type auto took maxsea (a table of wind angles "
            "by wind speeds) for " +
                table.string() + "\n");

  const CliRun interpolated = runCli({"import", "--type", "maxsea", table.string(), "--home",
                                      home.path().string(), "--name", "Smooth", "--interpolate"});
  ASSERT_EQ(interpolated.exitCode, 0) << interpolated.err;
  // Four wind speeds (2, 4, 6, 8) by three angles (40, 44, 48) make 12 cells.
  EXPECT_EQ(interpolated.out, "cells=12 polar=Smooth\n");
  EXPECT_TRUE(interpolated.err.empty()) << interpolated.err;
  const PolarTable polar = readPolar(home.path() / "polaires/Smooth.pl");
  EXPECT_EQ(polar.cellText(1, 5), "2");     // 2 knots, 40 degrees: halfway from 0 to 4
  // At 6 knots the 40-degree row gives 5, halfway from 4 to 6, and the 48-degree row gives 6.5,
  // halfway from 5 to 8. Halfway between those is 5.75.
  EXPECT_EQ(polar.cellText(3, 6), "5.75");  // 6 knots, 44 degrees
  EXPECT_EQ(readFile(home.path() / "polaires/ocpn/Smooth.pol"), bluewaterOpenCpnText(polar));

  // Our own exports and .pl files are told apart by their content.
  writeBytes(files.path() / "own.pl", encodePolarText(polar));
  writeBytes(files.path() / "own.pol", bluewaterOpenCpnText(polar));
  for (const char *name : {"own.pl", "own.pol"}) {
    SCOPED_TRACE(name);
    // Both passes write the polar "Own", so without --replace the second would be refused.
    const CliRun run = runCli({"import", "--type", "auto", (files.path() / name).string(), "--home",
                               home.path().string(), "--name", "Own", "--replace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(std::string(name) == "own.pl" ? "took halvane" : "took ocpn"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "cells=12 polar=Own\n");
  }
}

TEST(ImportCli, FailedSaveExitsWithThree) {
  TemporaryFolder home;
  // The copy folder is a file: the copy cannot be made, the polar and its export are.
  writeBytes(home.path() / "not-a-folder", "x");
  // This setting names the folder that receives a copy of the export. A regular file stands at
  // that path, so no folder can be made there.
  writeBytes(home.path() / "config/confrecup", (home.path() / "not-a-folder").string() + "\r\n");
  const CliRun run = runImport(home.path(), "maxsea", kImports / "tab-table.txt", "Blocked");
  // The code is 3 and not 2 because the input was accepted and the polar written; only a later
  // save failed.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("not-a-folder/Blocked.pol"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(home.path() / "polaires/Blocked.pl"));
}

}  // namespace
}  // namespace halvane
