// halvane-cli record: its row in the command table, and the hand-over of the command to
// halvane-cli-live. Recording live needs the Qt links (the event loop, the serial port, the
// network); the other commands need none, so halvane-cli links no Qt library and starts
// without loading any, and record alone runs in the program that does.
#include "app/cli/recordcommand.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/clicommon.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli record --source SOURCE --home DIR [--polar NAME] [--seconds N]\n"
    "                          [--points] [--steady] [--estimate] [--under-sail] [--trace]\n"
    "                          [--output DEST]... [--output-polar NAME]\n"
    "Records a polar live from SOURCE as the program does in \"Full auto recording\", without a\n"
    "window: every written point is saved at once in DIR/polaires/NAME.pl with its export.\n"
    "Ends after N seconds, or on SIGINT or SIGTERM, saving the polar.\n"
    "  --source SOURCE  /dev/ttyUSB0[@RATE], tcp://HOST:PORT, udp://[ADDR]:PORT,\n"
    "                   gpsd://HOST[:PORT], or - for standard input\n"
    "  --home DIR       the program's home folder: settings in DIR/config, polars in DIR/polaires\n"
    "  --polar NAME     the polar to record into (default: the boat name of DIR/config)\n"
    "  --seconds N      stop after N seconds, 1..2147483647 (default: until stopped)\n"
    "  --points         keep the points behind each cell in DIR/polaires/NAME.samples\n"
    "  --steady         only averages taken in steady sailing count (limits from DIR/config)\n"
    "  --estimate       each cell with enough points takes the estimate at its grid point\n"
    "  --under-sail     averages taken while motoring, and for the settle time after, do not\n"
    "                   count: the engine running (RPM or XDR sentences at or above the\n"
    "                   threshold of DIR/config), or the motoring switch on: SIGUSR1 turns it\n"
    "                   on, SIGUSR2 off, and so do the file DIR/motoring appearing and going\n"
    "                   away (the latest change counts)\n"
    "  --trace          one line per written point: second, wind speed, angle, old text, new "
    "text;\n"
    "                   with --under-sail also one per change: second, then engine running,\n"
    "                   engine stopped, engine unknown, switch on, switch off or under sail\n"
    "  --output DEST    send polar speed, polar % and the targets each second to DEST:\n"
    "                   tcp://ADDR:PORT (a server; tcp://:10110 on the loopback),\n"
    "                   udp://ADDR:PORT, /dev/ttyUSB1[@RATE] or signalk://HOST[:PORT];\n"
    "                   may be given several times (sentences chosen in DIR/config/confdeck)\n"
    "  --output-polar NAME  the polar of DIR/polaires the values come from (default: the one\n"
    "                   of confdeck, else the polar being recorded)\n"
    "A link that goes away is tried again by itself; each change is told on standard error.\n"
    "The points are also kept when DIR/config says so, and always with --estimate.\n"
    "Prints a summary line: lines=N ticks=N averages=N points=N polar=NAME, with unsteady=N\n"
    "(the averages left out) before polar= when only steady sailing counts, then motoring=N\n"
    "(the averages taken while motoring) when motoring is left out.\n";

// The live part's places, relative to the folder of this program's own file (never to the
// working folder, a search path or the environment, which the caller chooses): where the
// package installs it (libexec), then beside the program, as the build leaves it.
constexpr std::array kLivePartPlaces = {HALVANE_LIVE_PART_INSTALLED, "halvane-cli-live"};

// The live part's file, or nothing when this program's own file cannot be found.
std::optional<std::filesystem::path> livePartPath(std::string &error) {
  std::error_code failure;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    error = "cannot find the program's own file: " + failure.message();
    return std::nullopt;
  }
  const std::filesystem::path folder = self.parent_path();
  for (const char *place : kLivePartPlaces) {
    const std::filesystem::path path = folder / place;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  error = "cannot find " + (folder / kLivePartPlaces[0]).lexically_normal().string() + " nor " +
          (folder / kLivePartPlaces[1]).string();
  return std::nullopt;
}

// Runs the command in the live part, in this same process (exec), with the same arguments,
// standard streams and signals: what it prints and its exit status are the command's.
int handOffRecord(int argc, char **argv) {
  std::string error;
  const std::optional<std::filesystem::path> path = livePartPath(error);
  if (path) {
    std::string program = path->string();
    std::string command = "record";
    std::vector<char *> arguments{program.data(), command.data()};
    arguments.insert(arguments.end(), argv, argv + argc);
    arguments.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(program.c_str(), arguments.data());
    error = "cannot start " + program + ": " + std::strerror(errno);
  }
  printError("record: " + error);
  return kExitUsage;
}

constexpr OptionRow kRecordOptions[] = {
    {"--source", "SOURCE"}, {"--home", "DIR"},    {"--polar", "NAME"},        {"--seconds", "N"},
    {"--points", ""},       {"--steady", ""},     {"--estimate", ""},         {"--under-sail", ""},
    {"--trace", ""},        {"--output", "DEST"}, {"--output-polar", "NAME"},
};

}  // namespace

const CommandRow kRecordCommand = {
    "record",
    "record a polar live from a serial port, the network or gpsd, without a window",
    kUsage,
    kRecordOptions,
    Arguments::Files,
    handOffRecord};

}  // namespace halvane::cli
