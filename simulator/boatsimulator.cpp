/*
 * Simulates a boat sailing a polar through changing wind and writes what its instruments would
 * send as NMEA sentences. Each tick settles whether the engine runs, takes one set of noisy
 * readings if a sentence is due, writes the sentences and only then moves the weather and the boat
 * on. The sailing boat in state_ is stepped even under engine, while motorState_ is a second boat
 * that borrows its weather. Three random generators keep weather, instrument noise and engine
 * apart, so a seed and a set of options give a repeatable run.
 */
#include "simulator/boatsimulator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "nmea/GPS.h"

namespace halvane {

namespace {

constexpr double kTick = 1.0 / kTicksPerSecond;  // seconds
constexpr double kKnotsToKmh = 1.852;
constexpr double kKnotsToMetresPerSecond = 1852.0 / 3600.0;

// How the boat and the weather move; time constants in seconds.
constexpr double kSpeedLag = 8;       // the boat's inertia
constexpr double kHelmLag = 3;        // how fast the helm corrects a steady course
constexpr double kTurnRate = 6;       // degrees a second in a manoeuvre
constexpr double kManoeuvreDone = 3;  // degrees off the new course that end it
constexpr double kMeanWindLag = 90;   // the wind settling on a leg's mean
constexpr double kGustTime = 20;
constexpr double kGustSize = 0.12;  // relative, at gusts 1
constexpr double kShiftTime = 120;
constexpr double kShiftSize = 7;  // degrees, at gusts 1
constexpr double kWobbleTime = 5;
constexpr double kWobbleSize = 2;  // degrees, at gusts 1
constexpr double kShortestLeg = 120;
constexpr double kLongestLeg = 300;
constexpr double kSameTackChance = 0.25;

// Under engine: each motoring leg draws its light wind, speed, course and engine speed.
constexpr double kLightestMotoringWind = 1.5;  // knots
constexpr double kLightMotoringWindSpread = 3.5;
constexpr double kSlowestMotoring = 5.5;  // knots through the water
constexpr double kMotoringSpeedSpread = 1;
constexpr double kSlowestEngine = 1600;  // revolutions a minute
constexpr double kEngineSpread = 600;
constexpr double kEngineNoise = 15;
constexpr long kTicksPerMinute = 60L * kTicksPerSecond;

// Instrument noise at level 1 (standard deviations).
constexpr double kAwaNoise = 1.5;    // degrees
constexpr double kAwsNoise = 0.3;    // knots
constexpr double kStwNoise = 0.05;   // knots
constexpr double kHeadingNoise = 1;  // degrees
constexpr double kSogNoise = 0.05;   // knots
constexpr double kCogNoise = 1;      // degrees

// The order must follow the SimSentence enumerators: names, rates, periods and counts are all
// indexed by the enumerator's value.
constexpr std::array<std::string_view, kSimSentenceCount> kNames{"rmc", "vtg", "mwvr", "mwvt",
                                                                 "vwr", "vhw", "hdg"};

// An angle brought into 0 (inclusive) .. 360 (exclusive).
double wrap360(double angle) {
  // fmod keeps the sign of its argument, so -90 stays -90 and becomes 270 below. A tiny negative
  // value plus 360 can round to exactly 360, which the last line turns into 0.
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

// An angle brought into -180 (exclusive) .. 180 (inclusive).
double wrap180(double angle) {
  double a = wrap360(angle);
  return a > 180 ? a - 360 : a;
}

// Exact discretisation of a mean-reverting random walk of the given standard deviation.
double meanRevert(double value, double timeConstant, double size, double gaussian) {
  // The squares of the two factors, keep and the root, add up to 1, so the spread settles at size
  // whatever the tick length. With a time constant of 20 s and ticks of 0.1 s, keep is about 0.995
  // and the fresh noise about 0.1 of size.
  const double keep = std::exp(-kTick / timeConstant);
  return value * keep + size * std::sqrt(1 - keep * keep) * gaussian;
}

void appendFixed(std::string &out, double value, int decimals, int integerDigits = 1) {
  const double scale = std::pow(10.0, decimals);
  // Rounding comes before the sign is looked at: -0.04 at one decimal becomes -0.0, which the next
  // line can then recognise as zero.
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0.0"
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) {  // a value far beyond any instrument's: no digits to write
    out.push_back('0');
    return;
  }
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t point = text.find('.');
  const std::size_t digits = point == std::string_view::npos ? text.size() : point;
  // Only values from zero up are padded, since zeros in front of a minus sign would spoil the
  // number. With three integer digits 5.5 becomes 005.5.
  if (rounded >= 0 && digits < static_cast<std::size_t>(integerDigits)) {
    out.append(static_cast<std::size_t>(integerDigits) - digits, '0');
  }
  out.append(text);
}

// A speed: never negative, one decimal unless told otherwise.
void appendSpeed(std::string &out, double knots, int decimals = 1) {
  appendFixed(out, std::max(0.0, knots), decimals);
}

// A direction or an angle of 0..359.9 with three integer digits ("054.7"), the way the
// instruments write them; a value that rounds to 360.0 is written 000.0.
void appendAngle(std::string &out, double degrees) {
  // Signed angles may be passed in: -30 is written 330.0.
  double rounded = std::round(wrap360(degrees) * 10) / 10;
  if (rounded >= 360) rounded = 0;
  appendFixed(out, rounded, 1, 3);
}

// Writes the last two decimal digits only, so the value must not be negative and anything from 100
// up loses its higher digits.
void appendTwoDigits(std::string &out, int value) {
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

// Latitude ddmm.mmmm,N or longitude dddmm.mmmm,E.
void appendPosition(std::string &out, double degrees, int degreeDigits, char positive,
                    char negative) {
  // A position off the globe (a boat faster than any, for days) still gives a well-formed
  // field instead of numbers beyond what the conversions below can hold.
  constexpr double kLargest = 999.9999;
  double magnitude = std::fabs(degrees);
  if (!std::isfinite(magnitude)) magnitude = 0;
  magnitude = std::min(magnitude, kLargest);
  long whole = static_cast<long>(std::floor(magnitude));
  // The fraction of a degree is held as ten-thousandths of a minute, 60 x 10000 to the degree. For
  // 54.5125 that is 307500, written as 30.7500 minutes after the 54.
  long tenThousandths = std::lround((magnitude - static_cast<double>(whole)) * 600000);
  // Rounding can fill up the whole degree; the carry keeps the field from showing 60.0000 minutes.
  if (tenThousandths >= 600000) {
    ++whole;
    tenThousandths -= 600000;
  }
  std::string digits = std::to_string(whole);
  if (digits.size() < static_cast<std::size_t>(degreeDigits)) {
    out.append(static_cast<std::size_t>(degreeDigits) - digits.size(), '0');
  }
  out.append(digits);
  appendTwoDigits(out, static_cast<int>(tenThousandths / 10000));
  out.push_back('.');
  std::string fraction = std::to_string(tenThousandths % 10000);
  out.append(4 - fraction.size(), '0');
  out.append(fraction);
  out.push_back(',');
  // The hemisphere comes from the sign of the original value, as the digits were made from its
  // magnitude.
  out.push_back(degrees < 0 ? negative : positive);
}

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must already be known to be 1..12.
int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
long daysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end of a year; January and
  // February belong to the year before.
  const int y = month <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
  // for May.
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era is 400 years or 146097 days, and the last number moves day 0 to 1970-01-01. That date
  // has era 4 and day 135080 of the era: 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(long days, int &year, int &month, int &day) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long dayOfEra = days - era * 146097;
  // The divisions take out the leap days passed so far, put back those that century years lack and
  // take out the one of the 400th year, so that 365 divides evenly into years.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months run from 0 for March to 11 for February here. Day 31 of such a year gives (155 + 2) /
  // 153 = 1, so April, and the next line makes it the 1st.
  const long mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

void appendChecksumAndLineEnd(std::string &out, std::size_t sentenceStart) {
  unsigned sum = 0;
  // The buffer may hold earlier sentences, so the sum starts at this one's beginning. It skips the
  // leading "$" and is complete before the "*" is added, as NMEA 0183 defines it.
  for (std::size_t i = sentenceStart + 1; i < out.size(); ++i) {
    sum ^= static_cast<unsigned char>(out[i]);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('*');
  out.push_back(kHex[(sum >> 4) & 0xF]);
  out.push_back(kHex[sum & 0xF]);
  out.append("\r\n");
}

}  // namespace

std::string_view simSentenceName(SimSentence sentence) {
  return kNames[static_cast<std::size_t>(sentence)];
}

std::optional<SimSentence> simSentenceFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<SimSentence>(i);
  }
  return std::nullopt;
}

bool validStartTime(const SimStartTime &s) {
  // The month is tested before daysInMonth() is called with it; the short circuit keeps a bad
  // month from indexing its table.
  return s.year >= 2000 && s.year <= 2099 && s.month >= 1 && s.month <= 12 && s.day >= 1 &&
         s.day <= daysInMonth(s.year, s.month) && s.hour >= 0 && s.hour <= 23 && s.minute >= 0 &&
         s.minute <= 59 && s.second >= 0 && s.second <= 59;
}

// Gives the message for the first option out of range, or nothing when all are usable. The
// constructor does not call it, so the check belongs before construction. Each number is tested
// for being finite first, because comparisons with NaN are false and would let it through.
std::optional<std::string> checkSimulatorOptions(const SimulatorOptions &o) {
  const auto finite = [](double v) { return std::isfinite(v); };
  if (!finite(o.windLow) || !finite(o.windHigh) || o.windLow < 0 || o.windHigh < o.windLow ||
      o.windHigh > 60) {
    return "the wind must be 0..60 knots, low before high";
  }
  if (!finite(o.windDirection) || o.windDirection < 0 || o.windDirection >= 360) {
    return "the wind direction must be 0 up to 360 degrees";
  }
  if (!finite(o.gusts) || o.gusts < 0 || o.gusts > 5) return "the gust level must be 0..5";
  if (!finite(o.noise) || o.noise < 0 || o.noise > 10) return "the noise level must be 0..10";
  if (!finite(o.currentSpeed) || o.currentSpeed < 0 || o.currentSpeed > 10) {
    return "the current must be 0..10 knots";
  }
  if (!finite(o.currentDirection) || o.currentDirection < 0 || o.currentDirection >= 360) {
    return "the current direction must be 0 up to 360 degrees";
  }
  if (!finite(o.latitude) || std::fabs(o.latitude) > 80 || !finite(o.longitude) ||
      std::fabs(o.longitude) > 180) {
    return "the start position must lie within 80 degrees of the equator";
  }
  if (!finite(o.speedoFactor) || o.speedoFactor < 0.5 || o.speedoFactor > 2) {
    return "the speedo factor must be 0.5..2";
  }
  if (!finite(o.mastheadOffset) || std::fabs(o.mastheadOffset) > 30) {
    return "the masthead offset must be -30..30 degrees";
  }
  if (!finite(o.windAngleError) || std::fabs(o.windAngleError) > 10) {
    return "the wind angle error must be -10..10 degrees";
  }
  if (!validStartTime(o.start)) return "the start must be a real date of 2000..2099 and a time";
  bool any = false;
  for (std::size_t i = 0; i < kSimSentenceCount; ++i) {
    const double rate = o.rates[i];
    if (!finite(rate) || rate < 0 || rate > kMaxSentenceRate) {
      return "the rate of " + std::string(kNames[i]) + " must be 0..10 per second";
    }
    // Bounds the period computed in the constructor to an hour of ticks. One sentence in 3600
    // seconds is still accepted; a rate of 0.0001, one in 10000 seconds, is refused.
    if (rate > 0 && std::lround(kTicksPerSecond / rate) > 3600L * kTicksPerSecond) {
      return "the rate of " + std::string(kNames[i]) + " must be at least one an hour";
    }
    any = any || rate > 0;
  }
  if (!any) return "no sentence to send";
  // Zero minutes means no motoring, and zero for the interval means a single leg at the start.
  // Otherwise the interval must be the longer: 10 minutes in every 60 is accepted, 60 in every 60
  // is not.
  if (o.motoringMinutes < 0 || o.motoringMinutes > 10080 || o.motoringEvery < 0 ||
      o.motoringEvery > 10080 || (o.motoringEvery > 0 && o.motoringEvery <= o.motoringMinutes)) {
    return "the motoring legs must be 1..10080 minutes, every more minutes than they last";
  }
  return std::nullopt;
}

ApparentWind apparentWindFrom(double trueWindSpeed, double trueWindAngle, double stw) {
  // In the boat's frame (x ahead, y to starboard) the wind comes from trueWindAngle; the
  // boat's own motion adds a wind from dead ahead.
  const double a = degreesToRadians(trueWindAngle);
  // With 10 knots of true wind at 90 degrees and the boat doing 5, ahead is 5 and across 10: an
  // apparent wind of 11.2 knots at 63.4 degrees.
  const double ahead = trueWindSpeed * std::cos(a) + stw;
  const double across = trueWindSpeed * std::sin(a);
  ApparentWind wind;
  wind.speed = std::hypot(ahead, across);
  wind.angle = wind.speed > 0 ? radiansToDegrees(std::atan2(across, ahead)) : 0;
  return wind;
}

// What the instruments read at one moment.
struct BoatSimulator::Readings {
  // Negative to port and positive to starboard, like the other signed angle.
  double awa = 0;  // signed
  double aws = 0;
  double twa = 0;  // signed, computed aboard from the readings
  double tws = 0;
  double stw = 0;
  double heading = 0;
  double sog = 0;
  double cog = 0;
};

// Starts the boat already settled on its first leg, at the polar's speed for the wind, so no
// run-in is needed. The generators get different seeds from the one option; changing the noise
// level or the motoring therefore leaves the weather as it was.
BoatSimulator::BoatSimulator(const PolarSpeeds &polar, const SimulatorOptions &options)
    : polar_(polar),
      options_(options),
      weather_(options.seed),
      instruments_(options.seed ^ 0x9E3779B97F4A7C15ULL),
      motor_(options.seed ^ 0xD1B54A32D192ED03ULL) {
  for (std::size_t i = 0; i < kSimSentenceCount; ++i) {
    const double rate = options_.rates[i];
    // Rates become whole ticks between sentences, so some are only approximated: at ten ticks a
    // second a rate of 3 gives a period of 3 ticks, or 3.3 sentences a second. Period 0 stands for
    // a sentence that is not sent.
    periods_[i] = rate > 0 && std::isfinite(rate)
                      ? std::max(1, static_cast<int>(std::lround(kTicksPerSecond / rate)))
                      : 0;
  }
  state_.latitude = options_.latitude;
  state_.longitude = options_.longitude;
  // Must come first: the lines below take the wind speed and the leg's angle from it.
  startLeg(true);
  meanWindSpeed_ = legWindSpeed_;
  state_.trueWindSpeed = meanWindSpeed_;
  state_.trueWindDirection = wrap360(options_.windDirection);
  state_.trueWindAngle = state_.legAngle;
  // With the wind from 270 and a leg angle of 40 the boat heads 230, which puts the wind on its
  // starboard side.
  state_.heading = wrap360(state_.trueWindDirection - state_.legAngle);
  state_.stw = polarBoatSpeed(polar_, state_.trueWindSpeed, state_.trueWindAngle);
  state_.manoeuvring = false;
  updateGroundTrack();
}

// The result runs from 0 up to, but not including, 1.
double BoatSimulator::uniform(std::mt19937_64 &random) {
  // 53 random bits: the same numbers with every standard library.
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// Box-Muller transform from two uniform numbers. Taking the first as 1 minus the draw keeps zero
// away from the logarithm. Each call uses up exactly two draws and stores nothing.
double BoatSimulator::gaussian(std::mt19937_64 &random) {
  const double u1 = 1 - uniform(random);  // (0, 1]
  const double u2 = uniform(random);
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
}

// Draws the wind, length, angle and tack of the next leg. The order of the draws is part of the
// result: adding, dropping or moving one changes every later leg and gust of the same seed.
void BoatSimulator::startLeg(bool first) {
  // The angles come from four bands of the 24..180 range, each band once in every four legs,
  // so that a long run covers the whole polar.
  const int band = legNumber_ % 4;
  // Every fourth leg the bands are shuffled anew, from the last place down, each swapped with a
  // random place not after it; min() keeps the index within that range.
  if (band == 0) {
    for (int i = 3; i > 0; --i) {
      const int j = static_cast<int>(uniform(weather_) * (i + 1));
      std::swap(angleBands_[static_cast<std::size_t>(i)],
                angleBands_[static_cast<std::size_t>(std::min(j, i))]);
    }
  }
  constexpr double kBandWidth = (180.0 - kFirstRowAngle) / 4;
  // A band is (180 - 24) / 4 = 39 degrees wide. Band 2 with a draw of 0.5 gives 24 + 39 x 2.5 =
  // 121.5 degrees.
  double magnitude = kFirstRowAngle +
                     kBandWidth * (angleBands_[static_cast<std::size_t>(band)] + uniform(weather_));
  ++legNumber_;

  legWindSpeed_ = options_.windLow + (options_.windHigh - options_.windLow) * uniform(weather_);
  legTimeLeft_ = kShortestLeg + (kLongestLeg - kShortestLeg) * uniform(weather_);

  // Bear away until the polar gives the boat some way at this wind.
  while (magnitude < 180 && polarBoatSpeed(polar_, legWindSpeed_, magnitude) <= 0) magnitude += 1;
  // Steps of one degree can overshoot: from 179.5 the loop reaches 180.5, which would be past dead
  // downwind.
  magnitude = std::min(magnitude, 180.0);

  // Drawn for the first leg too, although that one starts on starboard regardless.
  const bool sameTack = uniform(weather_) < kSameTackChance;
  double side = state_.legAngle < 0 ? -1 : 1;
  if (first) {
    side = 1;
  } else if (!sameTack) {
    side = -side;
  }
  state_.legAngle = side * magnitude;
  state_.manoeuvring = !first;
}

void BoatSimulator::updateGroundTrack() { updateGroundTrack(state_); }

// Takes the boat as an argument so that the sailing and the motoring boat share it. Heading and
// stw must be up to date before the call.
void BoatSimulator::updateGroundTrack(BoatState &boat) const {
  // Over the ground: the water velocity plus the current.
  const double h = degreesToRadians(boat.heading);
  const double c = degreesToRadians(options_.currentDirection);
  // The current's direction is where it flows to. Heading 90 at 6 knots with 1 knot setting
  // towards 0 gives 6 east and 1 north: 6.1 knots over the ground, course 80.5. A boat at rest has
  // no course, so its heading is reported instead.
  const double east = boat.stw * std::sin(h) + options_.currentSpeed * std::sin(c);
  const double north = boat.stw * std::cos(h) + options_.currentSpeed * std::cos(c);
  boat.sog = std::hypot(east, north);
  boat.cog = boat.sog > 0 ? wrap360(radiansToDegrees(std::atan2(east, north))) : boat.heading;
}

// Acts only when a motoring leg begins or ends. At the end just the position passes back to
// state_; its wind, heading and leg have gone on being simulated meanwhile and are kept.
void BoatSimulator::updateMotoring() {
  const long legTicks = options_.motoringMinutes * kTicksPerMinute;
  const long every = options_.motoringEvery * kTicksPerMinute;
  const auto tick = static_cast<long>(tickNumber_);
  // Legs stand at the beginning of each interval, the first at tick 0: 10 minutes in every 60
  // means under engine from minute 0 to 10, 60 to 70 and so on.
  const bool due = legTicks > 0 && (every > 0 ? tick % every < legTicks : tick < legTicks);
  if (due && !motoring_) {
    // The sails come down and the engine starts, whatever the wind does meanwhile.
    motorWind_ = kLightestMotoringWind + kLightMotoringWindSpread * uniform(motor_);
    motorSpeed_ = kSlowestMotoring + kMotoringSpeedSpread * uniform(motor_);
    motorHeading_ = 360 * uniform(motor_);
    motorRpm_ = kSlowestEngine + kEngineSpread * uniform(motor_);
    // The whole state is copied so that the engine takes over from the present position, heading
    // and speed, and the new course and speed are approached gradually.
    motorState_ = state_;
    motorState_.motoring = true;
    motorState_.manoeuvring = false;
    motorState_.rpm = motorRpm_;
    motoring_ = true;
  } else if (!due && motoring_) {
    // Under sail again from where the engine brought the boat.
    state_.latitude = motorState_.latitude;
    state_.longitude = motorState_.longitude;
    motoring_ = false;
  }
}

// Must follow step() in the same tick, since it uses the time, wind direction, gust and wobble
// that step() has just worked out. The wind speed is the leg's own light wind with those gusts
// applied.
void BoatSimulator::stepMotoring() {
  BoatState &m = motorState_;
  m.time = state_.time;
  m.trueWindDirection = state_.trueWindDirection;
  m.trueWindSpeed = std::max(0.0, motorWind_ * (1 + gust_));
  const double maxTurn = kTurnRate * kTick;
  // The shortest way to the engine course, limited by the turn rate; at ten ticks a second that is
  // 0.6 degrees a tick.
  m.heading = wrap360(m.heading +
                      std::clamp(wrap180(motorHeading_ + wobble_ - m.heading), -maxTurn, maxTurn));
  m.trueWindAngle = wrap180(m.trueWindDirection - m.heading);
  // No wind angle is being steered under engine, so the leg angle just follows the true one.
  m.legAngle = m.trueWindAngle;
  m.stw += (motorSpeed_ - m.stw) * (1 - std::exp(-kTick / kSpeedLag));
  updateGroundTrack(m);
  const double hours = kTick / 3600;
  m.latitude += m.sog * std::cos(degreesToRadians(m.cog)) * hours / 60;
  m.longitude += m.sog * std::sin(degreesToRadians(m.cog)) * hours / 60 /
                 std::cos(degreesToRadians(m.latitude));
  if (m.longitude > 180) m.longitude -= 360;
  if (m.longitude < -180) m.longitude += 360;
}

void BoatSimulator::writeEngineSentence(std::string &out) {
  // The noise is drawn from motor_, so writing engine data leaves the weather and instrument
  // sequences undisturbed. Its size does not depend on the noise option.
  const double rpm = std::max(0.0, std::round(motorRpm_ + kEngineNoise * gaussian(motor_)));
  const std::size_t start = out.size();
  if (options_.engineData == SimEngineData::Rpm) {
    out.append("$ERRPM,E,1,");
    appendFixed(out, rpm, 0);
    out.append(",,A");
  } else {
    out.append("$IIXDR,T,");
    appendFixed(out, rpm, 0);
    out.append(",R,ENGINE#0");
  }
  appendChecksumAndLineEnd(out, start);
}

// Each stage builds on the one before: weather, heading, boat speed, ground track, position, and
// last the clock and the leg. Position thus uses the speed and course of the end of the tick.
void BoatSimulator::step() {
  const double scale = options_.gusts;

  // The weather.
  meanWindSpeed_ += (legWindSpeed_ - meanWindSpeed_) * (1 - std::exp(-kTick / kMeanWindLag));
  // These draws are made even at gusts 0, where they are multiplied by zero, so the later legs of
  // a seed are the same at every gust level.
  gust_ = meanRevert(gust_, kGustTime, kGustSize * scale, gaussian(weather_));
  shift_ = meanRevert(shift_, kShiftTime, kShiftSize * scale, gaussian(weather_));
  wobble_ = meanRevert(wobble_, kWobbleTime, kWobbleSize * scale, gaussian(weather_));
  // A gust value below -1 would give a negative wind, so the speed stops at zero.
  state_.trueWindSpeed = std::max(0.0, meanWindSpeed_ * (1 + gust_));
  state_.trueWindDirection = wrap360(options_.windDirection + shift_);

  // The helm: a steady turn in a manoeuvre, the shortest way round (through the wind for a
  // tack, through dead downwind for a gybe); otherwise a gentle correction of the course.
  const double wanted = state_.trueWindDirection - state_.legAngle + wobble_;
  // Wrapping picks the shorter turn: from heading 350 to a wanted 10 the error is 20 to starboard,
  // not 340 to port.
  const double error = wrap180(wanted - state_.heading);
  const double maxTurn = kTurnRate * kTick;
  if (state_.manoeuvring) {
    state_.heading += std::clamp(error, -maxTurn, maxTurn);
    // Tests the error from before this tick's turn. The remaining few degrees are left to the
    // gentler correction below.
    if (std::fabs(error) <= kManoeuvreDone) state_.manoeuvring = false;
  } else {
    state_.heading += std::clamp(error * (1 - std::exp(-kTick / kHelmLag)), -maxTurn, maxTurn);
  }
  state_.heading = wrap360(state_.heading);
  state_.trueWindAngle = wrap180(state_.trueWindDirection - state_.heading);

  // The boat speeds up or slows down towards what the polar gives.
  const double target = polarBoatSpeed(polar_, state_.trueWindSpeed, state_.trueWindAngle);
  // Closes a fixed share of the gap each tick, so about 63 % of a change is made within kSpeedLag
  // seconds, independent of the tick length.
  state_.stw += (target - state_.stw) * (1 - std::exp(-kTick / kSpeedLag));

  updateGroundTrack();
  const double east = state_.sog * std::sin(degreesToRadians(state_.cog));
  const double north = state_.sog * std::cos(degreesToRadians(state_.cog));

  // A knot is a minute of latitude an hour.
  const double hours = kTick / 3600;
  state_.latitude += north * hours / 60;
  // Meridians draw together away from the equator: at latitude 60 the cosine is 0.5 and a mile
  // east covers two minutes of longitude.
  state_.longitude += east * hours / 60 / std::cos(degreesToRadians(state_.latitude));
  if (state_.longitude > 180) state_.longitude -= 360;
  if (state_.longitude < -180) state_.longitude += 360;

  state_.time += kTick;
  legTimeLeft_ -= kTick;
  // A leg whose time runs out in the middle of a turn lasts until the turn is finished.
  if (legTimeLeft_ <= 0 && !state_.manoeuvring) startLeg(false);
}

// Turns the boat's real motion into instrument readings: noise first, then the fixed errors set in
// the options, and last the true wind computed from the spoiled values. At noise 0 no random
// numbers are drawn.
BoatSimulator::Readings BoatSimulator::read() {
  const double level = options_.noise;
  const auto noisy = [&](double value, double size) {
    return level > 0 ? value + size * level * gaussian(instruments_) : value;
  };
  const BoatState &boat = state();
  const ApparentWind apparent = apparentWindFrom(boat.trueWindSpeed, boat.trueWindAngle, boat.stw);
  Readings r;
  r.aws = std::max(0.0, noisy(apparent.speed, kAwsNoise));
  r.awa = wrap180(noisy(apparent.angle, kAwaNoise));
  r.stw = std::max(0.0, noisy(boat.stw, kStwNoise));
  if (options_.windAngleError != 0) {
    // Folded, the angle reads closer to the bow by the same amount on both tacks.
    const double folded = std::fabs(r.awa) - options_.windAngleError;
    // With an error of 3 degrees, 40 reads 37 and -40 reads -37. Close to the bow the reading can
    // change sides: 2 with an error of 5 reads -3.
    r.awa = wrap180(r.awa < 0 ? -folded : folded);
  }
  // Unlike the error above, the offset turns both tacks the same way: with 5 degrees, 40 reads 45
  // and -40 reads -35.
  if (options_.mastheadOffset != 0) r.awa = wrap180(r.awa + options_.mastheadOffset);
  // The factor is what the reading must be multiplied by to get the real speed: at 1.2 a boat
  // doing 6 knots reads 5.
  if (options_.speedoFactor != 1) r.stw /= options_.speedoFactor;
  r.heading = wrap360(noisy(boat.heading, kHeadingNoise));
  r.sog = std::max(0.0, noisy(boat.sog, kSogNoise));
  r.cog = wrap360(noisy(boat.cog, kCogNoise));
  // The wind instrument works out the true wind from its own readings and the log.
  const double a = degreesToRadians(r.awa);
  // The reverse of apparentWindFrom(): the boat's own wind is taken off again. As the inputs are
  // the readings, errors in angle or boat speed carry over into the true wind, as they would
  // aboard.
  const double ahead = r.aws * std::cos(a) - r.stw;
  const double across = r.aws * std::sin(a);
  r.tws = std::hypot(ahead, across);
  r.twa = r.tws > 0 ? radiansToDegrees(std::atan2(across, ahead)) : 0;
  return r;
}

// Appends one complete sentence and counts it under its kind. All values come from the readings
// passed in, except the time and position in RMC.
void BoatSimulator::writeSentence(SimSentence sentence, const Readings &r, std::string &out) {
  const std::size_t start = out.size();
  switch (sentence) {
    case SimSentence::Rmc: {
      // $GPRMC,hhmmss.ss,A,ddmm.mmmm,N,dddmm.mmmm,W,sog,cog,ddmmyy,,,A*hh
      const SimStartTime &s = options_.start;
      const long startSeconds = (s.hour * 60L + s.minute) * 60L + s.second;
      // Time is counted in whole ticks from the start, so it does not drift as a sum of fractions
      // would. Started at 23:59:59, 15 ticks later the total is 864005 tenths: one day and 5
      // tenths, written 000000.50 with the next date.
      const long totalTenths = startSeconds * kTicksPerSecond + static_cast<long>(tickNumber_);
      const long days =
          daysFromCivil(s.year, s.month, s.day) + totalTenths / (24L * 3600 * kTicksPerSecond);
      const long dayTenths = totalTenths % (24L * 3600 * kTicksPerSecond);
      int year = 0;
      int month = 0;
      int day = 0;
      civilFromDays(days, year, month, day);
      const long seconds = dayTenths / kTicksPerSecond;
      out.append("$GPRMC,");
      appendTwoDigits(out, static_cast<int>(seconds / 3600));
      appendTwoDigits(out, static_cast<int>(seconds / 60 % 60));
      appendTwoDigits(out, static_cast<int>(seconds % 60));
      out.push_back('.');
      // Hundredths of a second; the factor 10 relies on ten ticks to the second.
      appendTwoDigits(out, static_cast<int>(dayTenths % kTicksPerSecond) * 10);
      out.append(",A,");
      appendPosition(out, state().latitude, 2, 'N', 'S');
      out.push_back(',');
      appendPosition(out, state().longitude, 3, 'E', 'W');
      out.push_back(',');
      appendSpeed(out, r.sog);
      out.push_back(',');
      appendAngle(out, r.cog);
      out.push_back(',');
      appendTwoDigits(out, day);
      appendTwoDigits(out, month);
      appendTwoDigits(out, year % 100);
      out.append(",,,A");
      break;
    }
    case SimSentence::Vtg:
      // $GPVTG,cog,T,,M,sog,N,km/h,K,A*hh
      out.append("$GPVTG,");
      appendAngle(out, r.cog);
      out.append(",T,,M,");
      appendSpeed(out, r.sog);
      out.append(",N,");
      appendSpeed(out, r.sog * kKnotsToKmh);
      out.append(",K,A");
      break;
    case SimSentence::MwvRelative:
    case SimSentence::MwvTrue: {
      // $IIMWV,angle 0..359.9 clockwise from the bow,R or T,speed,N,A*hh
      const bool relative = sentence == SimSentence::MwvRelative;
      out.append("$IIMWV,");
      // Clockwise from the bow, so a wind 40 degrees to port is written 320.0.
      appendAngle(out, relative ? r.awa : r.twa);
      out.append(relative ? ",R," : ",T,");
      appendSpeed(out, relative ? r.aws : r.tws);
      out.append(",N,A");
      break;
    }
    case SimSentence::Vwr:
      // $IIVWR,angle 0..180,L or R,knots,N,m/s,M,km/h,K*hh
      out.append("$IIVWR,");
      // Here the side is a letter and the angle has no sign; dead ahead and dead astern count as
      // R.
      appendAngle(out, std::fabs(r.awa));
      out.append(r.awa < 0 ? ",L," : ",R,");
      appendSpeed(out, r.aws);
      out.append(",N,");
      // Each unit is converted from the unrounded reading, so it need not equal the rounded knots
      // times the factor.
      appendSpeed(out, r.aws * kKnotsToMetresPerSecond);
      out.append(",M,");
      appendSpeed(out, r.aws * kKnotsToKmh);
      out.append(",K");
      break;
    case SimSentence::Vhw:
      // $IIVHW,heading,T,,M,knots,N,km/h,K*hh (no magnetic heading: no variation here)
      out.append("$IIVHW,");
      appendAngle(out, r.heading);
      out.append(",T,,M,");
      appendSpeed(out, r.stw, 2);
      out.append(",N,");
      appendSpeed(out, r.stw * kKnotsToKmh, 2);
      out.append(",K");
      break;
    case SimSentence::Hdg:
      // $HCHDG,heading,,,,*hh (no deviation, no variation)
      out.append("$HCHDG,");
      appendAngle(out, r.heading);
      out.append(",,,,");
      break;
  }
  appendChecksumAndLineEnd(out, start);
  ++counts_[static_cast<std::size_t>(sentence)];
}

// Sentences are written before anything moves, so the first tick reports the starting state. The
// motoring switch comes ahead of them, and the tick number goes up last because everything before
// it uses the old one.
void BoatSimulator::tick(std::string &out) {
  updateMotoring();
  bool due = false;
  for (const int period : periods_) {
    // Tick 0 is a multiple of every period, so each enabled sentence goes out at once.
    due = due || (period > 0 && tickNumber_ % static_cast<std::uint64_t>(period) == 0);
  }
  if (due) {
    // One reading serves all sentences of the tick, so wind, speed and course agree between them.
    // Which ticks read depends on the rates, which therefore affect the noise but not the weather.
    const Readings readings = read();
    for (std::size_t i = 0; i < kSimSentenceCount; ++i) {
      const int period = periods_[i];
      if (period > 0 && tickNumber_ % static_cast<std::uint64_t>(period) == 0) {
        writeSentence(static_cast<SimSentence>(i), readings, out);
      }
    }
  }
  // Engine data goes out once a second regardless of the sentence rates, and only while motoring.
  if (motoring_ && options_.engineData != SimEngineData::None &&
      tickNumber_ % kTicksPerSecond == 0) {
    writeEngineSentence(out);
  }
  step();
  if (motoring_) stepMotoring();
  ++tickNumber_;
}

// Continues from where the last call stopped, so two runs of 10 seconds write the same as one of
// 20. Zero or a negative count does nothing.
void BoatSimulator::run(int seconds, std::string &out) {
  for (long i = 0; i < static_cast<long>(seconds) * kTicksPerSecond; ++i) tick(out);
}

}  // namespace halvane
