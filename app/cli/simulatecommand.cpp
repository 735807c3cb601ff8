// Writes the NMEA 0183 log of a boat sailing from a given polar, for trying the program
// without a boat and for tests with a known answer.
#include "app/cli/simulatecommand.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli/clicommon.h"
#include "app/cli/progress.h"
#include "files/atomicfile.h"
#include "polar/polartable.h"
#include "nmea/windows1252.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"

namespace halvane::cli {

namespace {

constexpr const char *kUsage =
    "usage: halvane-cli simulate --polar FILE.pl [OPTIONS]\n"
    "Writes the NMEA 0183 log of a boat sailing legs at true wind angles from 24 to 180\n"
    "degrees on both tacks, tacking and gybing between them, at the boat speeds of the polar\n"
    "(interpolated between its cells), in a true wind that gusts and shifts.\n"
    "  --polar FILE.pl         the boat's true polar (required)\n"
    "  --minutes N             length of the log, 1..10080 (default 60)\n"
    "  --seed N                random seed (default 1); the same options give the same bytes\n"
    "  --out FILE              write the log to FILE instead of standard output\n"
    "  --sentences LIST        comma-separated, from rmc,vtg,mwvr,mwvt,vwr,vhw,hdg, each sent\n"
    "                          once a second (default rmc,mwvr,mwvt,vhw,hdg)\n"
    "  --rate NAME=HZ          sentences a second for one of them, 0..10 (0 leaves it out); it\n"
    "                          is added to the list if needed; periods are whole tenths of a\n"
    "                          second\n"
    "  --wind KNOTS            mean true wind speed (default: each leg's mean drawn from 5-25)\n"
    "  --wind LOW-HIGH         each leg's mean true wind speed drawn from LOW..HIGH knots\n"
    "  --wind-direction DEG    mean direction the wind blows from (default 225)\n"
    "  --gusts LEVEL           scale of gusts, wind shifts and helm wobble, 0..5 (default 1;\n"
    "                          0 is a steady wind)\n"
    "  --noise LEVEL           scale of the instrument noise, 0..10 (default 1; 0 is exact)\n"
    "  --current KNOTS@DEG     a current flowing towards DEG (default none)\n"
    "  --start YYYY-MM-DDTHH:MM:SS  date and time of the first RMC, UTC\n"
    "                          (default 2024-06-15T10:00:00)\n"
    "Every line ends with CR LF. The instruments' own true wind (MWV T) is relative to the\n"
    "bow through the water.\n";

template <typename Number>
bool parseWhole(std::string_view text, Number &value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// A plain decimal number such as 12, 0.5 or -3.25 (no exponent, no sign '+').
bool parseReal(std::string_view text, double &value) {
  if (text.empty() || text.find_first_not_of("-.0123456789") != std::string_view::npos) {
    return false;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                         std::chars_format::fixed);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseStart(std::string_view text, SimStartTime &start) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  return parseWhole(text.substr(0, 4), start.year) && parseWhole(text.substr(5, 2), start.month) &&
         parseWhole(text.substr(8, 2), start.day) && parseWhole(text.substr(11, 2), start.hour) &&
         parseWhole(text.substr(14, 2), start.minute) &&
         parseWhole(text.substr(17, 2), start.second) && validStartTime(start);
}

int usageError(const std::string &message) {
  printError("simulate: " + message + " (see halvane-cli simulate --help)");
  return kExitUsage;
}


}  // namespace

int runSimulate(int argc, char **argv) {
  SimulatorOptions options;
  std::optional<std::string> polarPath;
  std::optional<std::string> outPath;
  int minutes = 60;
  std::optional<std::array<double, kSimSentenceCount>> chosen;
  std::array<std::optional<double>, kSimSentenceCount> rates{};

  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      return usageError("unexpected argument '" + std::string(arg) + "'");
    }
    static constexpr std::string_view kValued[] = {
        "--polar", "--minutes", "--seed",  "--out",   "--sentences", "--rate",
        "--wind",  "--wind-direction", "--gusts", "--noise", "--current", "--start"};
    bool known = false;
    for (const auto name : kValued) known = known || arg == name;
    if (!known) return usageError("unknown option '" + std::string(arg) + "'");
    if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    const std::string shown = std::string(arg) + " " + std::string(value);

