/*
 * Lets the user type the masthead rotation or have it worked out from log files, and writes the
 * result into the shared Settings and ConfigControls. Both paths end alike: the values are
 * changed, render() puts the rotation in use back into the edit, and changed_ tells the owner. The
 * log path goes through chooseLogs and confirm, two replaceable functions that the constructor
 * fills with real dialogs, so they have to be replaced after construction.
 */
#include "qt/windows/calibrationpanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

#include <filesystem>

#include "control/calibrationrun.h"
#include "control/mastheadsetting.h"
#include "nmea/windows1252.h"
#include "qt/windows/qtwidgets.h"

namespace halvane {

CalibrationPanel::CalibrationPanel(Settings &settings, ConfigControls &controls,
                                   std::function<void()> changed, QWidget *parent)
    : QWidget(parent), settings_(settings), controls_(controls), changed_(std::move(changed)) {
  setObjectName("calibrationPanel");
  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *label = new QLabel("Masthead rotation", this);
  EditMastheadRotation = new QLineEdit(this);
  EditMastheadRotation->setObjectName("EditMastheadRotation");
  EditMastheadRotation->setMaximumWidth(60);
  EditMastheadRotation->setToolTip(
      "Degrees the wind unit reads the wind too far to starboard (negative: to port), taken "
      "off the wind angles before they are folded");
  calibrateLogs = new QPushButton("Calibrate from logs...", this);
  calibrateLogs->setObjectName("calibrateLogs");
  calibrationSummary = new QLabel(this);
  calibrationSummary->setObjectName("calibrationSummary");
  calibrationSummary->setWordWrap(true);
  calibrationSummary->setVisible(false);
  layout->addWidget(label, 0, 0);
  layout->addWidget(EditMastheadRotation, 0, 1);
  layout->addWidget(calibrateLogs, 1, 0, 1, 2);
  layout->addWidget(calibrationSummary, 2, 0, 1, 2);

  // editingFinished comes on Return and when the edit loses the focus, so changed_ can run without
  // a new value. The render() call replaces a refused text with the rotation still in use.
  connect(EditMastheadRotation, &QLineEdit::editingFinished, this, [this] {
    // A text that is no number keeps the rotation in use.
    if (const auto tenths = mastheadRotationFromEdit(EditMastheadRotation->text().toStdString())) {
      settings_.mastheadRotation = *tenths;
    }
    render();
    if (changed_) changed_();
  });
  connect(calibrateLogs, &QPushButton::clicked, this, [this] { calibrateFromLogs(); });

  // The lambda reads the log folder when the dialog opens, so a folder changed later is honoured.
  // A cancelled dialog gives an empty list, which calibrateFromLogs() takes as nothing to do.
  chooseLogs = [this] {
    QFileDialog dialog(this, "Calibrate from logs", qtText(settings_.sentenceLogFolder));
    dialog.setObjectName("calibrateLogsDialog");
    dialog.setNameFilters({"txt (*.txt)", "NMEA logs (*.txt *.log *.nmea)", "All files (*)"});
    dialog.setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> files;
    if (dialog.exec() != QDialog::Accepted) return files;
    for (const QString &file : dialog.selectedFiles()) files.push_back(file.toStdString());
    return files;
  };
  confirm = [this](const std::vector<std::string> &lines) {
    QString text;
    for (const std::string &line : lines) text += qtText(line) + "\n";
    text += "\nSet these in the settings?";
    return QMessageBox::question(this, "Calibrate from logs", text) == QMessageBox::Yes;
  };
  render();
}

void CalibrationPanel::render() {
  const QString text = qtText(mastheadRotationEditText(settings_.mastheadRotation));
  if (EditMastheadRotation->text() != text) EditMastheadRotation->setText(text);
}

void CalibrationPanel::calibrateFromLogs() {
  const std::vector<std::string> chosen = chooseLogs();
  if (chosen.empty()) return;
  std::vector<std::filesystem::path> files;
  for (const std::string &file : chosen) files.push_back(pathFromUtf8(file));
  // The calibration runs on this thread and blocks the window. Override cursors stack, so this one
  // is restored before confirm() asks its question.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The namespace is spelled out because the button member calibrateLogs hides the function of
  // that name here.
  const CalibrationRun run = halvane::calibrateLogs(files, settings_);
  QApplication::restoreOverrideCursor();
  std::string summary;
  if (run.problem) {
    summary = *run.problem;
  } else {
    std::vector<std::string> lines = run.report;
    for (const std::string &note : run.calibrated.notes) lines.push_back(note);
    summary =
        confirm(lines) ? setCalibration(run.calibrated, settings_, controls_) : "Set: nothing";
  }
  calibrationSummary->setText(qtText(summary));
  calibrationSummary->setVisible(true);
  // Reached after a problem or a refusal too; the edit is then left as it was.
  render();
  if (changed_) changed_();
}

}  // namespace halvane
