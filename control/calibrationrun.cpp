/*
 * Runs a calibration over a set of logs and puts its findings into the configuration window. All
 * the logs feed a single reader, whose samples and contents then give the result, the report
 * against the settings in use, and the values that can be set. Nothing is computed until every log
 * has been read, so one unreadable file ends the run with a problem and an empty result. Setting
 * the values is a separate step that touches memory, not files.
 */
#include "control/calibrationrun.h"

#include "calibration/calibrationlog.h"
#include "nmea/windows1252.h"
#include "sources/linereader.h"

namespace halvane {

CalibrationRun calibrateLogs(const std::vector<std::filesystem::path> &files,
                             const Settings &inUse) {
  CalibrationRun run;
  CalibrationLogReader reader;
  for (const std::filesystem::path &path : files) {
    reader.startLog();
    FileByteSource file(path);
    if (!file.isOpen()) {
      run.problem = "cannot read " + pathToUtf8(path);
      return run;
    }
    LineReader lines(file);
    std::string_view line;
    while (lines.next(line)) reader.line(line);
    // The loop ends in the same way at the end of the file and on a read error, so the error has
    // to be looked at afterwards.
    if (!file.error().empty()) {
      run.problem = "cannot read " + pathToUtf8(path) + ": " + file.error();
      return run;
    }
  }
  reader.endLog();
  run.result = calibrate(reader.samples(), reader.contents());
  run.report = calibrationReport(run.result, inUse);
  if (std::string note = instrumentTrueWindNote(run.result, reader.contents()); !note.empty()) {
    run.report.push_back(std::move(note));
  }
  run.calibrated = calibratedSettings(run.result);
  return run;
}

std::string setCalibration(const CalibratedSettings &calibrated, Settings &settings,
                           ConfigControls &controls) {
  std::vector<std::string> set;
  if (calibrated.speedoCoefficient) {
    // The edit and the setting take the same text, so the window shows what is in use.
    settings.speedoCoefficient = controls.Edit4 = *calibrated.speedoCoefficient;
    set.push_back("speedo coefficient " + settings.speedoCoefficient);
  }
  if (calibrated.windAngleOffset) {
    settings.windAngleOffset = controls.Edit3 = *calibrated.windAngleOffset;
    set.push_back("wind-angle offset " + settings.windAngleOffset);
  }
  if (calibrated.mastheadRotation) {
    // ConfigControls has no edit for the rotation, so the setting alone takes it.
    settings.mastheadRotation = *calibrated.mastheadRotation;
    set.push_back("masthead rotation " + mastheadRotationText(settings.mastheadRotation));
  }
  if (set.empty()) return "Set: nothing";
  std::string line = "Set:";
  for (std::size_t i = 0; i < set.size(); ++i) line += (i == 0 ? " " : ", ") + set[i];
  return line + " (written when the window closes)";
}

}  // namespace halvane
