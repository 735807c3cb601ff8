#include "polar/recordingtick.h"

#include <utility>

namespace halvane {

namespace {

// An empty cell is offered as "no value" in the question.
std::string shownCellText(const std::string &cellText) {
  return cellText.empty() ? "no value" : cellText;
}

// The tail of a tick: the timer runs on while recording is on.
void tail(const TickInputs &inputs, RecorderState &state, RecordingTickHost &host) {
  if (inputs.recordingOn) state.timer1Enabled = true;
  host.tickTail();
}

// Tells the options, on every way out of the decision, whether the point was written.
struct PointDone {
  TickOptions *options = nullptr;
  bool written = false;
  PointDone() = default;
  PointDone(const PointDone &) = delete;
  PointDone &operator=(const PointDone &) = delete;
  ~PointDone() {
    if (options != nullptr) options->pointDone(written);
  }
};

}  // namespace

std::string higherValueQuestion(const std::string &cellText, const std::string &boatSpeedText,
                                int angle) {
  const std::string a = std::to_string(angle);
  return "Remplacer le point vitesse " + shownCellText(cellText) + " nds \u00E0 " + a +
         "\u00B0 avec le point vitesse " + boatSpeedText + " nds \u00E0 " + a + "\u00B0 ?";
}

std::string anyValueQuestion(const std::string &cellText, const std::string &boatSpeedText,
                             int angle) {
  const std::string a = std::to_string(angle);
  return "Remplace the point speed " + shownCellText(cellText) + " nds at " + a +
         "\u00B0 with the point speed " + boatSpeedText + " nds at " + a + "\u00B0 ?";
}

TickReport enregistrerlesnouveaupoint(const TickInputs &inputs, RecorderState &state,
                                      PolarTable &table, RecordingMode &mode,
                                      RecordingPrompt &prompt, RecordingTickHost &host,
                                      RegattaSink &regatta) {
  TickReport report;
  state.labels.label17Text.clear();
  state.label18Text.clear();
  if (mode == RecordingMode::ManualEdit) {
    tail(inputs, state, host);
    return report;
  }
  bool allowed = mode != RecordingMode::AutoWithConfirmation;

  TickOptions *const options = inputs.options;
  if (options != nullptr) options->tickStarted(inputs.settings, inputs.instruments);
  const double previousBlend = state.measurement.mixedBoatSpeed;
  const MeasurementStepsResult steps = runMeasurementSteps(
      inputs.settings, inputs.instruments, state.measurement, state.wind, state.labels, regatta);
  if (steps.outcome == MeasurementOutcome::WindMissing) return report;
  if (steps.outcome == MeasurementOutcome::NoFullAverage) {
    tail(inputs, state, host);
    return report;
  }
  report.fullAverage = true;
  // An average taken under engine does not count, whatever the options would say of it.
  report.motoring = inputs.motoring;
  if (report.motoring || (options != nullptr && !options->averageCounts(steps.average))) {
    state.measurement.mixedBoatSpeed = previousBlend;
    state.labels.vmoypourcentText.clear();
    emptyRecordedSlots(state.measurement);
    report.leftOut = !report.motoring;
    tail(inputs, state, host);
    return report;
  }

  const CellIndex cell = findCell(steps.point.columnTws, steps.point.rowTwa);
  if (!cell.found()) {
    state.labels.vmoypourcentText.clear();
    return report;
  }
  report.column = cell.column;
  report.row = cell.row;
  const std::string cellText = table.cellText(cell.column, cell.row);
  const double oldValue = textToReal(cellText);
  emptyRecordedSlots(state.measurement);

  // An estimate, when the options give one, replaces the cell whenever its text differs,
  // higher or lower; otherwise the blended speed follows the recording rule. The point may
  // also change the estimates of the cells around it, which follow the cell's write.
  PointDone done;
  std::optional<double> estimate;
  std::vector<CellEstimate> around;
  if (options != nullptr && inputs.recordingOn) {
    done.options = options;
    estimate = options->pointFound({steps.average, steps.point, cell.column, cell.row}, around);
  }
  const std::string newText =
      estimate ? realToText(*estimate, 3, 1) : state.labels.vmoypourcentText;
  const double newValue = estimate ? *estimate : state.measurement.mixedBoatSpeed;
  const bool onlyIfHigher = inputs.settings.onlyIfHigher != 0;
  enum class Case { None, Higher, Any } decision = Case::None;
  if (estimate) {
    if (!newText.empty() && newText != cellText) {
      decision = newValue > oldValue ? Case::Higher : Case::Any;
    }
  } else if (newValue > oldValue && onlyIfHigher && inputs.recordingOn) {
    decision = Case::Higher;
  } else if (!onlyIfHigher && inputs.recordingOn) {
    decision = Case::Any;  // the cell is replaced even by a lower value
  }
  if (decision == Case::None && around.empty()) {
    tail(inputs, state, host);
    return report;
  }

  if (!allowed && decision != Case::None) {
    const std::string &boatSpeed = estimate ? newText : state.measurement.boatSpeedText;
    const std::string question = decision == Case::Higher
                                     ? higherValueQuestion(cellText, boatSpeed, steps.point.rowTwa)
                                     : anyValueQuestion(cellText, boatSpeed, steps.point.rowTwa);
    // The timer is held while the user answers, so no second tick starts meanwhile.
    state.timer1Enabled = false;
    switch (prompt.ask(kRecordQuestionCaption, question)) {
      case PromptAnswer::Yes:
        allowed = true;
        break;
      case PromptAnswer::No:
        break;
      case PromptAnswer::Cancel:
        mode = RecordingMode::ManualEdit;
        host.modeChangedToManualEdit();
        return report;  // no tail: the timer stays off
    }
  }

  const bool onlyIfLowCurrent = inputs.settings.onlyIfLowCurrent != 0;
  if (allowed && inputs.recordingOn && (!onlyIfLowCurrent || inputs.currentIsLow)) {
    if (decision != Case::None) {
      host.selectCell(cell.column, cell.row);
      report.oldText = cellText;
      report.newText = newText;
      table.setCellText(cell.column, cell.row, report.newText);
      report.wrote = true;
      done.written = true;
    }
    for (const CellEstimate &other : around) {
      std::string text = realToText(other.speed, 3, 1);
      const std::string &old = table.cellText(other.column, other.row);
      if (text.empty() || text == old) continue;
      report.alsoWritten.push_back({other.column, other.row, old, text});
      table.setCellText(other.column, other.row, std::move(text));
    }
    if (report.wrote || !report.alsoWritten.empty()) {
      report.save = host.savePolar(table);
      host.refreshDiagram();
    }
  }
  tail(inputs, state, host);
  return report;
}

}  // namespace halvane
