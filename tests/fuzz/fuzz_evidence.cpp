// Any bytes as a points file: the points read must write back to lines that read as the same
// points, and the estimate of every cell must be a finite speed or none.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "polar/cellestimate.h"
#include "polarfiles/evidencefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  halvane::CellEvidence evidence;
  const halvane::EvidenceReadStats stats = halvane::decodeEvidenceText(bytes, evidence);
  if (stats.points + stats.ignored > stats.lines) std::abort();
  for (const halvane::EvidencePoint &point : evidence.inOrder()) {
    const std::string line = halvane::encodeEvidenceLine(point);
    const auto back = halvane::decodeEvidenceLine(line);
    if (!back || halvane::encodeEvidenceLine(*back) != line) std::abort();
  }
  for (int c = 1; c <= halvane::kPolarColumns; ++c) {
    for (int r = 1; r <= halvane::kPolarRows; ++r) {
      if (evidence.pointsOf(c, r).empty()) continue;
      const auto estimate = halvane::estimateCell(evidence, c, r);
      if (estimate && !(std::isfinite(*estimate) && *estimate > 0)) std::abort();
      evidence.summary(c, r);
    }
  }
  return 0;
}
