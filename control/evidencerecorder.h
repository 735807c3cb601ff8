// The recording options beyond the recording rule, as the recording tick asks them: the
// points behind each cell kept in the points file beside the polar, steady sailing only, and
// each cell estimated at its grid point. One recorder serves a run; both the windowed program
// and the replay of halvane-cli hand it to their ticks.
//
// With every option off (keepPoints, steadyOnly and estimateCells all 0) the owner hands no
// recorder to the tick at all, and the recording is exactly the rule's. The points file is
// written while points are kept: keepPoints on (off by default), or estimateCells on, which works
// from the points. Points are taken only while recording is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "measure/steadysailing.h"
#include "polar/cellestimate.h"
#include "polar/recordingtick.h"
#include "polarfiles/evidencefile.h"
#include "types/fileresult.h"
#include "types/settings.h"

namespace halvane {

// Whether any of the options applies.
bool anyEvidenceOption(const EvidenceSettings &settings);
// Whether points are kept: for themselves, or for the estimate.
bool keepsPoints(const EvidenceSettings &settings);

// What stands behind a cell, in one line for the diagram's hover and the table: "12 points
// (3 written), median 6.21 kn, spread 0.08 kn, 6.18 kn at the grid point" (the last part only
// when the cell has enough points for an estimate); empty when no point stands behind it.
std::string cellEvidenceText(const CellEvidence &evidence, int column, int row);
// The hover text of a cell that holds a value but no point (recorded before points were kept,
// typed or imported).
inline constexpr const char *kNoPointsKeptText = "no points kept for this cell";

class EvidenceRecorder final : public TickOptions {
 public:
  // Reads the options from settings.evidence at each use, so a change applies at once. The
  // settings must outlive the recorder.
  explicit EvidenceRecorder(const Settings &settings);

  // The points file of the polar that points now go to. When it is another file than the one
  // open, the waiting points are flushed to the old one and the new one is read (an empty
  // path closes). Returns the problem of that flush or read.
  std::optional<FileProblem> follow(const std::filesystem::path &pointsFile);
  // The polar's evidence and its file.
  PolarEvidence &evidence() { return evidence_; }
  const PolarEvidence &evidence() const { return evidence_; }

  // The time stamp of the points of the next tick (see EvidencePoint::time).
  void setTime(std::int64_t time) { time_ = time; }

  // The work of the estimates so far (see CellFits::work).
  std::uint64_t estimateWork() const { return fits_.work(); }

  // Averages that steady sailing left out, since the recorder was made.
  std::size_t leftOut() const { return leftOut_; }

  // TickOptions.
  void tickStarted(const Settings &settings, const InstrumentState &instruments) override;
  bool averageCounts(const MeasurementAverage &average) override;
  std::optional<double> pointFound(const AveragedPoint &point,
                                   std::vector<CellEstimate> &around) override;
  void pointDone(bool written) override;

 private:
  const Settings &settings_;
  SteadySailing steady_;
  PolarEvidence evidence_;
  CellFits fits_;  // the estimates, kept up as points come
  std::int64_t time_ = 0;
  std::size_t leftOut_ = 0;
  bool pointAdded_ = false;
};

}  // namespace halvane
