// Writes the NMEA 0183 log of a boat sailing from a given polar, for trying the program
// without a boat and for tests with a known answer.
#include "app/cli/simulatecommand.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli/clicommon.h"
#include "app/cli/progress.h"
#include "files/atomicfile.h"
#include "nmea/windows1252.h"
#include "polar/polartable.h"
#include "polarfiles/polarfile.h"
#include "simulator/boatsimulator.h"

namespace halvane::cli {

namespace {

// The ranges and defaults in this text are written out by hand. They are repeated in the checks of
// runSimulate and in the defaults there and in SimulatorOptions, so they have to be changed
// together.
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
    "  --motoring MINUTES[@EVERY]  legs of MINUTES under engine in a light wind at the speed\n"
    "                          of a motor boat, from the start and then every EVERY minutes\n"
    "                          (default: once); outside them the log is the one of the same\n"
    "                          day without motoring, the positions apart\n"
    "  --engine-data rpm|xdr|none  what the running engine sends once a second: $ERRPM\n"
    "                          (default), an XDR tachometer, or nothing, as boats whose engine\n"
    "                          data never reaches NMEA 0183\n"
    "  --speedo-factor F       the speedo reads the speed through water divided by F, 0.5..2\n"
    "                          (default 1): F is the coefficient that mends it\n"
    "  --masthead-offset DEG   the wind unit reads the wind DEG degrees too far to starboard,\n"
    "                          -30..30 (default 0; negative: to port)\n"
    "  --wind-angle-error DEG  the folded apparent angle reads DEG degrees too close to the\n"
    "                          bow on both tacks, -10..10 (default 0): DEG is the offset that\n"
    "                          mends it\n"
    "Every line ends with CR LF. The instruments' own true wind (MWV T) is relative to the\n"
    "bow through the water.\n";

// Accepts whatever fits the type of value, and leaves value untouched when the text is refused.
// For an unsigned type the lower bound is 0, which is how a negative seed is refused.
template <typename Number>
bool parseWhole(std::string_view text, Number &value) {
  const auto whole =
      wholeNumberIn(text, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max());
  if (whole) value = *whole;
  return whole.has_value();
}

// Checks the length and the separators first, so that each substr below is in range and cuts out
// exactly one field: 2024-06-15T10:00:00 gives 2024, 6, 15, 10, 0 and 0. parseWhole takes any
// number that fits the field, so month 13 is left for validStartTime to refuse. Fields are filled
// one by one, so after a false result start may be partly changed.
bool parseStart(std::string_view text, SimStartTime &start) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':') {
    return false;
  }
  return parseWhole(text.substr(0, 4), start.year) && parseWhole(text.substr(5, 2), start.month) &&
         parseWhole(text.substr(8, 2), start.day) && parseWhole(text.substr(11, 2), start.hour) &&
         parseWhole(text.substr(14, 2), start.minute) &&
         parseWhole(text.substr(17, 2), start.second) && validStartTime(start);
}

}  // namespace

