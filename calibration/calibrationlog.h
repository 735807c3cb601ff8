// The readings of a sentence log, one sample a second, as the instruments sent them.
//
// A calibration compares the instruments with each other, so it needs what they sent before
// any correction of the program: the apparent wind angle signed (port and starboard told
// apart), the speedo speed without its coefficient, the compass heading, and the GPS speed and
// course. The clock is the time of the RMC sentences; a log without any RMC time is taken at
// ten lines a second, as a replay reads it. A sample holds each value received within the last
// three seconds; an older or missing one is NaN.
//
// Memory grows with the samples kept: 64 bytes a second of log, whatever the sentence rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace halvane {

inline constexpr double kNoReading = std::numeric_limits<double>::quiet_NaN();

struct CalibrationSample {
  int segment = 0;              // the log it comes from: windows never span two
  double time = 0;              // seconds since the start of the log
  double awa = kNoReading;      // apparent wind angle, -180..180, positive to starboard
  double aws = kNoReading;      // apparent wind speed, knots
  double stw = kNoReading;      // speedo speed as sent, knots
  double heading = kNoReading;  // compass heading (HDG), degrees
  double sog = kNoReading;      // knots
  double cog = kNoReading;      // degrees
};

// What the logs held, for the messages that say why something cannot be told.
struct CalibrationLogContents {
  std::uint64_t lines = 0;
  std::uint64_t apparentWind = 0;  // MWV with reference R, or VWR
  std::uint64_t trueWind = 0;      // MWV with reference T: the instruments' own true wind
  std::uint64_t speedo = 0;        // VHW with a speed
  std::uint64_t heading = 0;       // HDG with a heading
  std::uint64_t gps = 0;           // RMC (status A) or VTG with a speed and course
  bool clockFromLines = false;     // some log had no RMC time
};

class CalibrationLogReader {
 public:
  // Each log starts a segment of its own.
  void startLog();
  // One line of the log; anything that is not a sentence with a good checksum is skipped.
  void line(std::string_view text);
  // Ends the current log (also done by startLog).
  void endLog();

  const std::vector<CalibrationSample> &samples() const { return samples_; }
  const CalibrationLogContents &contents() const { return contents_; }

 private:
  struct Value {
    double value = kNoReading;
    double at = -1e18;  // clock of the last update
  };
  void update(Value &value, double reading);
  CalibrationSample sampleAt(double time) const;
  double clock() const;

  std::vector<CalibrationSample> samples_;
  std::vector<CalibrationSample> lineSamples_;  // this log's samples by the line count
  CalibrationLogContents contents_;
  int segment_ = -1;
  bool open_ = false;
  std::uint64_t logLines_ = 0;
  bool haveRmcTime_ = false;
  double rmcTime_ = 0;  // seconds, days counted on from the first RMC of the log
  double firstRmcTime_ = 0;
  double lastRmcSample_ = -1e18;
  Value awa_, aws_, stw_, heading_, sog_, cog_;
};

}  // namespace halvane
