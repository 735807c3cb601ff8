#include "nmea/GPS.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "nmea/calchaine.h"

namespace halvane {

namespace {

// Significant digits of a positive double and the power of ten of the first one.
struct DecimalDigits {
  const char *digits = nullptr;
  int count = 0;
  int exponent = 0;
};

// Splits the output of to_chars(..., scientific) ("d.ddde-05") into digits and exponent,
// packing the digits in place over the point.
DecimalDigits splitScientific(char *begin, char *end) {
  char *e = std::find(begin, end, 'e');
  int exponent = 0;
  const char *expBegin = e + 1;
  if (expBegin < end && *expBegin == '+') ++expBegin;
  std::from_chars(expBegin, end, exponent);
  char *out = begin;
  for (char *p = begin; p < e; ++p) {
    if (*p != '.') *out++ = *p;
  }
  return {begin, static_cast<int>(out - begin), exponent};
}

}  // namespace

std::string realToText(double value, int precision, int exponentDigits) {
  if (value == 0 || std::isnan(value)) return {};
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = std::clamp(precision, 1, 18);
  exponentDigits = std::clamp(exponentDigits, 0, 4);
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  // The shortest round-trip digits decide every case but one: when they end exactly on a 5
  // just past the last kept digit, the double may lie on either side of that half (2.675 is
  // 2.67499...), and only its exact expansion tells. Beyond 15 digits the shortest form may
  // differ from the exact value inside the kept digits, so those go the exact way too.
  char shortest[32];
  auto [shortestEnd, ec1] = std::to_chars(shortest, shortest + sizeof shortest, magnitude,
                                          std::chars_format::scientific);
  (void)ec1;
  DecimalDigits d = splitScientific(shortest, shortestEnd);
  const bool ambiguousHalf = d.count == precision + 1 && d.digits[precision] == '5';
  char exact[800];
  if (ambiguousHalf || precision > 15) {
    // 767 significant digits hold the exact expansion of any double.
    auto [exactEnd, ec2] = std::to_chars(exact, exact + sizeof exact, magnitude,
                                         std::chars_format::scientific, 780);
    (void)ec2;
    d = splitScientific(exact, exactEnd);
  }

  char kept[20];
  int count = std::min(d.count, precision);
  std::memcpy(kept, d.digits, static_cast<std::size_t>(count));
  int exponent = d.exponent;
  if (d.count > precision && d.digits[precision] >= '5') {
    // A half or more of the last kept digit: round away from zero, carrying through nines.
    int i = count - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept[0] = '1';
      count = 1;
      ++exponent;
    }
  }
  while (count > 1 && kept[count - 1] == '0') --count;

  std::string text;
  if (negative) text.push_back('-');
  // Notation is chosen on the rounded value: 999.6 at 3 digits is 1E3.
  if (exponent < precision && exponent >= -5) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) text.push_back(i < count ? kept[i] : '0');
      if (count > exponent + 1) {
        text.push_back('.');
        text.append(kept + exponent + 1, kept + count);
      }
    } else {
      text.append("0.");
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text.append(kept, kept + count);
    }
  } else {
    text.push_back(kept[0]);
    if (count > 1) {
      text.push_back('.');
      text.append(kept + 1, kept + count);
    }
    text.push_back('E');
    if (exponent < 0) text.push_back('-');
    char expDigits[8];
    auto [expEnd, ec3] = std::to_chars(expDigits, expDigits + sizeof expDigits, std::abs(exponent));
    (void)ec3;
    const auto written = static_cast<int>(expEnd - expDigits);
    if (written < exponentDigits) text.append(static_cast<std::size_t>(exponentDigits - written), '0');
    text.append(expDigits, expEnd);
  }
  return text;
}

double textToReal(std::string_view text) {
  if (text.empty() || !isNumericText(text)) return 0;
  double value = 0;
  const char *end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (ec != std::errc() || stop != end) return 0;
  return value;
}

