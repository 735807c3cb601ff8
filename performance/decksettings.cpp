/*
 * Reads the deck settings from KEY=VALUE lines and writes them back as such. parseDeckSettings
 * starts from a default DeckSettings and takes the lines one by one; a line it cannot use adds a
 * warning and changes no setting, and reading goes on. deckSettingsLines writes the same four
 * keys, and both directions take the sentence names from deckSentenceName.
 */
#include "performance/decksettings.h"

#include <algorithm>
#include <charconv>

#include "nmea/calchaine.h"

namespace halvane {

namespace {

// The result is a view into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<DeckSentence> sentenceNamed(std::string_view name) {
  // Relies on the enumerators running from 0 to kDeckSentenceCount - 1. The match is exact,
  // including case.
  for (std::size_t k = 0; k < kDeckSentenceCount; ++k) {
    const auto sentence = static_cast<DeckSentence>(k);
    if (deckSentenceName(sentence) == name) return sentence;
  }
  return std::nullopt;
}

}  // namespace

DeckSettingsText parseDeckSettings(const std::vector<std::string> &lines) {
  DeckSettingsText result;
  DeckSettings &settings = result.settings;
  std::size_t number = 0;
  for (const std::string &whole : lines) {
    // Blank and comment lines are counted too, so a warning gives the line's real position.
    ++number;
    const std::string_view line = trimmed(whole);
    if (line.empty() || line.front() == '#') continue;
    const auto warn = [&](const std::string &what) {
      result.warnings.push_back("line " + std::to_string(number) + ": " + what);
    };
    if (holdsControlByte(line)) {
      warn("holds a control character; it is not used");
      continue;
    }
    // The first '=' splits the line; later ones belong to the value, so "polar=a=b" names "a=b".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      warn("'" + std::string(line) + "' is not KEY=VALUE; it is not used");
      continue;
    }
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "output") {
      const OutputNameResult parsed = parseOutputName(value);
      if (!parsed.output) {
        warn("output '" + std::string(value) + "': " + parsed.error + "; it is not used");
      } else if (std::find(settings.outputs.begin(), settings.outputs.end(), *parsed.output) ==
                 settings.outputs.end()) {
        // A repeated output is kept once, at its first place, without a warning.
        settings.outputs.push_back(*parsed.output);
      }
    } else if (key == "sentences") {
      DeckSentenceChoice choice;
      // The default choice has sentences switched on, so it is cleared before the listed ones are
      // set. It is filled aside: one unknown name leaves the earlier choice as it was.
      choice.on.fill(false);
      bool usable = true;
      std::string_view rest = value;
      while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view name = trimmed(rest.substr(0, comma));
        // Empty names are passed over, so "VPW,,PTAK" is accepted, and an empty list switches
        // every sentence off.
        if (!name.empty()) {
          if (const auto sentence = sentenceNamed(name)) {
            choice.set(*sentence, true);
          } else {
            warn("unknown sentence '" + std::string(name) + "'; the line is not used");
            usable = false;
            break;
          }
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      if (usable) settings.sentences = choice;
    } else if (key == "polar") {
      settings.polarName = std::string(value);
    } else if (key == "interval") {
      int interval = 0;
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), interval);
      // from_chars stops at the first character that is no digit, so "500ms" parses as 500;
      // comparing the end pointer rejects it. A number too large for int fails through ec.
      if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size()) {
        warn("interval '" + std::string(value) + "' is not a whole number of milliseconds; " +
             "it is not used");
      } else {
        const int bounded = std::clamp(interval, kDeckShortestInterval, kDeckLongestInterval);
        if (bounded != interval) {
          warn("interval " + std::to_string(interval) + " ms is brought to " +
               std::to_string(bounded) + " ms");
        }
        settings.intervalMs = bounded;
      }
    } else {
      warn("unknown setting '" + std::string(key) + "'; it is not used");
    }
  }
  return result;
}

std::vector<std::string> deckSettingsLines(const DeckSettings &settings) {
  std::vector<std::string> lines;
  for (const OutputName &output : settings.outputs)
    lines.push_back("output=" + outputNameText(output));
  std::string sentences = "sentences=";
  bool first = true;
  for (std::size_t k = 0; k < kDeckSentenceCount; ++k) {
    if (!settings.sentences.on[k]) continue;
    if (!first) sentences += ',';
    sentences += deckSentenceName(static_cast<DeckSentence>(k));
    first = false;
  }
  // Written even when no sentence is on: without the line, reading back would give the default
  // choice instead of none.
  lines.push_back(sentences);
  lines.push_back("polar=" + settings.polarName);
  lines.push_back("interval=" + std::to_string(settings.intervalMs));
  return lines;
}

}  // namespace halvane
