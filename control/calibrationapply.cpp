/*
 * Carries the corrections a calibration found into the live settings and, file by file, onto disk,
 * then sums them up in one line. Each correction that is present takes the same path: into the
 * settings, into its file, then through the note lambda, which sorts the result into the written
 * list or the failures. A failed write neither stops the ones after it nor takes the new value
 * back out of the settings.
 */
#include "control/calibrationapply.h"

#include <string>
#include <vector>

#include "control/mastheadsetting.h"
#include "control/settingsstore.h"

namespace halvane {

AppliedCalibration applyCalibration(const std::filesystem::path &configFolder,
                                    const CalibratedSettings &calibrated, Settings &settings) {
  AppliedCalibration applied;
  std::vector<std::string> written;
  // Wants the folder above configFolder, which must come without a trailing separator: the
  // parent_path of "home/config/" is "home/config", not "home".
  const SettingPaths paths = buildSettingPaths(configFolder.parent_path());
  const auto note = [&](const SettingsFileResult &result, const std::string &what) {
    if (result.outcome == SettingsFileResult::Outcome::done) {
      written.push_back(what);
    } else {
      // Every outcome but done ends up here and is turned into failed, with a stock reason if it
      // brought none.
      SettingsFileResult failure = result;
      if (failure.reason.empty()) failure.reason = "cannot be created";
      failure.outcome = SettingsFileResult::Outcome::failed;
      applied.failures.push_back(failure);
    }
  };
  if (calibrated.speedoCoefficient) {
    settings.speedoCoefficient = *calibrated.speedoCoefficient;
    note(writeSettingsFile(paths.speedoCoefficient, textFileBytes({settings.speedoCoefficient})),
         "speedo coefficient " + settings.speedoCoefficient);
  }
  if (calibrated.windAngleOffset) {
    settings.windAngleOffset = *calibrated.windAngleOffset;
    note(writeSettingsFile(paths.windAngleOffset, textFileBytes({settings.windAngleOffset})),
         "wind-angle offset " + settings.windAngleOffset);
  }
  if (calibrated.mastheadRotation) {
    settings.mastheadRotation = *calibrated.mastheadRotation;
    note(writeMastheadRotation(configFolder, settings),
         "masthead rotation " + mastheadRotationText(settings.mastheadRotation));
  }
  if (written.empty()) {
    applied.summary = "written: nothing";
  } else {
    applied.summary = "written:";
    for (std::size_t i = 0; i < written.size(); ++i) {
      applied.summary += (i == 0 ? " " : ", ") + written[i];
    }
  }
  return applied;
}

}  // namespace halvane
