// Names of the places the deck values go to: one syntax for the outputs' settings file, the
// outputs window and halvane-cli record --output.
//
//   tcp://ADDR:PORT        a TCP server on ADDR (an IP address; tcp://:PORT is the loopback
//                          127.0.0.1, tcp://0.0.0.0:PORT every interface); every client that
//                          connects gets the sentences. 10110 is the usual port; 0 lets
//                          the system choose one, named once the server listens.
//   udp://ADDR:PORT        UDP datagrams to ADDR, broadcast when ADDR is a broadcast address
//                          (255.255.255.255, or a network's own, such as 192.168.1.255)
//   /dev/ttyUSB1@4800      a serial port; 4800 baud when no rate is given
//   signalk://HOST[:PORT]  Signal K deltas over the server's WebSocket stream (port 3000 by
//                          default)
//
// IPv6 addresses go in brackets (tcp://[::1]:10110). A name that does not parse gets a
// one-line message naming the part that is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvane {

enum class OutputKind : std::uint8_t { TcpServer, Udp, Serial, SignalK };

inline constexpr std::uint16_t kSignalKDefaultPort = 3000;
inline constexpr int kOutputDefaultBaud = 4800;
inline constexpr std::string_view kLoopbackAddress = "127.0.0.1";

struct OutputName {
  OutputKind kind = OutputKind::TcpServer;
  std::string host;        // TcpServer: the address bound; Udp: the address sent to;
                           // SignalK: the server. IPv6 addresses without their brackets.
  std::uint16_t port = 0;  // TcpServer, Udp, SignalK
  std::string device;      // Serial
  int baudRate = 0;        // Serial

  bool operator==(const OutputName &) const = default;
};

struct OutputNameResult {
  std::optional<OutputName> output;  // nothing when the name does not parse
  std::string error;                 // then one line saying which part is wrong
};

OutputNameResult parseOutputName(std::string_view text);

// The name in the syntax above; parseOutputName gives the output back.
std::string outputNameText(const OutputName &output);

// Whether an IPv4 address is the limited broadcast 255.255.255.255 (a network's own broadcast
// address is known from the interfaces only, which the links look at).
bool isLimitedBroadcast(std::string_view address);

}  // namespace halvane