    if (arg == "--polar") {
      polarPath = std::string(value);
    } else if (arg == "--out") {
      outPath = std::string(value);
    } else if (arg == "--minutes") {
      if (!parseWhole(value, minutes) || minutes < 1 || minutes > 10080) {
        return usageError("bad " + shown + ": the minutes must be a whole number 1..10080");
      }
    } else if (arg == "--seed") {
      if (!parseWhole(value, options.seed)) {
        return usageError("bad " + shown + ": the seed must be a whole number 0..2^64-1");
      }
    } else if (arg == "--sentences") {
      std::array<double, kSimSentenceCount> list{};
      std::string_view rest = value;
      while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        const auto sentence = simSentenceFromName(name);
        if (!sentence) {
          return usageError("bad " + shown + ": unknown sentence '" + std::string(name) +
                            "' (rmc, vtg, mwvr, mwvt, vwr, vhw, hdg)");
        }
        list[static_cast<std::size_t>(*sentence)] = 1;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
      }
      chosen = list;
    } else if (arg == "--rate") {
      const std::size_t equals = value.find('=');
      const auto sentence = simSentenceFromName(value.substr(0, equals));
      double hz = 0;
      if (equals == std::string_view::npos || !sentence) {
        return usageError("bad " + shown + ": expected NAME=HZ with NAME one of rmc, vtg, mwvr, "
                          "mwvt, vwr, vhw, hdg");
      }
      if (!parseReal(value.substr(equals + 1), hz) || hz < 0 || hz > kMaxSentenceRate ||
          (hz > 0 && hz * 3600 < 1)) {
        return usageError("bad " + shown + ": the rate must be 0..10 sentences a second");
      }
      rates[static_cast<std::size_t>(*sentence)] = hz;
    } else if (arg == "--wind") {
      const std::size_t dash = value.find('-', 1);
      double low = 0;
      double high = 0;
      const bool ok = dash == std::string_view::npos
                          ? parseReal(value, low) && (high = low, true)
                          : parseReal(value.substr(0, dash), low) &&
                                parseReal(value.substr(dash + 1), high);
      if (!ok || low < 0 || high < low || high > 60) {
        return usageError("bad " + shown + ": expected KNOTS or LOW-HIGH within 0..60 knots");
      }
      options.windLow = low;
      options.windHigh = high;
    } else if (arg == "--wind-direction") {
      if (!parseReal(value, options.windDirection) || options.windDirection < 0 ||
          options.windDirection >= 360) {
        return usageError("bad " + shown + ": the direction must be 0 up to 360 degrees");
      }
    } else if (arg == "--gusts") {
      if (!parseReal(value, options.gusts) || options.gusts < 0 || options.gusts > 5) {
        return usageError("bad " + shown + ": the gust level must be 0..5");
      }
    } else if (arg == "--noise") {
      if (!parseReal(value, options.noise) || options.noise < 0 || options.noise > 10) {
        return usageError("bad " + shown + ": the noise level must be 0..10");
      }
    } else if (arg == "--current") {
      const std::size_t at = value.find('@');
      if (at == std::string_view::npos || !parseReal(value.substr(0, at), options.currentSpeed) ||
          !parseReal(value.substr(at + 1), options.currentDirection) ||
          options.currentSpeed < 0 || options.currentSpeed > 10 ||
          options.currentDirection < 0 || options.currentDirection >= 360) {
        return usageError("bad " + shown +
                          ": expected KNOTS@DEGREES, 0..10 knots towards 0 up to 360 degrees");
      }
    } else if (arg == "--start") {
      if (!parseStart(value, options.start)) {
        return usageError("bad " + shown +
                          ": expected a real date and time YYYY-MM-DDTHH:MM:SS of 2000..2099");
      }
    }
  }

  if (!polarPath) return usageError("--polar FILE.pl is required");
  if (chosen) options.rates = *chosen;
  for (std::size_t i = 0; i < kSimSentenceCount; ++i) {
    if (rates[i]) options.rates[i] = *rates[i];
  }
  if (const auto problem = checkSimulatorOptions(options)) return usageError(*problem);

  PolarTable table;
  const ReadResult read = readPolarFile(*polarPath, table);
  if (!read.read) {
    const std::string reason = read.problem ? read.problem->reason : "no such file";
    printError("simulate: cannot read polar file '" + *polarPath + "': " + reason);
    return kExitUsage;
  }
  const PolarSpeeds speeds = polarSpeedsFrom(table);
  if (!polarHasValue(speeds)) {
    printError("simulate: polar file '" + *polarPath +
               "' holds no boat speed at all: the boat would never move");
    return kExitUsage;
  }
  if (const auto problem = polarSpeedProblem(speeds)) {
    printError("simulate: polar file '" + *polarPath + "': " + *problem);
    return kExitUsage;
  }

  // The log goes into a temporary file renamed over FILE at the end: a failed or interrupted
  // run leaves no partial log, and the polar itself is never replaced.
  std::optional<AtomicFileWriter> out;
  if (outPath) {
    const std::vector<std::filesystem::path> inputs = {pathFromUtf8(*polarPath)};
    out.emplace(pathFromUtf8(*outPath), inputs);
    if (const auto &problem = out->problem()) {
      printError("simulate: " + writeProblemText(*problem));
      return exitCodeFor(*problem);
    }
  }
  BoatSimulator simulator(speeds, options);
  std::string chunk;
  bool ok = true;
  Progress progress("simulate", !outPath, 1);
  for (int minute = 0; minute < minutes && ok; ++minute) {
    chunk.clear();
    simulator.run(60, chunk);
    ok = out ? out->write(chunk) : writeOut(chunk);
    progress.step([&] {
      return std::to_string(minute + 1) + " of " + std::to_string(minutes) + " minutes (" +
             Progress::share(static_cast<std::uint64_t>(minute + 1),
                             static_cast<std::uint64_t>(minutes)) +
             ")";
    });
  }
  progress.finish();
  if (out) {
    if (const auto problem = out->commit()) {
      printError("simulate: " + writeProblemText(*problem));
      return exitCodeFor(*problem);
    }
    return kExitOk;
  }
  // Standard output that could not be written is reported once, as for every command, when
  // the command ends.
  return ok ? kExitOk : kExitWriteFailed;
}

}  // namespace halvane::cli
