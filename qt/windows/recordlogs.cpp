#include "qt/windows/recordlogs.h"

#include <QWidget>

#include <cmath>

#include "nmea/windows1252.h"
#include "qt/windows/qtwidgets.h"

namespace halvane {

namespace {

constexpr int kBarSteps = 1000;
constexpr int kPollMilliseconds = 100;

QString seconds(double value) {
  if (value < 60) return QString("%1 s").arg(static_cast<int>(std::ceil(value)));
  const int whole = static_cast<int>(std::ceil(value));
  return QString("%1 min %2 s").arg(whole / 60).arg(whole % 60);
}

}  // namespace

LogRecordingRun::LogRecordingRun(Begin begin, End end, QWidget *dialogParent)
    : QObject(dialogParent),
      begin_(std::move(begin)),
      end_(std::move(end)),
      dialogParent_(dialogParent) {
  poll_.setInterval(kPollMilliseconds);
  connect(&poll_, &QTimer::timeout, this, &LogRecordingRun::showProgress);
}

LogRecordingRun::~LogRecordingRun() {
  if (recording_ && worker_ != nullptr) {
    recording_->cancel();
    worker_->wait();
  }
}

bool LogRecordingRun::start(std::vector<std::filesystem::path> files) {
  if (running()) return false;
  recording_ = begin_(std::move(files));
  if (!recording_) return false;

  dialog_ = new QProgressDialog(dialogParent_);
  dialog_->setObjectName("recordLogsProgress");
  dialog_->setWindowTitle("Record from logs");
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
  dialog_->setRange(0, kBarSteps);
  dialog_->setMinimumWidth(420);
  // Cancel keeps what was recorded: the worker stops at its next line and the run ends as
  // usual, saving the polar.
  connect(dialog_, &QProgressDialog::canceled, this, [this] {
    if (recording_) recording_->cancel();
    if (dialog_) dialog_->setLabelText(dialog_->labelText() + "\nCancelling...");
  });

  LogRecording *recording = recording_.get();
  worker_ = QThread::create([recording] { recording->run(); });
  worker_->setObjectName("recordLogsWorker");
  connect(worker_, &QThread::finished, this, &LogRecordingRun::end, Qt::QueuedConnection);
  clock_.start();
  remaining_ = RemainingTime();
  showProgress();
  dialog_->show();
  poll_.start();
  worker_->start();
  return true;
}

void LogRecordingRun::showProgress() {
  if (!recording_ || !dialog_) return;
  const LogRecordingProgress progress = recording_->progress();
  const auto &files = recording_->files();
  const std::size_t file = std::min(progress.file, files.size() - 1);
  const double elapsed = std::max(0.001, static_cast<double>(clock_.nsecsElapsed()) / 1e9);

  QString text = QString("File %1 of %2: %3")
                     .arg(file + 1)
                     .arg(files.size())
                     .arg(qtText(pathToUtf8(files[file].filename())));
  QString rate = QString("%1 lines a second, %2 points written")
                     .arg(static_cast<qulonglong>(static_cast<double>(progress.lines) / elapsed))
                     .arg(progress.points);
  int value = -1;
  if (progress.totalBytes > 0) {
    const double share =
        static_cast<double>(progress.bytesRead) / static_cast<double>(progress.totalBytes);
    value = static_cast<int>(std::min(1.0, share) * kBarSteps);
    text += QString("\n%1 % read").arg(static_cast<int>(share * 100));
    remaining_.add(elapsed, progress.bytesRead);
    if (const std::optional<double> left = remaining_.secondsLeft(progress.totalBytes)) {
      text += QString(", about %1 left").arg(seconds(*left));
    } else if (remaining_.stalled()) {
      text += ", nothing read for a few seconds";
    }
  } else {
    dialog_->setRange(0, 0);  // no size known (a pipe): a busy bar
    text += QString("\n%1 lines read").arg(progress.lines);
  }
  dialog_->setLabelText(text + "\n" + rate);
  // Last, and nothing after it: the value of a modal progress dialog processes events, and the
  // run's end, queued by the worker, may come among them and delete the dialog.
  if (value >= 0) dialog_->setValue(value);
}

void LogRecordingRun::end() {
  poll_.stop();
  if (worker_ != nullptr) {
    worker_->wait();
    worker_->deleteLater();
    worker_ = nullptr;
  }
  const double elapsed = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
  const std::unique_ptr<LogRecording> recording = std::move(recording_);
  const QString summary = qtText(end_(*recording, elapsed));
  // Deleted at once rather than later: the run is over when this returns, and nothing of it,
  // the dialog included, may outlive it. The dialog is not on the stack here (this runs from
  // the worker's queued end), so a direct delete is safe.
  if (dialog_) {
    dialog_->close();
    delete dialog_;
  }
  emit finished(summary);
}

}  // namespace halvane
