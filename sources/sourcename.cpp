/*
 * Turns the text naming a source into checked fields, and such fields back into text. Parsing
 * first refuses text that is empty, too long or holds control characters, then picks a branch:
 * standard input, a serial device, or a network source chosen by its scheme. A network name is
 * split into host and port text before either is judged, so that messages can quote the part at
 * fault. Helpers report failure by returning nothing or false and filling an error string, which
 * the parser wraps into the result. Nothing is opened or looked up: the checks concern spelling
 * alone, and no state is kept between calls.
 */
#include "sources/sourcename.h"

#include <algorithm>
#include <charconv>

#include "nmea/calchaine.h"

namespace halvane {

namespace {

constexpr std::string_view kSyntax =
    "a serial device, tcp://HOST:PORT, udp://[ADDR]:PORT or gpsd://HOST[:PORT]";

SourceNameResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The emptiness test matters because all_of holds for an empty range, so "" would otherwise pass
// as a number.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Signs, spaces and trailing text give nothing, since the whole text must be digits. The callers'
// limits of 3, 5 and 6 digits keep the value well inside an int, which is why the result of
// from_chars is not examined. Leading zeros pass: "00080" with a limit of 5 gives 80.
std::optional<int> wholeNumber(std::string_view text, std::size_t maxDigits) {
  if (!allDigits(text) || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// One side of an IPv6 address around its "::": groups of 1 to 4 hex digits separated by ":",
// the last one possibly an IPv4 address (which stands for two groups).
bool ipv6Groups(std::string_view part, bool lastMayBeIpv4, int &count) {
  count = 0;
  // An empty side is valid because "::" may begin or end an address: "::1" has no groups before
  // the gap and one after.
  if (part.empty()) return true;
  while (true) {
    const auto colon = part.find(':');
    const std::string_view group = part.substr(0, colon);
    const bool last = colon == std::string_view::npos;
    if (last && lastMayBeIpv4 && group.find('.') != std::string_view::npos) {
      if (!isIpv4Address(group)) return false;
      count += 2;
      return true;
    }
    // The empty group catches stray colons: "1:" leaves "" after its colon is removed, and is
    // refused on the next turn.
    if (group.empty() || group.size() > 4 || !std::all_of(group.begin(), group.end(), isHexDigit)) {
      return false;
    }
    ++count;
    if (last) return true;
    part.remove_prefix(colon + 1);
  }
}

bool isHostNameChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

bool isHostName(std::string_view text) {
  if (text.empty() || text.size() > 253) return false;
  while (true) {
    const auto dot = text.find('.');
    const std::string_view label = text.substr(0, dot);
    // An empty label refuses a leading, doubled or final dot, so "boat." fails. 63 and 253 are the
    // DNS limits on a label and a whole name.
    if (label.empty() || label.size() > 63 ||
        !std::all_of(label.begin(), label.end(), isHostNameChar)) {
      return false;
    }
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

struct HostAndPort {
  std::string host;
  // A view into the text being parsed, so it must not outlive that text. Absent and empty differ:
  // "boat" has no port, "boat:" has an empty one.
  std::optional<std::string_view> port;  // the text after ":", when there is one
};

// Splits what follows "scheme://" into its host (brackets of an IPv6 address removed) and
// port text. `example` shows the syntax in the messages.
std::optional<HostAndPort> splitHostAndPort(std::string_view rest, std::string_view example,
                                            std::string &error) {
  HostAndPort split;
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) {
      error = "missing ']' after " + quoted(rest);
      return std::nullopt;
    }
    const std::string_view address = rest.substr(1, close - 1);
    if (!isIpv6Address(address)) {
      error = quoted(address) + " is not an IPv6 address";
      return std::nullopt;
    }
    split.host = std::string(address);
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        error = "unexpected " + quoted(after) + " after ']' (" + std::string(example) + ")";
        return std::nullopt;
      }
      split.port = after.substr(1);
    }
    return split;
  }
  const auto colon = rest.find(':');
  // A second colon outside brackets is ambiguous: in "::1:10110" the end could be a port or a last
  // group. Refusing it here also means that a host holding ":" can have come only from the
  // bracketed branch, which later checks rely on.
  if (colon != std::string_view::npos && rest.find(':', colon + 1) != std::string_view::npos) {
    error = "an IPv6 address goes in brackets, as in tcp://[::1]:10110";
    return std::nullopt;
  }
  split.host = std::string(rest.substr(0, colon));
  if (colon != std::string_view::npos) split.port = rest.substr(colon + 1);
  return split;
}

std::optional<std::uint16_t> portNumber(std::string_view text, std::string &error) {
  const auto value = wholeNumber(text, 5);
  // The range is checked on the int, before narrowing to 16 bits; otherwise 70000 would wrap to
  // 4464 and be taken as a port.
  if (!value || *value < 1 || *value > 65535) {
    error = "port " + quoted(text) + " is not a number from 1 to 65535";
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*value);
}

// A host of a client: a host name or an IP address.
bool checkClientHost(const std::string &host, std::string_view example, std::string &error) {
  if (host.empty()) {
    error = "missing host (" + std::string(example) + ")";
    return false;
  }
  if (host.find(':') != std::string::npos) return true;  // an IPv6 address, checked already
  const bool numeric =
      std::all_of(host.begin(), host.end(), [](char c) { return isDigit(c) || c == '.'; });
  if (numeric ? !isIpv4Address(host) : !isHostName(host)) {
    error = "host " + quoted(host) +
            (numeric ? " is not an IP address" : " is not a host name or an IP address");
    return false;
  }
  return true;
}

SourceNameResult parseNetwork(SourceKind kind, std::string_view rest) {
  std::string error;
  std::string_view example;
  switch (kind) {
    case SourceKind::Tcp:
      example = "tcp://HOST:PORT";
      break;
    case SourceKind::Udp:
      example = "udp://:PORT or udp://ADDR:PORT";
      break;
    // Reached for gpsd alone, as the parser passes just the three network kinds.
    default:
      example = "gpsd://HOST[:PORT]";
      break;
  }
  auto split = splitHostAndPort(rest, example, error);
  if (!split) return failure(error);

  SourceName source;
  source.kind = kind;
  source.host = split->host;
  // UDP needs a local address to listen on, so an empty host is allowed and a host name is not. A
  // colon marks an IPv6 address already checked during the split.
  if (kind == SourceKind::Udp) {
    if (!source.host.empty() && source.host.find(':') == std::string::npos &&
        !isIpv4Address(source.host)) {
      return failure("udp address " + quoted(source.host) +
                     " is not an IP address (udp://:PORT listens on every interface)");
    }
  } else if (!checkClientHost(source.host, example, error)) {
    return failure(error);
  }

  if (!split->port || split->port->empty()) {
    if (kind == SourceKind::Gpsd && !split->port) {
      source.port = kGpsdDefaultPort;
      return {source, {}};
    }
    return failure("missing port (" + std::string(example) + ")");
  }
  const auto port = portNumber(*split->port, error);
  if (!port) return failure(error);
  source.port = *port;
  return {source, {}};
}

std::string ratesText() {
  std::string text;
  for (const int rate : kSerialRates) {
    if (!text.empty()) text += ", ";
    text += std::to_string(rate);
  }
  return text;
}

SourceNameResult parseSerial(std::string_view text) {
  SourceName source;
  // The last "@" separates the rate, so a device name may itself hold one if a rate follows:
  // "a@b@4800" gives device "a@b" at 4800. With no "@", substr takes the whole text as the device.
  const auto at = text.rfind('@');
  source.device = std::string(text.substr(0, at));
  if (at != std::string_view::npos) {
    const std::string_view rate = text.substr(at + 1);
    if (source.device.empty()) {
      return failure("missing serial device before " + quoted(text));
    }
    if (rate.empty()) {
      return failure("missing rate after '@' (DEVICE@RATE, as in /dev/ttyUSB0@4800)");
    }
    const auto value = wholeNumber(rate, 6);
    // Zero is not among the listed rates, so "@0" is refused and a baudRate of 0 can keep meaning
    // that no rate was given.
    if (!value || !isSerialRate(*value)) {
      return failure("rate " + quoted(rate) + " is not one of " + ratesText());
    }
    source.baudRate = *value;
  }
  // No system names a device so long (the serial component's lock file could not be made,
  // and would say so as a permission error).
  if (source.device.size() > kMaxSerialDeviceLength) {
    return failure("serial device name longer than " + std::to_string(kMaxSerialDeviceLength) +
                   " characters");
  }
  return {source, {}};
}

}  // namespace

bool isSerialRate(int rate) {
  return std::find(kSerialRates.begin(), kSerialRates.end(), rate) != kSerialRates.end();
}

bool isIpv4Address(std::string_view text) {
  for (int part = 0; part < 4; ++part) {
    const auto dot = text.find('.');
    // The first three numbers must be followed by a dot and the fourth must not be. "1.2.3" fails
    // at the third number, "1.2.3.4.5" at the fourth.
    if ((part < 3) == (dot == std::string_view::npos)) return false;
    const std::string_view number = text.substr(0, dot);
    const auto value = wholeNumber(number, 3);
    if (!value || *value > 255 || (number.size() > 1 && number.front() == '0')) return false;
    if (part < 3) text.remove_prefix(dot + 1);
  }
  return true;
}

bool isIpv6Address(std::string_view text) {
  if (text.size() < 2 || text.size() > 45) return false;
  const auto gap = text.find("::");
  int head = 0;
  int tail = 0;
  if (gap == std::string_view::npos) {
    return ipv6Groups(text, true, head) && head == 8;
  }
  // Searching from gap + 1 also finds an overlapping pair, so ":::" is refused as well as two
  // separate gaps.
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  return ipv6Groups(text.substr(0, gap), false, head) &&
         ipv6Groups(text.substr(gap + 2), true, tail) && head + tail <= 7;
}

SourceNameResult parseSourceName(std::string_view text) {
  if (text.empty()) return failure(std::string("empty source name (") + std::string(kSyntax) + ")");
  if (text.size() > kMaxSourceNameLength) {
    return failure("source name longer than " + std::to_string(kMaxSourceNameLength) +
                   " characters");
  }
  if (holdsControlByte(text)) return failure("the source name holds a control character");
  // Must precede the scheme search, since "-" has no "://" and would be taken as a serial device.
  if (text == "-") return {SourceName{SourceKind::StandardInput, {}, 0, {}, 0}, {}};

  const auto separator = text.find("://");
  if (separator == std::string_view::npos) return parseSerial(text);
  const std::string scheme = asciiLowerCase(text.substr(0, separator));
  const std::string_view rest = text.substr(separator + 3);
  if (scheme == "tcp") return parseNetwork(SourceKind::Tcp, rest);
  if (scheme == "udp") return parseNetwork(SourceKind::Udp, rest);
  if (scheme == "gpsd") return parseNetwork(SourceKind::Gpsd, rest);
  return failure("unknown kind " + quoted(text.substr(0, separator + 3)) + " (" +
                 std::string(kSyntax) + ")");
}

std::string sourceNameText(const SourceName &source) {
  const auto host = [&source] {
    // Brackets were removed in parsing and must return, or the colons of "::1" would make the text
    // unparsable.
    return source.host.find(':') != std::string::npos ? "[" + source.host + "]" : source.host;
  };
  switch (source.kind) {
    case SourceKind::Serial:
      return source.baudRate > 0 ? source.device + "@" + std::to_string(source.baudRate)
                                 : source.device;
    case SourceKind::Tcp:
      return "tcp://" + host() + ":" + std::to_string(source.port);
    case SourceKind::Udp:
      return "udp://" + host() + ":" + std::to_string(source.port);
    case SourceKind::Gpsd:
      // Leaving out the default port loses nothing, because parsing fills it in again.
      if (source.port == kGpsdDefaultPort) return "gpsd://" + host();
      return "gpsd://" + host() + ":" + std::to_string(source.port);
    case SourceKind::StandardInput:
      return "-";
  }
  return {};
}

}  // namespace halvane
