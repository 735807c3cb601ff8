/*
 * Lets the sentence checks decide the speed source; the stored choice counts only when both flags
 * equal 1.
 */
#include "control/sentencechoice.h"

namespace halvane {

std::int32_t speedSourceForSentences(const Settings &settings) {
  const bool gps = settings.sentenceEnabled[kRmcOrVtg] == 1;
  const bool speedo = settings.sentenceEnabled[kVhw] == 1;
  if (gps && speedo) return settings.speedSource;
  if (gps) return 1;
  if (speedo) return 0;
  return -1;
}

}  // namespace halvane
