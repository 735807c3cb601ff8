// The record of received sentences ("Record the sentences").
//
// When a folder is set, every sentence accepted from the serial port is appended to the file
// "NMEA du <date>.txt" in that folder, one line each, the sentence without its own line end
// followed by CR LF. Each line goes to the file at once (appendToFile), so a crash loses at
// most the line being written, and the name is checked at every line: a link planted there
// is never followed, and anything but a regular file is refused. A failing write is reported
// once; then the record stays off until it is configured again, and the sentences go on being
// shown and decoded as before.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

// folder + separator + "NMEA du " + the short date with every "/" replaced by "_" + ".txt";
// empty for an empty folder. The folder is UTF-8; shortDate is today's date in the system's
// short date format, given by the caller ("26/12/2026" gives "NMEA du 26_12_2026.txt").
std::filesystem::path sentenceRecordPath(std::string_view folder, std::string_view shortDate);

class SentenceRecorder {
 public:
  // Sets the record file from the folder and the date, as the configuration window does when
  // it is created; an empty folder turns the record off. Forgets an earlier failure.
  void configure(std::string_view folder, std::string_view shortDate);

  const std::filesystem::path &path() const { return path_; }

  // True while sentences go to the file: a path is set and no write has failed.
  bool recording() const { return !path_.empty() && !failed_; }

  // Appends one sentence (a trailing CR or LF of its own is left out). Does nothing while not
  // recording. The file is created by the first sentence.
  void record(std::string_view sentence);

  // The message of a failed write, once; nothing when there is none to show.
  std::optional<std::string> takeMessage();

 private:
  void fail(const std::string &reason);

  std::filesystem::path path_;
  bool failed_ = false;
  std::optional<std::string> message_;
};

}  // namespace halvane
