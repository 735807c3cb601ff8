// Names of the sources of sentences: one syntax for the configuration window, the settings file
// confsource and halvane-cli record.
//
//   /dev/ttyUSB0  /dev/ttyUSB0@4800  a serial port; the rate after "@", or the stored rate
//   tcp://HOST:PORT                  a TCP client (a WiFi multiplexer, a boat server)
//   udp://:PORT  udp://ADDR:PORT     a UDP listener on PORT, on every interface when ADDR is
//                                    empty; other programs may listen on the same port
//   gpsd://HOST[:PORT]               a client of gpsd (port 2947 by default) asking for raw NMEA
//   -                                standard input (halvane-cli record only)
//
// HOST is a host name (letters, digits, "-", "_" and ".") or an IP address, an IPv6 address in
// brackets (tcp://[::1]:10110); ADDR is an IP address. Anything without "://" is a serial port
// name, as the port selector has always taken it: a device path, or a bare name looked up under
// /dev. A name that does not parse gets a one-line message naming the part that is wrong.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

enum class SourceKind : std::uint8_t { Serial, Tcp, Udp, Gpsd, StandardInput };

inline constexpr std::uint16_t kGpsdDefaultPort = 2947;

// The longest source name taken; real ones are a few dozen characters.
inline constexpr std::size_t kMaxSourceNameLength = 1000;
inline constexpr std::size_t kMaxSerialDeviceLength = 255;

// The rates a serial port takes, as the baud selector offers them.
inline constexpr std::array<int, 15> kSerialRates{110,   300,   600,    1200,   2400,
                                                  4800,  9600,  14400,  19200,  38400,
                                                  56000, 57600, 115200, 128000, 256000};

bool isSerialRate(int rate);

struct SourceName {
  SourceKind kind = SourceKind::Serial;
  std::string device;      // Serial: the device path or name, without "@rate"
  int baudRate = 0;        // Serial: the rate after "@"; 0 when none was given
  std::string host;        // Tcp, Gpsd: the host; Udp: the local address, empty for all
                           // interfaces. IPv6 addresses without their brackets.
  std::uint16_t port = 0;  // Tcp, Udp, Gpsd

  bool operator==(const SourceName &) const = default;
};

struct SourceNameResult {
  std::optional<SourceName> source;  // nothing when the name does not parse
  std::string error;                 // then one line saying which part is wrong
};

// Parses a source name. The empty text is no source: an error.
SourceNameResult parseSourceName(std::string_view text);

// The name of a source in the syntax above; parseSourceName gives the source back.
std::string sourceNameText(const SourceName &source);

// Whether text is an IPv4 address in dotted decimal (four numbers 0..255, no leading zeros)
// or an IPv6 address (without brackets).
bool isIpv4Address(std::string_view text);
bool isIpv6Address(std::string_view text);

}  // namespace halvane
