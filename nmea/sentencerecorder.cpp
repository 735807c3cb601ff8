/*
 * Appends sentences to a text file named after a date, opened only when a sentence arrives. A
 * failure closes the file and leaves a message, which takeMessage hands over once.
 */
#include "nmea/sentencerecorder.h"

#include <cerrno>
#include <cstring>

#include "nmea/calchaine.h"
#include "nmea/windows1252.h"

namespace halvane {

std::filesystem::path sentenceRecordPath(std::string_view folder, std::string_view shortDate) {
  if (folder.empty()) return {};
  // A "/" would split the name into folders: "12/05/2024" gives "NMEA du 12_05_2024.txt".
  const std::string name = "NMEA du " + replaceAll(shortDate, "/", "_") + ".txt";
  return pathFromUtf8(folder) / pathFromUtf8(name);
}

void SentenceRecorder::configure(std::string_view folder, std::string_view shortDate) {
  if (file_.is_open()) file_.close();
  file_.clear();
  path_ = sentenceRecordPath(folder, shortDate);
  failed_ = false;
}

void SentenceRecorder::record(std::string_view sentence) {
  if (!recording()) return;
  // Line ends already there are dropped, so that the record ends in exactly one CR LF.
  while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r')) {
    sentence.remove_suffix(1);
  }
  if (!file_.is_open()) {
    // Zeroed so that an older error is not given as the reason.
    errno = 0;
    file_.open(path_, std::ios::binary | std::ios::app);
    if (!file_.is_open()) {
      fail(errno != 0 ? std::strerror(errno) : "the file cannot be opened");
      return;
    }
  }
  errno = 0;
  file_.write(sentence.data(), static_cast<std::streamsize>(sentence.size()));
  file_.write("\r\n", 2);
  // Pushes buffered bytes out now, so that a write error shows in the test below.
  file_.flush();
  if (!file_) fail(errno != 0 ? std::strerror(errno) : "the write failed");
}

std::optional<std::string> SentenceRecorder::takeMessage() {
  std::optional<std::string> message;
  message.swap(message_);
  return message;
}

void SentenceRecorder::fail(const std::string &reason) {
  failed_ = true;
  file_.close();
  file_.clear();
  // Replaces a message not yet taken.
  message_ = "The sentences cannot be recorded in " + pathToUtf8(path_) + ": " + reason;
}

}  // namespace halvane
