// Motoring told from sailing: the engine's state from its speed sentences, the "Motoring"
// switch, and the settle time after either, during which no average counts.
//
// Motoring in a calm writes records no sailing can beat, and the recording rule keeps the
// highest average for ever. The gate runs once per recording tick (one second): the engines
// heard since the previous tick are stamped with it, since the decoder keeps no clock.
//
// The engine state: running when any engine heard within the last 5 seconds turns at or above
// the threshold (astern too); stopped when engines were heard and every one of them is below
// it; unknown when none was heard for 5 seconds, which counts as sailing (many boats send no
// engine data at all).
//
// An average counts only when none of the ticks it was taken over was motoring, and more than
// the settle time has passed since the last tick that was: the boat is still slowing down and
// the sails are going up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "nmea/enginesentences.h"
#include "types/settings.h"

namespace halvane {

enum class EngineState : std::uint8_t { Unknown, Stopped, Running };

inline constexpr int kEngineSilenceSeconds = 5;  // without a reading, an engine is forgotten

// The bounds of the two limits.
inline constexpr int kLowestRpmThreshold = 1;
inline constexpr int kHighestRpmThreshold = 5000;
inline constexpr int kHighestMotoringSettle = 600;  // seconds

// The limits of the settings, each brought within its bounds.
int rpmThresholdOf(const MotoringSettings &settings);
int motoringSettleOf(const MotoringSettings &settings);

// The changes a tick can bring, in the order they are told.
enum class MotoringChange : std::uint8_t {
  EngineRunning,
  EngineStopped,
  EngineUnknown,
  SwitchOn,
  SwitchOff,
  UnderSail,  // the settle time after motoring has passed: averages count again
};
// "engine running", "engine stopped", "engine unknown", "switch on", "switch off",
// "under sail".
std::string_view motoringChangeText(MotoringChange change);

// The engine state of reports stamped so far, without a gate: for tests and displays.
class EngineMonitor {
 public:
  // One second has passed: the engines heard since the previous call are stamped with it.
  void tick(const EngineReports &reports);
  EngineState state(int rpmThreshold) const;

 private:
  std::uint64_t now_ = 0;
  std::uint64_t readingsSeen_ = 0;
  std::array<std::uint64_t, kEnginesKept> heardAt_{};  // tick of each place's latest reading
  std::array<double, kEnginesKept> rpm_{};
  std::size_t count_ = 0;
};

class MotoringGate {
 public:
  // One recording tick: the engines heard since the last one, the switch as it is now.
  void tick(const EngineReports &reports, bool switchOn, const MotoringSettings &settings);

  EngineState engine() const { return engine_; }
  bool switchOn() const { return switchOn_; }
  // The engine runs or the switch is on, at the last tick.
  bool motoring() const { return engine_ == EngineState::Running || switchOn_; }
  // Whether an average taken over the last `seconds` ticks counts.
  bool averageCounts(int seconds, const MotoringSettings &settings) const;
  // What the last tick changed, in order.
  std::span<const MotoringChange> changes() const { return {changes_.data(), changeCount_}; }

 private:
  static constexpr std::uint64_t kNever = std::uint64_t{1} << 62;

  EngineMonitor monitor_;
  EngineState engine_ = EngineState::Unknown;
  bool switchOn_ = false;
  std::uint64_t sinceMotoring_ = kNever;  // ticks since the last one that was motoring
  bool settling_ = false;                 // motoring came, and its settle time is not over
  std::array<MotoringChange, 4> changes_{};
  std::size_t changeCount_ = 0;
};

}  // namespace halvane
