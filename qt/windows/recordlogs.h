// "Record from logs..." of the configuration window: the run's LogRecording run on a
// worker thread while a progress dialog shows the file, the share of its bytes read, the lines
// a second, the points written and the time left, with Cancel. The windows stay responsive:
// the worker only touches the recording's own copies, the dialog reads its progress every tenth
// of a second, and the end (save, reload, summary) runs back on the user-interface thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/logrecording.h"

class QWidget;

namespace halvane {

class LogRecordingRun : public QObject {
  Q_OBJECT

 public:
  // `begin` and `end` are the run's beginLogRecording and endLogRecording.
  using Begin = std::function<std::unique_ptr<LogRecording>(std::vector<std::filesystem::path>)>;
  using End = std::function<std::string(const LogRecording &, double seconds)>;
  LogRecordingRun(Begin begin, End end, QWidget *dialogParent);
  // A run still going is cancelled and waited for.
  ~LogRecordingRun() override;

  // Starts recording the files into the current polar; false (nothing started) without files,
  // without a current polar or while a run is on. Returns at once; finished() tells the end.
  bool start(std::vector<std::filesystem::path> files);
  bool running() const { return recording_ != nullptr; }
  // The progress dialog of the run going on (its Cancel stops the run), or null.
  QProgressDialog *progressDialog() const { return dialog_; }

 signals:
  void finished(const QString &summary);

 private:
  void showProgress();
  void end();

  Begin begin_;
  End end_;
  QPointer<QWidget> dialogParent_;
  std::unique_ptr<LogRecording> recording_;
  QThread *worker_ = nullptr;
  QPointer<QProgressDialog> dialog_;
  QTimer poll_;
  QElapsedTimer clock_;
  RemainingTime remaining_;  // the time left, from the rate of the last seconds
};

}  // namespace halvane
