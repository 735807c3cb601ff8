// Draws a polar file as the diagram window draws it and writes the picture as SVG, so a
// skipper can share or print a polar without the windowed program.
#include "app/cli/plotcommand.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli/clicommon.h"
#include "control/configcontrols.h"
#include "control/settingsstore.h"
#include "displays/diagramdrawing.h"
#include "displays/svgcanvas.h"
#include "files/atomicfile.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "types/settings.h"

namespace halvane::cli {

namespace {

// The size range, the defaults and the 18 curves are typed out here as plain text, while the
// checks and the summary line take them from constants. A change to kLargestSize, the diagram's
// size constants or kPolarColumns needs the same change in this text.
constexpr const char *kUsage =
    "usage: halvane-cli plot FILE.pl --out FILE.svg [--home DIR] [--width W] [--height H]\n"
    "                        [--scale fit|fixed]\n"
    "Draws the polar as the diagram window does, grid and one curve per wind speed, and\n"
    "writes it as an SVG picture.\n"
    "  --out FILE.svg  the picture to write (required); written whole or not at all\n"
    "  --home DIR      take the curve and background colours from DIR/config/confcouleur\n"
    "  --width W       the picture's width in pixels, 300..10000 (default 711)\n"
    "  --height H      the picture's height in pixels, 300..10000 (default 599)\n"
    "  --scale fit     (default) the curves from 24 to 180 degrees and up to their highest\n"
    "                  speed fill the picture, every angle label inside, with a key of the\n"
    "                  wind speeds and the polar's name\n"
    "  --scale fixed   the design scale: pixels per knot from the width alone, rings of 3\n"
    "                  to 18 knots, no key and no name in the picture\n"
    "Every wind speed is drawn: the curves ticked in the main window are not kept between\n"
    "runs. Without a colour file (no --home, or no confcouleur in it) the curves get a default\n"
    "palette on a cream background, since the program's start colours are all black.\n"
    "Prints one line: points=N curves=18 colours=file|default size=WxH\n";

// Inclusive, and the same limit for width and height; the lower limit is the diagram's own
// kDiagramMinimumSize.
constexpr int kLargestSize = 10000;

// One colour per wind speed, 0x00BBGGRR, told apart on a cream background: the light winds
// blue and green, the strong winds red and purple.
constexpr std::array<Colour, kPolarColumns> kDefaultCurveColours = {
    0xB4771F, 0x0E7FFF, 0x2CA02C, 0x2827D6, 0xBD6794, 0x4B568C, 0xC277E3, 0x7F7F7F, 0x22BDBC,
    0xCFBE17, 0x793B39, 0x397963, 0x316D8C, 0x393C84, 0x73417B, 0xBD8231, 0x0D55E6, 0x54A331};
// In the same 0x00BBGGRR order: blue F0, green FB, red FF, so red is the strongest part.
constexpr Colour kDefaultBackground = 0xF0FBFF;  // cream

// Gives the fallback, unchecked, when the option is absent. A value that is not a whole number or
// is out of range gives nullopt and fills problem with the text for the usage error: "--width
// 10000" passes, "--width 10001" does not. problem is left alone on success.
std::optional<int> sizeOption(const CommandLine &arguments, std::string_view option, int fallback,
                              std::string &problem) {
  const auto text = arguments.value(option);
  if (!text) return fallback;
  const auto value = textToInt(*text);
  if (!value || *value < kDiagramMinimumSize || *value > kLargestSize) {
    problem = "bad " + std::string(option) + " '" + *text + "': expected a whole number of " +
              std::to_string(kDiagramMinimumSize) + ".." + std::to_string(kLargestSize) + " pixels";
    return std::nullopt;
  }
  return *value;
}

}  // namespace

// Every option but the home folder is checked before a file is read, and the picture is drawn in
// memory before anything is written, so a failure up to then leaves the output file untouched. The
// summary comes last, and so is printed only once the picture has been written.
int runPlot(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kPlotCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  if (arguments.files.empty()) return usageError(kPlotCommand, "no polar file");
  if (arguments.files.size() > 1) return usageError(kPlotCommand, "one polar file only");
  const std::string &polarPath = arguments.files.front();
  const auto out = arguments.value("--out");
  if (!out) return usageError(kPlotCommand, "--out FILE.svg is required");
  // Standard output carries the summary line: the picture needs a file of its own.
  if (*out == "-") return usageError(kPlotCommand, "--out - is standard output; give a file name");
  std::string problem;
  const auto width = sizeOption(arguments, "--width", kDiagramDesignWidth, problem);
  if (!width) return usageError(kPlotCommand, problem);
  const auto height = sizeOption(arguments, "--height", kDiagramDesignHeight, problem);
  if (!height) return usageError(kPlotCommand, problem);
  // An explicit "fit" passes both tests below and leaves this default standing; any other word but
  // "fixed" is a usage error.
  DiagramScale scale = DiagramScale::Fit;
  if (const auto text = arguments.value("--scale")) {
    if (*text == "fixed") {
      scale = DiagramScale::Fixed;
    } else if (*text != "fit") {
      return usageError(kPlotCommand, "bad --scale '" + *text + "': expected fit or fixed");
    }
  }

  // The reader of every load of a polar, which refuses what is not a polar file.
  PolarTable table;
  const ReadResult polarRead = readPolarFile(pathFromUtf8(polarPath), table);
  if (!polarRead.read) {
    // The error_code form of is_directory does not throw: if the path cannot be examined it
    // returns false, and the reader's own reason is printed instead.
    std::error_code ec;
    if (!polarRead.problem) {
      printError("plot: cannot read polar file '" + polarPath + "': no such file");
    } else if (std::filesystem::is_directory(pathFromUtf8(polarPath), ec)) {
      printError("plot: cannot read polar file '" + polarPath + "': not a readable file");
    } else {
      printError("plot: polar file '" + polarPath + "': " + polarRead.problem->reason);
    }
    return kExitUsage;
  }

  ColourSlots colours;
  bool coloursFromFile = false;
  if (const auto home = arguments.value("--home")) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*home, ec)) {
      printError("plot: home folder '" + *home + "' is not a folder");
      return kExitUsage;
    }
    // These settings live only inside this block, as the place the store loads into; the colours
    // are copied out before they go.
    Settings settings;
    ConfigControls controls;
    SettingsStore store(buildSettingPaths(*home), settings, controls);
    const SettingsFileResult read = store.loadColours();
    if (read.failed()) {
      printError("plot: cannot read colour file '" + read.path.string() + "': " + read.reason);
      return kExitUsage;
    }
    // A load that neither failed nor finished as done is no error: the flag stays false and the
    // default palette is used.
    coloursFromFile = read.outcome == SettingsFileResult::Outcome::done;
    colours = settings.colours;
  }
  // Replaces just the curve colours and the background; the remaining slots keep the values they
  // already have.
  if (!coloursFromFile) {
    colours.curveColours = kDefaultCurveColours;
    colours.graphBackground = kDefaultBackground;
  }

  // The window's caption for the polar's usual label "Polar of NAME".
  const std::string label =
      std::string("Polar of ") + std::filesystem::path(polarPath).stem().string();
  const std::string caption = "Graphic " + textAfter(label, "Polaire");
  // The canvas gets the caption at either scale, but only the fit drawing below is also given it
  // to put in its frame.
  SvgCanvas svg(*width, *height, caption);
  CurveTicks ticks;
  ticks.fill(true);
  DiagramDrawing drawing;
  if (scale == DiagramScale::Fixed) {
    drawPolarDiagram(drawing, svg, DiagramSize{*width, *height}, table, colours, ticks);
  } else {
    drawDiagram(drawing, svg, DiagramFrame{{*width, *height}, scale, 4, caption}, table, colours,
                ticks);
  }

  const std::vector<std::filesystem::path> inputs = {pathFromUtf8(polarPath)};
  // A returned value means failure, and it decides both the message and the exit code.
  if (const auto failed = writeFileAtomically(pathFromUtf8(*out), svg.document(), inputs)) {
    printError("plot: " + writeProblemText(*failed));
    return exitCodeFor(*failed);
  }
  // Counted from the offsets the drawing left behind, so this has to follow the draw call. An
  // offset equal to a default Point counts as no point: a column with two such offsets and three
  // others adds 3.
  int points = 0;
  for (const auto &column : drawing.pointOffsets) {
    for (const Point &offset : column) points += offset != Point{} ? 1 : 0;
  }
  // curves is the fixed number of wind speed columns, also when some of them hold no points.
  const std::string summary =
      "points=" + std::to_string(points) + " curves=" + std::to_string(kPolarColumns) +
      " colours=" + (coloursFromFile ? "file" : "default") + " size=" + std::to_string(*width) +
      "x" + std::to_string(*height) + "\n";
  writeOut(summary);
  return kExitOk;
}

namespace {

// The names must match the strings runPlot asks for, since it looks each value up by name.
constexpr OptionRow kPlotOptions[] = {
    {"--out", "FILE.svg"}, {"--home", "DIR"},        {"--width", "W"},
    {"--height", "H"},     {"--scale", "fit|fixed"},
};

}  // namespace

// runPlot hands this row to the parser and to usageError, and the row in turn points back to
// runPlot. Arguments::Files lets file names through without fixing their number; runPlot itself
// insists on exactly one.
const CommandRow kPlotCommand = {
    "plot",           "draw a polar file as an SVG picture of the diagram",
    kUsage,           kPlotOptions,
    Arguments::Files, runPlot};

}  // namespace halvane::cli
