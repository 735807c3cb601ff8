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

}  // namespace halvane::cli
