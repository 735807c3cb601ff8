/*
 * Turns the text naming an output into an OutputName or a one-line error, and writes an OutputName
 * back as text. parseOutputName checks the text as a whole, then picks a parser by what stands
 * before the "://"; a text without one is tried as a serial device. TCP and UDP names are taken
 * apart here, while serial and Signal K names go through parseSourceName, whose result is copied
 * into an OutputName.
 */
#include "performance/outputname.h"

#include <algorithm>
#include <charconv>

#include "nmea/calchaine.h"
#include "sources/sourcename.h"

namespace halvane {

namespace {

constexpr std::string_view kSyntax =
    "tcp://ADDR:PORT, udp://ADDR:PORT, a serial device[@RATE] or signalk://HOST[:PORT]";

OutputNameResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The digits are checked first because from_chars stops quietly at the first other character and
// would take 80x for 80. Five digits are at most 99999, which fits an int, so only the range is
// left to check: 0 and 70000 are refused.
std::optional<std::uint16_t> portNumber(std::string_view text) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < 1 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// ADDR:PORT of a TCP server or a UDP destination.
OutputNameResult parseAddressAndPort(OutputKind kind, std::string_view rest) {
  const std::string example = kind == OutputKind::TcpServer ? "tcp://ADDR:PORT" : "udp://ADDR:PORT";
  std::string_view address;
  std::string_view port;
  // The brackets tell the colons of an IPv6 address from the one before the port: [::1]:10110
  // gives the address ::1 and the port 10110.
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) return failure("missing ']' after " + quoted(rest));
    address = rest.substr(1, close - 1);
    if (!isIpv6Address(address)) return failure(quoted(address) + " is not an IPv6 address");
    const std::string_view after = rest.substr(close + 1);
    if (after.empty() || after.front() != ':') return failure("missing port (" + example + ")");
    port = after.substr(1);
  } else {
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return failure("missing port (" + example + ")");
    address = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    // The split was at the last colon, so ::1:10110 leaves ::1 here. A colon still in the address
    // means IPv6 without brackets, where the port cannot be told apart reliably.
    if (address.find(':') != std::string_view::npos) {
      return failure("an IPv6 address goes in brackets, as in tcp://[::1]:10110");
    }
    if (address.empty() && kind == OutputKind::TcpServer) address = kLoopbackAddress;
    if (address.empty()) return failure("missing address (" + example + ")");
    if (!isIpv4Address(address)) {
      return failure("address " + quoted(address) + " is not an IP address (" + example + ")");
    }
  }
  if (port.empty()) return failure("missing port (" + example + ")");
  // A server may listen on a port the system chooses; it names it once it listens.
  if (kind == OutputKind::TcpServer && port == "0") {
    // The port keeps its default of 0. Only the exact text 0 gets here; 00 goes on to portNumber
    // and is refused.
    OutputName output;
    output.kind = kind;
    output.host = std::string(address);
    return {output, {}};
  }
  const auto number = portNumber(port);
  if (!number) return failure("port " + quoted(port) + " is not a number from 1 to 65535");
  OutputName output;
  output.kind = kind;
  output.host = std::string(address);
  output.port = *number;
  return {output, {}};
}

OutputNameResult parseSignalK(std::string_view rest) {
  // The syntax of a gpsd source, HOST[:PORT], with the server's own default port.
  const SourceNameResult parsed = parseSourceName("gpsd://" + std::string(rest));
  if (!parsed.source) {
    // The parser saw a gpsd name, so its message is changed back to the scheme of this output.
    return failure(replaceAll(parsed.error, "gpsd://", "signalk://"));
  }
  // Whether a port was written is read from the text, so that a name without one gets 3000
  // whatever port the source parser filled in. Searching from the last bracket skips the colons of
  // an IPv6 address: [::1] leaves ] and gets 3000, [::1]:3443 leaves ]:3443 and gets 3443.
  const auto close = rest.rfind(']');
  const std::string_view tail = close == std::string_view::npos ? rest : rest.substr(close);
  OutputName output;
  output.kind = OutputKind::SignalK;
  output.host = parsed.source->host;
  output.port =
      tail.find(':') == std::string_view::npos ? kSignalKDefaultPort : parsed.source->port;
  return {output, {}};
}

OutputNameResult parseSerial(std::string_view text) {
  const SourceNameResult parsed = parseSourceName(text);
  if (!parsed.source) return failure(parsed.error);
  // A name can be a good source and still no output, so anything but a serial port with a device
  // is refused here.
  if (parsed.source->kind != SourceKind::Serial || parsed.source->device.empty()) {
    return failure("unknown output " + quoted(text) + " (" + std::string(kSyntax) + ")");
  }
  OutputName output;
  output.kind = OutputKind::Serial;
  output.device = parsed.source->device;
  output.baudRate = parsed.source->baudRate > 0 ? parsed.source->baudRate : kOutputDefaultBaud;
  return {output, {}};
}

}  // namespace

OutputNameResult parseOutputName(std::string_view text) {
  if (text.empty()) return failure("empty output name (" + std::string(kSyntax) + ")");
  if (text.size() > kMaxSourceNameLength) {
    return failure("output name longer than " + std::to_string(kMaxSourceNameLength) +
                   " characters");
  }
  // Later messages quote parts of the name, so control characters are refused before that, in a
  // message that does not repeat them.
  if (holdsControlByte(text)) return failure("the output name holds a control character");
  if (text == "-") return failure("standard input is no output (" + std::string(kSyntax) + ")");
  const auto separator = text.find("://");
  if (separator == std::string_view::npos) return parseSerial(text);
  const std::string scheme = asciiLowerCase(text.substr(0, separator));
  const std::string_view rest = text.substr(separator + 3);
  if (scheme == "tcp") return parseAddressAndPort(OutputKind::TcpServer, rest);
  if (scheme == "udp") return parseAddressAndPort(OutputKind::Udp, rest);
  if (scheme == "signalk") return parseSignalK(rest);
  return failure("unknown kind " + quoted(text.substr(0, separator + 3)) + " (" +
                 std::string(kSyntax) + ")");
}

std::string outputNameText(const OutputName &output) {
  const std::string host =
      output.host.find(':') != std::string::npos ? "[" + output.host + "]" : output.host;
  switch (output.kind) {
    case OutputKind::TcpServer:
      return "tcp://" + host + ":" + std::to_string(output.port);
    case OutputKind::Udp:
      return "udp://" + host + ":" + std::to_string(output.port);
    case OutputKind::Serial:
      return output.device + "@" + std::to_string(output.baudRate);
    case OutputKind::SignalK:
      if (output.port == kSignalKDefaultPort) return "signalk://" + host;
      return "signalk://" + host + ":" + std::to_string(output.port);
  }
  return {};
}

bool isLimitedBroadcast(std::string_view address) { return address == "255.255.255.255"; }

}  // namespace halvane
