/*
 * Turns one set of deck values into the NMEA 0183 text of one second. deckSentences appends the
 * chosen sentences in the order of the enum; a builder of a single sentence returns an empty text
 * when the values it tests are missing, so appending it adds nothing. The builders format numbers
 * with fixed, which makes a missing value an empty field, and close the text with withChecksum.
 * deckSentenceBudget runs the same code on wide values to measure its length, and
 * serialBudgetProblem compares that with the line's capacity.
 */
#include "performance/decksentences.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace halvane {

namespace {

constexpr double kKilometresPerNauticalMile = 1.852;
// A knot is 1852 metres in 3600 seconds, about 0.514 m/s.
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// Polar speed % above this is written as this: a display showing 150 says "far above the
// polar" as well as a larger figure would, and keeps its room.
constexpr double kHighestPercent = 150;

// A number with a fixed count of decimals, '.' as separator whatever the locale; "-0.0" is
// written "0.0". None gives the empty field.
std::string fixed(const std::optional<double> &value, int decimals) {
  if (!value || !std::isfinite(*value)) return {};
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // With one decimal -0.04 comes out as "-0.0" and loses its sign; -0.06 gives "-0.1" and keeps
  // it, since a digit other than 0 is found.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// None passes through here, as in absolute and percent, so that fixed still sees it and leaves the
// field empty.
std::optional<double> times(const std::optional<double> &value, double factor) {
  if (!value) return std::nullopt;
  return *value * factor;
}

std::optional<double> absolute(const std::optional<double> &value) {
  if (!value) return std::nullopt;
  return std::fabs(*value);
}

// A ratio of 1 is 100 %. 1.62 gives 150 when capped and 162 when not.
std::optional<double> percent(const std::optional<double> &ratio, bool capped) {
  if (!ratio) return std::nullopt;
  const double value = *ratio * 100;
  return capped ? std::min(value, kHighestPercent) : value;
}

std::string sentence(std::string_view body) { return withChecksum(body); }

struct Page {
  std::string_view header;
  std::string_view footer;
};
// Tacktick pages show a header of at most six characters above the value, a footer below.
constexpr std::array<Page, 4> kPages{
    {{"POLAR", "%"}, {"TARGET", "KNOTS"}, {"TARGET", "TWA"}, {"VMG", "KNOTS"}}};

}  // namespace

std::string_view deckSentenceName(DeckSentence sentence) {
  switch (sentence) {
    case DeckSentence::Pnkep01:
      return "PNKEP01";
    case DeckSentence::Pnkep02:
      return "PNKEP02";
    case DeckSentence::Pnkep03:
      return "PNKEP03";
    case DeckSentence::Vpw:
      return "VPW";
    case DeckSentence::Psiltbs:
      return "PSILTBS";
    case DeckSentence::Psilcd1:
      return "PSILCD1";
    case DeckSentence::Ptak:
      return "PTAK";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

std::string withChecksum(std::string_view body) {
  std::uint8_t sum = 0;
  // The sum runs over the body alone, before '$' and '*' are added. The body "A" gives "$A*41" and
  // the line end.
  for (const char c : body) sum = static_cast<std::uint8_t>(sum ^ static_cast<std::uint8_t>(c));
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Six more characters: '$', '*', two digits, CR and LF.
  text.reserve(body.size() + 6);
  text += '$';
  text += body;
  text += '*';
  text += kHex[sum >> 4];
  text += kHex[sum & 0x0F];
  text += "\r\n";
  return text;
}

std::string pnkep01(const DeckValues &values) {
  if (!values.targetSpeed) return {};
  return sentence("PNKEP,01," + fixed(values.targetSpeed, 2) + ",N," +
                  fixed(times(values.targetSpeed, kKilometresPerNauticalMile), 2) + ",K");
}

std::string pnkep02(const DeckValues &values) {
  if (!values.otherTackHeading) return {};
  // 359.96 would round to 360.0: the compass reads 0.
  double heading = std::round(*values.otherTackHeading * 10) / 10;
  if (heading >= 360) heading -= 360;
  return sentence("PNKEP,02," + fixed(heading, 1));
}

std::string pnkep03(const DeckValues &values) {
  // One of the three values is enough to send the sentence. The commas stay, so a target angle of
  // -42.3 alone gives "PNKEP,03,42.3,,".
  if (!values.targetAngle && !values.vmgRatio && !values.polarRatio) return {};
  return sentence("PNKEP,03," + fixed(absolute(values.targetAngle), 1) + "," +
                  fixed(percent(values.vmgRatio, false), 1) + "," +
                  fixed(percent(values.polarRatio, true), 1));
}

std::string vpw(const DeckValues &values) {
  if (!values.vmg) return {};
  // A VMG of -6 knots gives "IIVPW,-6.00,N,-3.09,M": the sign is kept in both units.
  return sentence("IIVPW," + fixed(values.vmg, 2) + ",N," +
                  fixed(times(values.vmg, kMetresPerSecondPerKnot), 2) + ",M");
}

std::string psiltbs(const DeckValues &values) {
  if (!values.targetSpeed) return {};
  return sentence("PSILTBS," + fixed(values.targetSpeed, 2) + ",N");
}

std::string psilcd1(const DeckValues &values) {
  if (!values.polarSpeed && !values.targetAngle) return {};
  // The angle keeps its sign here, unlike in pnkep03, because it tells port from starboard.
  return sentence("PSILCD1," + fixed(values.polarSpeed, 2) + "," + fixed(values.targetAngle, 2));
}

std::string ptakPages(const DeckValues &values, bool withHeaders) {
  std::string text;
  if (withHeaders) {
    for (std::size_t k = 0; k < kPages.size(); ++k) {
      text += sentence("PTAK,FFP" + std::to_string(k + 1) + "," + std::string(kPages[k].header) +
                       "," + std::string(kPages[k].footer));
    }
  }
  // The order must match kPages: index k picks both the header and the value of page k + 1.
  const std::array<std::string, 4> shown{
      fixed(percent(values.polarRatio, true), 0), fixed(values.targetSpeed, 1),
      fixed(absolute(values.targetAngle), 0), fixed(values.vmg, 1)};
  for (std::size_t k = 0; k < shown.size(); ++k) {
    // A missing value still sends its page's sentence, with an empty field.
    text += sentence("PTAK,FFD" + std::to_string(k + 1) + "," + shown[k]);
  }
  return text;
}

std::string deckSentences(const DeckValues &values, const DeckSentenceChoice &choice,
                          std::size_t second) {
  std::string text;
  if (choice.has(DeckSentence::Pnkep01)) text += pnkep01(values);
  if (choice.has(DeckSentence::Pnkep02)) text += pnkep02(values);
  if (choice.has(DeckSentence::Pnkep03)) text += pnkep03(values);
  if (choice.has(DeckSentence::Vpw)) text += vpw(values);
  if (choice.has(DeckSentence::Psiltbs)) text += psiltbs(values);
  if (choice.has(DeckSentence::Psilcd1)) text += psilcd1(values);
  // ptakPages writes four value sentences even when it has nothing to show, so the check for any
  // value has to be made here.
  if (choice.has(DeckSentence::Ptak) && values.any()) {
    text += ptakPages(values, second % kPageHeaderSeconds == 0);
  }
  return text;
}

std::size_t deckSentenceBudget(const DeckSentenceChoice &choice) {
  // Every field at the widest a sailing boat gives it.
  DeckValues widest;
  widest.polarSpeed = 99.99;
  widest.polarRatio = 1.5;
  widest.beatAngle = 89.9;
  widest.beatSpeed = 99.99;
  widest.gybeAngle = 179.9;
  widest.gybeSpeed = 99.99;
  // The minus sign counts: psilcd1 writes "-179.99", seven characters. pnkep03 drops the sign and
  // rounds to "180.0".
  widest.targetAngle = -179.99;
  widest.targetSpeed = 99.99;
  widest.vmg = -99.99;
  widest.vmgRatio = 9.999;
  widest.otherTackHeading = 359.9;
  // Second 0 is one that carries the page headers, so the longest second is measured.
  return deckSentences(widest, choice, 0).size();
}

std::string serialBudgetProblem(const DeckSentenceChoice &choice, int baud, int intervalMs) {
  // Without a positive rate and interval there is nothing to compare, and no problem is reported.
  if (baud <= 0 || intervalMs <= 0) return {};
  const std::size_t needed = deckSentenceBudget(choice);
  // Multiplied before dividing, so that intervals under a second do not become 0. At 4800 baud and
  // 250 ms: 480 * 250 / 1000 = 120 bytes.
  const std::size_t room = serialBytesPerSecond(baud) * static_cast<std::size_t>(intervalMs) / 1000;
  if (needed <= room) return {};
  return "the sentences chosen take up to " + std::to_string(needed) + " bytes every " +
         std::to_string(intervalMs) + " ms, more than the " + std::to_string(room) + " that " +
         std::to_string(baud) + " baud carries: choose fewer sentences, a longer " +
         "interval or a faster rate";
}

}  // namespace halvane
