#include "calibration/calibrationlog.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr double kFreshSeconds = 3;
constexpr double kLinesPerSecond = 10;
constexpr std::size_t kMostFields = 24;

// The fields of a sentence between its address and its '*', blanks dropped; at most
// kMostFields of them.
struct Fields {
  std::array<std::string_view, kMostFields> field{};
  std::size_t count = 0;
  std::string_view operator[](std::size_t i) const {
    return i < count ? field[i] : std::string_view{};
  }
};

Fields splitFields(std::string_view sentence) {
  Fields fields;
  const std::size_t star = sentence.find('*');
  std::string_view body = sentence.substr(0, star);
  while (fields.count < kMostFields) {
    const std::size_t comma = body.find(',');
    std::string_view piece = body.substr(0, comma);
    while (!piece.empty() && static_cast<unsigned char>(piece.front()) <= 32)
      piece.remove_prefix(1);
    while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= 32) piece.remove_suffix(1);
    fields.field[fields.count++] = piece;
    if (comma == std::string_view::npos) break;
    body.remove_prefix(comma + 1);
  }
  return fields;
}

// Readings beyond any boat's or wind's are no readings.
constexpr double kHighestSpeed = 200;  // knots
constexpr double kHighestAngle = 1e6;  // degrees, before they are brought into a turn

// A plain decimal number; nothing for an empty or malformed field, or one beyond any reading.
std::optional<double> number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > kHighestAngle) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> speed(std::string_view text) {
  const auto value = number(text);
  if (!value || *value < 0 || *value > kHighestSpeed) return std::nullopt;
  return value;
}

// hhmmss or hhmmss.ss as seconds of the day.
std::optional<double> timeOfDay(std::string_view text) {
  if (text.size() < 6) return std::nullopt;
  const auto digits = [&](std::size_t at) -> int {
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
  };
  const int h = digits(0);
  const int m = digits(2);
  const int s = digits(4);
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60) return std::nullopt;
  double fraction = 0;
  if (text.size() > 6) {
    if (text[6] != '.') return std::nullopt;
    double scale = 0.1;
    for (std::size_t i = 7; i < text.size(); ++i, scale /= 10) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      fraction += (text[i] - '0') * scale;
    }
  }
  return h * 3600.0 + m * 60.0 + s + fraction;
}

// Knots from a wind speed and its unit (N knots, K km/h, M m/s; anything else is taken as
// knots, as the program's decoder does).
double knots(double speed, std::string_view unit) {
  if (unit == "K") return speed / 1.852;
  if (unit == "M") return speed * 3600.0 / 1852.0;
  return speed;
}

bool typeIs(std::string_view address, std::string_view type) {
  if (address.size() < 6) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    const char c = address[3 + i];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    if (upper != type[i]) return false;
  }
  return true;
}

}  // namespace

void CalibrationLogReader::startLog() {
  endLog();
  ++segment_;
  open_ = true;
  logLines_ = 0;
  haveRmcTime_ = false;
  rmcTime_ = firstRmcTime_ = 0;
  lastRmcSample_ = -1e18;
  lineSamples_.clear();
  awa_ = aws_ = stw_ = heading_ = sog_ = cog_ = Value{};
}

void CalibrationLogReader::endLog() {
  if (!open_) return;
  open_ = false;
  if (!haveRmcTime_) {
    if (!lineSamples_.empty()) contents_.clockFromLines = true;
    samples_.insert(samples_.end(), lineSamples_.begin(), lineSamples_.end());
  }
  lineSamples_.clear();
}

double CalibrationLogReader::clock() const {
  return haveRmcTime_ ? rmcTime_ - firstRmcTime_ : static_cast<double>(logLines_) / kLinesPerSecond;
}

void CalibrationLogReader::update(Value &value, double reading) {
  value.value = reading;
  value.at = clock();
}

