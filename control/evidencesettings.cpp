/*
 * Loads, saves and edits the recording options, which are three one-byte flags and one text file
 * of steady sailing limits in the config folder. Reading changes the caller's settings in place,
 * so whatever they held before stays wherever a file or line gives nothing usable. Limits from the
 * file and from the window both pass through steadyLimitsOf before they are kept. The remaining
 * functions turn the settings into what the configuration window shows and put an edit or a
 * refusal back into settings or words.
 */
#include "control/evidencesettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "measure/steadysailing.h"
#include "nmea/GPS.h"
#include "nmea/calchaine.h"

namespace halvane {

namespace {

constexpr std::size_t kLimitsFileBytes = 4096;

// The flag is assigned only when readFlagFile yields a value, so the caller's value survives
// otherwise; the result is handed to noteFailure either way.
void readFlag(const std::filesystem::path &path, std::uint8_t &flag,
              SettingsFileFailures &failures) {
  SettingsFileResult result;
  if (const auto read = readFlagFile(path, result)) flag = *read;
  noteFailure(failures, result);
}

// A line that reads as a number, or nothing.
std::optional<double> numberOn(const std::vector<std::string> &lines, std::size_t index) {
  if (index >= lines.size() || lines[index].empty()) return std::nullopt;
  const double value = textToReal(lines[index]);
  // A result of 0 counts only if the line is made of zeros and points: "0.00" is a number, while
  // "abc" read as 0 is not.
  if (value == 0 && lines[index].find_first_not_of("0.") != std::string::npos) return std::nullopt;
  return value;
}

void addProblem(std::string &warning, const std::string &problem) {
  warning += (warning.empty() ? "" : "; ") + problem;
}

// The line as a warning shows it: control bytes escaped, a long line cut short.
std::string shownLine(const std::string &line) {
  constexpr std::size_t kShown = 40;
  // Cut before escaping, so no escape sequence is split, though the shown text can exceed 40
  // characters when control bytes are escaped.
  const std::string shown = escapeControlBytes(line.substr(0, kShown));
  return line.size() > kShown ? shown + "..." : shown;
}

// A limit from its line: a line that is there but no number is not used; a number outside
// [low, high] is brought within. A warning for either.
void readLimit(const std::vector<std::string> &lines, std::size_t index, std::string_view what,
               double low, double high, double &value, std::string &warning) {
  if (index >= lines.size() || lines[index].empty()) return;
  const auto read = numberOn(lines, index);
  if (!read) {
    addProblem(warning, std::string(what) + " '" + shownLine(lines[index]) + "' is not a number; " +
                            realToText(value, 4, 1) + " is used");
    return;
  }
  // Stored as read, even out of bounds: the clamped value below serves the warning only, and
  // readEvidenceSettings passes the limits through steadyLimitsOf afterwards.
  value = *read;
  if (*read < low || *read > high) {
    const double bounded = std::clamp(*read, low, high);
    addProblem(warning, std::string(what) + " " + shownLine(lines[index]) + " is outside " +
                            realToText(low, 4, 1) + ".." + realToText(high, 4, 1) + "; " +
                            realToText(bounded, 4, 1) + " is used");
  }
}

}  // namespace

EvidenceSettingPaths evidenceSettingPaths(const std::filesystem::path &configFolder) {
  return {configFolder / "confpoints", configFolder / "confsteady", configFolder / "confestimate",
          configFolder / "confsteadylimits"};
}

SettingsFileFailures readEvidenceSettings(const std::filesystem::path &configFolder,
                                          EvidenceSettings &settings) {
  const EvidenceSettingPaths paths = evidenceSettingPaths(configFolder);
  SettingsFileFailures failures;
  readFlag(paths.keepPoints, settings.keepPoints, failures);
  readFlag(paths.steadyOnly, settings.steadyOnly, failures);
  readFlag(paths.estimateCells, settings.estimateCells, failures);

  SettingsFileResult result;
  const auto bytes = readSettingsFile(paths.steadyLimits, kLimitsFileBytes, result);
  if (bytes) {
    const std::vector<std::string> lines = textFileLines(*bytes);
    readLimit(lines, 0, "the turn rate", kLowestTurnRateLimit, kHighestTurnRateLimit,
              settings.maxTurnRate, result.warning);
    readLimit(lines, 1, "the speed spread", kLowestSpeedSpreadLimit, kHighestSpeedSpreadLimit,
              settings.maxSpeedSpread, result.warning);
    // Starts from the value in use, so a missing or unusable third line rounds back to the same
    // whole seconds.
    double settle = settings.settleSeconds;
    readLimit(lines, 2, "the settle time", 0, kHighestSettleSeconds, settle, result.warning);
    // Bounded before rounding, because a huge number would not fit an int: 12.6 gives 13, -5 gives
    // 0 and 1e12 gives 1000000, which steadyLimitsOf then takes up.
    settings.settleSeconds = static_cast<int>(std::lround(std::fmin(std::fmax(settle, 0), 1e6)));
    const SteadyLimits limits = steadyLimitsOf(settings);
    settings.maxTurnRate = limits.maxTurnRate;
    settings.maxSpeedSpread = limits.maxSpeedSpread;
    settings.settleSeconds = limits.settleSeconds;
  }
  // Comes after the limits are read, since readLimit adds its warnings to this same result.
  noteFailure(failures, result);
  return failures;
}

SettingsFileFailures writeEvidenceSettings(const std::filesystem::path &configFolder,
                                           const EvidenceSettings &settings) {
  const EvidenceSettingPaths paths = evidenceSettingPaths(configFolder);
  SettingsFileFailures failures;
  const auto flag = [](std::uint8_t value) {
    // The byte's value is 0 or 1, not the character '0' or '1'; any nonzero flag is written as 1.
    return std::string(1, static_cast<char>(value != 0 ? 1 : 0));
  };
  noteFailure(failures, writeSettingsFile(paths.keepPoints, flag(settings.keepPoints)));
  noteFailure(failures, writeSettingsFile(paths.steadyOnly, flag(settings.steadyOnly)));
  noteFailure(failures, writeSettingsFile(paths.estimateCells, flag(settings.estimateCells)));
  // The order of these lines must match the indexes 0, 1 and 2 in readEvidenceSettings. The first
  // two are rounded by steadyLimitText, so a limit can come back slightly different from the one
  // in memory.
  noteFailure(failures, writeSettingsFile(paths.steadyLimits,
                                          textFileBytes({steadyLimitText(settings.maxTurnRate),
                                                         steadyLimitText(settings.maxSpeedSpread),
                                                         std::to_string(settings.settleSeconds)})));
  return failures;
}

EvidenceControls evidenceControlsOf(const EvidenceSettings &settings) {
  EvidenceControls controls;
  controls.estimateCells = settings.estimateCells != 0;
  // Only the display is forced: settings.keepPoints is left alone, so once the estimate is cleared
  // the box shows the user's own choice again.
  controls.keepPoints = settings.keepPoints != 0 || controls.estimateCells;
  controls.keepPointsEnabled = !controls.estimateCells;
  controls.steadyOnly = settings.steadyOnly != 0;
  controls.limitsEnabled = controls.steadyOnly;
  return controls;
}

void setEvidenceOption(EvidenceSettings &settings, EvidenceOption option, bool on) {
  const std::uint8_t value = on ? 1 : 0;
  switch (option) {
    case EvidenceOption::KeepPoints:
      settings.keepPoints = value;
      break;
    case EvidenceOption::SteadyOnly:
      settings.steadyOnly = value;
      break;
    case EvidenceOption::EstimateCells:
      settings.estimateCells = value;
      break;
  }
}

void setSteadyLimit(EvidenceSettings &settings, SteadyLimit limit, double value) {
  switch (limit) {
    case SteadyLimit::TurnRate:
      settings.maxTurnRate = value;
      break;
    case SteadyLimit::SpeedSpread:
      settings.maxSpeedSpread = value;
      break;
    case SteadyLimit::SettleSeconds:
      // A value that is not finite leaves the settle time as it was, since it cannot be rounded to
      // an int.
      settings.settleSeconds =
          std::isfinite(value) ? static_cast<int>(std::lround(std::fmin(std::fmax(value, 0), 1e6)))
                               : settings.settleSeconds;
      break;
  }
  const SteadyLimits limits = steadyLimitsOf(settings);
  settings.maxTurnRate = limits.maxTurnRate;
  settings.maxSpeedSpread = limits.maxSpeedSpread;
  settings.settleSeconds = limits.settleSeconds;
}

std::string steadyLimitRefusal(SteadyLimit limit, double value, std::string_view typed,
                               double current) {
  double lowest = 0;
  double highest = kHighestSettleSeconds;
  if (limit == SteadyLimit::TurnRate) {
    lowest = kLowestTurnRateLimit;
    highest = kHighestTurnRateLimit;
  } else if (limit == SteadyLimit::SpeedSpread) {
    lowest = kLowestSpeedSpreadLimit;
    highest = kHighestSpeedSpreadLimit;
  }
  std::string bound;
  // NaN compares false with both bounds, so without the isfinite test it would fall through to the
  // empty text that means accepted.
  if (!std::isfinite(value) || value > highest) {
    bound = "at most " + steadyLimitText(highest);
  } else if (value < lowest) {
    bound = "at least " + steadyLimitText(lowest);
  } else {
    return {};
  }
  return std::string(typed) + " is refused: " + bound + "; the limit stays " +
         steadyLimitText(current);
}

std::string steadyLimitText(double value) {
  const std::string text = realToText(value, 3, 1);
  // An empty text becomes "0", as readLimit would take an empty line in the file for a missing one
  // and keep another value.
  return text.empty() ? "0" : text;
}

}  // namespace halvane
