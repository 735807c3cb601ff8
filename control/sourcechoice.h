// The configuration window's choice of where the sentences come from: "Serial port" (the port
// and baud selectors, as always), "TCP", "UDP" or "gpsd" with a host and a port. The choice is
// stored as one source name (sources/sourcename.h) in config/confsource; without that file the
// serial port of config/confportgps.por is the source.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "control/configcontrols.h"
#include "types/settings.h"

namespace halvane {

// The items of the source choice, in the order of SourceChoiceItem.
inline constexpr std::array<std::string_view, 4> kSourceChoiceItems{"Serial port", "TCP", "UDP",
                                                                    "gpsd"};
enum SourceChoiceItem : int { kSerialChoice = 0, kTcpChoice = 1, kUdpChoice = 2, kGpsdChoice = 3 };

// The source the port is opened on and the main window's port label shows: the stored source
// name when there is one, else the serial port name.
std::string sourceNameInUse(const Settings &settings);

// Shows a stored source name in the choice: a network source selects its kind and fills the
// host and port fields; a serial source selects "Serial port" and puts its device in the port
// selector (and its rate, when it gives one, in the baud selector). No source, or a name that
// does not parse, selects "Serial port" and leaves the selectors as they are.
void showSourceChoice(ConfigControls &controls, std::string_view source);

// The source name the choice stands for: for "Serial port" the port selector's text, else the
// name made of the host and port fields (gpsd without a port: its default). When the fields do
// not make a source, error says which part is wrong and name is empty.
struct ChosenSource {
  std::string name;
  std::string error;
};
ChosenSource chosenSourceName(const ConfigControls &controls);

}  // namespace halvane
