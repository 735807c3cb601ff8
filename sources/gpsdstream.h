// What a client of gpsd says and keeps of what gpsd says back.
//
// gpsd speaks JSON on its port: once watching with "nmea" on, it also passes the raw
// sentences of its devices, one per line, between its own JSON reports (VERSION, DEVICES,
// WATCH, ...), which are lines that begin with "{". The stream keeps every other line as it
// came, so the sentences reach the packet splitter exactly as from a serial port.
#pragma once

#include <string>
#include <string_view>

namespace halvane {

// Sent once connected: watch every device and pass its raw NMEA sentences.
inline constexpr std::string_view kGpsdWatchCommand = "?WATCH={\"enable\":true,\"nmea\":true}\n";

class GpsdStream {
 public:
  // The bytes of `bytes` that are not part of a JSON line, appended to `kept`. Lines may be
  // cut anywhere between two reads.
  void feed(std::string_view bytes, std::string &kept);

  // A new connection starts at the beginning of a line.
  void reset() { state_ = State::LineStart; }

 private:
  enum class State { LineStart, Kept, Json };
  State state_ = State::LineStart;
};

}  // namespace halvane
