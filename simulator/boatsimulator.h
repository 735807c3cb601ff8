// A simulated sailing boat and the NMEA 0183 log its instruments would write.
//
// The boat sails legs of a few minutes at true wind angles spread over 24..180 degrees on
// both tacks, tacking or gybing between them, at the speed its polar gives, with some
// inertia. The true wind gusts and shifts as mean-reverting random walks around a mean that
// changes from leg to leg; an optional current is added to the water velocity to give the
// course and speed over ground. The instruments read the apparent wind (from the true wind
// and the velocity through water), the speed through water, the heading and the GPS course
// and speed, each with optional noise, and compute their own true wind from those readings.
//
// The simulator has no clock: it advances in steps of a tenth of a second when asked to, and
// the same options (seed included) always give the same bytes. The weather and the voyage
// draw from one random stream and the instrument noise from another, so the noise level and
// the sentence rates do not change the voyage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "simulator/polarspeed.h"

namespace halvane {

// The sentences the simulated instruments can send.
enum class SimSentence : std::uint8_t { Rmc, Vtg, MwvRelative, MwvTrue, Vwr, Vhw, Hdg };
inline constexpr std::size_t kSimSentenceCount = 7;

// The option name of a sentence: "rmc", "vtg", "mwvr", "mwvt", "vwr", "vhw", "hdg".
std::string_view simSentenceName(SimSentence sentence);
std::optional<SimSentence> simSentenceFromName(std::string_view name);

// The sentences of a running engine: "$ERRPM,E,1,rpm,,A", "$IIXDR,T,rpm,R,ENGINE#0", or none,
// as boats whose engine data never reaches NMEA 0183.
enum class SimEngineData : std::uint8_t { Rpm, Xdr, None };

inline constexpr int kTicksPerSecond = 10;
inline constexpr double kMaxSentenceRate = kTicksPerSecond;  // Hz

// The date and time of the first RMC, UTC.
struct SimStartTime {
  int year = 2024;
  int month = 6;
  int day = 15;
  int hour = 10;
  int minute = 0;
  int second = 0;
};

// True for a real date of 2000..2099 and a time of day.
bool validStartTime(const SimStartTime &start);

struct SimulatorOptions {
  std::uint64_t seed = 1;
  // Each leg's mean true wind speed is drawn from windLow..windHigh knots (equal: fixed).
  double windLow = 5;
  double windHigh = 25;
  double windDirection = 225;   // mean direction the true wind blows from, degrees
  double gusts = 1;             // scale of gusts, shifts and helm wobble; 0 is a steady wind
  double noise = 1;             // scale of the instrument noise; 0 reads the exact state
  double currentSpeed = 0;      // knots
  double currentDirection = 0;  // degrees the current flows towards
  SimStartTime start;
  double latitude = 47.25;  // starting position, degrees north
  double longitude = -3.4;  // degrees east
  // Sentences per second by SimSentence; 0 is not sent. Each period is rounded to a whole
  // number of tenths of a second.
  std::array<double, kSimSentenceCount> rates{1, 0, 1, 1, 0, 1, 1};
  // Legs under engine: motoringMinutes of them (0: none) from the start and then every
  // motoringEvery minutes (0: once), in a light wind at the speed of a motor boat. Meanwhile
  // the voyage and the weather go on as they would have, unseen, and the boat is back on its
  // legs under sail once the engine stops; so the log outside the motoring legs says what the
  // log of a day without them says, the positions apart.
  int motoringMinutes = 0;
  int motoringEvery = 0;
  // What the engine tells, once a second while it runs.
  SimEngineData engineData = SimEngineData::Rpm;
  // Instruments that are off, as a calibration from the log would find them; the defaults
  // read true. The speedo reads the speed through water divided by speedoFactor (so that
  // speedoFactor is the coefficient that mends it); the wind unit reads the wind
  // mastheadOffset degrees too far to starboard (turned off the centre line) and, once its
  // angle is folded to 0..180, windAngleError degrees too close to the bow on both tacks.
  // The instruments' own true wind is worked out from these wrong readings.
  double speedoFactor = 1;
  double mastheadOffset = 0;  // degrees, signed, positive to starboard
  double windAngleError = 0;  // degrees
};

// Checks the options; returns a one-line message for the first bad one.
std::optional<std::string> checkSimulatorOptions(const SimulatorOptions &options);

// The true state of the boat at one moment.
struct BoatState {
  double time = 0;               // seconds since the start
  double trueWindSpeed = 0;      // knots
  double trueWindDirection = 0;  // degrees the wind blows from, 0..360
  double trueWindAngle = 0;      // off the bow, -180..180, positive when the wind is to starboard
  double heading = 0;            // degrees, 0..360 (no deviation, no variation)
  double stw = 0;                // speed through water, knots
  double sog = 0;                // knots
  double cog = 0;                // degrees, 0..360
  double latitude = 0;           // degrees north
  double longitude = 0;          // degrees east
  double legAngle = 0;       // the angle the helm aims at on this leg, signed like trueWindAngle
  bool manoeuvring = false;  // tacking, gybing or changing course between legs
  bool motoring = false;     // under engine
  double rpm = 0;            // the engine's speed while it runs
};

struct ApparentWind {
  double speed = 0;  // knots
  double angle = 0;  // off the bow, -180..180, positive to starboard
};

// The wind felt aboard a boat moving at stw through the water with the true wind at
// trueWindAngle (signed) and trueWindSpeed. The inverse of the law of cosines that turns the
// apparent wind and boat speed back into the true wind.
ApparentWind apparentWindFrom(double trueWindSpeed, double trueWindAngle, double stw);

class BoatSimulator {
 public:
  BoatSimulator(const PolarSpeeds &polar, const SimulatorOptions &options);

