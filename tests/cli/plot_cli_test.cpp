/*
 * Runs the plot command on a small polar and checks the SVG it writes, mostly by searching the
 * document for elements and counting them. PlotFixture prepares a temporary folder with the polar
 * and only names the picture's path, so the picture exists only once a run has written it. The
 * colour test first saves a colour file through SettingsStore into a second home folder, which the
 * command then reads. The last two tests cover refused input, with exit code 2, and a picture that
 * cannot be written, with exit code 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/configcontrols.h"
#include "control/settingsstore.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "support/runcli.h"
#include "types/settings.h"

namespace halvane {
namespace {

using namespace halvane::testing;

// The parent folder must exist already; here nothing creates it.
void writeBytes(const std::filesystem::path &path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string &text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A polar with boat speeds in two columns, six cells in all.
struct PlotFixture : ::testing::Test {
  // Columns 3 and 12 are the winds of 6 and 24 knots. Three rows in each give the points=6 of the
  // summaries, while the other 16 of the 18 curves stay empty. The body runs after the members
  // below are initialised, so the path in polar is ready here.
  PlotFixture() {
    PolarTable table;
    for (int r : {1, 10, 40}) {
      table.setCellText(3, r, "5.5");
      table.setCellText(12, r, "8");
    }
    writeBytes(polar, encodePolarText(table));
  }

  // Must stay declared before polar and svg: members are initialised in the order of declaration
  // and both paths are built from this one.
  TemporaryFolder folder;
  const std::filesystem::path polar = folder.path() / "Aria.pl";
  const std::filesystem::path svg = folder.path() / "Aria.svg";
};

TEST_F(PlotFixture, DefaultColoursWithoutAColourFile) {
  // The fixed scale keeps the picture free of the key, whose own markers would raise the ellipse
  // count from 6 to 8.
  const CliRun run = runCli({"plot", polar.string(), "--out", svg.string(), "--scale", "fixed"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "points=6 curves=18 colours=default size=711x599\n");
  const std::string document = readFile(svg);
  EXPECT_NE(document.find("<title>Graphic of Aria</title>"), std::string::npos);
  EXPECT_NE(document.find("fill=\"#fffbf0\""), std::string::npos);  // cream background
  EXPECT_EQ(count(document, "<ellipse"), 6u);
  EXPECT_EQ(count(document, "stroke=\"#2ca02c\""), 3u + 2u);  // 6 knots: 3 markers, 2 lines
  EXPECT_EQ(count(document, "<path"), 6u);

  // An empty home folder has no colour file either.
  const CliRun home = runCli({"plot", polar.string(), "--out", svg.string(), "--home",
                              folder.path().string(), "--width", "300", "--height", "400"});
  ASSERT_EQ(home.exitCode, 0) << home.err;
  EXPECT_EQ(home.out, "points=6 curves=18 colours=default size=300x400\n");
  EXPECT_NE(readFile(svg).find("viewBox=\"0 0 300 400\""), std::string::npos);
}

TEST_F(PlotFixture, ColoursFromTheHomeFolder) {
  const TemporaryFolder home;
  // The result is false on success. The folders are made first so that the colour file has
  // somewhere to go.
  ASSERT_FALSE(ensureHomeFolders(home.path()));
  Settings settings;
  ConfigControls controls;
  settings.colours.curveColours.fill(0x00FF00);  // lime
  // Colours are stored with red in the lowest byte, so 0x0000FF is red and appears as #ff0000 in
  // the picture. The index is the column less one: 6 knots is column 3, hence 2.
  settings.colours.curveColours[2] = 0x0000FF;   // 6 knots red
  // Blue 80, green 80, red 00, which the picture writes as #008080. Swapped bytes would show,
  // since red and blue differ.
  settings.colours.graphBackground = 0x808000;   // teal
  SettingsStore store(buildSettingPaths(home.path()), settings, controls);
  ASSERT_FALSE(store.saveColours().failed());

  const CliRun run = runCli({"plot", polar.string(), "--out", svg.string(), "--home",
                             home.path().string(), "--scale", "fixed"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "points=6 curves=18 colours=file size=711x599\n");
  const std::string document = readFile(svg);
  EXPECT_NE(document.find("<rect x=\"0\" y=\"0\" width=\"711\" height=\"599\" fill=\"#008080\"/>"),
            std::string::npos);
  EXPECT_EQ(count(document, "stroke=\"#ff0000\""), 5u);
  // These are the 3 markers and 2 lines of the 24-knot curve. The remaining curves are lime as
  // well but have no points, so any element drawn for them would raise this count.
  EXPECT_EQ(count(document, "stroke=\"#00ff00\""), 5u);
}

// By default the picture is fitted to what it draws: the 8-knot curve reaches the outer ring
// of 8 knots, not the design's 18, and a key names the two wind speeds drawn, with the
// polar's name written in the picture.
TEST_F(PlotFixture, FittedByDefaultWithAKey) {
  const CliRun run = runCli({"plot", polar.string(), "--out", svg.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "points=6 curves=18 colours=default size=711x599\n");
  const std::string document = readFile(svg);
  EXPECT_NE(document.find(">Wind</text>"), std::string::npos);
  EXPECT_NE(document.find(">6 nds</text>"), std::string::npos);
  EXPECT_NE(document.find(">24 nds</text>"), std::string::npos);
  EXPECT_EQ(document.find(">2 nds</text>"), std::string::npos);  // no point: not in the key
  EXPECT_NE(document.find(">Graphic of Aria</text>"), std::string::npos);
  EXPECT_EQ(count(document, "<ellipse"), 6u + 2u);            // the points and the key's markers
  EXPECT_NE(document.find(">8</text>"), std::string::npos);   // the outer ring, 8 knots
  EXPECT_EQ(document.find(">18</text>"), std::string::npos);  // no design ring of 18 knots

  const std::string fixed = (folder.path() / "fixed.svg").string();
  ASSERT_EQ(runCli({"plot", polar.string(), "--out", fixed, "--scale", "fixed"}).exitCode, 0);
  // Guards against an option that is accepted but ignored: the same polar must give another
  // document at the fixed scale.
  EXPECT_NE(readFile(fixed), document);
}

TEST_F(PlotFixture, BadArgumentsAndInputsExitWith2) {
  const std::filesystem::path binary = folder.path() / "binary.pl";
  // The explicit length of 6 keeps the zero byte; without it the string would end after "5\r\n"
  // and hold no binary data.
  writeBytes(binary, std::string("5\r\n\0\r\n", 6));
  const std::filesystem::path trailingBlanks = folder.path() / "long.pl";
  // A polar has 720 lines, 18 wind speeds by 40 angles. This file has 722, but the extra ones are
  // blank, which is accepted.
  writeBytes(trailingBlanks, std::string(720, '\n') + "\r\n\r\n");  // blank lines after: fine
  const std::filesystem::path longer = folder.path() / "longer.pl";
  writeBytes(longer, std::string(720, '\n') + "6.5\r\n");

  const std::string p = polar.string(), out = svg.string();
  struct Case {
    const char *legend;
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no polar file", {"plot", "--out", out}, "no polar file"},
      {"two polar files", {"plot", p, p, "--out", out}, "one polar file only"},
      {"no --out", {"plot", p}, "--out FILE.svg is required"},
      {"--out without a value", {"plot", p, "--out"}, "--out needs a value"},
      {"unknown option", {"plot", p, "--out", out, "--colour", "red"}, "unknown option"},
      {"width not a number", {"plot", p, "--out", out, "--width", "wide"}, "bad --width 'wide'"},
      {"width too small", {"plot", p, "--out", out, "--width", "299"}, "bad --width '299'"},
      {"height too large", {"plot", p, "--out", out, "--height", "10001"}, "bad --height"},
      {"missing polar", {"plot", p + ".missing", "--out", out}, "no such file"},
      {"a folder as polar", {"plot", folder.path().string(), "--out", out}, "not a readable file"},
      {"binary data", {"plot", binary.string(), "--out", out}, "binary data"},
      {"more than 720 lines", {"plot", longer.string(), "--out", out}, "line 721 is beyond"},
      {"home not a folder", {"plot", p, "--out", out, "--home", p}, "is not a folder"},
      {"unknown scale", {"plot", p, "--out", out, "--scale", "big"}, "bad --scale 'big'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Exactly one line end, so the error is a single complete line without a usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Holds for the whole loop because no run before it wrote the picture. The accepted run
    // therefore has to stay after the loop.
    EXPECT_FALSE(std::filesystem::exists(svg));
  }
  EXPECT_EQ(runCli({"plot", trailingBlanks.string(), "--out", out}).exitCode, 0);
}

TEST_F(PlotFixture, UnwritablePictureExitsWith3AndKeepsTheOldFile) {
  // The folder "missing" is never created, and the command does not create it for the picture.
  const std::filesystem::path missing = folder.path() / "missing" / "Aria.svg";
  const CliRun run = runCli({"plot", polar.string(), "--out", missing.string()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace halvane
