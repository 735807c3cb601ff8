// The windowed program itself, on a serial line through a pseudo-terminal pair, asked to end
// by the system: SIGTERM (a shutdown, `kill`) and SIGINT (Ctrl+C) close it as its close
// button does, with the polar and the colours saved and the port's lock file released.
#include <signal.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "gui/support/eventloop.h"
#include "serial/ptypair.h"
#include "support/runcli.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::processEventsUntil;
using testing::PtyPair;
using testing::readFile;
using testing::TemporaryFolder;

void writeBytes(const fs::path &path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lock file the serial port library keeps while the port is open: LCK.. and the port's
// path with '/' as '_', in the first of these folders that it may write.
std::optional<fs::path> lockFileOf(const std::string &portName, qint64 pid) {
  std::string name = "LCK.." + portName;
  std::replace(name.begin(), name.end(), '/', '_');
  for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                             "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
    const fs::path lock = fs::path(folder) / name;
    const std::string text = readFile(lock);
    if (text.substr(0, text.find('\n')) == std::to_string(pid)) return lock;
  }
  return std::nullopt;
}

ino_t inodeOf(const fs::path &path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(PtyProgram, TermAndIntCloseTheProgramAsItsCloseButtonDoes) {
  if (!PtyPair::available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh)";
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    TemporaryFolder links;
    PtyPair pair{links.path()};
    ASSERT_TRUE(pair.start()) << "socat did not make its links";
    TemporaryFolder home;
    writeBytes(home.path() / "config/confportgps.por", pair.portName() + "\r\n");
    writeBytes(home.path() / "config/confphases.por", std::string("\1\1\1\0\1", 5));
    writeBytes(home.path() / "config/confnom.nom", "Aria\r\n");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(HALVANE_PROGRAM, {"--home", QString::fromStdString(home.path().string())});
    ASSERT_TRUE(program.waitForStarted(5000));
    std::optional<fs::path> lock;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (lock = lockFileOf(pair.portName(), program.processId())).has_value(); },
        std::chrono::seconds(20)))
        << "the program did not open the port";
    const fs::path polar = home.path() / "polaires/Aria.pl";
    const ino_t before = inodeOf(polar);
    ASSERT_NE(before, 0u) << "the start did not make the boat's polar";
    ASSERT_FALSE(fs::exists(home.path() / "config/confcouleur"));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(fs::exists(*lock)) << "the port's lock file was left behind";
    // Saved at the close: the polar is a new file, the colours are written.
    EXPECT_NE(inodeOf(polar), before);
    EXPECT_EQ(readFile(polar).size(), 1440u);
    EXPECT_EQ(readFile(home.path() / "config/confcouleur").size(), 24u * 4);
  }
}

}  // namespace
}  // namespace halvane
