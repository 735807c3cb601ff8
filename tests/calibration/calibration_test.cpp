// The calibration's fits on logs made by hand, whose errors are known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/calibrationlog.h"
#include "calibration/calibrationreport.h"
#include "nmea/GPS.h"
#include "simulator/boatsimulator.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using testing::withChecksum;

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

// What the instruments send in one second.
struct Second {
  double awa = 0;  // signed, positive to starboard
  double aws = 0;
  double stw = 0;
  double heading = 0;
  double sog = 0;
  double cog = 0;
  bool withHeading = true;
};

// A log of one sentence of each kind a second, with RMC times from 10:00:00.
class HandLog {
 public:
  void add(const Second &s) {
    const int t = 36000 + seconds_++;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", t / 3600 % 24, t / 60 % 60, t % 60);
    lines_.push_back(withChecksum("GPRMC," + std::string(time) + ",A,4715.0000,N,00324.0000,W," +
                                  fixed(s.sog, 2) + "," + fixed(wrap360(s.cog), 1) +
                                  ",150624,,,A"));
    lines_.push_back(
        withChecksum("IIMWV," + fixed(wrap360(s.awa), 1) + ",R," + fixed(s.aws, 1) + ",N,A"));
    lines_.push_back(withChecksum("IIVHW," + fixed(wrap360(s.heading), 1) + ",T,,M," +
                                  fixed(s.stw, 2) + ",N,,K"));
    if (s.withHeading) {
      lines_.push_back(withChecksum("HCHDG," + fixed(wrap360(s.heading), 1) + ",,,,"));
    }
  }

  CalibrationResult calibrated() const {
    CalibrationLogReader reader;
    reader.startLog();
    for (const std::string &line : lines_) reader.line(line);
    reader.endLog();
    return calibrate(reader.samples(), reader.contents());
  }

  const std::vector<std::string> &lines() const { return lines_; }

 private:
  int seconds_ = 0;
  std::vector<std::string> lines_;
};

// The readings of a boat at a true wind angle (signed) in a true wind, through the water at
// stw, with the wind unit off by `rotation` and `foldedError` (read too close to the bow) and
// no current.
Second sailing(double twd, double tws, double twa, double stw, double rotation = 0,
               double foldedError = 0) {
  const ApparentWind apparent = apparentWindFrom(tws, twa, stw);
  double folded = std::fabs(apparent.angle) - foldedError;
  Second s;
  s.awa = (apparent.angle < 0 ? -folded : folded) + rotation;
  s.aws = apparent.speed;
  s.stw = stw;
  s.heading = twd - twa;
  s.sog = stw;
  s.cog = s.heading;
  return s;
}

// Starboard, port, starboard: `legSeconds` each, tacking through the wind in 10 seconds.
HandLog twoTacks(double rotation, double foldedError, int legSeconds = 150) {
  HandLog log;
  const double angles[] = {45, -45, 45};
  for (int leg = 0; leg < 3; ++leg) {
    for (int t = 0; t < legSeconds; ++t) {
      log.add(sailing(0, 12, angles[leg], 6, rotation, foldedError));
    }
    if (leg == 2) break;
    for (int t = 1; t <= 10; ++t) {
      const double twa = angles[leg] + (angles[leg + 1] - angles[leg]) * t / 10.0;
      log.add(sailing(0, 12, twa, 4, rotation, foldedError));
    }
  }
  return log;
}

TEST(Calibration, TwoTacksGiveTheMastheadRotationBackWithNoFoldedError) {
  for (const double rotation : {3.0, -2.0, 0.0}) {
    const CalibrationResult result = twoTacks(rotation, 0).calibrated();
    ASSERT_TRUE(result.rotation.value) << result.rotation.why;
    EXPECT_NEAR(*result.rotation.value, rotation, 0.05);
    EXPECT_GT(result.rotation.used, 3);
    // A rotation shifts the true wind alike on both tacks: no folded error shows.
    ASSERT_TRUE(result.foldedError.value) << result.foldedError.why;
    EXPECT_NEAR(*result.foldedError.value, 0, 0.1);
    EXPECT_EQ(result.tacks, 2);
    ASSERT_TRUE(result.upwindDifferenceBefore);
    EXPECT_NEAR(*result.upwindDifferenceBefore, 2 * rotation, 0.1);
    EXPECT_NEAR(*result.upwindDifferenceAfter, 0, 0.1);
  }
}

