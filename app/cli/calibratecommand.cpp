// Finds the speedo factor, the masthead rotation and the folded wind-angle error from the
// logs, and writes them into the settings with --apply.
#include "app/cli/calibratecommand.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/clicommon.h"
#include "app/cli/inputs.h"
#include "calibration/calibration.h"
#include "calibration/calibrationlog.h"
#include "calibration/calibrationplot.h"
#include "calibration/calibrationreport.h"
#include "control/calibrationapply.h"
#include "control/mastheadsetting.h"
#include "files/atomicfile.h"
#include "nmea/windows1252.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli calibrate --home DIR [--apply] [--plot FILE.svg] FILE...\n"
    "Finds from sentence logs (- is standard input) how far the instruments are off:\n"
    "  the speedo factor    speedo speed x factor along the heading, plus a current that\n"
    "                       changes slowly, must give the GPS velocity (needs HDG and\n"
    "                       windows of ten minutes with several headings)\n"
    "  the masthead rotation  half the difference of the folded apparent angle between\n"
    "                       starboard and port at like wind and boat speed (positive: the\n"
    "                       unit reads the wind too far to starboard)\n"
    "  the wind-angle offset  the folded angle error that makes the true wind direction\n"
    "                       agree before and after each tack and gybe (steady sailing only)\n"
    "each with its uncertainty and what it rests on, or why the logs cannot tell it. The logs\n"
    "are read as the instruments sent them, before any correction of DIR/config.\n"
    "  --home DIR       the program's home folder: settings in DIR/config\n"
    "  --apply          write what was found into DIR/config: the speedo coefficient\n"
    "                   (0.01 steps), the wind-angle offset (whole degrees, -10..10) and\n"
    "                   the masthead rotation (tenths of a degree); without it nothing is\n"
    "                   written\n"
    "  --plot FILE.svg  draw the true wind direction's jump at each manoeuvre, the folded\n"
    "                   angles of both tacks and the speeds, before and after\n";

}  // namespace

// Works in stages, so that a bad command line or a log that cannot be read ends the command before
// the settings or the report are written. The arguments come first, then the name of the plot,
// then all logs through one reader, and only then the calibration itself. The report gathers in
// one string while --apply does its work, is printed after it, and the picture comes last.
int runCalibrate(int argc, char **argv) {
  const ParsedCommandLine parsed = parseCommandLine(kCalibrateCommand, argc, argv);
  if (!parsed.commandLine) return parsed.exitCode;
  const CommandLine &arguments = *parsed.commandLine;
  const std::optional<std::string> home = arguments.value("--home");
  const std::optional<std::string> plot = arguments.value("--plot");
  const std::vector<std::string> &files = arguments.files;
  if (!home) return usageError(kCalibrateCommand, "--home DIR is required");
  if (files.empty()) return usageError(kCalibrateCommand, "no input file");
  if (!checkInputs(files)) return kExitUsage;
  Settings settings = readSettingsWithWarnings("calibrate", *home);

  // The picture is refused before anything is read when it would replace an input.
  std::optional<AtomicFileWriter> picture;
  // Without --plot the writer stays empty, which is what the end of the function tests to know
  // whether there is a picture to write.
  if (plot) {
    const std::vector<std::filesystem::path> inputs(files.begin(), files.end());
    picture.emplace(pathFromUtf8(*plot), inputs);
    if (const auto &problem = picture->problem()) {
      printError("calibrate: " + writeProblemText(*problem));
      return exitCodeFor(*problem);
    }
  }

  CalibrationLogReader reader;
  const auto onLine = [&](std::string_view line) {
    reader.line(line);
    // Every line has gone to the reader by now, whatever it holds. The result only tells
    // streamInputs whether a '$' or '!', the characters that start an NMEA 0183 sentence, stands
    // anywhere in the line, so text before the sentence does no harm.
    return line.find('$') != std::string_view::npos || line.find('!') != std::string_view::npos;
  };
  // Each input is a log of its own: its clock starts afresh.
  for (const std::string &file : files) {
    reader.startLog();
    // Files are streamed one at a time, rather than as one list, so that startLog falls between
    // them. One failure ends the command, even when earlier files were read well.
    if (!streamInputs(std::vector<std::string>{file}, "calibrate", onLine, [] {})) {
      return kExitUsage;
    }
  }
  // Closes the last log, and must come before samples() and contents() are used for the result.
  reader.endLog();

  const CalibrationResult result = calibrate(reader.samples(), reader.contents());
  std::string out;
  // Built before applyCalibration runs, so the report is made with the settings as they were read,
  // not with the values about to be written.
  for (const std::string &line : calibrationReport(result, settings)) out += line + "\n";
  if (const std::string note = instrumentTrueWindNote(result, reader.contents()); !note.empty()) {
    out += note + "\n";
  }
  if (reader.contents().clockFromLines) {
    printWarning("calibrate", "a log without RMC times is taken at ten lines a second");
  }

  // A settings file that cannot be written changes the exit code but stops nothing: the other
  // failures are still listed, and the report and the picture still come out.
  int exitCode = kExitOk;
  if (arguments.has("--apply")) {
    const CalibratedSettings calibrated = calibratedSettings(result);
    for (const std::string &note : calibrated.notes) printWarning("calibrate", note);
    const AppliedCalibration applied =
        applyCalibration(pathFromUtf8(*home) / "config", calibrated, settings);
    out += applied.summary + "\n";
    for (const SettingsFileResult &failure : applied.failures) {
      printError("calibrate: cannot write " + pathToUtf8(failure.path) + ": " + failure.reason);
      exitCode = kExitWriteFailed;
    }
  } else {
    out += "written: nothing (--apply writes the settings)\n";
  }
  // The result can be ignored here because writeOut keeps the first error for finishOutput.
  writeOut(out);

  // By now the report is out and the settings are written, so a picture that fails undoes neither;
  // its own exit code then replaces the one kept so far.
  if (picture) {
    picture->write(calibrationPlotSvg(result));
    if (const auto problem = picture->commit()) {
      printError("calibrate: " + writeProblemText(*problem));
      return exitCodeFor(*problem);
    }
  }
  return exitCode;
}

namespace {

// An empty value name makes --apply a flag, which takes no word after it. The other two names also
// steer the shell completion: DIR offers folders, FILE.svg offers files.
constexpr OptionRow kCalibrateOptions[] = {
    {"--home", "DIR"}, {"--apply", ""}, {"--plot", "FILE.svg"}};

}  // namespace

const CommandRow kCalibrateCommand = {
    "calibrate",      "find the speedo factor, masthead rotation and wind-angle offset from logs",
    kUsage,           kCalibrateOptions,
    Arguments::Files, runCalibrate};

}  // namespace halvane::cli
