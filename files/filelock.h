// Locks that let several programs share one folder: the window, the recorder and the replays
// of one home all save into the same polar folder.
//
// A FolderLock is held for one read-merge-write of a file in the folder (a save that merges
// what another program wrote meanwhile, an append to a points file, its compaction) and never
// longer: it is an flock on the folder's lock file, which is made when missing. A
// FolderPresence is held by a program for as long as it may write into the folder, so that
// the next one to come can tell that it is not alone.
//
// Both are advisory: a program that does not take them is not held back. A folder where the
// lock file cannot be opened (read-only, or something that is no file at its name) gives no
// lock, and the work goes on without it.
#pragma once

#include <filesystem>
#include <string_view>

namespace halvane {

inline constexpr std::string_view kFolderLockName = ".lock";
inline constexpr std::string_view kFolderPresenceName = ".in-use";

class FolderLock {
 public:
  // Waits until the lock of the folder is free, then holds it.
  explicit FolderLock(const std::filesystem::path &folder);
  ~FolderLock();
  FolderLock(const FolderLock &) = delete;
  FolderLock &operator=(const FolderLock &) = delete;

  bool held() const { return file_ >= 0; }

 private:
  int file_ = -1;
};

class FolderPresence {
 public:
  // Marks the folder as used by this program until destroyed, and finds out whether another
  // program had marked it already.
  explicit FolderPresence(const std::filesystem::path &folder);
  ~FolderPresence();
  FolderPresence(const FolderPresence &) = delete;
  FolderPresence &operator=(const FolderPresence &) = delete;

  // Another program was using the folder when this one came.
  bool othersPresent() const { return othersPresent_; }

 private:
  int file_ = -1;
  bool othersPresent_ = false;
};

}  // namespace halvane
