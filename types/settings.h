// Every persisted configuration value, held in memory for the run.
//
// Each value lives in a small file of its own in the config folder (see settingsstore.h for
// the files and their encodings). Defaults below are the values in use when no file exists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace halvane {

// Where the exported .pol files go: the sub-folder of the polar folder for each dialect.
enum class ExportType : std::uint8_t { BluewaterOpenCpn = 0, Maxsea = 1, QtVlm = 2 };

// Index of each flag in Settings::sentenceEnabled.
enum SentenceFlag : std::size_t {
  kRmcOrVtg = 0,
  kMwv = 1,
  kVhw = 2,
  kVwr = 3,
  kHdg = 4,
};

// The 24 colours of the curves and surfaces, each 0x00BBGGRR as stored in the colour file.
struct ColourSlots {
  std::array<std::int32_t, 18> curveColours{};  // wind speeds 2, 4, ... 36 knots
  std::int32_t graphBackground = 0;
  std::int32_t boardBackground = 0;
  std::int32_t recordingChoiceColour = 0;
  std::int32_t boardBorder = 0;
  std::int32_t showGraphicsColour = 0;
  std::int32_t awaSpdBackground = 0;

  bool operator==(const ColourSlots &) const = default;
};

// The regatta window's tolerances and dead angles. The edit texts are kept beside the values
// because the file stores the texts the user typed.
struct RegattaSettings {
  int awaTolerance = 1;         // degrees, 1..30
  double spdTolerance = 0.1;    // knots: the stored tenths divided by 10
  int deadAngleUpwind = 22;     // degrees, 22..40
  int deadAngleDownwind = 160;  // degrees, 140..180
  std::array<std::string, 4> texts{"1", "1", "22", "160"};

  bool operator==(const RegattaSettings &) const = default;
};

// The recording options beyond the recording rule. Off, the recorder works by the rule alone.
struct EvidenceSettings {
  std::uint8_t keepPoints = 0;     // the points behind each cell are kept beside the polar
  std::uint8_t steadyOnly = 0;     // only averages taken in steady sailing count
  std::uint8_t estimateCells = 0;  // a cell takes the estimate at its grid point
  // The limits of steady sailing.
  double maxTurnRate = 3;      // degrees a second
  double maxSpeedSpread = 10;  // percent of the mean boat speed
  int settleSeconds = 5;       // seconds after a manoeuvre still left out

  bool operator==(const EvidenceSettings &) const = default;
};

// Recording under sail only: averages taken while the engine runs (its speed from RPM or XDR
// sentences at or above the threshold) or the "Motoring" switch is on, and for the settle time
// after, do not count. Off, engine sentences and the switch change nothing.
struct MotoringSettings {
  std::uint8_t leaveOut = 0;  // "Leave out motoring"
  int rpmThreshold = 100;     // revolutions a minute from which an engine runs
  int settleSeconds = 30;     // seconds after motoring still left out

  bool operator==(const MotoringSettings &) const = default;
};

struct Settings {
  std::string portName;
  std::string baudRate;  // empty: the port runs at 4800 baud, the rate of NMEA 0183
  // Where the sentences come from, as a source name (sources/sourcename.h); empty: the serial
  // port portName.
  std::string source;

  // [kRmcOrVtg] RMC or VTG, [kMwv] MWV, [kVhw] VHW, [kVwr] VWR, [kHdg] HDG; 0 or 1 each.
  std::array<std::uint8_t, 5> sentenceEnabled{};
  std::uint8_t gpsSentence = 0;  // 0 = RMC, 1 = VTG
  std::uint8_t windData = 0;     // 0 = "Real wind", 1 = "Apparent wind"
  std::int32_t speedSource = 0;  // -1 = none, 0 = "Speedo speed", 1 = "GPS speed"
  std::uint8_t onlyIfHigher = 1;
  std::uint8_t onlyIfLowCurrent = 0;
  std::uint8_t maxBoatSpeedDiff = 5;  // knots
  std::uint8_t maxWindSpeedDiff = 4;  // knots
  std::uint8_t maxWindDirDiff = 6;    // degrees
  std::uint8_t averageSeconds = 10;   // one-second recording ticks averaged
  std::uint8_t newValuePercent = 100;
  std::uint8_t exportType = 0;         // an ExportType
  std::string exportFolder = "ocpn";   // follows exportType: "ocpn", "maxs" or "qtv"
  std::string sendToFolder;            // empty: no copy of the exports
  std::uint8_t fillExports = 0;        // 1: the holes of every export are filled for routing
  std::uint8_t interpolateImport = 0;  // 1: the editor's imports are interpolated onto the grid
  std::uint8_t completeExports = 0;    // 1: every export is completed (from the base polar)
  // The base polar of the completion: its 720 cell texts column by column; empty: none.
  std::vector<std::string> baseCells;

  // Kept as texts and converted at each use, so an edit applies from the next sentence.
  std::string speedoCoefficient = "1";
  std::string windAngleOffset = "0";
  // Tenths of a degree the wind unit reads the wind too far to starboard (turned off the
  // centre line): taken off the apparent and the instrument's true wind angle before they are
  // folded. 0 reads the angles as sent.
  std::int32_t mastheadRotation = 0;

  // Recording ranges: the text as stored and the number the filters use.
  std::string windSpeedRangeText = "1";
  double windSpeedRange = 1;
  std::string windAngleRangeText = "2";
  double windAngleRange = 2;

  std::string sentenceLogFolder;  // empty: sentences are not recorded
  std::string boatName;           // UTF-8 inside; Windows-1252 on disk

  ColourSlots colours;
  RegattaSettings regatta;
  EvidenceSettings evidence;
  MotoringSettings motoring;

  bool operator==(const Settings &) const = default;
};

// The export sub-folder name for an export type index ("ocpn", "maxs" or "qtv").
const char *exportFolderFor(std::uint8_t exportType);

}  // namespace halvane