// Reads the options, joins those that depend on each other, loads the polar, and then writes the
// log one simulated minute at a time. Whatever can be refused is refused before the first minute,
// so a usage error writes no log.
int runSimulate(int argc, char **argv) {
  SimulatorOptions options;
  std::optional<std::string> polarPath;
  std::optional<std::string> outPath;
  int minutes = 60;
  // The list and the single rates are kept apart until the whole command line is read, so that the
  // order of --sentences and --rate does not matter.
  std::optional<std::array<double, kSimSentenceCount>> chosen;
  std::array<std::optional<double>, kSimSentenceCount> rates{};

  // Each value is checked as it is read, so the first bad word is the one named; a value given
  // twice takes the later.
  const auto check = [&](std::string_view option,
                         std::string_view value) -> std::optional<std::string> {
    // The option and its value as typed, for the start of the error messages.
    const std::string shown = std::string(option) + " " + std::string(value);
    if (option == "--polar") {
      polarPath = std::string(value);
    } else if (option == "--out") {
      // "-" is standard output, where the log goes without --out.
      outPath = value == "-" ? std::nullopt : std::optional<std::string>(value);
    } else if (option == "--minutes") {
      // The upper limit of 10080 minutes is one week: 7 x 24 x 60.
      const auto whole = wholeNumberIn(value, 1, 10080);
      if (!whole) return "bad " + shown + ": the minutes must be a whole number 1..10080";
      minutes = *whole;
    } else if (option == "--seed") {
      if (!parseWhole(value, options.seed)) {
        return "bad " + shown + ": the seed must be a whole number 0..2^64-1";
      }
    } else if (option == "--sentences") {
      // Starts with all rates at 0, so a sentence that is not named is not sent. A second
      // --sentences starts again from an empty list and replaces the first one whole.
      std::array<double, kSimSentenceCount> list{};
      std::string_view rest = value;
      while (true) {
        const std::size_t comma = rest.find(',');
        // When there is no further comma, comma is npos and substr takes all that is left, so the
        // last name needs no case of its own.
        const std::string_view name = rest.substr(0, comma);
        const auto sentence = simSentenceFromName(name);
        if (!sentence) {
          return "bad " + shown + ": unknown sentence '" + std::string(name) +
                 "' (rmc, vtg, mwvr, mwvt, vwr, vhw, hdg)";
        }
        // Set rather than added, so a name given twice still means one sentence a second.
        list[static_cast<std::size_t>(*sentence)] = 1;
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
      }
      chosen = list;
    } else if (option == "--rate") {
      const std::size_t equals = value.find('=');
      const auto sentence = simSentenceFromName(value.substr(0, equals));
      // The missing equals sign is tested before the rate is read, because npos + 1 is 0 and the
      // whole text would then be taken as the number.
      if (equals == std::string_view::npos || !sentence) {
        return "bad " + shown +
               ": expected NAME=HZ with NAME one of rmc, vtg, mwvr, "
               "mwvt, vwr, vhw, hdg";
      }
      const auto hz = decimalIn(value.substr(equals + 1), 0, kMaxSentenceRate);
      // Zero is allowed and switches the sentence off. A rate above zero must come to at least one
      // sentence an hour: 0.001 gives 3.6 and passes, 0.0001 gives 0.36 and is refused.
      if (!hz || (*hz > 0 && *hz * 3600 < 1)) {
        return "bad " + shown + ": the rate must be 0..10 sentences a second";
      }
      // Kept per sentence, so several --rate options for different sentences all hold.
      rates[static_cast<std::size_t>(*sentence)] = *hz;
    } else if (option == "--wind") {
      // The search starts at the second character, so a leading minus sign is not taken for the
      // dash of a range: -5 is read as one number and refused as below 0, while 5-25 splits into 5
      // and 25.
      const std::size_t dash = value.find('-', 1);
      const auto low = plainDecimal(value.substr(0, dash));
      // A single speed becomes a range with equal ends: 12 gives 12 to 12. The test below
      // therefore covers both forms, and also refuses a range written backwards such as 25-5.
      const auto high = dash == std::string_view::npos ? low : plainDecimal(value.substr(dash + 1));
      if (!low || !high || *low < 0 || *high < *low || *high > 60) {
        return "bad " + shown + ": expected KNOTS or LOW-HIGH within 0..60 knots";
      }
      options.windLow = *low;
      options.windHigh = *high;
    } else if (option == "--wind-direction") {
      const auto direction = plainDecimal(value);
      // 360 is refused, since that direction is written as 0.
      if (!direction || *direction < 0 || *direction >= 360) {
        return "bad " + shown + ": the direction must be 0 up to 360 degrees";
      }
      options.windDirection = *direction;
    } else if (option == "--gusts") {
      const auto gusts = decimalIn(value, 0, 5);
      if (!gusts) return "bad " + shown + ": the gust level must be 0..5";
      options.gusts = *gusts;
    } else if (option == "--noise") {
      const auto noise = decimalIn(value, 0, 10);
      if (!noise) return "bad " + shown + ": the noise level must be 0..10";
      options.noise = *noise;
    } else if (option == "--current") {
      const std::size_t at = value.find('@');
      // A missing @ or a bad speed leaves speed empty, which in turn leaves direction empty.
      // Testing direction alone then covers every case, and speed surely holds a value when it is
      // read below.
      const auto speed =
          at == std::string_view::npos ? std::nullopt : decimalIn(value.substr(0, at), 0, 10);
      const auto direction = speed ? plainDecimal(value.substr(at + 1)) : std::nullopt;
      if (!direction || *direction < 0 || *direction >= 360) {
        return "bad " + shown + ": expected KNOTS@DEGREES, 0..10 knots towards 0 up to 360 degrees";
      }
      options.currentSpeed = *speed;
      options.currentDirection = *direction;
    } else if (option == "--motoring") {
      const std::size_t at = value.find('@');
      const auto legMinutes = wholeNumberIn(value.substr(0, at), 1, 10080);
      // 0 stands for a single leg and comes only from leaving out @EVERY, since a typed 0 is below
      // the lower limit of 1.
      const auto every = at == std::string_view::npos
                             ? std::optional<int>(0)
                             : wholeNumberIn(value.substr(at + 1), 1, 10080);
      // The period must be longer than the leg, so that some sailing is left between two legs:
      // 20@60 passes and 60@60 is refused.
      if (!legMinutes || !every || (*every != 0 && *every <= *legMinutes)) {
        return "bad " + shown +
               ": expected MINUTES or MINUTES@EVERY, 1..10080 minutes under engine every more "
               "minutes than that";
      }
      options.motoringMinutes = *legMinutes;
      options.motoringEvery = *every;
    } else if (option == "--engine-data") {
      if (value == "rpm") {
        options.engineData = SimEngineData::Rpm;
      } else if (value == "xdr") {
        options.engineData = SimEngineData::Xdr;
      } else if (value == "none") {
        options.engineData = SimEngineData::None;
      } else {
        return "bad " + shown + ": expected rpm, xdr or none";
      }
    } else if (option == "--speedo-factor") {
      // The lower limit also keeps the factor away from 0, as the speed is divided by it.
      const auto factor = decimalIn(value, 0.5, 2);
      if (!factor) return "bad " + shown + ": the speedo factor must be 0.5..2";
      options.speedoFactor = *factor;
    } else if (option == "--masthead-offset") {
      const auto offset = decimalIn(value, -30, 30);
      if (!offset) return "bad " + shown + ": the masthead offset must be -30..30 degrees";
      options.mastheadOffset = *offset;
    } else if (option == "--wind-angle-error") {
      const auto error = decimalIn(value, -10, 10);
      if (!error) return "bad " + shown + ": the wind angle error must be -10..10 degrees";
      options.windAngleError = *error;
    } else if (option == "--start") {
      // A failed parse may leave options.start half filled, but the error text returned here
      // reports the value as bad.
      if (!parseStart(value, options.start)) {
        return "bad " + shown + ": expected a real date and time YYYY-MM-DDTHH:MM:SS of 2000..2099";
      }
    }
    // No text means the value is accepted. An option without a branch above ends here too, so a
    // new row in kSimulateOptions has no effect until it gets one.
    return std::nullopt;
  };
  // check fills the variables above through its reference captures, so they hold the command
  // line's values only after this call.
  const ParsedCommandLine parsed = parseCommandLine(kSimulateCommand, argc, argv, check);
  if (!parsed.commandLine) return parsed.exitCode;

  if (!polarPath) return usageError(kSimulateCommand, "--polar FILE.pl is required");
  // The list replaces the default rates as a whole, and the single rates then go on top. With
  // --rate hdg=5 --sentences rmc, rmc is sent once and hdg five times a second, whichever option
  // came first.
  if (chosen) options.rates = *chosen;
  for (std::size_t i = 0; i < kSimSentenceCount; ++i) {
    // Tests whether a rate was given, not its value, so a given 0 does override the list.
    if (rates[i]) options.rates[i] = *rates[i];
  }
  // Comes after the rates are joined, because only then are the options the ones the simulator
  // will get.
  if (const auto problem = checkSimulatorOptions(options)) {
    return usageError(kSimulateCommand, *problem);
  }

  PolarTable table;
  const ReadResult read = readPolarFile(*polarPath, table);
  // A file that was not read without any problem being reported is one that does not exist, hence
  // the text used in that case.
  if (!read.read) {
    const std::string reason = read.problem ? read.problem->reason : "no such file";
    printError("simulate: cannot read polar file '" + *polarPath + "': " + reason);
    return kExitUsage;
  }
  const PolarSpeeds speeds = polarSpeedsFrom(table);
  // Tested before the run because a boat without any speed would still produce a log, only a
  // useless one.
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
    // The polar is handed over as an input, which is how the writer knows the file it must not
    // replace.
    const std::vector<std::filesystem::path> inputs = {pathFromUtf8(*polarPath)};
    out.emplace(pathFromUtf8(*outPath), inputs);
    // Asked for before the simulation starts, so that a target that cannot be used is reported at
    // once and not after a long run.
    if (const auto &problem = out->problem()) {
      printError("simulate: " + writeProblemText(*problem));
      return exitCodeFor(*problem);
    }
  }
  BoatSimulator simulator(speeds, options);
  std::string chunk;
  bool ok = true;
  // The last argument makes each step look at the clock, since a step here is a whole simulated
  // minute. Without --out the log itself goes to standard output, and on a terminal the progress
  // line then stays away.
  Progress progress("simulate", !outPath, 1);
  // Stops at the first failed write instead of simulating the remaining minutes for nothing.
  for (int minute = 0; minute < minutes && ok; ++minute) {
    // Emptied every minute, so memory holds one minute of log however long the run is, and no
    // minute is written twice.
    chunk.clear();
    simulator.run(60, chunk);
    ok = out ? out->write(chunk) : writeOut(chunk);
    progress.step([&] {
      // minute counts from 0 and the step comes after the write, so the text shows finished
      // minutes: the fifteenth of 60 reads 15 of 60 minutes (25 %).
      return std::to_string(minute + 1) + " of " + std::to_string(minutes) + " minutes (" +
             Progress::share(static_cast<std::uint64_t>(minute + 1),
                             static_cast<std::uint64_t>(minutes)) +
             ")";
    });
  }
  // Erased before the commit, so that an error message does not land on the progress line.
  progress.finish();
  if (out) {
    // The log appears under its own name only here, so success is returned only after this step
    // has reported no problem.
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

namespace {

// Each name must match a branch of check in runSimulate letter by letter, as the two are linked by
// the text alone.
constexpr OptionRow kSimulateOptions[] = {
    {"--polar", "FILE.pl"},
    {"--minutes", "N"},
    {"--seed", "N"},
    {"--out", "FILE"},
    {"--sentences", "LIST"},
    {"--rate", "NAME=HZ"},
    {"--wind", "KNOTS"},
    {"--wind-direction", "DEG"},
    {"--gusts", "LEVEL"},
    {"--noise", "LEVEL"},
    {"--current", "KNOTS@DEG"},
    {"--start", "YYYY-MM-DDTHH:MM:SS"},
    {"--motoring", "MINUTES[@EVERY]"},
    {"--engine-data", "rpm|xdr|none"},
    {"--speedo-factor", "F"},
    {"--masthead-offset", "DEG"},
    {"--wind-angle-error", "DEG"},
};

}  // namespace

// OptionsOnly because the polar comes through --polar and the command takes no file arguments.
const CommandRow kSimulateCommand = {"simulate",
                                     "write the NMEA log of a simulated boat sailing from a polar",
                                     kUsage,
                                     kSimulateOptions,
                                     Arguments::OptionsOnly,
                                     runSimulate};

}  // namespace halvane::cli
