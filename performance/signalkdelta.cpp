/*
 * Builds the JSON text of one delta by appending strings, with helpers for JSON strings and UTC
 * times. signalKDelta passes each value with its unit factor to a Values list, which drops what is
 * missing, and puts the envelope around the list only if something is left in it. Nothing is kept
 * between calls.
 */
#include "performance/signalkdelta.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// to_chars writes a decimal point in every locale, as JSON needs. Six significant digits are kept:
// 6.85 knots come out as 3.52394 m/s.
std::string number(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

class Values {
 public:
  void add(std::string_view path, const std::optional<double> &value, double factor) {
    // JSON has no number for NaN or infinity, so such a value is left out like a missing one.
    if (!value || !std::isfinite(*value)) return;
    if (!text_.empty()) text_ += ',';
    text_ += "{\"path\":\"performance.";
    text_ += path;
    text_ += "\",\"value\":";
    text_ += number(*value * factor);
    text_ += '}';
  }
  const std::string &text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 character beyond ASCII are negative and would
    // pass for control characters. As unsigned they are 0x80 or more and are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string isoTimestamp(long long millisecondsSinceEpoch) {
  using namespace std::chrono;
  const sys_time<milliseconds> time{milliseconds{millisecondsSinceEpoch}};
  // floor goes to the earlier day even before 1970, which keeps the time of day from being
  // negative: -1 gives 1969-12-31T23:59:59.999Z.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char buffer[40];
  std::snprintf(
      buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return buffer;
}

std::string signalKDelta(const DeckValues &values, std::string_view timestamp) {
  const double radian = degreesToRadians(1);
  Values list;
  list.add("polarSpeed", values.polarSpeed, kMetresPerSecondPerKnot);
  list.add("polarSpeedRatio", values.polarRatio, 1);
  list.add("targetSpeed", values.targetSpeed, kMetresPerSecondPerKnot);
  list.add("targetAngle", values.targetAngle, radian);
  list.add("beatAngle", values.beatAngle, radian);
  list.add("beatAngleTargetSpeed", values.beatSpeed, kMetresPerSecondPerKnot);
  list.add("gybeAngle", values.gybeAngle, radian);
  list.add("gybeAngleTargetSpeed", values.gybeSpeed, kMetresPerSecondPerKnot);
  list.add("velocityMadeGood", values.vmg, kMetresPerSecondPerKnot);
  list.add("tackMagnetic", values.otherTackHeading, radian);
  if (list.text().empty()) return {};
  std::string delta = "{\"context\":\"vessels.self\",\"updates\":[{\"source\":{\"label\":";
  delta += jsonString(kSignalKSourceLabel);
  delta += '}';
  if (!timestamp.empty()) {
    delta += ",\"timestamp\":";
    delta += jsonString(timestamp);
  }
  delta += ",\"values\":[";
  delta += list.text();
  delta += "]}]}";
  return delta;
}

}  // namespace halvane
