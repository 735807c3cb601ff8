// Opening a file to read it, the one way every input is opened: never waiting on a FIFO, a
// device or a terminal, and refusing whatever is not a regular file before a byte is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "types/fileresult.h"

namespace halvane {

// Why a name is refused as an input: "it is a folder, not a file" or "it is not a regular
// file" (a FIFO, a device, a socket).
inline constexpr std::string_view kFolderInputReason = "it is a folder, not a file";
inline constexpr std::string_view kNotRegularInputReason = "it is not a regular file";

struct ReadOptions {
  bool followLinks = true;      // false: a symbolic link at the name is refused
  bool singleLinkOnly = false;  // true: a file with a second name (a hard link) is refused
};

// A regular file open for reading. The open itself never waits (O_NONBLOCK, dropped once the
// file is known to be a regular one) and takes no controlling terminal.
class ReadableFile {
 public:
  explicit ReadableFile(const std::filesystem::path &path, ReadOptions options = {});
  ~ReadableFile();
  ReadableFile(const ReadableFile &) = delete;
  ReadableFile &operator=(const ReadableFile &) = delete;

  bool isOpen() const { return file_ >= 0; }
  // Nothing is at the name (a dangling link included); problem() is set too.
  bool missing() const { return missing_; }
  // Why the file is not open: kind refused for what is no regular file (the reasons above),
  // kind failed with the system's answer otherwise.
  const std::optional<FileProblem> &problem() const { return problem_; }
  std::uint64_t size() const { return size_; }

  // Reads up to size bytes; 0 at the end. A failure sets problem() and gives 0.
  std::size_t read(char *buffer, std::size_t size);
  // The file's last byte, read without moving the reading position; nothing for an empty
  // file.
  std::optional<char> lastByte();
  // Gives the descriptor to the caller, who closes it.
  int release();

 private:
  std::filesystem::path path_;
  int file_ = -1;
  bool missing_ = false;
  std::uint64_t size_ = 0;
  std::optional<FileProblem> problem_;
};

}  // namespace halvane