std::optional<std::int32_t> textToInt(std::string_view text) {
  if (text.empty()) return 0;
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    // from_chars takes a '-' of its own; "+-5" is not an integer.
    if (digits.empty() || digits.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const char *end = digits.data() + digits.size();
  auto [stop, ec] = std::from_chars(digits.data(), end, value);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool sentenceChecksumOk(std::string_view sentence) {
  if (sentence.size() < 3) return false;
  const auto star = sentence.find('*');
  // The two checksum digits must follow the '*'.
  if (star == std::string_view::npos || sentence.size() - star < 3) return false;
  unsigned computed = 0;
  for (std::size_t i = 1; i < star; ++i) computed ^= static_cast<unsigned char>(sentence[i]);
  unsigned given = 0;
  for (std::size_t i = star + 1; i < star + 3; ++i) {
    const char c = sentence[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return false;
    }
    given = given * 16 + digit;
  }
  return given == computed;
}

namespace {

// The fields of one sentence, as views into it. Only the first few fields are ever read, so
// a fixed array holds them; `count` still counts every field, for the "missing field" test.
struct SentenceFields {
  static constexpr std::size_t kKept = 16;
  std::array<std::string_view, kKept> field{};
  std::size_t count = 0;

  bool has(std::size_t index) const { return index < count; }
  std::string_view operator[](std::size_t index) const { return field[index]; }

  void add(std::string_view text) {
    if (count < kKept) field[count] = text;
    ++count;
  }
};

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Commas separate fields; characters of code 32 or below are never part of a field: next to
// a comma they are dropped, elsewhere they separate two fields as a comma would. A comma that
// is the very last character gives a last empty field ("a," has two fields, "a, " one).
SentenceFields splitFields(std::string_view s) {
  SentenceFields fields;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && isBlank(s[i])) ++i;
  while (i < n) {
    const std::size_t start = i;
    while (i < n && !isBlank(s[i]) && s[i] != ',') ++i;
    fields.add(s.substr(start, i - start));
    while (i < n && isBlank(s[i])) ++i;
    if (i < n && s[i] == ',') {
      if (i + 1 == n) fields.add({});
      ++i;
      while (i < n && isBlank(s[i])) ++i;
    }
  }
  return fields;
}

enum class SentenceType { Unknown, Rmc, Mwv, Vhw, Vwr, Hdg, Vtg };

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The type is the 4th to 6th characters, so the two-letter talker is ignored.
SentenceType typeOf(std::string_view sentence) {
  if (sentence.size() < 6) return SentenceType::Unknown;
  const char t[3] = {upper(sentence[3]), upper(sentence[4]), upper(sentence[5])};
  const std::string_view type(t, 3);
  if (type == "RMC") return SentenceType::Rmc;
  if (type == "MWV") return SentenceType::Mwv;
  if (type == "VHW") return SentenceType::Vhw;
  if (type == "VWR") return SentenceType::Vwr;
  if (type == "HDG") return SentenceType::Hdg;
  if (type == "VTG") return SentenceType::Vtg;
  return SentenceType::Unknown;
}

// Counts grow up to 50; once full, the newest value keeps overwriting slot 50.
std::size_t nextSlot(InstrumentState &state, SampleColumn column) {
  auto &count = state.sampleCounts[column];
  if (count < kSampleSlots) ++count;
  return count - 1u;
}

void addSogCogSamples(InstrumentState &state) {
  state.courseSpeedSamples[nextSlot(state, kSogColumn)].sog = state.sog;
  state.courseSpeedSamples[nextSlot(state, kCogColumn)].cog = textToReal(state.cogText);
}

void assign(std::string &target, std::string_view value) { target.assign(value.data(), value.size()); }

void assignCourse(InstrumentState &state, std::string_view field) {
  assign(state.cogText, field.substr(0, 3));
}

void assignSpeedOverGround(InstrumentState &state, std::string_view field) {
  assign(state.sogText, field);
  state.sog = textToReal(state.sogText);
}

double windAngleOffset(const Settings &settings) { return textToReal(settings.windAngleOffset); }

// Port and starboard are not told apart: an angle above 180 becomes 360 minus it. The offset
// is added after the fold, so the result may fall outside 0..180.
void foldAndOffset(std::string &angle, const Settings &settings) {
  const double value = textToReal(angle);
  if (value > 180) angle = realToText(360 - value, 4, 1);
  angle = realToText(textToReal(angle) + windAngleOffset(settings), 4, 1);
}

// $--RMC,hhmmss.ss,A,llll.ll,a,yyyyy.yy,a,x.x,x.x,xxxx,x.x,a*hh<CR><LF>
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
void decodeRmc(const SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!f.has(2) || f[2] != "A" || !settings.sentenceEnabled[kRmcOrVtg] || settings.gpsSentence != 0) {
    return;
  }
  if (!f.has(7)) return;
  assignSpeedOverGround(state, f[7]);
  if (!f.has(8)) return;
  assignCourse(state, f[8]);
  addSogCogSamples(state);
}

// $--VTG,x.x,T,x.x,M,x.x,N,x.x,K*hh<CR><LF>
// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
void decodeVtg(const SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kRmcOrVtg] || settings.gpsSentence != 1) return;
  if (!f.has(5)) return;
  assignSpeedOverGround(state, f[5]);
  if (!f.has(1)) return;
  assignCourse(state, f[1]);
  addSogCogSamples(state);
}

