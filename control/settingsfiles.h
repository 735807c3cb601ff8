// The three encodings of the settings files, with the silence the config folder asks for.
//
// Every setting lives in a small file of its own. A file that cannot be opened or created is
// not an error: a read then leaves the value in use as it is and a write does nothing, so a
// missing config folder simply means "defaults". Only an input/output error in the middle of
// a read or write is reported, as a failed result naming the file.
//
// Encodings:
//   byte file   records of one unsigned byte each, no header, no line end
//   int32 file  records of four bytes, a signed 32-bit integer, little-endian
//   text file   lines of Windows-1252 text, each ended by CR LF (the baud rate file alone
//               has no line end); a reader takes each line up to its first CR or LF
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

struct SettingsFileResult {
  enum class Outcome : std::uint8_t {
    done,     // read or written
    skipped,  // the file could not be opened or created: silently nothing
    failed,   // an input/output error stopped the operation
  };
  Outcome outcome = Outcome::done;
  std::filesystem::path path;
  std::string reason;  // why it was skipped, or what the file layer reported
  // Set when the file was read but its value could not be used as it stands (it was left
  // out, or brought within its bounds): what was done, for a warning that names the file.
  std::string warning;

  bool failed() const { return outcome == Outcome::failed; }
  bool warned() const { return !warning.empty(); }
};

// The failed results of a sequence of reads or writes, and those with a warning; empty when
// none failed or warned.
using SettingsFileFailures = std::vector<SettingsFileResult>;

// Keeps result among failures when it failed or warned.
inline void noteFailure(SettingsFileFailures &failures, const SettingsFileResult &result) {
  if (result.failed() || result.warned()) failures.push_back(result);
}

// The bytes of a file, at most maxBytes of them, or no value when it cannot be opened.
// result tells skipped and failed apart.
std::optional<std::string> readSettingsFile(const std::filesystem::path &path, std::size_t maxBytes,
                                            SettingsFileResult &result);

// The flag a byte file holds: its first byte when that is 0 or 1; nothing for a missing or
// empty file, or any other byte. result tells skipped and failed apart.
std::optional<std::uint8_t> readFlagFile(const std::filesystem::path &path,
                                         SettingsFileResult &result);

// Creates or empties the file and writes the bytes.
SettingsFileResult writeSettingsFile(const std::filesystem::path &path, std::string_view bytes);

// Splits a text file into lines. A line ends at CR LF, at a lone CR or at a lone LF; a last
// line without a line end is still a line; an empty file holds no line. The lines are
// converted from Windows-1252 to UTF-8.
std::vector<std::string> textFileLines(std::string_view bytes);

// The texts converted to Windows-1252, each followed by CR LF.
std::string textFileBytes(const std::vector<std::string> &lines);

// The int32 records of a file: as many whole four-byte records as it holds, in order.
std::vector<std::int32_t> int32Records(std::string_view bytes);

// The records as four little-endian bytes each.
std::string int32FileBytes(const std::vector<std::int32_t> &records);

}  // namespace halvane
