// The recording tick: once a second, the measurement steps run and, when they give a point
// that falls in a polar cell, the tick decides whether the blended boat speed replaces the
// cell's value, asks first in the confirmation mode, then writes, saves and redraws.
//
// The tick owns no timer: the timer's enabled state is plain state it reads and writes, and
// the window (or halvane-cli's virtual clock) calls run() each second while it is enabled.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "measure/averaging.h"
#include "measure/regattasink.h"
#include "measure/windcomputation.h"
#include "nmea/GPS.h"
#include "polar/polartable.h"
#include "types/fileresult.h"
#include "types/recordingmode.h"
#include "types/settings.h"

namespace halvane {

enum class PromptAnswer { Yes, No, Cancel };

// The question of the confirmation mode. The window shows a modal box with a question icon;
// tests answer from a script.
class RecordingPrompt {
 public:
  virtual ~RecordingPrompt() = default;
  virtual PromptAnswer ask(const std::string &caption, const std::string &question) = 0;
};

// What the tick asks of the rest of the program.
class RecordingTickHost {
 public:
  virtual ~RecordingTickHost() = default;
  // Saves the current polar and its export, then reads it back into the table (enregistrer1,
  // then lire1).
  virtual SaveResult savePolar(PolarTable &table) = 0;
  // The recorded cell becomes the selection of the polar grid.
  virtual void selectCell(int column, int row) { (void)column, (void)row; }
  // Redraws the polar diagram.
  virtual void refreshDiagram() {}
  // The user cancelled the question: the mode is now "Manual Edit" and the mode change runs.
  virtual void modeChangedToManualEdit() {}
  // End of a tick that reached its tail: the sentence list is emptied once it holds 10 lines.
  virtual void tickTail() {}
};

// The recorder's state that lives from tick to tick, beside the table.
struct RecorderState {
  MeasurementState measurement;
  WindUsed wind;
  MeasurementLabels labels;
  std::string label18Text;  // boat warning beside "Boat ", emptied each tick
  bool timer1Enabled = false;
};

// A cell and the boat speed the options estimate for it.
struct CellEstimate {
  int column = 0;
  int row = 0;
  double speed = 0;  // knots
};

// A cell the tick wrote: its old text and the new one.
struct CellChange {
  int column = 0;
  int row = 0;
  std::string oldText;
  std::string newText;
};

// What one tick did, for the caller and for halvane-cli's trace.
struct TickReport {
  bool fullAverage = false;  // the measurement steps produced all three averages non-zero
  bool leftOut = false;      // the options did not count that average
  bool motoring = false;     // that average was taken under engine and did not count
  bool wrote = false;        // a cell received the blended speed
  int column = 0;            // the target cell, 0 until found
  int row = 0;
  std::string oldText;                  // the cell's text before the write
  std::string newText;                  // the text written
  std::vector<CellChange> alsoWritten;  // other cells whose estimates the point changed
  SaveResult save;                      // the save that followed the write
};

// An averaged point that found its cell.
struct AveragedPoint {
  MeasurementAverage average;  // the averaged wind and boat speed, before the blend
  PolarPoint point;            // the wind snapped onto the grid
  int column = 0;              // its cell
  int row = 0;
};

// What the tick asks, at fixed places, of the options that go beyond the recording rule
// (keeping the points behind each cell, steady sailing only, cells estimated at their grid
// point). A tick without options records by the rule alone and calls nothing.
class TickOptions {
 public:
  virtual ~TickOptions() = default;
  // Each tick that runs the measurement steps, before them.
  virtual void tickStarted(const Settings &settings, const InstrumentState &instruments) {
    (void)settings, (void)instruments;
  }
  // Whether a full average counts. One that does not is left out: the blend is undone,
  // vmoypourcent emptied, no cell is looked at and the next average starts afresh.
  virtual bool averageCounts(const MeasurementAverage &average) {
    (void)average;
    return true;
  }
  // While recording is on, each point that found its cell, before the decision. Returns the
  // value the cell takes in place of the blended speed, or nothing for the recording rule.
  // May add to `around` the new estimates of other cells that the point bears on: they are
  // written, without a question, whenever the cell itself may be written.
  virtual std::optional<double> pointFound(const AveragedPoint &point,
                                           std::vector<CellEstimate> &around) {
    (void)point, (void)around;
    return std::nullopt;
  }
  // After pointFound, once the decision is made: whether the cell was written.
  virtual void pointDone(bool written) { (void)written; }
};

// Everything the tick reads besides its own state.
struct TickInputs {
  const Settings &settings;
  const InstrumentState &instruments;
  bool recordingOn;
  bool currentIsLow;  // the current verdict is green
  TickOptions *options = nullptr;
  // A full average does not count: the boat motors, or did within the settle time (see
  // measure/motoring.h). It is left out as the options leave one out.
  bool motoring = false;
};

// The caption and texts of the question; the point's angle is written as an integer.
inline constexpr const char *kRecordQuestionCaption = "Enregistrer un nouveau point";
std::string higherValueQuestion(const std::string &cellText, const std::string &boatSpeedText,
                                int angle);
std::string anyValueQuestion(const std::string &cellText, const std::string &boatSpeedText,
                             int angle);

// Runs one tick (enregistrerlesnouveaupoint) on the table.
TickReport enregistrerlesnouveaupoint(const TickInputs &inputs, RecorderState &state,
                                      PolarTable &table, RecordingMode &mode,
                                      RecordingPrompt &prompt, RecordingTickHost &host,
                                      RegattaSink &regatta);

}  // namespace halvane
