// The NMEA sentence decoder, and the number conversions it works with (nmea/numbertext.h).
//
// Measured values travel as texts; see nmea/numbertext.h for how numbers become texts and back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nmea/enginesentences.h"
#include "nmea/numbertext.h"
#include "types/settings.h"

namespace halvane {

// Degrees to radians and back, always in this order of operations: several results are
// rounded to 4 digits and every part of the program must agree to the last bit.
inline double degreesToRadians(double angle) { return angle * 3.14159265358979323846 / 180; }
inline double radiansToDegrees(double x) { return x * 180 / 3.14159265358979323846; }

// The course and speed samples for the current window: 50 slots per column, each column
// filled on its own (slot k of sog and slot k of heading need not be from the same moment).
struct CourseSpeedSample {
  double sog = 0;      // knots
  double cog = 0;      // degrees
  double stw = 0;      // knots
  double heading = 0;  // degrees
};

struct CourseSpeedAverage {
  double sogAverage = 0;      // knots
  double cogAverage = 0;      // 0..360
  double stwAverage = 0;      // knots
  double headingAverage = 0;  // 0..360
};

inline constexpr int kSampleSlots = 50;

// Index of each column in InstrumentState::sampleCounts.
enum SampleColumn : std::size_t {
  kSogColumn = 0,
  kCogColumn = 1,
  kStwColumn = 2,
  kHeadingColumn = 3
};

// An MWV wind that waits to be written into the state: the bytes of its angle and speed fields.
struct WaitingWind {
  static constexpr std::size_t kFieldBytes = 16;  // longer fields are written at once
  bool waiting = false;
  std::uint8_t angleSize = 0;
  std::uint8_t speedSize = 0;
  char angle[kFieldBytes];
  char speed[kFieldBytes];
};

// The latest decoded instrument values. Values carry no time stamp: each stays until a later
// sentence overwrites it or the configuration clears it.
struct InstrumentState {
  std::string sogText;  // speed over ground, knots, as received
  double sog = 0;
  std::string cogText;  // course over ground: the first three characters of the field
  std::string awsText;  // apparent wind speed, knots
  std::string awaText;  // apparent wind angle, 0..180 off the bow, plus the offset
  std::string twsText;  // true wind speed given by the instrument
  std::string twaText;  // true wind angle given by the instrument, folded, plus the offset
  std::string stwText;  // speed through water times the speedo coefficient, 4 digits
  double stw = 0;
  double stwSent = 0;       // the latest VHW speed as sent, before the coefficient; 0 when empty
  std::string headingText;  // heading of the latest HDG sentence, as received
  // The latest apparent and true winds came over the port side (an MWV angle above 180, a VWR
  // angle marked L): the angles above are folded and do not tell.
  bool awaPort = false;
  bool twaPort = false;

  // Slots 1..50 of the spoken rules are indexes 0..49 here.
  std::array<CourseSpeedSample, kSampleSlots> courseSpeedSamples{};
  std::array<std::uint8_t, 4> sampleCounts{};  // by SampleColumn, 0..50
  CourseSpeedAverage courseSpeedAverage;

  // The latest speed of each engine (RPM and XDR sentences), read whatever sentences are
  // chosen: the recorder tells motoring from sailing with it.
  EngineReports engines;

  // For a reader that looks at the winds only now and then (the replay in virtual time, once a
  // tick), set by it: an MWV wind is then kept as its field texts, and only the latest one of
  // each reference (apparent, true) is worked out, by settleWinds, before the winds are read.
  // The readings between two looks are overwritten unread, so this changes nothing read.
  bool waitingWinds = false;
  WaitingWind waitingApparent;
  WaitingWind waitingTrue;
};

// Checks the checksum: the exclusive-or of the characters after the first one up to the first
// '*' must equal the two hexadecimal digits (either case) that follow it. Anything after those
// two digits, such as the line end, is ignored. Fewer than 3 characters, no '*', or fewer than
// two hexadecimal digits after it fail.
bool sentenceChecksumOk(std::string_view sentence);

// A sentence whose checksum passed, with what the check learnt of it on its way, so that a
// sentence checked once (by the checksum gate of a link) is decoded without a second check.
struct CheckedSentence {
  std::string_view text;
  const char *star = nullptr;   // its first '*', inside text
  bool blankBeforeStar = true;  // a byte of code 32 or below stands before the '*'
  // When set, the commas before the '*': bit i of commas[i / 64] for byte i of text.
  bool commasKnown = false;
  std::array<std::uint64_t, 2> commas{};
};

// The rule of sentenceChecksumOk; nothing when the sentence fails it.
std::optional<CheckedSentence> checkSentence(std::string_view sentence);

// Decodes one sentence into the state: RMC, VTG, MWV, VWR, VHW and HDG are understood, other
// types and sentences with a bad checksum are ignored without a message. A sentence with too
// few fields is handled up to its first missing field. Allocates nothing for sentences whose
// texts fit the short-string buffer (all real instrument fields do). Returns whether the
// checksum passed, known type or not.
bool decodeSentence(std::string_view sentence, const Settings &settings, InstrumentState &state);

// decodeSentence for a sentence whose checksum has passed already.
void decodeCheckedSentence(const CheckedSentence &sentence, const Settings &settings,
                           InstrumentState &state);

// Writes the MWV winds that wait (InstrumentState::waitingWinds) into the state, with the
// settings they were decoded under.
void settleWinds(const Settings &settings, InstrumentState &state);

// Averages and empties the course and speed samples. Course and heading are averaged with
// angles above 180 taken as negative, so 350 and 10 give 0; angles that this spreads over more
// than 180 degrees while taken as 0..360 they spread over 180 or less are averaged as 0..360,
// so 170 and 190 give 180.
CourseSpeedAverage averageCourseSpeed(InstrumentState &state);

}  // namespace halvane
