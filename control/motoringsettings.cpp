/*
 * Loads, saves and edits the settings for leaving out motoring: a one-byte flag file and a
 * two-line text file of limits. The files are read separately, so a fault in one does not stop the
 * other, and both results go through noteFailure into the returned failures. Limits from the file
 * and from the edits pass the same wholeNumber parse and a clamp to the same bounds, but only the
 * file's reader words a warning; a refused edit text is dropped silently.
 */
#include "control/motoringsettings.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

#include "measure/motoring.h"

namespace halvane {

namespace {

constexpr std::size_t kLimitsFileBytes = 4096;

// A whole number, with no sign but '-', nothing around it.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  const char *end = text.data() + text.size();
  // from_chars skips no blanks and takes no '+', and the end test refuses leftovers: " 12", "+12"
  // and "12 rpm" all give nothing, as does a number that overflows long long.
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A limit read from its line: nothing when it is no whole number (the value in use stays),
// else the value brought within [low, high]. A warning for either fault.
void readLimit(const std::vector<std::string> &lines, std::size_t index, std::string_view what,
               int low, int high, int &value, std::string &warning) {
  // A file that ends after its first line keeps the settle time in use, without a warning.
  if (index >= lines.size()) return;
  const auto read = wholeNumber(lines[index]);
  std::string problem;
  if (!read) {
    problem = std::string(what) + " '" + lines[index] + "' is not a whole number; " +
              std::to_string(value) + " is used";
  } else {
    // Clamped while still long long: with a 32-bit int, 4294967396 narrowed first would come out
    // as 100 and pass as in range.
    const auto bounded = static_cast<int>(std::clamp<long long>(*read, low, high));
    if (bounded != *read) {
      problem = std::string(what) + " " + lines[index] + " is outside " + std::to_string(low) +
                ".." + std::to_string(high) + "; " + std::to_string(bounded) + " is used";
    }
    value = bounded;
  }
  // Both limits share one warning text, so a second problem is appended after "; " instead of
  // replacing the first.
  if (!problem.empty()) warning += (warning.empty() ? "" : "; ") + problem;
}

}  // namespace

MotoringSettingPaths motoringSettingPaths(const std::filesystem::path &configFolder) {
  return {configFolder / "confmotoring", configFolder / "confmotoringlimits"};
}

SettingsFileFailures readMotoringSettings(const std::filesystem::path &configFolder,
                                          MotoringSettings &settings) {
  const MotoringSettingPaths paths = motoringSettingPaths(configFolder);
  SettingsFileFailures failures;

  SettingsFileResult flag;
  if (const auto bytes = readSettingsFile(paths.leaveOut, 1, flag); bytes && !bytes->empty()) {
    // Taken as unsigned because, where char is signed, the byte 200 would become -56 and pass the
    // test below.
    const auto value = static_cast<unsigned char>((*bytes)[0]);
    if (value <= 1) {
      settings.leaveOut = value;
    } else {
      flag.warning =
          "holds the byte " + std::to_string(value) + ", neither 0 nor 1; it is not used";
    }
  }
  noteFailure(failures, flag);

  SettingsFileResult limits;
  if (const auto bytes = readSettingsFile(paths.limits, kLimitsFileBytes, limits)) {
    const std::vector<std::string> lines = textFileLines(*bytes);
    // The index is the line's place in the file and must match the order in which
    // writeMotoringSettings writes the limits.
    readLimit(lines, 0, "the rpm threshold", kLowestRpmThreshold, kHighestRpmThreshold,
              settings.rpmThreshold, limits.warning);
    readLimit(lines, 1, "the settle time", 0, kHighestMotoringSettle, settings.settleSeconds,
              limits.warning);
  }
  noteFailure(failures, limits);
  return failures;
}

SettingsFileFailures writeMotoringSettings(const std::filesystem::path &configFolder,
                                           const MotoringSettings &settings) {
  const MotoringSettingPaths paths = motoringSettingPaths(configFolder);
  SettingsFileFailures failures;
  // Any nonzero flag is written as the byte 1, since the reader refuses bytes above 1.
  noteFailure(
      failures,
      writeSettingsFile(paths.leaveOut, std::string(1, static_cast<char>(settings.leaveOut != 0))));
  noteFailure(
      failures,
      writeSettingsFile(paths.limits, textFileBytes({std::to_string(rpmThresholdOf(settings)),
                                                     std::to_string(motoringSettleOf(settings))})));
  return failures;
}

MotoringControls motoringControlsOf(const MotoringSettings &settings) {
  MotoringControls controls;
  controls.leaveOut = settings.leaveOut != 0;
  controls.limitsEnabled = controls.leaveOut;
  controls.rpmThreshold = std::to_string(rpmThresholdOf(settings));
  controls.settleSeconds = std::to_string(motoringSettleOf(settings));
  return controls;
}

void setMotoringLimit(MotoringSettings &settings, MotoringLimit limit, std::string_view text) {
  const auto value = wholeNumber(text);
  if (!value) return;
  if (limit == MotoringLimit::RpmThreshold) {
    // With the bounds 1..5000, a typed "0" becomes 1 and "9000" becomes 5000.
    settings.rpmThreshold =
        static_cast<int>(std::clamp<long long>(*value, kLowestRpmThreshold, kHighestRpmThreshold));
  } else {
    settings.settleSeconds =
        static_cast<int>(std::clamp<long long>(*value, 0, kHighestMotoringSettle));
  }
}

}  // namespace halvane
