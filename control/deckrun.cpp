/*
 * Keeps the deck output settings and turns each interval's instrument values into what the outputs
 * carry. The setters change settings_ in memory alone; load and save move it between memory and
 * the config folder under home_. An interval goes through second, which first has followPolar
 * bring the station's polar up to date and then lets the station work out the values. summaryText
 * formats what the station reports as current. An empty output list switches off both second and
 * summaryText.
 */
#include "control/deckrun.h"

#include <algorithm>
#include <charconv>

#include "control/deckfiles.h"
#include "nmea/windows1252.h"

namespace halvane {

namespace {

// A fixed count of decimals, '.' whatever the locale, never "-0".
std::string fixed(double value, int decimals) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  std::string text(buffer, end);
  // A small negative value rounds to a signed zero: -0.004 with 2 decimals gives "-0.00", which
  // holds nothing but '-', '0' and '.', so the sign goes. "-0.01" holds a 1 and keeps it.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace

DeckRun::DeckRun(std::filesystem::path home) : home_(std::move(home)) {}

SettingsFileResult DeckRun::load() {
  const SettingsFileResult result = readDeckSettings(home_ / "config", settings_);
  // Emptied first, so that a load without trouble drops the message of an earlier one. A failure's
  // reason replaces a warning.
  loadWarning_.clear();
  if (result.warned()) loadWarning_ = pathToUtf8(result.path) + ": " + result.warning;
  if (result.failed()) loadWarning_ = pathToUtf8(result.path) + ": " + result.reason;
  return result;
}

SettingsFileResult DeckRun::save() const { return writeDeckSettings(home_ / "config", settings_); }

std::string DeckRun::addOutput(std::string_view text) {
  const OutputNameResult parsed = parseOutputName(text);
  if (!parsed.output) return parsed.error;
  // The parsed outputs are compared, not the typed texts, so two spellings that parse to equal
  // outputs count as one.
  if (std::find(settings_.outputs.begin(), settings_.outputs.end(), *parsed.output) !=
      settings_.outputs.end()) {
    return outputNameText(*parsed.output) + " is there already";
  }
  settings_.outputs.push_back(*parsed.output);
  return {};
}

void DeckRun::removeOutput(std::size_t index) {
  if (index < settings_.outputs.size()) {
    settings_.outputs.erase(settings_.outputs.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void DeckRun::setSentence(DeckSentence sentence, bool on) { settings_.sentences.set(sentence, on); }

void DeckRun::setPolarName(std::string name) { settings_.polarName = std::move(name); }

void DeckRun::setInterval(int milliseconds) {
  settings_.intervalMs = std::clamp(milliseconds, kDeckShortestInterval, kDeckLongestInterval);
}

std::vector<std::string> DeckRun::budgetProblems() const {
  std::vector<std::string> problems;
  for (const OutputName &output : settings_.outputs) {
    // The budget is worked out from a baud rate, so outputs of another kind are passed over.
    if (output.kind != OutputKind::Serial) continue;
    const std::string problem =
        serialBudgetProblem(settings_.sentences, output.baudRate, settings_.intervalMs);
    if (!problem.empty()) problems.push_back(outputNameText(output) + ": " + problem);
  }
  return problems;
}

void DeckRun::followPolar(const PolarStore &store, const PolarTable &current) {
  if (!settings_.polarName.empty()) {
    // The file is read once for a chosen name: later intervals return here until the name changes.
    if (polarLoaded_ && polarShown_ == settings_.polarName) return;
    PolarTable table;
    readPolarFile(polarFilePath(store, settings_.polarName), table);
    station_.setPolar(table);
    polarShown_ = settings_.polarName;
    polarLoaded_ = true;
    currentTexts_.clear();
    return;
  }
  // The current polar changes as it is recorded, loaded or edited: the station follows it
  // whenever one of its cells differs from what it holds.
  bool same = polarLoaded_ && polarShown_.empty() && currentTexts_.size() == kPolarCells;
  for (int c = 1; same && c <= kPolarColumns; ++c) {
    for (int r = 1; same && r <= kPolarRows; ++r) {
      // Cells lie column by column: with 40 rows, column 2 row 1 is at index 40. The loops stop at
      // the first difference.
      same = currentTexts_[static_cast<std::size_t>((c - 1) * kPolarRows + (r - 1))] ==
             current.cellText(c, r);
    }
  }
  if (same) return;
  currentTexts_.assign(kPolarCells, {});
  for (int c = 1; c <= kPolarColumns; ++c) {
    for (int r = 1; r <= kPolarRows; ++r) {
      currentTexts_[static_cast<std::size_t>((c - 1) * kPolarRows + (r - 1))] =
          current.cellText(c, r);
    }
  }
  station_.setPolar(current);
  // The empty name marks the current polar as the one held; the comparison above needs it before
  // it reads currentTexts_.
  polarShown_.clear();
  polarLoaded_ = true;
}

DeckSecond DeckRun::second(const Settings &settings, const InstrumentState &instruments,
                           std::size_t packetsReceived, const PolarStore &store,
                           const PolarTable &current, const std::string &timestamp) {
  if (!active()) return {};
  followPolar(store, current);
  // Any change of the count makes the interval fresh. The count seen is not updated while no
  // output is set, so sentences taken meanwhile make the first active interval fresh.
  const bool fresh = packetsReceived != packetsSeen_;
  packetsSeen_ = packetsReceived;
  return station_.second(settings, instruments, fresh, settings_.sentences, timestamp);
}

std::string DeckRun::summaryText() const {
  const auto &values = station_.current();
  if (!active() || !values) return {};
  std::string text;
  const auto add = [&text](const std::string &part) {
    if (!text.empty()) text += "  ";
    text += part;
  };
  if (values->polarRatio) add("Polar " + fixed(*values->polarRatio * 100, 0) + " %");
  if (values->targetAngle && values->targetSpeed) {
    add("Target " + fixed(*values->targetAngle, 0) + "\u00B0 " + fixed(*values->targetSpeed, 2) +
        " nds");
  }
  if (values->vmg) add("VMG " + fixed(*values->vmg, 2) + " nds");
  return text;
}

}  // namespace halvane
