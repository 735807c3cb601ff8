#include "nmea/GPS.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "nmea/numbertext.h"
#include "nmea/sentencescan.h"

namespace halvane {

bool sentenceChecksumOk(std::string_view sentence) {
  scan::ChecksumScan scan;
  return scan::checkSentence(sentence, scan);
}

std::optional<CheckedSentence> checkSentence(std::string_view sentence) {
  scan::ChecksumScan scan;
  if (!scan::checkSentence(sentence, scan)) return std::nullopt;
  return CheckedSentence{sentence,
                         scan.star,
                         scan.blankBeforeStar,
                         scan.commasKnown,
                         {scan.commas[0], scan.commas[1]}};
}

namespace {

// Counts grow up to 50; once full, the newest value keeps overwriting slot 50.
std::size_t nextSlot(InstrumentState &state, SampleColumn column) {
  auto &count = state.sampleCounts[column];
  if (count < kSampleSlots) ++count;
  return count - 1u;
}

[[gnu::always_inline]] inline void addSogCogSamples(InstrumentState &state) {
  state.courseSpeedSamples[nextSlot(state, kSogColumn)].sog = state.sog;
  state.courseSpeedSamples[nextSlot(state, kCogColumn)].cog = numbertext::readReal(state.cogText);
}

[[gnu::always_inline]] inline void assignCourse(InstrumentState &state, std::string_view field) {
  numbertext::assignText(state.cogText, field.substr(0, 3));
}

[[gnu::always_inline]] inline void assignSpeedOverGround(InstrumentState &state,
                                                         std::string_view field) {
  numbertext::assignText(state.sogText, field);
  state.sog = numbertext::readReal(field);
}

// A number setting read afresh for each sentence, so a change applies from the next one; the
// usual one-digit texts ("0", "1") are read straight away.
double settingNumber(const std::string &text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
  return textToReal(text);
}

// The angle of the wind seen from the bow, clockwise (negative to port), turned back by a
// masthead unit's rotation and folded to 0..180.
double turnedAndFolded(double angle, std::int32_t rotationTenths) {
  double turned = std::fmod(angle - rotationTenths / 10.0, 360.0);
  if (turned < 0) turned += 360;
  return turned > 180 ? 360 - turned : turned;
}

// angle = realToText(textToReal(angle) + windAngleOffset, 4, 1), once an angle above 180 has
// become 360 minus it: port and starboard are not told apart. The offset is added after the
// fold, so the result may fall outside 0..180. The field is read once; returns whether it
// stood above 180, on the port side. Inline in each place that writes a wind: as a call it
// costs the decoder a few percent.
[[gnu::always_inline]] inline bool foldAndOffset(std::string &angle, std::string_view angleField,
                                                 const Settings &settings) {
  const double offset = settingNumber(settings.windAngleOffset);
  const DecimalField field(angleField);
  const bool port = field.above(180);
  if (settings.mastheadRotation != 0 && !angleField.empty()) {
    assignReal(angle, turnedAndFolded(field.value(), settings.mastheadRotation) + offset, 4);
    return port;
  }
  if (port) {
    const double folded = field.assignOtherSideTo(angle, 4);
    if (offset == 0) {
      // A 4-digit text reads back to itself, except one in the E notation, which reads as 0
      // (any other text that reads as 0 is the empty one).
      if (folded == 0) angle.clear();
      return port;
    }
    assignReal(angle, folded + offset, 4);
  } else if (offset == 0) {
    field.assignTo(angle, 4);
  } else {
    assignReal(angle, field.value() + offset, 4);
  }
  return port;
}

// The instruments' own true wind, worked out aboard from their readings as they were: once a
// masthead rotation is set, it is taken back to the apparent wind it came from (with the
// speedo speed the instruments used, the one sent), the apparent angle is corrected as an MWV
// R angle is (turned, folded, offset), and the true wind is worked out again with the speedo
// speed times its coefficient, so that the corrections mend the true wind as they mend the
// readings. Angles clockwise from the bow, negative to port.
void mendInstrumentTrueWind(double angle, double speed, const Settings &settings,
                            InstrumentState &state) {
  const double sent = state.stwSent;
  const double t = degreesToRadians(angle);
  const double aheadApparent = speed * std::cos(t) + sent;
  const double acrossApparent = speed * std::sin(t);
  const double aws = std::hypot(aheadApparent, acrossApparent);
  double apparent = radiansToDegrees(std::atan2(acrossApparent, aheadApparent));
  apparent = std::fmod(apparent - settings.mastheadRotation / 10.0, 360.0);
  if (apparent > 180) apparent -= 360;
  if (apparent < -180) apparent += 360;
  const double folded = std::fabs(apparent) + settingNumber(settings.windAngleOffset);
  const double a = degreesToRadians(apparent < 0 ? -folded : folded);
  const double ahead = aws * std::cos(a) - sent * settingNumber(settings.speedoCoefficient);
  const double across = aws * std::sin(a);
  const double tws = std::hypot(ahead, across);
  const double twa = tws > 0 ? radiansToDegrees(std::atan2(across, ahead)) : 0;
  state.twsText = realToText(tws, 3, 1);
  assignReal(state.twaText, std::fabs(twa), 4);
  state.twaPort = twa < 0;
}

// $--RMC,hhmmss.ss,A,llll.ll,a,yyyyy.yy,a,x.x,x.x,xxxx,x.x,a*hh<CR><LF>
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
void decodeRmc(scan::SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (settings.gpsSentence != 0) return;  // VTG chosen instead
  std::string_view status;
  if (!f.skip(2) || !f.next(status) || status != "A") return;
  std::string_view field;
  if (!f.skip(4) || !f.next(field)) return;
  assignSpeedOverGround(state, field);
  if (!f.next(field)) return;
  assignCourse(state, field);
  addSogCogSamples(state);
}

// $--VTG,x.x,T,x.x,M,x.x,N,x.x,K*hh<CR><LF>
// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
void decodeVtg(scan::SentenceFields &f, const Settings &settings, InstrumentState &state) {
  if (settings.gpsSentence != 1) return;  // RMC chosen instead
  std::string_view course;
  std::string_view speed;
  if (!f.skip(1) || !f.next(course) || !f.skip(3) || !f.next(speed)) return;
  assignSpeedOverGround(state, speed);
  assignCourse(state, course);
  addSogCogSamples(state);
}

// The wind of a valid MWV sentence written into the state, as speed, folded angle and side
// (a true wind mended from a masthead rotation is not written here). Inline, as it was in the
// decoder before winds could wait: a call costs the decoder more than the work it saves.
[[gnu::always_inline]] inline void writeMwvWind(bool relative, std::string_view angleField,
                                                std::string_view speedField,
                                                const Settings &settings, InstrumentState &state) {
  std::string &speed = relative ? state.awsText : state.twsText;
  std::string &angle = relative ? state.awaText : state.twaText;
  numbertext::assignText(speed, speedField);
  (relative ? state.awaPort : state.twaPort) = foldAndOffset(angle, angleField, settings);
}

// The bytes of a field of at most WaitingWind::kFieldBytes into `to`, without a call to
// memcpy: two copies of a fixed size that overlap, or byte by byte for the shortest.
[[gnu::always_inline]] inline void copyField(char (&to)[WaitingWind::kFieldBytes],
                                             std::string_view field) {
  const char *from = field.data();
  const std::size_t size = field.size();
  if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  }
}

// $--MWV,x.x,a,x.x,a,A*hh<CR><LF>   angle, R(elative) or T(rue), speed, unit, status
// $IIMWV,214.8,R,12.5,N,A*04
void decodeMwv(scan::SentenceFields &f, const Settings &settings, InstrumentState &state) {
  std::string_view angleField;
  std::string_view reference;
  std::string_view speedField;
  char status;
  if (!f.skip(1) || !f.next(angleField) || !f.next(reference) || !f.next(speedField) ||
      !f.skip(1) || !f.firstOfNext(status)) {
    return;
  }
  // The status field still carries the checksum ("A*04"): only its first character counts.
  if (status != 'A') return;
  const bool relative = reference == "R";
  WaitingWind &waiting = relative ? state.waitingApparent : state.waitingTrue;
  if (!relative && settings.mastheadRotation != 0 && !angleField.empty() && !speedField.empty()) {
    // Worked out from the speedo speed of this moment: never kept waiting. It replaces the
    // true wind that waits, as that wind would be replaced.
    waiting.waiting = false;
    mendInstrumentTrueWind(DecimalField(angleField).value(), DecimalField(speedField).value(),
                           settings, state);
    return;
  }
  if (state.waitingWinds && angleField.size() <= WaitingWind::kFieldBytes &&
      speedField.size() <= WaitingWind::kFieldBytes) {
    // The wind is written as a whole (speed, angle and side): this one replaces the one that
    // waits, unread.
    copyField(waiting.angle, angleField);
    copyField(waiting.speed, speedField);
    waiting.angleSize = static_cast<std::uint8_t>(angleField.size());
    waiting.speedSize = static_cast<std::uint8_t>(speedField.size());
    waiting.waiting = true;
    return;
  }
  waiting.waiting = false;
  writeMwvWind(relative, angleField, speedField, settings, state);
}

// $--VWR,x.x,a,x.x,N,x.x,M,x.x,K*hh<CR><LF>   angle, L or R, speed in knots, ...
// $IIVWR,045.0,L,12.5,N,6.4,M,23.2,K*51
void decodeVwr(scan::SentenceFields &f, const Settings &settings, InstrumentState &state) {
  // It writes the apparent wind in part: a waiting one must be written first.
  if (state.waitingApparent.waiting) settleWinds(settings, state);
  std::string_view field;
  if (!f.skip(1) || !f.next(field)) return;
  const double offset = settingNumber(settings.windAngleOffset);
  if (settings.mastheadRotation != 0) {
    // The rotation needs the side (field 2): to port the angle counts negative.
    const std::string_view angleField = field;
    std::string_view side;
    const bool haveSide = f.next(side);
    double value = textToReal(angleField);
    if (!angleField.empty() && (side == "L" || side == "R")) {
      value = turnedAndFolded(side == "L" ? -value : value, settings.mastheadRotation);
    }
    assignReal(state.awaText, value + offset, 4);
    if (!haveSide || !f.next(field)) return;
    numbertext::assignText(state.awsText, field);
    return;
  }
  const DecimalField angle(field);
  if (offset == 0) {
    angle.assignTo(state.awaText, 4);
  } else {
    assignReal(state.awaText, angle.value() + offset, 4);
  }
  std::string_view side;
  if (!f.next(side)) return;
  state.awaPort = side == "L";
  if (!f.next(field)) return;
  numbertext::assignText(state.awsText, field);
}

// $--VHW,x.x,T,x.x,M,x.x,N,x.x,K*hh<CR><LF>   headings, then speed through water in knots
// $IIVHW,,T,,M,06.12,N,11.33,K*50
void decodeVhw(scan::SentenceFields &f, const Settings &settings, InstrumentState &state) {
  std::string_view field;
  if (!f.skip(5) || !f.next(field)) return;
  if (field.empty()) {
    state.stwText.clear();
    state.stw = 0;
    state.stwSent = 0;
  } else {
    // stwText = realToText(textToReal(field) x speedoCoefficient, 4, 1).
    const double coefficient = settingNumber(settings.speedoCoefficient);
    const DecimalField speed(field);
    state.stw = coefficient == 1 ? speed.assignTo(state.stwText, 4)
                                 : assignRealValue(state.stwText, speed.value() * coefficient, 4);
    state.stwSent = speed.value();
  }
  state.courseSpeedSamples[nextSlot(state, kStwColumn)].stw = state.stw;
}

// $--HDG,x.x,x.x,a,x.x,a*hh<CR><LF>   sensor heading, deviation, variation (not applied)
// $HCHDG,101.1,,,7.1,W*3C
void decodeHdg(scan::SentenceFields &f, const Settings &, InstrumentState &state) {
  std::string_view field;
  if (!f.skip(1) || !f.next(field)) return;
  if (!field.empty()) numbertext::assignText(state.headingText, field);
  // Unlike the other columns, a full heading column takes no further value at all.
  auto &count = state.sampleCounts[kHeadingColumn];
  if (!field.empty() && count < kSampleSlots) {
    ++count;
    state.courseSpeedSamples[count - 1u].heading = numbertext::readReal(field);
  }
}

// $--RPM,S|E,n,rpm,pitch,A|V and $--XDR,T,rpm,R,NAME: the engine's speed, for the recorder.
void decodeRpm(scan::SentenceFields &f, const Settings &, InstrumentState &state) {
  noteEngineReadings(readRpmFields(f), state.engines);
}
void decodeXdr(scan::SentenceFields &f, const Settings &, InstrumentState &state) {
  noteEngineReadings(readXdrFields(f), state.engines);
}

using SentenceHandler = void (*)(scan::SentenceFields &fields, const Settings &settings,
                                 InstrumentState &state);

// One row per sentence the decoder understands: its type (the 4th to 6th characters of the
// sentence, so the two-letter talker is ignored), the flag of Settings::sentenceEnabled that
// turns it on (none: always decoded), and its handler. A new sentence is a row here and its
// handler above.
struct SentenceRow {
  char type[4];
  std::optional<SentenceFlag> flag;
  SentenceHandler handler;
};

constexpr SentenceRow kSentences[] = {
    {"RMC", kRmcOrVtg, decodeRmc},    {"VTG", kRmcOrVtg, decodeVtg},    {"MWV", kMwv, decodeMwv},
    {"VWR", kVwr, decodeVwr},         {"VHW", kVhw, decodeVhw},         {"HDG", kHdg, decodeHdg},
    {"RPM", std::nullopt, decodeRpm}, {"XDR", std::nullopt, decodeXdr},
};

constexpr unsigned typeCode(const char (&type)[4]) {
  return static_cast<unsigned>(type[0]) << 16 | static_cast<unsigned>(type[1]) << 8 |
         static_cast<unsigned>(type[2]);
}

// The type of a sentence as typeCode gives it, case ignored; 0 for a sentence too short.
unsigned typeCodeOf(std::string_view sentence) {
  if (sentence.size() < 6) return 0;
  // Clearing bit 5 turns a lower-case letter into its capital; only a letter and its capital
  // end up equal to a capital that way, and every type name is made of capitals.
  const auto upper = [](char c) { return static_cast<unsigned char>(c) & ~0x20u; };
  return upper(sentence[3]) << 16 | upper(sentence[4]) << 8 | upper(sentence[5]);
}

// Row `index` of kSentences for a sentence of its type; the handler is a constant here, so it
// is called (and inlined) as directly as from a switch.
template <std::size_t index>
void decodeRow(std::string_view text, const scan::ChecksumScan &scan, const Settings &settings,
               InstrumentState &state) {
  constexpr SentenceRow row = kSentences[index];
  if (row.flag && !settings.sentenceEnabled[*row.flag]) return;
  // Each handler reads the fields only as far as the last one it needs.
  scan::SentenceFields fields(text, scan);
  row.handler(fields, settings, state);
}

template <std::size_t... index>
void decodeKnown(unsigned type, std::string_view text, const scan::ChecksumScan &scan,
                 const Settings &settings, InstrumentState &state, std::index_sequence<index...>) {
  (void)((type == typeCode(kSentences[index].type) &&
          (decodeRow<index>(text, scan, settings, state), true)) ||
         ...);
}

// Inline in both callers, which only check the sentence first: one call fewer per sentence.
[[gnu::always_inline]] inline void decodeScanned(std::string_view text,
                                                 const scan::ChecksumScan &scan,
                                                 const Settings &settings, InstrumentState &state) {
  decodeKnown(typeCodeOf(text), text, scan, settings, state,
              std::make_index_sequence<std::size(kSentences)>());
  // One column full and every column at 10 or more.
  const auto &c = state.sampleCounts;
  const auto most = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
  const auto least = std::min(std::min(c[0], c[1]), std::min(c[2], c[3]));
  if (most >= kSampleSlots && least >= 10) state.courseSpeedAverage = averageCourseSpeed(state);
}

}  // namespace

