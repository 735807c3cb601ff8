/*
 * Builds a dated file path and appends sentences to it until a write fails. configure has to come
 * first, because record returns at once while the path is empty.
 */
#include "sources/sentencerecorder.h"

#include "files/atomicfile.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"

namespace halvane {

std::filesystem::path sentenceRecordPath(std::string_view folder, std::string_view shortDate) {
  if (folder.empty()) return {};
  const std::string name = "NMEA du " + replaceAll(shortDate, "/", "_") + ".txt";
  return pathFromUtf8(folder) / pathFromUtf8(name);
}

void SentenceRecorder::configure(std::string_view folder, std::string_view shortDate) {
  path_ = sentenceRecordPath(folder, shortDate);
  failed_ = false;
}

void SentenceRecorder::record(std::string_view sentence) {
  if (!recording()) return;
  // Takes off any mix of line ends, so "$A\r\n" and "$A" are both written as "$A" with one CR LF.
  while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r')) {
    sentence.remove_suffix(1);
  }
  std::string line(sentence);
  line += "\r\n";
  if (const auto problem = appendToFile(path_, line)) fail(problem->reason);
}

std::optional<std::string> SentenceRecorder::takeMessage() {
  std::optional<std::string> message;
  // The swap leaves message_ empty, so the next call returns nothing unless another write has
  // failed.
  message.swap(message_);
  return message;
}

void SentenceRecorder::fail(const std::string &reason) {
  failed_ = true;
  message_ = "The sentences cannot be recorded in " + pathToUtf8(path_) + ": " + reason;
}

}  // namespace halvane
