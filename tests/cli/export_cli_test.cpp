/*
 * Exercises halvane-cli export: a small polar is written to a temporary folder, exported with
 * different options, and the file and summary line are compared with the library's own text or
 * with values worked out by hand. Plain export copies the recorded cells, --fill closes holes
 * between them, and --complete goes further, from a base table and the points beside the polar or
 * from the recording alone. Again and again the tests read the .pl back, because an export must
 * leave it unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "polarfiles/exports.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;
namespace fs = std::filesystem;

// Column and row of a cell in the table, both counted from 1: 6 knots is column 3 and 10 is column
// 5; 40 degrees is row (40 - 24) / 4 + 1 = 5 and 52 is row 8. The divisions drop remainders, so
// use even speeds from 2 and angles from 24 in steps of 4.
int col(int knots) { return knots / 2; }
int row(int degrees) { return (degrees - 24) / 4 + 1; }

void writeBytes(const fs::path &path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A sparse recording: 6 knots at 40 and 52 degrees, 10 knots at 44.
PolarTable sparsePolar() {
  // Cells are set as text, so the "5.0" keeps its decimal and is expected in that form in the
  // export.
  PolarTable table;
  table.setCellText(col(6), row(40), "5.0");
  table.setCellText(col(6), row(52), "6.1");
  table.setCellText(col(10), row(44), "7.37");
  return table;
}

std::vector<std::string> exportArgs(const fs::path &polar, const char *type, const fs::path &out,
                                    bool fill) {
  std::vector<std::string> args = {"export", "--type", type, polar.string(), "--out", out.string()};
  if (fill) args.emplace_back("--fill");
  return args;
}

TEST(ExportCli, WritesTheDialectAsASaveWouldAndFillsOnRequest) {
  TemporaryFolder folder;
  const fs::path polar = folder.path() / "Aria.pl";
  writeBytes(polar, encodePolarText(sparsePolar()));
  const std::string before = readFile(polar);

  const CliRun plain = runCli(exportArgs(polar, "maxsea", folder.path() / "plain.pol", false));
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, "cells=3 filled=0\n");
  // The expected text comes from the library function, so the command has to write the same bytes
  // and add nothing of its own.
  EXPECT_EQ(readFile(folder.path() / "plain.pol"), maxseaText(sparsePolar()));

  const CliRun filled = runCli(exportArgs(polar, "maxsea", folder.path() / "filled.pol", true));
  ASSERT_EQ(filled.exitCode, 0) << filled.err;
  // The three filled cells are 44 and 48 degrees at 6 knots and 44 degrees at 8 knots.
  EXPECT_EQ(filled.out, "cells=3 filled=3\n");
  const std::string text = readFile(folder.path() / "filled.pol");
  // The header without a trailing TAB; the recorded cells as they are, a hole between two
  // recorded angles filled, then one between two wind speeds; 56 degrees, beyond the last
  // recorded angle at 6 knots, stays empty.
  EXPECT_TRUE(text.starts_with(
      "TWA\t2\t4\t6\t8\t10\t12\t14\t16\t18\t20\t22\t24\t26\t28\t30\t32\t34\t36\r\n"));
  EXPECT_NE(text.find("\r\n40\t\t\t5.0" + std::string(15, '\t') + "\r\n"), std::string::npos);
  // Angles come first: at 6 knots 44 degrees lies a third of the way from 5.0 to 6.1, which gives
  // 5.37. Then the wind speeds: 8 knots lies halfway between 5.37 and 7.37, which gives 6.37.
  EXPECT_NE(text.find("\r\n44\t\t\t5.37\t6.37\t7.37" + std::string(13, '\t') + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n48\t\t\t5.73" + std::string(15, '\t') + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n56" + std::string(18, '\t') + "\r\n"), std::string::npos);
  EXPECT_EQ(readFile(polar), before);  // the .pl itself is never filled

  for (const char *type : {"ocpn", "qtvlm"}) {
    SCOPED_TRACE(type);
    const fs::path out = folder.path() / (std::string(type) + ".pol");
    ASSERT_EQ(runCli(exportArgs(polar, type, out, true)).exitCode, 0);
    EXPECT_EQ(readFile(out),
              exportText(filledForRouting(sparsePolar()), std::string(type) == "ocpn" ? 0 : 2));
  }
}

TEST(ExportCli, CompletesFromABaseOrWithoutOne) {
  TemporaryFolder folder;
  const fs::path polar = folder.path() / "Aria.pl";
  writeBytes(polar, encodePolarText(sparsePolar()));
  // The designer's table: 10 % below the recording at 6 knots, 52 degrees.
  const fs::path base = folder.path() / "designer.csv";
  // The four corners are all 5, so the base is 5 knots everywhere and a completed cell shows
  // directly by how much it was scaled.
  writeBytes(base, "TWA;2;36\n24;5;5\n180;5;5\n");
  const fs::path out = folder.path() / "Aria.pol";
  std::vector<std::string> args = exportArgs(polar, "qtvlm", out, false);
  args.insert(args.end(), {"--complete", "--base", base.string()});
  const CliRun based = runCli(args);
  ASSERT_EQ(based.exitCode, 0) << based.err;
  // 18 wind speeds by 40 angles are 720 cells; 3 are recorded and 717 are filled.
  EXPECT_EQ(based.out, "cells=3 filled=717 unfilled=0\n");
  const std::string text = readFile(out);
  EXPECT_EQ(text.find("\t\t"), std::string::npos);  // no hole
  EXPECT_NE(text.find("\r\n52\t0\t"), std::string::npos);
  EXPECT_EQ(readFile(polar), encodePolarText(sparsePolar()));  // the .pl never changes
  // The points beside the polar give the ratios: each of them 1.2 times the base of 5 knots at
  // its own wind, so every hole is 6 knots.
  const fs::path points = folder.path() / "Aria.samples";
  writeBytes(points,
             "1\t6.4\t41\t6\t6\t40\t1\r\n2\t6.2\t52\t6\t6\t52\t1\r\n"
             "3\t9.8\t45\t6\t10\t44\t1\r\n");
  // The same arguments as before: the new file beside the polar is the one thing that changes the
  // result.
  ASSERT_EQ(runCli(args).exitCode, 0);
  std::string row = "\r\n100\t0";
  for (int column = 0; column <= 18; ++column) row += "\t6";  // 2 to 36 knots, and 60
  EXPECT_NE(readFile(out).find(row + "\r\n"), std::string::npos);
  fs::remove(points);
  // A folder in place of the points exists but cannot be read. The export must then be refused,
  // not completed as if there were no points.
  fs::create_directory(points);
  const CliRun unreadable = runCli(args);
  EXPECT_EQ(unreadable.exitCode, 2);
  EXPECT_NE(unreadable.err.find("cannot read"), std::string::npos) << unreadable.err;
  fs::remove(points);

  const CliRun alone =
      runCli({"export", "--type", "maxsea", polar.string(), "--out", out.string(), "--complete"});
  ASSERT_EQ(alone.exitCode, 0) << alone.err;
  // 40 and 52 degrees from 6 knots, 44 from 10, 48 between them; 36 angles say nothing.
  EXPECT_EQ(alone.out, "cells=3 filled=69 unfilled=648\n");
  // A base without --complete has nothing to act on and is refused.
  const CliRun bad = runCli({"export", "--type", "maxsea", polar.string(), "--out", out.string(),
                             "--base", base.string()});
  EXPECT_EQ(bad.exitCode, 2);
}

TEST(ExportCli, RefusalsAndFailures) {
  TemporaryFolder folder;
  const fs::path polar = folder.path() / "Aria.pl";
  writeBytes(polar, encodePolarText(sparsePolar()));
  const fs::path table = folder.path() / "table.pol";
  writeBytes(table, "TWA\t6\n52\t5\n");
  fs::create_directory(folder.path() / "folder.pol");
  struct Case {
    const char *legend;
    std::vector<std::string> args;
    int exitCode;
    const char *message;
  };
  // Shared by several refused cases; the last check shows that none of them created it.
  const std::string out = (folder.path() / "out.pol").string();
  // Status 2 stands for arguments or inputs that are refused, status 3 for a write that fails: the
  // folder "no" does not exist and is not created.
  const std::vector<Case> cases = {
      {"the polar itself as --out", exportArgs(polar, "maxsea", polar, false), 2, "itself"},
      {"a folder as --out", exportArgs(polar, "maxsea", folder.path() / "folder.pol", false), 2,
       "not a plain file"},
      {"a missing polar", exportArgs(folder.path() / "none.pl", "qtvlm", out, false), 2, "none.pl"},
      {"a table, not a .pl", exportArgs(table, "qtvlm", out, false), 2, "import"},
      {"an unknown type", exportArgs(polar, "excel", out, false), 2, "unknown type"},
      {"no --out", {"export", "--type", "ocpn", polar.string()}, 2, "required"},
      {"a folder that does not exist", exportArgs(polar, "ocpn", folder.path() / "no/x.pol", false),
       3, "cannot write"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  // The first case named this file as its own output, so its bytes are checked once more.
  EXPECT_EQ(readFile(polar), encodePolarText(sparsePolar()));
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace halvane
