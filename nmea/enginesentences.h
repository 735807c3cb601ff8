// The engine's speed from the sentences that carry it, so that the recorder can tell motoring
// from sailing.
//
//   $--RPM,S|E,n,rpm,pitch,A|V    source E (an engine; S is a shaft), engine number, speed in
//                                 revolutions a minute (negative astern), pitch, status A valid
//   $--XDR,T,rpm,R,NAME,...       transducer quadruplets: type T (tachometer), value, unit R
//                                 (revolutions a minute), name (ENGINE#0, MAIN, PORT, STBD...)
//
// Any talker. An RPM sentence of a shaft, with a status other than A, or an empty or malformed
// speed gives no reading; an XDR sentence gives one reading for each tachometer quadruplet with
// a number, and its other quadruplets (temperatures, pressures, angles) are passed over.
//
// The readings are kept per engine with the number of the reading, so that the recorder can
// tell which engines spoke since it last looked: the decoder keeps no clock. At most
// kEnginesKept engines are kept; the next one takes the place of the engine heard longest ago.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nmea/sentencescan.h"

namespace halvane {

// Where a reading came from: RPM names an engine by its number, XDR by its name.
enum class EngineSource : std::uint8_t { Rpm, Xdr };

struct EngineReading {
  EngineSource source = EngineSource::Rpm;
  std::string_view name;  // a view into the sentence
  double rpm = 0;         // negative astern
};

inline constexpr std::size_t kReadingsPerSentence = 8;

// The readings of one sentence.
struct EngineSentence {
  std::array<EngineReading, kReadingsPerSentence> readings{};
  std::size_t count = 0;
};

// The readings of an RPM or XDR sentence whose checksum has passed (types told apart without
// regard to case, the talker ignored); none for any other sentence. Fields are split as the
// decoder splits them; the checksum after '*' is not part of the last field.
EngineSentence readEngineSentence(std::string_view sentence);

inline constexpr std::size_t kEnginesKept = 8;
inline constexpr std::size_t kEngineNameKept = 15;  // characters of a name kept: no allocation

// The latest reading of each engine heard.
struct EngineReports {
  struct Engine {
    EngineSource source = EngineSource::Rpm;
    std::string name;  // at most kEngineNameKept characters
    double rpm = 0;
    std::uint64_t heard = 0;  // the number of its latest reading
  };
  std::array<Engine, kEnginesKept> engines{};
  std::size_t count = 0;       // engines heard, up to kEnginesKept
  std::uint64_t readings = 0;  // readings taken since the start; the latest one's number

  bool operator==(const EngineReports &) const = default;
};

// The readings of the fields of an RPM or an XDR sentence, read from its address field on.
EngineSentence readRpmFields(scan::SentenceFields &fields);
EngineSentence readXdrFields(scan::SentenceFields &fields);

// Takes the readings of one sentence into the reports.
void noteEngineReadings(const EngineSentence &readings, EngineReports &reports);
void noteEngineSentence(std::string_view sentence, EngineReports &reports);

}  // namespace halvane