TEST(Calibration, TwoTacksGiveTheFoldedErrorBackAndNoRotation) {
  for (const double error : {3.0, -4.0}) {
    const CalibrationResult result = twoTacks(0, error).calibrated();
    ASSERT_TRUE(result.foldedError.value) << result.foldedError.why;
    EXPECT_NEAR(*result.foldedError.value, error, 0.1);
    EXPECT_EQ(result.foldedError.used, 2);
    ASSERT_TRUE(result.rotation.value);
    EXPECT_NEAR(*result.rotation.value, 0, 0.05);
    // The true wind jumps at each tack as read and no longer once corrected.
    ASSERT_EQ(result.manoeuvres.size(), 2u);
    for (const Manoeuvre &m : result.manoeuvres) {
      EXPECT_GT(std::fabs(m.jumpBefore), 2 * std::fabs(error));
      EXPECT_NEAR(m.jumpAfter, 0, 0.2);
    }
  }
}

TEST(Calibration, ASquareCourseGivesTheSpeedoFactorAndTheCurrent) {
  // The speedo reads 5 knots where the boat makes 5.5 through the water; a current of 0.5
  // knot sets towards 045.
  HandLog log;
  const double factor = 1.1;
  const double currentEast = 0.5 * std::sin(degreesToRadians(45));
  const double currentNorth = 0.5 * std::cos(degreesToRadians(45));
  for (int round = 0; round < 2; ++round) {
    for (const double heading : {0.0, 90.0, 180.0, 270.0}) {
      for (int t = 0; t < 75; ++t) {
        Second s;
        s.heading = heading;
        s.stw = 5;
        const double east = factor * 5 * std::sin(degreesToRadians(heading)) + currentEast;
        const double north = factor * 5 * std::cos(degreesToRadians(heading)) + currentNorth;
        s.sog = std::hypot(east, north);
        s.cog = radiansToDegrees(std::atan2(east, north));
        s.awa = 60;
        s.aws = 10;
        log.add(s);
      }
    }
  }
  const CalibrationResult result = log.calibrated();
  ASSERT_TRUE(result.factor.value) << result.factor.why;
  EXPECT_NEAR(*result.factor.value, factor, 0.003);
  EXPECT_NEAR(result.current, 0.5, 0.02);
  EXPECT_NEAR(result.headingToTrack, 0, 0.2);
  EXPECT_GE(result.factor.used, 1);
  const CalibratedSettings settings = calibratedSettings(result);
  EXPECT_EQ(settings.speedoCoefficient, "1.1");
}

TEST(Calibration, SaysWhyTheLogsCannotTell) {
  // No compass: neither the factor nor the folded error; the rotation needs none.
  {
    const HandLog tacks = twoTacks(2, 0);
    CalibrationLogReader reader;
    reader.startLog();
    for (const std::string &line : tacks.lines()) {
      if (line.find("HDG") == std::string::npos) reader.line(line);
    }
    reader.endLog();
    const CalibrationResult result = calibrate(reader.samples(), reader.contents());
    EXPECT_FALSE(result.factor.value);
    EXPECT_NE(result.factor.why.find("HDG"), std::string::npos) << result.factor.why;
    EXPECT_FALSE(result.foldedError.value);
    EXPECT_NE(result.foldedError.why.find("HDG"), std::string::npos);
    EXPECT_TRUE(result.rotation.value) << result.rotation.why;
  }
  // A boat at rest.
  {
    HandLog log;
    for (int t = 0; t < 600; ++t) {
      Second s;
      s.awa = 40;
      s.aws = 8;
      s.heading = 10;
      log.add(s);
    }
    const CalibrationResult result = log.calibrated();
    for (const Estimate *e : {&result.factor, &result.rotation, &result.foldedError}) {
      EXPECT_FALSE(e->value);
      EXPECT_NE(e->why.find("at rest"), std::string::npos) << e->why;
    }
  }
  // One long leg: no tack, one heading.
  {
    HandLog log;
    for (int t = 0; t < 1200; ++t) log.add(sailing(0, 12, 45, 6, 2, 3));
    const CalibrationResult result = log.calibrated();
    EXPECT_FALSE(result.factor.value);
    EXPECT_NE(result.factor.why.find("one heading"), std::string::npos) << result.factor.why;
    EXPECT_FALSE(result.rotation.value);
    EXPECT_NE(result.rotation.why.find("both tacks"), std::string::npos);
    EXPECT_FALSE(result.foldedError.value);
    EXPECT_NE(result.foldedError.why.find("tacks or gybes"), std::string::npos);
    const std::vector<std::string> lines = calibrationReport(result, Settings{});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("speedo factor: cannot tell: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("masthead rotation: cannot tell: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("wind-angle offset: cannot tell: ", 0), 0u);
  }
  // Nothing at all.
  {
    const CalibrationResult result = calibrate({}, CalibrationLogContents{});
    EXPECT_NE(result.factor.why.find("VHW"), std::string::npos);
    EXPECT_NE(result.rotation.why.find("apparent wind"), std::string::npos);
    EXPECT_NE(result.foldedError.why.find("apparent wind"), std::string::npos);
    EXPECT_FALSE(calibratedSettings(result).speedoCoefficient);
  }
}

