// The main window's texts and flags that the configuration window writes, as plain values.
//
// The boat speed source, the tick's wind and speed labels and the two warnings (Label13 to
// Label18) are the recorder's (RecorderState), because its tick writes them every second;
// the configuration window writes those there too. The labels below are written by the
// configuration window alone (and, for Label12 and nboat, by the main window's activation).
#pragma once

#include <string>

namespace halvane {

struct MainWindowLabels {
  // The wind data used: "Réel" or "Apparent" from the configuration window, "Real" or
  // "Apparent" from the main window's activation; empty with no speed source.
  std::string Label12;

  // The summary of the filters (writeSummaryLabels and the filter groups' clicks).
  std::string rangeswind;    // "Swind : " + the wind speed range
  std::string rangedwind;    // "Dwind : " + the wind direction range
  std::string pourcent;      // "% " + newValuePercent
  std::string Label19;       // "Avg / " + averageSeconds
  std::string ecartv;        // "Dif sboat " + maxBoatSpeedDiff (two blanks after a close)
  std::string ecartvvent;    // "Dif swind " + maxWindSpeedDiff
  std::string ecartdirvent;  // "Dif dirwind " + maxWindDirDiff
  std::string nboat;         // the boat name

  // "Edit the current": usable only while "HDG ( Compas )" is checked.
  bool ecourantEnabled = true;

  bool operator==(const MainWindowLabels &) const = default;
};

}  // namespace halvane
