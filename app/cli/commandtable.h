// The table of halvane-cli's commands: one row each, in the order of the usage list.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/cli/commandline.h"

namespace halvane::cli {

// Every command, in the order the usage list shows them.
std::span<const CommandRow *const> commandRows();

// The row of a command, or nothing.
const CommandRow *findCommand(std::string_view name);

// The usage of halvane-cli itself: its commands, each with its one line.
std::string usageList();

// A bash completion script for halvane-cli: the commands, each command's options, folders
// after an option whose value is a DIR, files after one whose value names a file or a
// source, and files where a command takes them.
std::string bashCompletion();

}  // namespace halvane::cli
