/*
 * Decides from engine readings and a switch whether the boat is motoring, and whether an average
 * is free of it. Time is counted in calls: EngineMonitor stamps new readings with its own tick
 * number, and MotoringGate counts the ticks since motoring last held. MotoringGate::tick must
 * therefore run once a second, and before averageCounts is asked about that tick.
 */
#include "measure/motoring.h"

#include <algorithm>
#include <cmath>

namespace halvane {

int rpmThresholdOf(const MotoringSettings &settings) {
  // The lower bound of 1 keeps an engine reporting 0 rpm from ever counting as running.
  return std::clamp(settings.rpmThreshold, kLowestRpmThreshold, kHighestRpmThreshold);
}

int motoringSettleOf(const MotoringSettings &settings) {
  return std::clamp(settings.settleSeconds, 0, kHighestMotoringSettle);
}

std::string_view motoringChangeText(MotoringChange change) {
  switch (change) {
    case MotoringChange::EngineRunning:
      return "engine running";
    case MotoringChange::EngineStopped:
      return "engine stopped";
    case MotoringChange::EngineUnknown:
      return "engine unknown";
    case MotoringChange::SwitchOn:
      return "switch on";
    case MotoringChange::SwitchOff:
      return "switch off";
    case MotoringChange::UnderSail:
      return "under sail";
  }
  return {};
}

void EngineMonitor::tick(const EngineReports &reports) {
  // Raised before any stamping, so the first stamp is 1 and 0 can mean never heard.
  ++now_;
  // Reports started afresh (a new run) hold none of the readings seen.
  if (reports.readings < readingsSeen_) readingsSeen_ = 0;
  count_ = std::min(reports.count, kEnginesKept);
  for (std::size_t i = 0; i < count_; ++i) {
    const EngineReports::Engine &engine = reports.engines[i];
    // Only a reading numbered above those already seen is new; an old one must not renew the
    // stamp, or a silent engine would never be forgotten.
    if (engine.heard > readingsSeen_) {
      heardAt_[i] = now_;
      rpm_[i] = engine.rpm;
    }
  }
  readingsSeen_ = reports.readings;
}

EngineState EngineMonitor::state(int rpmThreshold) const {
  EngineState state = EngineState::Unknown;
  for (std::size_t i = 0; i < count_; ++i) {
    // A reading stamped at tick 10 counts up to tick 14 and is forgotten at 15.
    if (heardAt_[i] == 0 || now_ - heardAt_[i] >= kEngineSilenceSeconds) continue;
    if (std::fabs(rpm_[i]) >= rpmThreshold) return EngineState::Running;
    state = EngineState::Stopped;
  }
  return state;
}

void MotoringGate::tick(const EngineReports &reports, bool switchOn,
                        const MotoringSettings &settings) {
  // A tick notes at most one engine change, one switch change and the end of settling, so the
  // array of four cannot overflow.
  changeCount_ = 0;
  const auto note = [this](MotoringChange change) { changes_[changeCount_++] = change; };

  monitor_.tick(reports);
  const EngineState engine = monitor_.state(rpmThresholdOf(settings));
  if (engine != engine_) {
    note(engine == EngineState::Running   ? MotoringChange::EngineRunning
         : engine == EngineState::Stopped ? MotoringChange::EngineStopped
                                          : MotoringChange::EngineUnknown);
    engine_ = engine;
  }
  if (switchOn != switchOn_) {
    note(switchOn ? MotoringChange::SwitchOn : MotoringChange::SwitchOff);
    switchOn_ = switchOn;
  }

  // motoring() reads engine_ and switchOn_, so both must be updated above first.
  if (motoring()) {
    sinceMotoring_ = 0;
    settling_ = true;
  } else if (sinceMotoring_ < kNever) {
    // Before any motoring the count rests at kNever, which averageCounts takes as no restriction.
    ++sinceMotoring_;
  }
  // With a settle time of 30, the change is told on the 31st tick after motoring, and only once,
  // as settling_ is cleared.
  if (settling_ && sinceMotoring_ > static_cast<std::uint64_t>(motoringSettleOf(settings))) {
    settling_ = false;
    note(MotoringChange::UnderSail);
  }
}

bool MotoringGate::averageCounts(int seconds, const MotoringSettings &settings) const {
  if (sinceMotoring_ >= kNever) return true;
  const auto settle = static_cast<std::uint64_t>(motoringSettleOf(settings));
  const auto window = static_cast<std::uint64_t>(std::max(seconds, 1));
  // Both limits must pass. With a settle time of 10 and a 20-second average, tick 11 is past
  // settling but the average still reaches back to motoring; from tick 20 on it does not.
  return sinceMotoring_ > settle && sinceMotoring_ >= window;
}

}  // namespace halvane