TEST(CalibrationLog, ReadsTheSignedAnglesAndTheRmcClockAsSent) {
  CalibrationLogReader reader;
  reader.startLog();
  reader.line(withChecksum("GPRMC,235959.00,A,4715.0000,N,00324.0000,W,5.5,090.0,150624,,,A"));
  reader.line(withChecksum("IIVWR,030.0,L,12.0,N,,,,"));
  reader.line(withChecksum("IIVHW,,T,,M,6.10,N,,K"));
  reader.line(withChecksum("HCHDG,101.1,,,7.1,W"));
  reader.line("$IIMWV,214.8,R,12.5,N,A*05");  // a wrong checksum is no reading
  reader.line(withChecksum("GPRMC,000000.00,A,4715.0000,N,00324.0000,W,5.6,091.0,160624,,,A"));
  reader.line(withChecksum("IIMWV,330.0,R,36.0,K,A"));  // km/h
  reader.line(withChecksum("IIMWV,300.0,T,20.0,N,A"));  // the instruments' own: counted only
  reader.line(withChecksum("GPRMC,000003.00,A,4715.0000,N,00324.0000,W,5.7,092.0,160624,,,A"));
  reader.endLog();
  const auto &samples = reader.samples();
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_DOUBLE_EQ(samples[0].time, 0);
  EXPECT_TRUE(std::isnan(samples[0].awa));  // nothing before the first RMC
  EXPECT_DOUBLE_EQ(samples[1].time, 1);     // past midnight the clock goes on
  EXPECT_DOUBLE_EQ(samples[1].awa, -30);
  EXPECT_DOUBLE_EQ(samples[1].aws, 12);
  EXPECT_DOUBLE_EQ(samples[1].stw, 6.1);
  EXPECT_DOUBLE_EQ(samples[1].heading, 101.1);
  EXPECT_DOUBLE_EQ(samples[1].sog, 5.6);
  EXPECT_DOUBLE_EQ(samples[2].time, 4);
  EXPECT_DOUBLE_EQ(samples[2].awa, -30);
  EXPECT_NEAR(samples[2].aws, 36 / 1.852, 1e-9);
  EXPECT_TRUE(std::isnan(samples[2].stw));  // four seconds old: stale
  EXPECT_EQ(reader.contents().apparentWind, 2u);
  EXPECT_EQ(reader.contents().trueWind, 1u);
  EXPECT_FALSE(reader.contents().clockFromLines);
}

TEST(CalibrationLog, ALogWithoutRmcTimesIsTakenAtTenLinesASecond) {
  CalibrationLogReader reader;
  reader.startLog();
  for (int i = 0; i < 40; ++i) reader.line(withChecksum("IIVHW,,T,,M,6.10,N,,K"));
  reader.startLog();  // the next log starts a segment of its own
  for (int i = 0; i < 20; ++i) reader.line(withChecksum("IIVHW,,T,,M,6.10,N,,K"));
  reader.endLog();
  ASSERT_EQ(reader.samples().size(), 6u);
  EXPECT_DOUBLE_EQ(reader.samples()[3].time, 4);
  EXPECT_EQ(reader.samples()[3].segment, 0);
  EXPECT_EQ(reader.samples()[4].segment, 1);
  EXPECT_TRUE(reader.contents().clockFromLines);
}

TEST(CalibrationReport, RoundsTheSettingsToTheirStepsAndBounds) {
  CalibrationResult result;
  result.factor.value = 0.9449;
  result.foldedError.value = 12.6;
  result.rotation.value = -2.36;
  const CalibratedSettings settings = calibratedSettings(result);
  EXPECT_EQ(settings.speedoCoefficient, "0.94");
  EXPECT_EQ(settings.windAngleOffset, "10");
  EXPECT_EQ(settings.mastheadRotation, -24);
  ASSERT_EQ(settings.notes.size(), 1u);
  EXPECT_NE(settings.notes[0].find("10 is written"), std::string::npos);
  // The instruments' own true wind is mended only in part without a rotation: said when the
  // logs hold it; with a rotation the decoder works it out again from the corrected readings.
  CalibrationLogContents contents;
  result.rotation.value = 0.04;
  EXPECT_EQ(instrumentTrueWindNote(result, contents), "");
  contents.trueWind = 1;
  EXPECT_EQ(instrumentTrueWindNote(result, contents).rfind("note: the logs' true wind (MWV T)", 0),
            0u);
  result.rotation.value = -2.36;
  EXPECT_EQ(instrumentTrueWindNote(result, contents), "");
  EXPECT_EQ(instrumentTrueWindNote(CalibrationResult{}, contents), "");
  EXPECT_EQ(mastheadRotationText(30), "+3.0");
  EXPECT_EQ(mastheadRotationText(-25), "-2.5");
  EXPECT_EQ(mastheadRotationText(0), "0");
}

}  // namespace
}  // namespace halvane
