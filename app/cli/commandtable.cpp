/*
 * Holds the list of all commands and derives from it the lookup by name, the usage list and the
 * bash completion script. Each of these walks the same array in its order, so a row added there
 * appears in all of them. The texts are built from the names, summaries and options of the rows;
 * nothing here runs a command.
 */
#include "app/cli/commandtable.h"

#include <algorithm>

#include "app/cli/calibratecommand.h"
#include "app/cli/cellscommand.h"
#include "app/cli/decodecommand.h"
#include "app/cli/exportcommand.h"
#include "app/cli/importcommand.h"
#include "app/cli/plotcommand.h"
#include "app/cli/recordcommand.h"
#include "app/cli/replaycommand.h"
#include "app/cli/simulatecommand.h"

namespace halvane::cli {

namespace {

// A new command is one row here and its file.
constexpr const CommandRow *kCommands[] = {
    &kCellsCommand,  &kDecodeCommand, &kPlotCommand,     &kExportCommand,    &kImportCommand,
    &kRecordCommand, &kReplayCommand, &kSimulateCommand, &kCalibrateCommand,
};

}  // namespace

std::span<const CommandRow *const> commandRows() { return kCommands; }

// Only the full name matches, without abbreviations; an unknown name gives null, which the caller
// has to test.
const CommandRow *findCommand(std::string_view name) {
  for (const CommandRow *row : kCommands) {
    if (row->name == name) return row;
  }
  return nullptr;
}

std::string usageList() {
  std::size_t width = 0;
  for (const CommandRow *row : kCommands) width = std::max(width, row->name.size());
  std::string text =
      "usage: halvane-cli COMMAND [OPTIONS] ...\n"
      "Commands:\n";
  for (const CommandRow *row : kCommands) {
    text += "  ";
    text += row->name;
    // Pads each name to the longest one plus two spaces, so the summaries line up. If "calibrate"
    // with 9 letters is the longest, "cells" gets 9 + 2 - 5 = 6 spaces.
    text.append(width + 2 - row->name.size(), ' ');
    text += row->summary;
    text += '\n';
  }
  text += "Run 'halvane-cli COMMAND --help' for the options of a command.\n";
  return text;
}

namespace {

// How the value of an option completes, from the value's name in its row.
const char *valueCompletion(std::string_view value) {
  // DIR must be the whole name, while FILE and ".pl" may stand anywhere in it, so FILE.svg and
  // TRUE.pl both offer files.
  if (value == "DIR") return "compgen -d";
  if (value.find("FILE") != std::string_view::npos || value.find(".pl") != std::string_view::npos ||
      value == "SOURCE") {
    return "compgen -f";
  }
  return nullptr;  // a number, a name, a list: nothing to offer
}

}  // namespace

// Builds a script that first completes the command's name, then looks at the word before the
// cursor for an option waiting for its value, and last offers the command's options or files.
// Names go into the shell text without quoting, so they must stay plain words.
std::string bashCompletion() {
  std::string commands;
  for (const CommandRow *row : kCommands) {
    commands += row->name;
    commands += ' ';
  }
  std::string text =
      "# bash completion for halvane-cli, written from its command table at the build.\n"
      "_halvane_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local options='' files=0\n"
      "  COMPREPLY=()\n"
      "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
      "    COMPREPLY=($(compgen -W '" +
      commands +
      "--help --version' -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case ${COMP_WORDS[1]} in\n";
  for (const CommandRow *row : kCommands) {
    text += "    ";
    text += row->name;
    text += ")\n      case $prev in\n";
    std::string optionList;
    for (const OptionRow &option : row->options) {
      optionList += option.name;
      optionList += ' ';
      // A flag gets no branch of its own: the word after it is completed like any other, from the
      // options or files.
      if (!option.takesValue()) continue;
      const char *complete = valueCompletion(option.value);
      text += "        ";
      text += option.name;
      // Both forms return at once, so a value is never completed with option names. Where nothing
      // fits, COMPREPLY stays empty.
      text += complete != nullptr
                  ? std::string(") COMPREPLY=($(") + complete + " -- \"$cur\")); return ;;\n"
                  : std::string(") return ;;\n");
    }
    // The rows do not list --help, because the parser handles it itself, so it is added to each
    // command's options here.
    text += "      esac\n      options='" + optionList + "--help'";
    if (row->arguments == Arguments::Files) text += "; files=1";
    text += " ;;\n";
  }
  // A word starting with '-' gets option names even in a command that takes files; a command
  // without files=1 gets them for every word.
  text +=
      "    *) return ;;\n"
      "  esac\n"
      "  if [[ $cur == -* ]] || [ \"$files\" -eq 0 ]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -o filenames -F _halvane_cli halvane-cli\n";
  return text;
}

}  // namespace halvane::cli
