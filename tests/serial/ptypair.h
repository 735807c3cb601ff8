// A socat process joining two pseudo-terminals: the cable between the instruments and the
// program, for tests of the real serial path.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <string>

#include "gui/support/eventloop.h"

namespace halvane::testing {

// A socat process joining two ptys, reachable through the links A and B of a folder.
class PtyPair {
 public:
  explicit PtyPair(const std::filesystem::path &folder)
      : a_(folder / "A"), b_(folder / "B") {}
  ~PtyPair() { stop(); }

  static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

  bool start() {
    std::error_code ignored;
    std::filesystem::remove(a_, ignored);  // links left by a killed socat
    std::filesystem::remove(b_, ignored);
    process_.start("socat", {"-d", "-d", linkArgument(a_), linkArgument(b_)});
    if (!process_.waitForStarted(5000)) return false;
    return processEventsUntil([&] {
      return QFileInfo::exists(QString::fromStdString(a_.string())) &&
             QFileInfo::exists(QString::fromStdString(b_.string()));
    });
  }

  // The cable pulled: socat dies at once, without tidying up.
  void stop() {
    closeWriter();
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }

  bool write(const std::string &bytes) {
    if (writer_ < 0) writer_ = ::open(b_.c_str(), O_WRONLY | O_NOCTTY);
    if (writer_ < 0) return false;
    return ::write(writer_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  std::string portName() const { return a_.string(); }

 private:
  static QString linkArgument(const std::filesystem::path &link) {
    return QString::fromStdString("pty,raw,echo=0,link=" + link.string());
  }
  void closeWriter() {
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
  }

  std::filesystem::path a_;
  std::filesystem::path b_;
  QProcess process_;
  int writer_ = -1;
};

}  // namespace halvane::testing
