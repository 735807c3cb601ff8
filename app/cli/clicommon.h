// Small pieces shared by the subcommands of halvane-cli.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::cli {

// Exit codes: 0 done, 2 bad arguments or unreadable input, 3 a file could not be written.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWriteFailed = 3;

// Prints "halvane-cli: <message>" on standard error.
void printError(std::string_view message);

// The whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path &path);

// Reads every input file before anything else happens, so that a bad name stops the run with
// no output at all. Prints the error itself and returns nothing on the first unreadable file.
std::optional<std::vector<std::string>> readInputFiles(const std::vector<std::string> &names);

// A real written as C's "%.10g" would write it in the C locale, without consulting the
// process locale.
void appendG10(std::string &out, double value);

}  // namespace halvane::cli
