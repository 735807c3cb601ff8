// halvane-cli record --under-sail on a real socket of the loopback: the motoring switch turned
// on and off by the control file in the home and by SIGUSR1 and SIGUSR2, nothing written while
// it is on, and the averages it left out counted in the summary.
#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "gui/support/eventloop.h"
#include "gui/support/windows.h"
#include "links/testserver.h"
#include "support/runcli.h"
#include "support/sentences.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using testing::processEventsUntil;
using testing::TemporaryFolder;
using testing::TestServer;
using testing::withChecksum;
using testing::writeFile;

// A boat at 6.5 knots through the water in a true wind of 12 knots at 52 degrees; no engine
// data, as on many boats.
const std::string kSentences =
    withChecksum("GPRMC,100000.00,A,4715.0000,N,00324.0000,W,6.4,090.0,150624,,,A") + "\r\n" +
    withChecksum("IIMWV,038.0,R,16.0,N,A") + "\r\n" + withChecksum("IIMWV,052.0,T,12.0,N,A") +
    "\r\n" + withChecksum("IIVHW,,T,,M,6.5,N,,K") + "\r\n";

// The second of the first trace line that ends with `what`, or -1.
long secondOf(const std::string &out, const std::string &what) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex("(^|\n)([0-9]+)\t" + what + "\n"))) return -1;
  return std::stol(match[2]);
}

TEST(MotoringRecord, TheSwitchFromTheControlFileAndTheSignals) {
  TemporaryFolder home;
  writeFile(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
  writeFile(home.path() / "config/confnom.nom", "Aria\r\n");
  writeFile(home.path() / "config/confmoyenne", std::string("\1", 1));
  // A settle time of 2 seconds after motoring.
  writeFile(home.path() / "config/confmotoringlimits", "100\r\n2\r\n");
  // Motoring out of the harbour: the switch is on from the start.
  const std::filesystem::path controlFile = home.path() / "motoring";
  writeFile(controlFile, "");

  TestServer server;
  ASSERT_TRUE(server.listen());
  QTimer feed;
  QObject::connect(&feed, &QTimer::timeout, [&] { server.send(kSentences); });
  feed.start(100);

  QProcess record;
  record.start(HALVANE_CLI,
               {"record", "--source", QString::fromStdString(server.url()), "--home",
                QString::fromStdString(home.path().string()), "--under-sail", "--trace"});
  ASSERT_TRUE(record.waitForStarted());
  std::string out;
  std::string err;
  const auto waitFor = [&](const std::string &what) {
    return processEventsUntil(
        [&] {
          out += record.readAllStandardOutput().toStdString();
          err += record.readAllStandardError().toStdString();
          return secondOf(out, what) >= 0;
        },
        30s);
  };

  ASSERT_TRUE(waitFor("switch on")) << out << err;
  EXPECT_NE(
      err.find("record: motoring switched on (the file " + controlFile.string() + " is there)"),
      std::string::npos)
      << err;
  // The averages while it is on, and for the settle time after, write nothing.
  std::filesystem::remove(controlFile);
  ASSERT_TRUE(waitFor("under sail")) << out << err;
  ASSERT_TRUE(waitFor("12\t52\t\t6.5")) << out << err;
  const long switchedOff = secondOf(out, "switch off");
  EXPECT_GT(switchedOff, secondOf(out, "switch on"));
  EXPECT_GE(secondOf(out, "under sail"), switchedOff + 2);
  EXPECT_GE(secondOf(out, "12\t52\t\t6.5"), secondOf(out, "under sail"));

  // The signals: on, then off.
  ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), SIGUSR1), 0);
  ASSERT_TRUE(processEventsUntil(
      [&] {
        out += record.readAllStandardOutput().toStdString();
        return std::regex_search(out, std::regex("\tswitch on\n[\\s\\S]*\tswitch on\n"));
      },
      30s))
      << out;
  ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), SIGUSR2), 0);
  ASSERT_TRUE(processEventsUntil(
      [&] {
        out += record.readAllStandardOutput().toStdString();
        return std::regex_search(out, std::regex("\tswitch off\n[\\s\\S]*\tswitch off\n"));
      },
      30s))
      << out;
  ASSERT_EQ(kill(static_cast<pid_t>(record.processId()), SIGINT), 0);
  ASSERT_TRUE(processEventsUntil([&] { return record.state() == QProcess::NotRunning; }, 10s));
  EXPECT_EQ(record.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(record.exitCode(), 0);
  out += record.readAllStandardOutput().toStdString();
  err += record.readAllStandardError().toStdString();
  EXPECT_NE(err.find("record: motoring switched on (SIGUSR1)"), std::string::npos) << err;
  EXPECT_NE(err.find("record: motoring switched off (SIGUSR2)"), std::string::npos) << err;
  std::smatch summary;
  ASSERT_TRUE(
      std::regex_search(out, summary,
                        std::regex("\nlines=[0-9]+ ticks=[0-9]+ averages=[0-9]+ points=[0-9]+ "
                                   "motoring=([0-9]+) polar=Aria\n$")))
      << out;
  EXPECT_GE(std::stol(summary[1]), 2);
}

}  // namespace
}  // namespace halvane
