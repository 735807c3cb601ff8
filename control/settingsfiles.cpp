#include "control/settingsfiles.h"

#include <algorithm>

#include "files/atomicfile.h"
#include "files/readfile.h"
#include "nmea/windows1252.h"

namespace halvane {

namespace {

SettingsFileResult outcome(SettingsFileResult::Outcome kind, const std::filesystem::path &path,
                           std::string reason = {}) {
  SettingsFileResult result;
  result.outcome = kind;
  result.path = path;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

std::optional<std::string> readSettingsFile(const std::filesystem::path &path, std::size_t maxBytes,
                                            SettingsFileResult &result) {
  // One open says it all: a missing file, a folder of the setting's name, and a FIFO or a
  // device (which would block or never end) are each skipped, and the open never waits.
  ReadableFile in(path);
  if (!in.isOpen()) {
    const std::optional<FileProblem> &problem = in.problem();
    std::string reason = "cannot be opened";
    if (problem && problem->kind == FileProblemKind::refused) {
      reason = problem->reason == kFolderInputReason ? "is a folder" : "is not a regular file";
    }
    result = outcome(SettingsFileResult::Outcome::skipped, path, std::move(reason));
    return std::nullopt;
  }
  // Read in small pieces: the files hold a few bytes, and a file far larger than its layout
  // is only read as far as the layout needs.
  std::string bytes;
  char piece[4096];
  while (bytes.size() < maxBytes) {
    const std::size_t count = in.read(piece, std::min(sizeof piece, maxBytes - bytes.size()));
    if (count == 0) break;
    bytes.append(piece, count);
  }
  if (in.problem()) {
    result =
        outcome(SettingsFileResult::Outcome::failed, path, "read error: " + in.problem()->reason);
    return std::nullopt;
  }
  result = outcome(SettingsFileResult::Outcome::done, path);
  return bytes;
}

std::optional<std::uint8_t> readFlagFile(const std::filesystem::path &path,
                                         SettingsFileResult &result) {
  const auto bytes = readSettingsFile(path, 1, result);
  if (!bytes || bytes->empty()) return std::nullopt;
  const auto value = static_cast<std::uint8_t>((*bytes)[0]);
  if (value > 1) return std::nullopt;
  return value;
}

SettingsFileResult writeSettingsFile(const std::filesystem::path &path, std::string_view bytes) {
  // Whole or not at all, and never through a link planted at the setting's name.
  const auto problem = writeFileAtomically(path, bytes);
  if (!problem) return outcome(SettingsFileResult::Outcome::done, path);
  if (problem->kind == FileProblemKind::failed) {
    return outcome(SettingsFileResult::Outcome::failed, path, "write error: " + problem->reason);
  }
  // A file that cannot be created (a missing config folder, a folder of the setting's name)
  // is silently nothing.
  return outcome(SettingsFileResult::Outcome::skipped, path, problem->reason);
}

std::vector<std::string> textFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.push_back(windows1252ToUtf8(bytes.substr(start, end - start)));
    if (end < bytes.size()) {
      // CR LF is one line end; a lone CR or a lone LF is one too.
      if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
      ++end;
    }
    start = end;
  }
  return lines;
}

std::string textFileBytes(const std::vector<std::string> &lines) {
  std::string bytes;
  for (const auto &line : lines) {
    bytes += utf8ToWindows1252(line);
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::int32_t> int32Records(std::string_view bytes) {
  std::vector<std::int32_t> records;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
    }
    records.push_back(static_cast<std::int32_t>(value));
  }
  return records;
}

std::string int32FileBytes(const std::vector<std::int32_t> &records) {
  std::string bytes;
  bytes.reserve(records.size() * 4);
  for (const std::int32_t record : records) {
    const auto value = static_cast<std::uint32_t>(record);
    for (unsigned k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((value >> (8 * k)) & 0xFFu));
  }
  return bytes;
}

}  // namespace halvane
