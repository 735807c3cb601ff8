#include "polar/recordingtick.h"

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

  const MeasurementStepsResult steps =
      runMeasurementSteps(inputs.settings, inputs.instruments, state.measurement, state.wind,
                          state.labels, regatta);
  if (steps.outcome == MeasurementOutcome::WindMissing) return report;
  if (steps.outcome == MeasurementOutcome::NoFullAverage) {
    tail(inputs, state, host);
    return report;
  }
  report.fullAverage = true;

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

  const double newValue = state.measurement.mixedBoatSpeed;
  const bool onlyIfHigher = inputs.settings.onlyIfHigher != 0;
  enum class Case { Higher, Any } decision;
  if (newValue > oldValue && onlyIfHigher && inputs.recordingOn) {
    decision = Case::Higher;
  } else if (!onlyIfHigher && inputs.recordingOn) {
    decision = Case::Any;  // the cell is replaced even by a lower value
  } else {
    tail(inputs, state, host);
    return report;
  }

  if (!allowed) {
    const std::string &boatSpeed = state.measurement.boatSpeedText;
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
    host.selectCell(cell.column, cell.row);
    report.oldText = cellText;
    report.newText = state.labels.vmoypourcentText;
    table.setCellText(cell.column, cell.row, report.newText);
    report.wrote = true;
    report.save = host.savePolar(table);
    host.refreshDiagram();
  }
  tail(inputs, state, host);
  return report;
}

}  // namespace halvane
