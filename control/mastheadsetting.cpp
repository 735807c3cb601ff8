/*
 * Moves the masthead rotation between Settings, its one-line file and an edit's text, in tenths of
 * a degree everywhere but in the edit, which uses degrees. Reading changes Settings only once the
 * whole first line has parsed, so each earlier return leaves the value in use. Values from the
 * file and from the edit end in the same clamp, but only the file's reader reports it.
 */
#include "control/mastheadsetting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "calibration/calibrationreport.h"
#include "control/settingsfiles.h"
#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr std::size_t kRotationFileBytes = 256;

}  // namespace

std::filesystem::path mastheadRotationPath(const std::filesystem::path &configFolder) {
  return configFolder / "confrotation";
}

SettingsFileResult readMastheadRotation(const std::filesystem::path &configFolder,
                                        Settings &settings) {
  SettingsFileResult result;
  const auto bytes =
      readSettingsFile(mastheadRotationPath(configFolder), kRotationFileBytes, result);
  if (!bytes) return result;
  const std::vector<std::string> lines = textFileLines(*bytes);
  // With no line at all the value stays and no warning is added; lines after the first are
  // ignored.
  if (lines.empty()) return result;
  const std::string &line = lines.front();
  std::int64_t tenths = 0;
  const char *begin = line.data();
  const char *end = line.data() + line.size();
  // std::from_chars accepts '-' but not '+', so a leading plus is stepped over first.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, ec] = std::from_chars(begin, end, tenths);
  // The number must use up the line: "12.5" stops at the point and is refused, as is one too large
  // for 64 bits.
  if (begin == end || ec != std::errc() || stop != end) {
    result.warning = "the masthead rotation '" + line +
                     "' is not a whole number of tenths of a degree; it is not used";
    return result;
  }
  if (tenths < -kMastheadRotationLimit || tenths > kMastheadRotationLimit) {
    const std::int64_t bounded =
        std::clamp<std::int64_t>(tenths, -kMastheadRotationLimit, kMastheadRotationLimit);
    result.warning = "a masthead rotation of " + line + " tenths of a degree lies beyond " +
                     "-200..200; " + std::to_string(bounded) + " is used";
    tenths = bounded;
  }
  settings.mastheadRotation = static_cast<std::int32_t>(tenths);
  return result;
}

SettingsFileResult writeMastheadRotation(const std::filesystem::path &configFolder,
                                         const Settings &settings) {
  return writeSettingsFile(mastheadRotationPath(configFolder),
                           textFileBytes({std::to_string(settings.mastheadRotation)}));
}

std::string mastheadRotationEditText(std::int32_t tenths) { return mastheadRotationText(tenths); }

std::optional<std::int32_t> mastheadRotationFromEdit(const std::string &text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  double degrees = 0;
  const auto [stop, ec] =
      std::from_chars(t.data(), t.data() + t.size(), degrees, std::chars_format::fixed);
  // The fixed format stops "1e2" at the 'e', but "inf" and "nan" still parse, so the finite test
  // keeps them from the rounding.
  if (ec != std::errc() || stop != t.data() + t.size() || !std::isfinite(degrees)) {
    return std::nullopt;
  }
  // Bounded before rounding so that the result fits a long. "2.54" gives 25 tenths; "30" gives
  // 300, then 200.
  const long tenths = std::lround(std::clamp(degrees, -1000.0, 1000.0) * 10);
  return static_cast<std::int32_t>(
      std::clamp<long>(tenths, -kMastheadRotationLimit, kMastheadRotationLimit));
}

}  // namespace halvane
