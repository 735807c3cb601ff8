// Small pieces shared by the subcommands of halvane-cli.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "types/fileresult.h"
#include "types/settings.h"

namespace halvane::cli {

// Exit codes: 0 done, 2 bad arguments or unreadable input, 3 a file could not be written.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWriteFailed = 3;

// Prints "halvane-cli: <message>" on standard error, on one line: control bytes in the
// message (from names given on the command line or read from files) are written as \xNN.
void printError(std::string_view message);

// Prints "halvane-cli: <command>: warning: <text>" the same way.
void printWarning(std::string_view command, std::string_view text);

// Reads the settings of a home folder as the program's start does, with a warning on
// standard error for each file whose value could not be used as it stands.
Settings readSettingsWithWarnings(std::string_view command, const std::filesystem::path &home);

// The exit code of a file that could not be written: kExitUsage for a refused name (not a
// file, or an input of the command), kExitWriteFailed otherwise.
int exitCodeFor(const FileProblem &problem);

// The line about a file that could not be written: "refusing to write PATH: REASON" for a
// refused name, "cannot write PATH: REASON" otherwise.
std::string writeProblemText(const FileProblem &problem);

// Writes bytes on standard output; false when they could not all be written (the reason is
// kept for finishOutput).
bool writeOut(std::string_view bytes);

// Ends a command: flushes standard output and standard error. When one of them could not be
// written, and the command had succeeded, prints one line on standard error (when it still
// can) and returns kExitWriteFailed; otherwise returns exitCode.
int finishOutput(int exitCode);

// The whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path &path);

// A real written as C's "%.10g" would write it in the C locale, without consulting the
// process locale.
void appendG10(std::string &out, double value);

}  // namespace halvane::cli
