// The commands of halvane-cli as rows, and the one parser of their arguments.
//
// A command is one CommandRow: its name, the one line the usage list shows, its --help text,
// its options and its run function. The table of rows (commandtable) prints the usage list,
// dispatches, and writes the shell completion, so a new command is one row and one function,
// and a new option one OptionRow and the code that reads it.
#pragma once

#include <charconv>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/cli/clicommon.h"

namespace halvane::cli {

// One option of a command: its name and, for an option that takes a value, the value's name as
// the usage shows it ("DIR", "FILE.pl", "N"); empty for a flag. A value named DIR completes to
// folders, one naming a file (FILE, FILE.pl, TRUE.pl...) to files.
struct OptionRow {
  std::string_view name;
  std::string_view value;

  constexpr bool takesValue() const { return !value.empty(); }
};

// What a command takes besides its options.
enum class Arguments {
  // Words that are not options are its files ("-" names standard input).
  Files,
  // Options only: any other word is refused at once, and every message of the parser ends
  // with the hint to see the command's --help.
  OptionsOnly,
};

struct CommandRow {
  std::string_view name;
  std::string_view summary;  // one line in the usage list
  const char *usage;         // printed by --help
  std::span<const OptionRow> options;
  Arguments arguments;
  int (*run)(int argc, char **argv);  // the words after the command's name
};

// The options and file names of a command line, in their order.
struct CommandLine {
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> values;  // option, value
  std::vector<std::string> flags;

  // The value of an option (its first when given twice), or nothing when it was not given.
  std::optional<std::string> value(std::string_view option) const;
  bool has(std::string_view flag) const;
};

// What parsing a command's arguments came to: go on, or exit with this code (after the usage
// text for --help, or a one-line error).
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  int exitCode = kExitOk;
};

// Reads a value as it is met, in order: nothing to go on, or the message of a usage error
// (which stops the parse).
using ValueCheck =
    std::function<std::optional<std::string>(std::string_view option, std::string_view value)>;

// Splits a command's arguments, in order, into options taking a value, flags and file names.
// --help (or -h) prints the command's usage on standard output and ends the parse (exit 0);
// an unknown option, a missing value, a word a command of options only does not take, or a
// value that `check` refuses prints a one-line error (exit 2).
ParsedCommandLine parseCommandLine(const CommandRow &command, int argc, char **argv,
                                   const ValueCheck &check = {});

// Prints "halvane-cli: NAME: MESSAGE (see halvane-cli NAME --help)" and returns the exit code
// of bad arguments.
int usageError(const CommandRow &command, std::string_view message);

// Range helpers: a value of the command line read whole, within low..high, or nothing.

// A whole number of decimal digits, with a '-' before them for a negative one (no '+', no
// blanks).
template <typename Number>
std::optional<Number> wholeNumberIn(std::string_view text, Number low, Number high) {
  Number value{};
  if (text.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A plain decimal number such as 12, 0.5 or -3.25 (no exponent, no '+'), of any size.
std::optional<double> plainDecimal(std::string_view text);

// A plain decimal number within low..high.
std::optional<double> decimalIn(std::string_view text, double low, double high);

}  // namespace halvane::cli
