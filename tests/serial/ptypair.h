// A socat process joining two pseudo-terminals: the cable between the instruments and the
// program, for tests of the real serial path.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "gui/support/eventloop.h"

namespace halvane::testing {

// A socat process joining two ptys, reachable through the links A and B of a folder of its own
// (made fresh inside `parent`), so that no pair ever sees the links of another. The links are
// removed as soon as socat is gone: a link left behind would point at a /dev/pts number that the
// system soon hands to another pair.
class PtyPair {
 public:
  explicit PtyPair(const std::filesystem::path &parent) {
    std::string pattern = (parent / "pty-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    a_ = folder_ / "A";
    b_ = folder_ / "B";
  }
  ~PtyPair() { stop(); }
  PtyPair(const PtyPair &) = delete;
  PtyPair &operator=(const PtyPair &) = delete;

  static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

  // Starts socat and waits until it carries bytes: its links can appear before it has set the
  // ptys raw, and a write then would come out with its line ends translated.
  bool start() {
    if (folder_.empty()) return false;
    removeLinks();
    log_.clear();
    process_.start("socat", {"-d", "-d", linkArgument(a_), linkArgument(b_)});
    if (!process_.waitForStarted(5000)) return false;
    return processEventsUntil(
        [&] {
          log_ += process_.readAllStandardError().toStdString();
          return log_.find("starting data transfer loop") != std::string::npos &&
                 QFileInfo::exists(QString::fromStdString(a_.string())) &&
                 QFileInfo::exists(QString::fromStdString(b_.string()));
        },
        std::chrono::seconds(20));
  }

  // The cable pulled: socat dies at once, without tidying up; its links go with it.
  void stop() {
    closeWriter();
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
    removeLinks();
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
  void removeLinks() {
    std::error_code ignored;
    std::filesystem::remove(a_, ignored);
    std::filesystem::remove(b_, ignored);
  }

  std::filesystem::path folder_;
  std::string log_;  // what socat has said so far
  std::filesystem::path a_;
  std::filesystem::path b_;
  QProcess process_;
  int writer_ = -1;
};

}  // namespace halvane::testing