void settleWinds(const Settings &settings, InstrumentState &state) {
  for (const bool relative : {true, false}) {
    WaitingWind &waiting = relative ? state.waitingApparent : state.waitingTrue;
    if (!waiting.waiting) continue;
    waiting.waiting = false;
    writeMwvWind(relative, std::string_view(waiting.angle, waiting.angleSize),
                 std::string_view(waiting.speed, waiting.speedSize), settings, state);
  }
}

void decodeCheckedSentence(const CheckedSentence &sentence, const Settings &settings,
                           InstrumentState &state) {
  scan::ChecksumScan scan;
  scan.star = sentence.star;
  scan.blankBeforeStar = sentence.blankBeforeStar;
  scan.commasKnown = sentence.commasKnown;
  scan.commas[0] = sentence.commas[0];
  scan.commas[1] = sentence.commas[1];
  decodeScanned(sentence.text, scan, settings, state);
}

bool decodeSentence(std::string_view sentence, const Settings &settings, InstrumentState &state) {
  scan::ChecksumScan scan;
  if (!scan::checkSentence(sentence, scan)) return false;
  decodeScanned(sentence, scan, settings, state);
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
// average correctly; a negative mean is brought back into 0..360. Angles around south would
// then average to north (170 and 190 to 0): when the angles taken as -180..180 spread over
// more than 180 degrees but taken as 0..360 spread over 180 or less, their mean is taken as
// 0..360 instead (170 and 190 give 180).
double meanAngleOf(InstrumentState &state, std::uint8_t count, double CourseSpeedSample::*member) {
  double signedLow = 0, signedHigh = 0, wholeLow = 0, wholeHigh = 0, wholeSum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double &angle = state.courseSpeedSamples[i].*member;
    if (angle > 180) angle -= 360;
    const double whole = angle < 0 ? angle + 360 : angle;
    signedLow = i == 0 ? angle : std::min(signedLow, angle);
    signedHigh = i == 0 ? angle : std::max(signedHigh, angle);
    wholeLow = i == 0 ? whole : std::min(wholeLow, whole);
    wholeHigh = i == 0 ? whole : std::max(wholeHigh, whole);
    wholeSum += whole;
  }
  if (count > 0 && signedHigh - signedLow > 180 && wholeHigh - wholeLow <= 180) {
    return wholeSum / count;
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
