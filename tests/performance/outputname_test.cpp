// Output names: what parses into what, what is refused with which message, and the names
// written back.
#include <gtest/gtest.h>

#include "performance/outputname.h"

namespace halvane {
namespace {

TEST(OutputName, Parses) {
  struct Case {
    const char *text;
    OutputName expected;
    const char *shown;
  };
  const Case cases[] = {
      {"tcp://:10110", {OutputKind::TcpServer, "127.0.0.1", 10110, "", 0}, "tcp://127.0.0.1:10110"},
      {"tcp://0.0.0.0:10110",
       {OutputKind::TcpServer, "0.0.0.0", 10110, "", 0},
       "tcp://0.0.0.0:10110"},
      {"TCP://[::1]:2000", {OutputKind::TcpServer, "::1", 2000, "", 0}, "tcp://[::1]:2000"},
      {"udp://255.255.255.255:10110",
       {OutputKind::Udp, "255.255.255.255", 10110, "", 0},
       "udp://255.255.255.255:10110"},
      {"/dev/ttyUSB1@4800", {OutputKind::Serial, "", 0, "/dev/ttyUSB1", 4800}, "/dev/ttyUSB1@4800"},
      {"/dev/ttyUSB1", {OutputKind::Serial, "", 0, "/dev/ttyUSB1", 4800}, "/dev/ttyUSB1@4800"},
      {"signalk://boat.local",
       {OutputKind::SignalK, "boat.local", 3000, "", 0},
       "signalk://boat.local"},
      {"signalk://10.10.10.1:3443",
       {OutputKind::SignalK, "10.10.10.1", 3443, "", 0},
       "signalk://10.10.10.1:3443"},
      {"signalk://[fe80::1]", {OutputKind::SignalK, "fe80::1", 3000, "", 0}, "signalk://[fe80::1]"},
      {"signalk://pi:2947", {OutputKind::SignalK, "pi", 2947, "", 0}, "signalk://pi:2947"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const OutputNameResult result = parseOutputName(c.text);
    // Stops here when there is no output, since the next two lines dereference it.
    ASSERT_TRUE(result.output) << result.error;
    EXPECT_EQ(*result.output, c.expected);
    EXPECT_EQ(outputNameText(*result.output), c.shown);
    // The written name has to lead back to the same output, so a port or rate that is filled in or
    // left out in writing must agree with the default used in parsing.
    EXPECT_EQ(parseOutputName(c.shown).output, result.output);
  }
}

TEST(OutputName, Refusals) {
  const std::pair<const char *, const char *> cases[] = {
      {"", "empty output name"},
      {"-", "standard input is no output"},
      {"tcp://10110", "missing port"},
      {"tcp://boat.local:10110", "address 'boat.local' is not an IP address"},
      {"udp://127.0.0.1:0", "port '0' is not a number from 1 to 65535"},
      {"tcp://::1:10110", "an IPv6 address goes in brackets"},
      {"udp://:10110", "missing address"},
      {"udp://1.2.3:10110", "is not an IP address"},
      {"signalk://", "missing host (signalk://HOST[:PORT])"},
      {"signalk://bad host", "is not a host name or an IP address"},
      {"gpsd://localhost", "unknown kind 'gpsd://'"},
      {"/dev/ttyUSB1@4801", "rate '4801' is not one of"},
      {"/dev/tty\nUSB1", "control character"},
  };
  for (const auto &[text, message] : cases) {
    SCOPED_TRACE(text);
    const OutputNameResult result = parseOutputName(text);
    EXPECT_FALSE(result.output);
    EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace halvane
