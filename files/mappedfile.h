// A regular file read in place: looked at through a window of it mapped into memory and moved
// along as it is read, so its bytes are never copied into a buffer of ours. The window is a few
// MiB whatever the file's size, so the memory it takes stays bounded on a log of any length.
//
// A file cut shorter while it is mapped (a logger rotating it in place, say) would make the
// process fault on the pages past its new end. While a window is mapped, such a fault is caught:
// the rest of the window reads as NUL bytes from then on, and the next view stops at the file's
// new end, as reading it would have. Only one file is read in place at a time in a process; a
// second one asked for meanwhile is simply not usable, and its caller reads it instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvane {

class MappedFile {
 public:
  // The window's usual length; a view asked for more gets a window as long as it needs.
  static constexpr std::size_t kWindowBytes = std::size_t{2} << 20;

  // Maps the first window of the open regular file `fd` (not owned: the caller closes it after
  // this object is gone). usable() says whether that worked.
  explicit MappedFile(int fd);
  ~MappedFile();
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  // False when the file cannot be read in place (mapping it failed, or another file is being
  // read in place): read it with read(2) instead.
  bool usable() const { return usable_; }

  // The file's bytes from `offset` on: at least `wanted` of them where the file has that many,
  // else all the rest; empty at or past its end. The view stays valid until the next call. The
  // file's size is asked again whenever the view would reach past the window, so a file that
  // grows while it is read is read on. A failure to map gives an empty view and sets error().
  std::string_view view(std::uint64_t offset, std::size_t wanted);

  // Why a view failed, or empty.
  const std::string &error() const { return error_; }

 private:
  bool map(std::uint64_t from, std::size_t length);
  void unmap();

  int fd_;
  char *window_ = nullptr;   // the mapped window, page-aligned
  std::size_t length_ = 0;   // its length in bytes
  std::uint64_t start_ = 0;  // the file offset of its first byte
  std::uint64_t size_ = 0;   // the file's size when last asked
  bool usable_ = false;      // the first window was mapped, and the guard is this file's
  std::string error_;
};

}  // namespace halvane
