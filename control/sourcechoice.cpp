/*
 * Translates between a stored source name and the fields of the source choice, in both directions.
 * Both go through parseSourceName, so a network name made from the fields is handed back only once
 * it has parsed. The serial port is the fallback each way.
 */
#include "control/sourcechoice.h"

#include "sources/sourcename.h"

namespace halvane {

std::string sourceNameInUse(const Settings &settings) {
  return settings.source.empty() ? settings.portName : settings.source;
}

void showSourceChoice(ConfigControls &controls, std::string_view source) {
  // Set before parsing, so a name that does not parse, a serial one and standard input all end on
  // the serial item.
  controls.sourceKind = kSerialChoice;
  const SourceNameResult parsed = parseSourceName(source);
  if (!parsed.source) return;
  const SourceName &name = *parsed.source;
  switch (name.kind) {
    case SourceKind::Serial:
      controls.ComComboBox1 = name.device;
      if (name.baudRate > 0) controls.ComComboBox2 = std::to_string(name.baudRate);
      return;
    case SourceKind::Tcp:
      controls.sourceKind = kTcpChoice;
      break;
    case SourceKind::Udp:
      controls.sourceKind = kUdpChoice;
      break;
    case SourceKind::Gpsd:
      controls.sourceKind = kGpsdChoice;
      break;
    case SourceKind::StandardInput:
      return;
  }
  controls.sourceHost = name.host;
  controls.sourcePort = std::to_string(name.port);
}

ChosenSource chosenSourceName(const ConfigControls &controls) {
  std::string scheme;
  switch (controls.sourceKind) {
    case kTcpChoice:
      scheme = "tcp://";
      break;
    case kUdpChoice:
      scheme = "udp://";
      break;
    case kGpsdChoice:
      scheme = "gpsd://";
      break;
    default:
      return {controls.ComComboBox1, {}};
  }
  const std::string &host = controls.sourceHost;
  const bool bareIpv6 = host.find(':') != std::string::npos && host.front() != '[';
  std::string text = scheme + (bareIpv6 ? "[" + host + "]" : host);
  if (!(controls.sourceKind == kGpsdChoice && controls.sourcePort.empty())) {
    text += ":" + controls.sourcePort;
  }
  const SourceNameResult parsed = parseSourceName(text);
  if (!parsed.source) return {{}, parsed.error};
  return {sourceNameText(*parsed.source), {}};
}

}  // namespace halvane
