/*
 * Turns RPM and XDR sentences into engine speeds and keeps the latest one of each engine in a
 * fixed table. The three type letters choose the reader, which takes the fields strictly in order
 * and collects the accepted readings. noteEngineReadings then merges these into the reports, whose
 * running count orders the engines by when they were last heard. Until that merge the names are
 * views, so the sentence's bytes must stay alive.
 */
#include "nmea/enginesentences.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace halvane {

namespace {

// A speed: a plain decimal number, nothing else ("", "-", "1,5" and "fast" are none).
bool readSpeed(std::string_view field, double &rpm) {
  // The first character is read below without a bounds check, so the empty field must leave here.
  if (field.empty()) return false;
  const char *begin = field.data();
  const char *end = begin + field.size();
  if (*begin == '+') ++begin;  // from_chars takes no '+'
  for (const char *c = begin; c != end; ++c) {
    if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == '-')) return false;
  }
  double value = 0;
  const auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
  // A stop before the end refuses "1.2.3", where parsing ends at the second '.'. The caller's rpm
  // is written only on success.
  if (ec != std::errc() || stop != end || !std::isfinite(value)) return false;
  rpm = value;
  return true;
}

enum class EngineType { None, Rpm, Xdr };

EngineType typeOf(std::string_view sentence) {
  // The type stands at indexes 3 to 5, after '$' and a talker of two letters, so six characters
  // are needed.
  if (sentence.size() < 6) return EngineType::None;
  const auto upper = [](char c) {
    // Clearing bit 0x20 makes 'r' (0x72) into 'R' (0x52) and leaves 'R' as it is; no other byte
    // gives 'R'.
    return static_cast<char>(static_cast<unsigned char>(c) & ~0x20u);
  };
  const char t[3] = {upper(sentence[3]), upper(sentence[4]), upper(sentence[5])};
  if (t[0] == 'R' && t[1] == 'P' && t[2] == 'M') return EngineType::Rpm;
  if (t[0] == 'X' && t[1] == 'D' && t[2] == 'R') return EngineType::Xdr;
  return EngineType::None;
}

void add(EngineSentence &out, EngineSource source, std::string_view name, double rpm) {
  // Readings beyond the array's size are dropped, and those already taken stay.
  if (out.count == out.readings.size()) return;
  out.readings[out.count++] = {source, name, rpm};
}

// The last field of a sentence still carries its checksum ("ENGINE#0*59").
std::string_view beforeStar(std::string_view field) { return field.substr(0, field.find('*')); }

}  // namespace

// $--RPM,S|E,n,rpm,pitch,A|V
EngineSentence readRpmFields(scan::SentenceFields &f) {
  EngineSentence out;
  std::string_view address;
  std::string_view source;
  std::string_view number;
  std::string_view speed;
  std::string_view pitch;
  std::string_view status;
  // All six fields are taken before any is judged, so a sentence that ends before its status gives
  // no reading.
  if (!f.next(address) || !f.next(source) || !f.next(number) || !f.next(speed) || !f.next(pitch) ||
      !f.next(status)) {
    return out;
  }
  double rpm = 0;
  // As the last field, the status may read "A*59", so only its first character is compared.
  if (beforeStar(source) != "E" || status.empty() || status.front() != 'A' ||
      !readSpeed(speed, rpm)) {
    return out;
  }
  add(out, EngineSource::Rpm, number, rpm);
  return out;
}

// $--XDR,type,value,unit,name[,type,value,unit,name...]
EngineSentence readXdrFields(scan::SentenceFields &f) {
  EngineSentence out;
  std::string_view address;
  std::string_view type;
  if (!f.next(address)) return out;
  while (f.next(type)) {
    std::string_view value;
    std::string_view unit;
    std::string_view name;
    if (!f.next(value) || !f.next(unit)) break;
    // The result is kept rather than acted on at once, so a last quadruplet without a name field
    // is still judged before the loop ends.
    const bool more = f.next(name);
    double rpm = 0;
    // All four fields are consumed by now, so passing over a quadruplet leaves the next one
    // aligned. The unit may be the last field and carry the checksum, hence beforeStar.
    if (type == "T" && beforeStar(unit) == "R" && readSpeed(value, rpm)) {
      add(out, EngineSource::Xdr, beforeStar(name), rpm);
    }
    if (!more) break;
  }
  return out;
}

EngineSentence readEngineSentence(std::string_view sentence) {
  const EngineType type = typeOf(sentence);
  if (type == EngineType::None) return {};
  scan::SentenceFields fields(sentence, sentence.data());
  return type == EngineType::Rpm ? readRpmFields(fields) : readXdrFields(fields);
}

void noteEngineSentence(std::string_view sentence, EngineReports &reports) {
  noteEngineReadings(readEngineSentence(sentence), reports);
}

void noteEngineReadings(const EngineSentence &read, EngineReports &reports) {
  for (std::size_t i = 0; i < read.count; ++i) {
    const EngineReading &reading = read.readings[i];
    // Stored names are cut to this length, so the cut must come before the comparison; otherwise a
    // longer name would never match its own entry. Names alike in their first 15 characters share
    // one place.
    const std::string_view name = reading.name.substr(0, kEngineNameKept);
    EngineReports::Engine *engine = nullptr;
    for (std::size_t e = 0; e < reports.count && engine == nullptr; ++e) {
      EngineReports::Engine &known = reports.engines[e];
      // The source is part of the key: "1" from RPM and "1" from XDR are two engines.
      if (known.source == reading.source && known.name == name) engine = &known;
    }
    if (engine == nullptr && reports.count < reports.engines.size()) {
      engine = &reports.engines[reports.count++];
    }
    if (engine == nullptr) {
      // Every place is taken: the engine heard longest ago gives way.
      engine = &reports.engines[0];
      // With engines numbered 1 to 8, if the first speaks again it becomes 9, and a new engine
      // then replaces the one numbered 2.
      for (EngineReports::Engine &known : reports.engines) {
        if (known.heard < engine->heard) engine = &known;
      }
    }
    engine->source = reading.source;
    // This copies the name out of the sentence, so the reports do not depend on its bytes
    // afterwards.
    engine->name.assign(name.data(), name.size());
    engine->rpm = reading.rpm;
    // Counting before storing gives the first reading number 1, so 0 marks a place not yet used.
    engine->heard = ++reports.readings;
  }
}

}  // namespace halvane