// $--MWV,x.x,a,x.x,a,A*hh<CR><LF>   angle, R(elative) or T(rue), speed, unit, status
// $IIMWV,214.8,R,12.5,N,A*04
void decodeMwv(const SentenceFields &f, const Settings &settings, InstrumentState &state) {
  // The status field still carries the checksum ("A*04"): only its first character counts.
  if (!f.has(5) || f[5].substr(0, 1) != "A" || !settings.sentenceEnabled[kMwv]) return;
  const bool relative = f[2] == "R";
  std::string &speed = relative ? state.awsText : state.twsText;
  std::string &angle = relative ? state.awaText : state.twaText;
  assign(speed, f[3]);
  assign(angle, f[1]);
  foldAndOffset(angle, settings);
}

// $--VWR,x.x,a,x.x,N,x.x,M,x.x,K*hh<CR><LF>   angle, L or R, speed in knots, ...
// $IIVWR,045.0,L,12.5,N,6.4,M,23.2,K*51
void decodeVwr(const SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kVwr]) return;
  if (!f.has(1)) return;
  assign(state.awaText, f[1]);
  state.awaText = realToText(textToReal(state.awaText) + windAngleOffset(settings), 4, 1);
  if (!f.has(3)) return;
  assign(state.awsText, f[3]);
}

// $--VHW,x.x,T,x.x,M,x.x,N,x.x,K*hh<CR><LF>   headings, then speed through water in knots
// $IIVHW,,T,,M,06.12,N,11.33,K*50
void decodeVhw(const SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kVhw]) return;
  if (!f.has(5)) return;
  if (f[5].empty()) {
    state.stwText.clear();
    state.stw = 0;
  } else {
    state.stwText = realToText(textToReal(f[5]) * textToReal(settings.speedoCoefficient), 4, 1);
    state.stw = textToReal(state.stwText);
  }
  state.courseSpeedSamples[nextSlot(state, kStwColumn)].stw = state.stw;
}

// $--HDG,x.x,x.x,a,x.x,a*hh<CR><LF>   sensor heading, deviation, variation (not applied)
// $HCHDG,101.1,,,7.1,W*3C
void decodeHdg(const SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (!settings.sentenceEnabled[kHdg]) return;
  if (!f.has(1)) return;
  // Unlike the other columns, a full heading column takes no further value at all.
  auto &count = state.sampleCounts[kHeadingColumn];
  if (!f[1].empty() && count < kSampleSlots) {
    ++count;
    state.courseSpeedSamples[count - 1u].heading = textToReal(f[1]);
  }
}

}  // namespace

bool decodeSentence(std::string_view sentence, const Settings &settings, InstrumentState &state) {
  if (!sentenceChecksumOk(sentence)) return false;
  const SentenceType type = typeOf(sentence);
  if (type != SentenceType::Unknown) {
    const SentenceFields fields = splitFields(sentence);
    switch (type) {
      case SentenceType::Rmc: decodeRmc(fields, settings, state); break;
      case SentenceType::Vtg: decodeVtg(fields, settings, state); break;
      case SentenceType::Mwv: decodeMwv(fields, settings, state); break;
      case SentenceType::Vwr: decodeVwr(fields, settings, state); break;
      case SentenceType::Vhw: decodeVhw(fields, settings, state); break;
      case SentenceType::Hdg: decodeHdg(fields, settings, state); break;
      case SentenceType::Unknown: break;
    }
  }
  const auto &counts = state.sampleCounts;
  const bool oneFull = std::any_of(counts.begin(), counts.end(), [](auto c) { return c >= kSampleSlots; });
  const bool allTen = std::all_of(counts.begin(), counts.end(), [](auto c) { return c >= 10; });
  if (oneFull && allTen) state.courseSpeedAverage = averageCourseSpeed(state);
  return true;
}

namespace {

double meanOf(const InstrumentState &state, std::uint8_t count, double CourseSpeedSample::*member) {
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += state.courseSpeedSamples[i].*member;
  return sum / count;
}

// Angles above 180 are taken as negative, in the slot itself, so that courses around north
// average correctly; a negative mean is brought back into 0..360.
double meanAngleOf(InstrumentState &state, std::uint8_t count, double CourseSpeedSample::*member) {
  for (std::size_t i = 0; i < count; ++i) {
    double &angle = state.courseSpeedSamples[i].*member;
    if (angle > 180) angle -= 360;
  }
  double mean = meanOf(state, count, member);
  if (mean < 0) mean += 360;
  return mean;
}

}  // namespace

CourseSpeedAverage averageCourseSpeed(InstrumentState &state) {
  auto &counts = state.sampleCounts;
  CourseSpeedAverage average;
  average.sogAverage = meanOf(state, counts[kSogColumn], &CourseSpeedSample::sog);
  average.cogAverage = meanAngleOf(state, counts[kCogColumn], &CourseSpeedSample::cog);
  average.stwAverage = meanOf(state, counts[kStwColumn], &CourseSpeedSample::stw);
  average.headingAverage = meanAngleOf(state, counts[kHeadingColumn], &CourseSpeedSample::heading);
  counts.fill(0);
  return average;
}

}  // namespace halvane
