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
    &kCellsCommand,  &kDecodeCommand, &kPlotCommand,   &kExportCommand,
    &kImportCommand, &kRecordCommand, &kReplayCommand, &kSimulateCommand,
    &kCalibrateCommand,
};

}  // namespace

std::span<const CommandRow *const> commandRows() { return kCommands; }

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
    text.append(width + 2 - row->name.size(), ' ');
    text += row->summary;
    text += '\n';
  }
  text += "Run 'halvane-cli COMMAND --help' for the options of a command.\n";
  return text;
}

}  // namespace halvane::cli