  // The state the next sentences will describe.
  const BoatState &state() const { return motoring_ ? motorState_ : state_; }

  // Appends the sentences due at the current moment, each ended by CR LF, then moves the boat
  // on by a tenth of a second.
  void tick(std::string &out);

  // Runs ticks for the given number of seconds (10 ticks a second).
  void run(int seconds, std::string &out);

  // Sentences written since the start, by SimSentence.
  const std::array<std::uint64_t, kSimSentenceCount> &sentenceCounts() const { return counts_; }

 private:
  struct Readings;

  double uniform(std::mt19937_64 &random);
  double gaussian(std::mt19937_64 &random);
  void startLeg(bool first);
  void step();
  void updateGroundTrack();
  void updateGroundTrack(BoatState &boat) const;
  void updateMotoring();
  void stepMotoring();
  void writeEngineSentence(std::string &out);
  Readings read();
  void writeSentence(SimSentence sentence, const Readings &readings, std::string &out);

  PolarSpeeds polar_;
  SimulatorOptions options_;
  std::mt19937_64 weather_;
  std::mt19937_64 instruments_;
  std::array<int, kSimSentenceCount> periods_{};  // ticks between two sentences, 0: not sent
  std::array<std::uint64_t, kSimSentenceCount> counts_{};
  std::uint64_t tickNumber_ = 0;
  BoatState state_;

  // Voyage and weather.
  double meanWindSpeed_ = 0;  // follows the leg's mean
  double legWindSpeed_ = 0;
  double legTimeLeft_ = 0;  // seconds
  double gust_ = 0;         // relative change of the wind speed
  double shift_ = 0;        // degrees off the mean direction
  double wobble_ = 0;       // degrees off the helm's course
  int legNumber_ = 0;
  std::array<int, 4> angleBands_{0, 1, 2, 3};

  // Under engine: a stream of its own, so that the voyage and the noise stay as they were.
  std::mt19937_64 motor_;
  BoatState motorState_;
  bool motoring_ = false;
  double motorWind_ = 0;     // the light wind's mean, knots
  double motorSpeed_ = 0;    // knots through the water
  double motorHeading_ = 0;  // degrees
  double motorRpm_ = 0;
};

}  // namespace halvane
