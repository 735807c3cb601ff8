// The one way the program writes a file: whole or not at all, never through a planted link.
//
// A write goes into a temporary file of a unique name, created exclusively in the target's
// folder (".NAME.XXXXXX.tmp", so that no listing of polars or exports ever shows it), which
// is flushed to the disk and then renamed over the target; the folder is synced after the
// rename. So a crash or a full disk never leaves a truncated target, and a symbolic link
// planted at the target's name (or at a temporary name) is never written through: a link at
// the target's name is replaced by the new file.
//
// Before anything is written the target is checked:
// - a target that exists and is neither a regular file nor a symbolic link (a folder, a
//   device, a FIFO, a socket) is refused, and so is a target that is one of the inputs of the
//   same operation (same device and inode): FileProblemKind::refused;
// - an existing target that the user may not write stays as it is: the write fails with the
//   reason (FileProblemKind::cannotCreate), as does a folder where nothing can be created.
// The new file keeps the permissions of the file it replaces. A temporary file left behind by
// a killed write is removed by the next write of the same target.
//
// This module is the only place of the core that talks to the operating system's file calls;
// it stands below every subsystem, so that each may write through it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "types/fileresult.h"

namespace halvane {

// The longest file name, in bytes, that the host's folders hold.
std::size_t hostNameLimit();

// The system's words for an error number (errno), as a file problem gives them.
std::string errnoText(int error);

// Why path may not be written, or nothing when it may: the checks a write makes before it
// creates its temporary file, for a caller that wants to refuse a target before long work.
std::optional<FileProblem> writeTargetProblem(const std::filesystem::path &path,
                                              std::span<const std::filesystem::path> inputs = {});

// A write in pieces, for output too large to hold in memory. The constructor checks the
// target and creates the temporary file; write() appends; commit() syncs and renames. A
// writer destroyed without a successful commit removes its temporary file and leaves the
// target as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path path,
                            std::span<const std::filesystem::path> inputs = {});
  // privateFile: the new file is readable and writable by its owner alone from its creation,
  // whatever the file it replaces allowed (for secrets such as access tokens).
  AtomicFileWriter(std::filesystem::path path, bool privateFile);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter &) = delete;
  AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

  // The target.
  const std::filesystem::path &path() const { return path_; }
  // The first problem met so far; once set, write() and commit() do nothing more.
  const std::optional<FileProblem> &problem() const { return problem_; }

  // Appends bytes to the temporary file; false once a problem is set.
  bool write(std::string_view bytes);

  // Flushes the file to the disk and renames it over the target. Returns the problem, or
  // nothing when the target now holds every byte written.
  std::optional<FileProblem> commit();

  // Commits several writers as one step for the disk: the bytes of all of them are flushed
  // together (one wait for the disk rather than one a file), then each is renamed over its
  // target in the order given, its folder synced before the next one is renamed. Gives each
  // writer's problem, or nothing, in the same order.
  static std::vector<std::optional<FileProblem>> commitTogether(
      std::span<AtomicFileWriter *const> writers);

 private:
  void open(std::span<const std::filesystem::path> inputs, bool privateFile);
  void fail(int error);
  void abandon();

  std::filesystem::path path_;
  std::filesystem::path temporaryName_;  // inside the target's folder
  int folder_ = -1;
  int file_ = -1;
  bool synced_ = false;  // the bytes written so far are on the disk
  std::optional<FileProblem> problem_;
};

// Writes bytes as the whole of path (see above). inputs are the files the operation read:
// none of them may be replaced. Returns the problem, or nothing when the file was written.
std::optional<FileProblem> writeFileAtomically(const std::filesystem::path &path,
                                               std::string_view bytes,
                                               std::span<const std::filesystem::path> inputs = {});

// The same for a file that holds a secret: readable and writable by the user alone (0600)
// from the moment it is created.
std::optional<FileProblem> writePrivateFileAtomically(const std::filesystem::path &path,
                                                      std::string_view bytes);

// Why a file with more than one name is refused by appends and by the reads of appended files.
inline constexpr std::string_view kSeveralLinksReason =
    "it has more than one link (a hard link to it stands elsewhere)";

// Appends bytes at the end of path, creating it when missing, for a file that grows line by
// line. The target is checked as for a whole write, and a symbolic link at its name is
// refused rather than followed; so is anything but a regular file that takes its place
// between the check and the open (the open follows no link and never waits on a FIFO), and a
// file with more than one link (a hard link elsewhere would receive the bytes too). A
// write cut short (a kill, a full disk) leaves the bytes before it in place and part of the
// new ones: readers of such files ignore a last line without its line end.
std::optional<FileProblem> appendToFile(const std::filesystem::path &path, std::string_view bytes,
                                        std::span<const std::filesystem::path> inputs = {});

// Renames from to `to` only when nothing is at `to`, in one step: a file (or a link) that
// appears at `to` at any moment before is never replaced. Where the file system cannot rename
// so, the file gets its new name as a second hard link, which also fails on an existing
// name, then loses its old one; where it cannot hold hard links either, the name is checked
// just before a plain rename, the best such a file system allows. Returns nothing once
// renamed; a problem of kind refused when something is at `to` (nothing is changed then),
// of kind failed for any other reason (a missing source among them).
std::optional<FileProblem> renameWithoutReplacing(const std::filesystem::path &from,
                                                  const std::filesystem::path &to);

// The fallback of renameWithoutReplacing, on its own so that it can be tried on any file
// system: a hard link at `to`, then the old name removed.
std::optional<FileProblem> renameByLinking(const std::filesystem::path &from,
                                           const std::filesystem::path &to);

}  // namespace halvane
