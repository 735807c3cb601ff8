/*
 * Turns the words after a command's name into files, flags and option values, guided by the
 * options in that command's row. The parse goes from left to right and stops at the first error or
 * request for help, and its result then holds an exit code instead of a command line. Commands
 * look up what was given through value() and has(). The number helpers accept a text only when all
 * of it is a number.
 */
#include "app/cli/commandline.h"

#include <cstdio>

namespace halvane::cli {

std::optional<std::string> CommandLine::value(std::string_view option) const {
  for (const auto &[name, text] : values) {
    if (name == option) return text;
  }
  return std::nullopt;
}

bool CommandLine::has(std::string_view flag) const {
  for (const auto &name : flags) {
    if (name == flag) return true;
  }
  return false;
}

int usageError(const CommandRow &command, std::string_view message) {
  printError(std::string(command.name) + ": " + std::string(message) + " (see halvane-cli " +
             std::string(command.name) + " --help)");
  return kExitUsage;
}

ParsedCommandLine parseCommandLine(const CommandRow &command, int argc, char **argv,
                                   const ValueCheck &check) {
  const bool optionsOnly = command.arguments == Arguments::OptionsOnly;
  // A command of options only ends every message with the hint; the others only those about
  // an unknown option.
  const auto fail = [&](const std::string &message, bool hint) {
    if (hint || optionsOnly) {
      usageError(command, message);
    } else {
      printError(std::string(command.name) + ": " + message);
    }
    return ParsedCommandLine{std::nullopt, kExitUsage};
  };
  CommandLine line;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Tested before the options, so help needs no row of its own. An error in an earlier word
    // still wins, and a word taken as an option's value never gets here.
    if (arg == "--help" || arg == "-h") {
      std::fputs(command.usage, stdout);
      return {std::nullopt, kExitOk};
    }
    // A single dash is refused here as an argument, so "-x" is unexpected, while "--x" goes on and
    // is reported as an unknown option.
    if (optionsOnly && (arg.size() < 2 || arg.substr(0, 2) != "--")) {
      return fail("unexpected argument '" + std::string(arg) + "'", true);
    }
    const OptionRow *option = nullptr;
    for (const OptionRow &row : command.options) {
      if (row.name == arg) option = &row;
    }
    if (option == nullptr) {
      // A lone "-" is only one character long and passes as a file name, the sign for standard
      // input.
      if (optionsOnly || (arg.size() > 1 && arg.front() == '-')) {
        return fail("unknown option '" + std::string(arg) + "'", true);
      }
      line.files.emplace_back(arg);
    } else if (!option->takesValue()) {
      line.flags.emplace_back(arg);
    } else {
      if (i + 1 >= argc) return fail(std::string(arg) + " needs a value", false);
      // The next word is taken whatever it looks like, so a negative number can be a value, and
      // "--plot --help" sets the plot's name to "--help".
      const std::string_view value = argv[++i];
      if (check) {
        if (auto problem = check(arg, value)) return fail(*problem, true);
      }
      line.values.emplace_back(std::string(arg), std::string(value));
    }
  }
  return {std::move(line), kExitOk};
}

std::optional<double> plainDecimal(std::string_view text) {
  // Keeps out "inf" and "nan", which from_chars would accept, as well as exponents and a '+'.
  if (text.empty() || text.find_first_not_of("-.0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The whole text must be used up: "1.2.3" passes the character test, but reading stops after
  // "1.2" and it is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> decimalIn(std::string_view text, double low, double high) {
  const auto value = plainDecimal(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

}  // namespace halvane::cli
