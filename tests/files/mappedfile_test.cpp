/*
 * Checks that MappedFile hands out the bytes of an open file wherever a view falls, and that it
 * copes with a file that changes size beneath it. Each test writes a file in a temporary folder,
 * opens it read-only, maps the descriptor and compares views with the bytes written. The file is
 * then grown or cut through its path while the mapping stays in use. The last test covers
 * refusals: an empty file, and a second mapping while one is alive.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "files/mappedfile.h"
#include "support/runcli.h"

namespace halvane {
namespace {

using namespace halvane::testing;

constexpr std::size_t kWindow = MappedFile::kWindowBytes;

// The fixed seed gives the same bytes on each run, so a mismatch can be reproduced.
std::string randomBytes(std::size_t count) {
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char &byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

class OpenFile {
 public:
  OpenFile(const std::filesystem::path &path, const std::string &bytes) : path_(path) {
    // The temporary stream closes at the semicolon, so the bytes are in the file before it is
    // opened for reading.
    std::ofstream(path, std::ios::binary) << bytes;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~OpenFile() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  std::filesystem::path path_;
  int fd_;
};

TEST(MappedFile, ViewsHoldTheFilesBytesAcrossWindowsAndFollowAFileThatGrows) {
  TemporaryFolder folder;
  const std::string bytes = randomBytes(2 * kWindow + kWindow / 2 + 123);
  OpenFile file(folder.path() / "log.txt", bytes);
  MappedFile mapped(file.fd());
  ASSERT_TRUE(mapped.usable());
  // Views asked for at offsets on no page boundary, for more than is left in the window, for
  // more than a window, up to the end.
  const struct {
    std::uint64_t offset;
    std::size_t wanted;
  } asks[] = {{0, 10},          {5, kWindow},         {kWindow - 3, 100},     {kWindow + 4097, 1},
              {1, 2 * kWindow}, {2 * kWindow + 7, 1}, {bytes.size() - 1, 50}, {0, 1}};
  for (const auto &ask : asks) {
    SCOPED_TRACE("view at " + std::to_string(ask.offset) + " for " + std::to_string(ask.wanted));
    const std::string_view view = mapped.view(ask.offset, ask.wanted);
    // A view may be longer than asked but is shorter only at the end of the file: 50 bytes wanted
    // at the last byte need give just 1.
    ASSERT_GE(view.size(), std::min<std::size_t>(ask.wanted, bytes.size() - ask.offset));
    ASSERT_LE(ask.offset + view.size(), bytes.size());
    EXPECT_TRUE(view == std::string_view(bytes).substr(ask.offset, view.size()));
  }
  EXPECT_TRUE(mapped.view(bytes.size(), 10).empty());
  std::ofstream(folder.path() / "log.txt", std::ios::binary | std::ios::app) << "$more\n";
  EXPECT_EQ(mapped.view(bytes.size(), 10), "$more\n");
  EXPECT_EQ(mapped.error(), "");
}

TEST(MappedFile, AFileCutWhileMappedReadsAsNulBytesThenEndsAtItsNewEnd) {
  TemporaryFolder folder;
  const std::string bytes = randomBytes(kWindow + 5000);
  OpenFile file(folder.path() / "log.txt", bytes);
  MappedFile mapped(file.fd());
  ASSERT_TRUE(mapped.usable());
  const std::string_view view = mapped.view(0, 100);
  // The checks below index far past the 100 bytes asked for, so the view has to reach that far.
  ASSERT_GE(view.size(), kWindow / 2);
  ASSERT_EQ(::truncate((folder.path() / "log.txt").c_str(), 10000), 0);
  // The pages past the new end would fault; they read as NUL bytes instead, the rest as before.
  EXPECT_EQ(view[view.size() - 1], '\0');
  // Relies on a quarter of the window lying past byte 10000, where the file now ends.
  EXPECT_EQ(view[kWindow / 4], '\0');
  EXPECT_EQ(view.substr(0, 8192), std::string_view(bytes).substr(0, 8192));
  // The next view stops at the new end, and one past it is empty.
  EXPECT_EQ(mapped.view(9000, 100), std::string_view(bytes).substr(9000, 1000));
  EXPECT_TRUE(mapped.view(10000, 100).empty());
}

TEST(MappedFile, OneFileAtATimeAndNoneThatIsEmpty) {
  TemporaryFolder folder;
  OpenFile first(folder.path() / "first.txt", "$A*41\n");
  OpenFile second(folder.path() / "second.txt", "$B*42\n");
  OpenFile empty(folder.path() / "empty.txt", "");
  EXPECT_FALSE(MappedFile(empty.fd()).usable());
  {
    MappedFile reading(first.fd());
    ASSERT_TRUE(reading.usable());
    // Refused because `reading` is still alive; the end of its scope is what lets `next` map the
    // same descriptor.
    EXPECT_FALSE(MappedFile(second.fd()).usable());
    EXPECT_EQ(reading.view(0, 1), "$A*41\n");
  }
  MappedFile next(second.fd());
  ASSERT_TRUE(next.usable());
  EXPECT_EQ(next.view(3, 1), "42\n");
}

}  // namespace
}  // namespace halvane
