/*
 * Gives the commands one way to report messages, read files and end with the right exit code.
 * Errors and warnings pass through printError, which escapes them and sends them to standard
 * error. Output passes through writeOut, which remembers the first failure in a variable of this
 * file, and finishOutput later turns that into a message and an exit code. It therefore has to run
 * after the last write.
 */
#include "app/cli/clicommon.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "control/settingsstore.h"
#include "nmea/calchaine.h"
#include "nmea/windows1252.h"

namespace halvane::cli {

void printError(std::string_view message) {
  // The newline is added after the escaping, so it stays a real line end while those inside the
  // message do not.
  const std::string line = "halvane-cli: " + escapeControlBytes(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void printWarning(std::string_view command, std::string_view text) {
  printError(std::string(command) + ": warning: " + std::string(text));
}

Settings readSettingsWithWarnings(std::string_view command, const std::filesystem::path &home) {
  std::vector<std::string> warnings;
  Settings settings = readSettingsAtStart(home, warnings);
  for (const auto &warning : warnings) printWarning(command, warning);
  return settings;
}

int exitCodeFor(const FileProblem &problem) {
  return problem.kind == FileProblemKind::refused ? kExitUsage : kExitWriteFailed;
}

std::string writeProblemText(const FileProblem &problem) {
  return std::string(problem.kind == FileProblemKind::refused ? "refusing to write "
                                                              : "cannot write ") +
         pathToUtf8(problem.path) + ": " + problem.reason;
}

namespace {

int firstOutputError = 0;  // errno of the first write on standard output that failed

}  // namespace

bool writeOut(std::string_view bytes) {
  // Cleared first, so that a value left by an earlier call is not taken for the reason of this
  // failure. If the write sets none, EIO stands in.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
  if (firstOutputError == 0) firstOutputError = errno != 0 ? errno : EIO;
  return false;
}

int finishOutput(int exitCode) {
  errno = 0;
  const bool outFlushed = std::fflush(stdout) == 0;
  // Taken before any other call can change errno. An error kept from writeOut comes first, since
  // the flush may succeed after a write that failed.
  const int outError = firstOutputError != 0 ? firstOutputError : errno;
  const bool outOk = outFlushed && std::ferror(stdout) == 0;
  if (!outOk) {
    const std::string reason =
        std::error_code(outError != 0 ? outError : EIO, std::generic_category()).message();
    printError("cannot write standard output: " + reason);
  }
  const bool errOk = std::fflush(stderr) == 0 && std::ferror(stderr) == 0;
  // A command that already failed keeps its own code, which says more than the lost output does.
  if ((!outOk || !errOk) && exitCode == kExitOk) return kExitWriteFailed;
  return exitCode;
}

std::optional<std::string> readWholeFile(const std::filesystem::path &path) {
  std::error_code ec;
  // On some systems a folder opens like a file and fails only when read, so it is turned away
  // first. An error of this test counts as "not a folder" and leaves the decision to the opening
  // below.
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

void appendG10(std::string &out, double value) {
  char buffer[32];
  // Ten digits with sign, point and exponent take fewer than 20 characters, so 32 bytes suffice
  // and the error code can be dropped.
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace halvane::cli
