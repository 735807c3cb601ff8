/*
 * Checks how the text that names a data source is read into a SourceName, written back, or refused
 * with a message about the faulty part. The tables pair each text with its expected result, and
 * the address checks used for hosts are tested on their own as well. The last test feeds a
 * GpsdStream, which keeps the sentence lines of a gpsd connection and drops the JSON lines between
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "sources/gpsdstream.h"
#include "sources/sourcename.h"

namespace halvane {
namespace {

TEST(SourceName, GoodNamesParseAndReadBack) {
  const struct {
    const char *text;
    // The rows give kind, device, rate, host and port in this order. Fields that do not belong to
    // a kind stay empty or 0, and a rate of 0 means that the name gave none.
    SourceName source;
    const char *shown;  // the name written back; nullptr: as given
  } cases[] = {
      {"/dev/ttyUSB0", {SourceKind::Serial, "/dev/ttyUSB0", 0, "", 0}, nullptr},
      {"/dev/ttyUSB0@4800", {SourceKind::Serial, "/dev/ttyUSB0", 4800, "", 0}, nullptr},
      {"ttyS1@38400", {SourceKind::Serial, "ttyS1", 38400, "", 0}, nullptr},
      {"None", {SourceKind::Serial, "None", 0, "", 0}, nullptr},
      {"tcp://192.168.4.1:10110", {SourceKind::Tcp, "", 0, "192.168.4.1", 10110}, nullptr},
      {"tcp://boat-server.local:2000",
       {SourceKind::Tcp, "", 0, "boat-server.local", 2000},
       nullptr},
      {"TCP://Plotter:10110", {SourceKind::Tcp, "", 0, "Plotter", 10110}, "tcp://Plotter:10110"},
      {"tcp://[::1]:10110", {SourceKind::Tcp, "", 0, "::1", 10110}, nullptr},
      {"tcp://[fe80::1:2]:65535", {SourceKind::Tcp, "", 0, "fe80::1:2", 65535}, nullptr},
      {"udp://:10110", {SourceKind::Udp, "", 0, "", 10110}, nullptr},
      {"udp://0.0.0.0:10110", {SourceKind::Udp, "", 0, "0.0.0.0", 10110}, nullptr},
      {"udp://[::]:1", {SourceKind::Udp, "", 0, "::", 1}, nullptr},
      {"gpsd://localhost", {SourceKind::Gpsd, "", 0, "localhost", 2947}, nullptr},
      {"gpsd://pi:3000", {SourceKind::Gpsd, "", 0, "pi", 3000}, nullptr},
      {"gpsd://pi:2947", {SourceKind::Gpsd, "", 0, "pi", 2947}, "gpsd://pi"},
      {"-", {SourceKind::StandardInput, "", 0, "", 0}, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const SourceNameResult result = parseSourceName(c.text);
    ASSERT_TRUE(result.source) << result.error;
    EXPECT_EQ(*result.source, c.source);
    EXPECT_EQ(sourceNameText(*result.source), c.shown ? c.shown : c.text);
  }
}

TEST(SourceName, BadNamesSayWhichPartIsWrong) {
  const struct {
    // A std::string and not a plain pointer, because the row for the overlong name is put together
    // at run time.
    std::string text;
    const char *message;
  } cases[] = {
      {"",
       "empty source name (a serial device, tcp://HOST:PORT, udp://[ADDR]:PORT or "
       "gpsd://HOST[:PORT])"},
      {"ftp://host:21",
       "unknown kind 'ftp://' (a serial device, tcp://HOST:PORT, "
       "udp://[ADDR]:PORT or gpsd://HOST[:PORT])"},
      {"tcp://", "missing host (tcp://HOST:PORT)"},
      {"tcp://:10110", "missing host (tcp://HOST:PORT)"},
      {"tcp://boat", "missing port (tcp://HOST:PORT)"},
      {"tcp://boat:", "missing port (tcp://HOST:PORT)"},
      {"tcp://boat:abc", "port 'abc' is not a number from 1 to 65535"},
      {"tcp://boat:0", "port '0' is not a number from 1 to 65535"},
      {"tcp://boat:65536", "port '65536' is not a number from 1 to 65535"},
      {"tcp://boat:10110/nmea", "port '10110/nmea' is not a number from 1 to 65535"},
      {"tcp://boat :10110", "host 'boat ' is not a host name or an IP address"},
      {"tcp://bo..at:10110", "host 'bo..at' is not a host name or an IP address"},
      {"tcp://300.1.2.3:10110", "host '300.1.2.3' is not an IP address"},
      {"tcp://::1:10110", "an IPv6 address goes in brackets, as in tcp://[::1]:10110"},
      {"tcp://[::1:10110", "missing ']' after '[::1:10110'"},
      {"tcp://[fe80::g]:10110", "'fe80::g' is not an IPv6 address"},
      {"tcp://[::1]10110", "unexpected '10110' after ']' (tcp://HOST:PORT)"},
      {"udp://", "missing port (udp://:PORT or udp://ADDR:PORT)"},
      {"udp://boat.local:10110",
       "udp address 'boat.local' is not an IP address (udp://:PORT listens on every interface)"},
      {"udp://:99999", "port '99999' is not a number from 1 to 65535"},
      {"gpsd://", "missing host (gpsd://HOST[:PORT])"},
      {"gpsd://pi:", "missing port (gpsd://HOST[:PORT])"},
      {"/dev/ttyUSB0@", "missing rate after '@' (DEVICE@RATE, as in /dev/ttyUSB0@4800)"},
      {"/dev/ttyUSB0@fast",
       "rate 'fast' is not one of 110, 300, 600, 1200, 2400, 4800, 9600, "
       "14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000"},
      {"/dev/ttyUSB0@4801",
       "rate '4801' is not one of 110, 300, 600, 1200, 2400, 4800, 9600, "
       "14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000"},
      {"@4800", "missing serial device before '@4800'"},
      {"tcp://boat:10110\n", "the source name holds a control character"},
      {"tcp://" + std::string(1000, 'a') + ":1", "source name longer than 1000 characters"},
  };
  // The last row has 6 + 1000 + 2 = 1008 characters, so the length limit answers before the host
  // is looked at.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const SourceNameResult result = parseSourceName(c.text);
    EXPECT_FALSE(result.source);
    EXPECT_EQ(result.error, c.message);
    // An error must fit on one line even if the name holds a line feed, so that row's message does
    // not quote the text.
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
  }
}

TEST(SourceName, IpAddresses) {
  for (const char *good : {"0.0.0.0", "255.255.255.255", "10.0.0.1"}) {
    EXPECT_TRUE(isIpv4Address(good)) << good;
  }
  // A leading zero as in "01" is refused, and so are empty parts and any number of parts other
  // than four.
  for (const char *bad :
       {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "01.2.3.4", "1..2.3", "a.b.c.d", "1.2.3.4."}) {
    EXPECT_FALSE(isIpv4Address(bad)) << bad;
  }
  // A double colon stands for the missing groups of eight, and an IPv4 tail counts as two groups.
  for (const char *good : {"::", "::1", "1::", "fe80::1", "1:2:3:4:5:6:7:8", "1:2:3:4:5:6::8",
                           "::ffff:192.168.1.1", "2001:db8::a:b:c:d"}) {
    EXPECT_TRUE(isIpv6Address(good)) << good;
  }
  // "1:2:3:4:5:6:7::8" already has eight groups, so the double colon has nothing left to stand
  // for. An IPv4 part is accepted at the end but not in front.
  for (const char *bad : {"", ":", ":::", "1:2:3:4:5:6:7", "1:2:3:4:5:6:7:8:9", "1::2::3",
                          "12345::", "1:2:3:4:5:6:7::8", "::1.2.3", "1.2.3.4::", "g::"}) {
    EXPECT_FALSE(isIpv6Address(bad)) << bad;
  }
}

TEST(GpsdStream, KeepsTheSentencesAndDropsTheJsonLinesCutAnywhere) {
  // The DEVICES line has a dollar inside its JSON. A line must therefore be judged by how it
  // begins, not by searching it for a dollar.
  const std::string said =
      "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n"
      "$GPRMC,1*00\r\n"
      "{\"class\":\"DEVICES\",\"devices\":[{\"path\":\"/dev/$ttyS0\"}]}\n"
      "$IIMWV,2*00\r\n"
      "!AIVDM,3\n";
  const std::string kept = "$GPRMC,1*00\r\n$IIMWV,2*00\r\n!AIVDM,3\n";
  // Tries each chunk size from one byte up to the whole text, so that cuts fall inside sentences,
  // JSON and line ends.
  for (std::size_t cut = 1; cut <= said.size(); ++cut) {
    SCOPED_TRACE(cut);
    GpsdStream stream;
    std::string out;
    for (std::size_t at = 0; at < said.size(); at += cut) {
      // substr() shortens the last chunk by itself when fewer than cut bytes remain. The output is
      // appended to, so out gathers the lines over all the chunks.
      stream.feed(std::string_view(said).substr(at, cut), out);
    }
    EXPECT_EQ(out, kept);
  }
  EXPECT_EQ(kGpsdWatchCommand, "?WATCH={\"enable\":true,\"nmea\":true}\n");
}

}  // namespace
}  // namespace halvane
