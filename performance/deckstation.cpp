#include "performance/deckstation.h"

#include "measure/windcomputation.h"
#include "performance/signalkdelta.h"

namespace halvane {

namespace {

std::optional<double> numberOf(const std::string &text) {
  if (text.empty()) return std::nullopt;
  const double value = textToReal(text);
  if (value == 0 && text.find_first_not_of("0.-") != std::string::npos) return std::nullopt;
  return value;
}

}  // namespace

DeckInputs deckInputsFrom(const Settings &settings, const InstrumentState &instruments) {
  DeckInputs inputs;
  // The instrument's true wind is taken as it comes, even without an apparent wind beside it
  // (the recorder needs one for its own reasons; the deck does not). Otherwise the wind is
  // worked out as the recording tick works it out.
  const bool instrumentTrue = settings.windData == 0 && !instruments.twsText.empty();
  if (instrumentTrue || windInputsPresent(settings, instruments)) {
    WindUsed wind;
    computeWindUsed(settings, instruments, wind);
    inputs.windSpeed = numberOf(wind.windSpeedUsedText);
    inputs.windAngle = numberOf(wind.windAngleUsedText);
    // The instrument's true wind has a side of its own; a wind computed from the apparent one
    // (or the apparent wind itself) is on the apparent wind's side.
    const bool port = instrumentTrue ? instruments.twaPort : instruments.awaPort;
    inputs.side = port ? WindSide::Port : WindSide::Starboard;
  }
  if (settings.speedSource == 0) inputs.boatSpeed = numberOf(instruments.stwText);
  if (settings.speedSource == 1) inputs.boatSpeed = numberOf(instruments.sogText);
  inputs.heading = numberOf(instruments.headingText);
  return inputs;
}

DeckSecond DeckStation::second(const Settings &settings, const InstrumentState &instruments,
                               bool fresh, const DeckSentenceChoice &choice,
                               const std::string &timestamp) {
  DeckSecond result;
  result.values = feed_.second(polar_, deckInputsFrom(settings, instruments), fresh);
  if (!result.values) return result;
  result.sentences = deckSentences(*result.values, choice, sent_);
  result.signalK = signalKDelta(*result.values, timestamp);
  ++sent_;
  return result;
}

std::string tickedSentences(std::size_t tick, const std::string &sentences) {
  std::string text;
  std::size_t start = 0;
  while (start < sentences.size()) {
    auto end = sentences.find("\r\n", start);
    if (end == std::string::npos) end = sentences.size();
    text += std::to_string(tick);
    text += '\t';
    text.append(sentences, start, end - start);
    text += '\n';
    start = end + 2;
  }
  return text;
}

}  // namespace halvane
