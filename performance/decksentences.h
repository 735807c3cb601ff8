// The NMEA 0183 sentences that put the deck values on instrument displays.
//
// There is no standard sentence for polar speed, polar % or targets; displays read their
// makers' own ones. Each ends with "*hh" (the exclusive-or of the characters between '$' and
// '*', two upper-case hexadecimal digits) and CR LF. A value left out leaves its field empty;
// a sentence with no value at all is not sent.
//
//   $PNKEP,01,x.xx,N,x.xx,K     target speed, knots and km/h
//   $PNKEP,02,x.x               heading on the other tack, 0..359
//   $PNKEP,03,x.x,x.x,x.x       target (optimum VMG) angle 0..180, VMG % of the target's VMG,
//                               polar speed % (boat speed / polar speed x 100)
//   $IIVPW,x.xx,N,x.xx,M        speed parallel to the wind (VMG), knots and m/s, negative
//                               downwind
//   $PSILTBS,x.xx,N             target speed, knots
//   $PSILCD1,x.xx,x.xx          polar speed in knots, target angle (negative to port)
//   $PTAK,FFDn,value            a custom page's value, every second
//   $PTAK,FFPn,HEADER,FOOTER    a custom page's texts, every kPageHeaderSeconds
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "performance/deckvalues.h"

namespace halvane {

// The sentences an output may send, in the order they go out within a second.
enum class DeckSentence : std::uint8_t {
  Pnkep01,
  Pnkep02,
  Pnkep03,
  Vpw,
  Psiltbs,
  Psilcd1,
  Ptak,  // the four custom pages and their headers
};
inline constexpr std::size_t kDeckSentenceCount = 7;

// The names of the sentences, as the outputs' settings file and the outputs window write them:
// "PNKEP01", "PNKEP02", "PNKEP03", "VPW", "PSILTBS", "PSILCD1", "PTAK".
std::string_view deckSentenceName(DeckSentence sentence);

// Which sentences are sent: all but the custom pages by default.
struct DeckSentenceChoice {
  std::array<bool, kDeckSentenceCount> on{true, true, true, true, true, true, false};
  bool has(DeckSentence sentence) const { return on[static_cast<std::size_t>(sentence)]; }
  void set(DeckSentence sentence, bool value) { on[static_cast<std::size_t>(sentence)] = value; }
  bool operator==(const DeckSentenceChoice &) const = default;
};

// The custom pages' headers go out at the first second and then every so many seconds.
inline constexpr std::size_t kPageHeaderSeconds = 20;

// "$" + body + "*hh\r\n".
std::string withChecksum(std::string_view body);

// Each sentence alone; an empty text when it has no value to carry.
std::string pnkep01(const DeckValues &values);
std::string pnkep02(const DeckValues &values);
std::string pnkep03(const DeckValues &values);
std::string vpw(const DeckValues &values);
std::string psiltbs(const DeckValues &values);
std::string psilcd1(const DeckValues &values);
// The custom pages: 1 polar %, 2 target speed, 3 target angle, 4 VMG. The headers when
// `withHeaders`, then the values.
std::string ptakPages(const DeckValues &values, bool withHeaders);

// The chosen sentences of one second, one after the other. `second` counts the seconds sent
// from 0, for the custom pages' headers.
std::string deckSentences(const DeckValues &values, const DeckSentenceChoice &choice,
                          std::size_t second);

// The most bytes the chosen sentences take in one second: every field at its widest.
std::size_t deckSentenceBudget(const DeckSentenceChoice &choice);

// A serial line carries baud / 10 bytes a second (8 data bits, a start and a stop bit).
inline constexpr std::size_t serialBytesPerSecond(int baud) {
  return baud > 0 ? static_cast<std::size_t>(baud) / 10 : 0;
}

// Whether the chosen sentences fit the serial line at `baud` when sent every `intervalMs`;
// otherwise one line saying by how much they do not (for the window and the command line).
std::string serialBudgetProblem(const DeckSentenceChoice &choice, int baud, int intervalMs);

}  // namespace halvane