CalibrationSample CalibrationLogReader::sampleAt(double time) const {
  const auto fresh = [&](const Value &v) {
    return time - v.at <= kFreshSeconds ? v.value : kNoReading;
  };
  CalibrationSample sample;
  sample.segment = segment_;
  sample.time = time;
  sample.awa = fresh(awa_);
  sample.aws = fresh(aws_);
  sample.stw = fresh(stw_);
  sample.heading = fresh(heading_);
  sample.sog = fresh(sog_);
  sample.cog = fresh(cog_);
  return sample;
}

void CalibrationLogReader::line(std::string_view text) {
  if (!open_) startLog();
  ++contents_.lines;
  ++logLines_;
  // Without any RMC time so far, a sample every ten lines; kept aside until the log ends, in
  // case an RMC time shows up.
  if (!haveRmcTime_ && logLines_ % static_cast<std::uint64_t>(kLinesPerSecond) == 0) {
    lineSamples_.push_back(sampleAt(clock()));
  }
  const std::size_t dollar = text.find_first_of("$!");
  if (dollar == std::string_view::npos) return;
  text.remove_prefix(dollar);
  if (!sentenceChecksumOk(text)) return;
  const Fields f = splitFields(text);
  const std::string_view address = f[0];

  if (typeIs(address, "MWV")) {
    if (f[5].empty() || f[5].front() != 'A') return;
    if (f[2] != "R") {
      ++contents_.trueWind;
      return;
    }
    const auto angle = number(f[1]);
    const auto wind = speed(f[3]);
    if (!angle || !wind) return;
    ++contents_.apparentWind;
    double a = std::fmod(*angle, 360.0);
    if (a < 0) a += 360;
    update(awa_, a > 180 ? a - 360 : a);
    update(aws_, knots(*wind, f[4]));
  } else if (typeIs(address, "VWR")) {
    const auto angle = number(f[1]);
    const auto wind = speed(f[3]);
    if (!angle || !wind || *angle < 0 || *angle > 180 || (f[2] != "L" && f[2] != "R")) return;
    ++contents_.apparentWind;
    update(awa_, f[2] == "L" ? -*angle : *angle);
    update(aws_, *wind);
  } else if (typeIs(address, "VHW")) {
    const auto water = speed(f[5]);
    if (!water) return;
    ++contents_.speedo;
    update(stw_, *water);
  } else if (typeIs(address, "HDG")) {
    const auto heading = number(f[1]);
    if (!heading) return;
    ++contents_.heading;
    update(heading_, std::fmod(std::fmod(*heading, 360.0) + 360.0, 360.0));
  } else if (typeIs(address, "VTG")) {
    const auto course = number(f[1]);
    const auto ground = speed(f[5]);
    if (!course || !ground) return;
    ++contents_.gps;
    update(sog_, *ground);
    update(cog_, *course);
  } else if (typeIs(address, "RMC")) {
    if (f[2] != "A") return;
    if (const auto time = timeOfDay(f[1])) {
      if (!haveRmcTime_) {
        haveRmcTime_ = true;
        firstRmcTime_ = rmcTime_ = *time;
        // The values so far were stamped by the line count: from now on the RMC clock holds.
        awa_.at = aws_.at = stw_.at = heading_.at = sog_.at = cog_.at = rmcTime_ - firstRmcTime_;
      } else {
        // Days go on: a time far below the last one is the next day.
        double t = *time;
        const double dayStart = std::floor(rmcTime_ / 86400) * 86400;
        t += dayStart;
        if (t < rmcTime_ - 43200) t += 86400;
        rmcTime_ = t;
      }
    }
    const auto ground = speed(f[7]);
    const auto course = number(f[8]);
    if (ground && course) {
      ++contents_.gps;
      update(sog_, *ground);
      update(cog_, *course);
    }
    if (haveRmcTime_ && clock() >= lastRmcSample_ + 0.9) {
      lastRmcSample_ = clock();
      samples_.push_back(sampleAt(clock()));
    }
  }
}

}  // namespace halvane
