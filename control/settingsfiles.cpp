#include "control/settingsfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "files/atomicfile.h"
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

std::string systemReason(const char *what) {
  const int error = errno;
  std::string reason = what;
  if (error != 0) {
    reason += ": ";
    reason += std::generic_category().message(error);
  }
  return reason;
}

}  // namespace

std::optional<std::string> readSettingsFile(const std::filesystem::path &path, std::size_t maxBytes,
                                            SettingsFileResult &result) {
  // A folder of the setting's name cannot be opened as a file; the stream would open it on
  // some systems and then fail on the first read.
  std::error_code ignored;
  const auto status = std::filesystem::status(path, ignored);
  if (std::filesystem::is_directory(status)) {
    result = outcome(SettingsFileResult::Outcome::skipped, path, "is a folder");
    return std::nullopt;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    // A FIFO or a device would block or never end.
    result = outcome(SettingsFileResult::Outcome::skipped, path, "is not a regular file");
    return std::nullopt;
  }
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
      result = outcome(SettingsFileResult::Outcome::skipped, path, "cannot be opened");
      return std::nullopt;
    }
    // Read in small pieces: the files hold a few bytes, and a file far larger than its layout
    // is only read as far as the layout needs.
    std::string bytes;
    char piece[4096];
    errno = 0;
    while (bytes.size() < maxBytes && in) {
      const std::size_t wanted = std::min(sizeof piece, maxBytes - bytes.size());
      in.read(piece, static_cast<std::streamsize>(wanted));
      bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
      result = outcome(SettingsFileResult::Outcome::failed, path, systemReason("read error"));
      return std::nullopt;
    }
    result = outcome(SettingsFileResult::Outcome::done, path);
    return bytes;
  } catch (const std::exception &error) {
    result = outcome(SettingsFileResult::Outcome::failed, path, error.what());
    return std::nullopt;
  }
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
