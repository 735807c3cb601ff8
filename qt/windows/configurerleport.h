// The configuration window Tconfport ("Configure"): renders the settings controls of the
// store, the configuration window's view and the source controls of the run, and forwards
// each click to the configuration window's logic, the sentence sources or the run.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <functional>

#include "control/configwindow.h"
#include "control/logrecording.h"
#include "control/platform.h"
#include "sources/sentencelink.h"
#include "sources/sentencesources.h"

class QButtonGroup;
class QGridLayout;
class QScrollArea;

namespace halvane {

class CalibrationPanel;
class EvidenceGroup;
class MotoringOptions;

class LogRecordingRun;

// What the configuration window works on: its logic and controls, the run's sources, link,
// platform and settings, and the run's (and the main window's) answers it forwards to.
struct ConfigurationWindowLinks {
  ConfigWindow &logic;
  ConfigControls &controls;
  SentenceSources &sources;
  SentenceLink &port;
  Platform &platform;
  Settings &settings;
  std::function<void(const SaveResult &)> reportSave;  // the problem line
  std::function<void()> activated;                     // the run's configurationActivate
  std::function<void()> closed;                        // the run's configurationClose
  std::function<void()> colourSettingsClick;           // the main window's colour window
  // "Record from logs...": the run's beginLogRecording, endLogRecording, whether a run is on
  // and its last summary.
  std::function<std::unique_ptr<LogRecording>(std::vector<std::filesystem::path>)>
      beginLogRecording;
  std::function<std::string(const LogRecording &, double)> endLogRecording;
  std::function<bool()> logRecordingRuns;
  const std::string &recordLogsSummary;
};

class Tconfport : public QDialog {
  Q_OBJECT

 public:
  // afterChange repaints the main window, whose labels the configuration writes.
  Tconfport(ConfigurationWindowLinks links, std::function<void()> afterChange,
            QWidget *parent = nullptr);

  void render();

 protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

 private:
  QButtonGroup *radioGroup(QGroupBox *group, SettingControl control, const QStringList &items,
                           int columns = 1);
  QWidget *upDownEdit(QLineEdit *&edit, const char *name, UpDownControl control);
  void changed();
  // The groups' columns side by side as far as the screen allows, and the window no larger
  // than the screen; what does not fit scrolls.
  void fitToScreen();
  // The message beside the host and port fields: what keeps them from making a source.
  void showSourceProblem();
  void arrangeColumns(std::size_t perRow);

  ConfigurationWindowLinks links_;
  std::function<void()> afterChange_;
  bool rendering_ = false;

  std::array<QButtonGroup *, 9> radioGroups_{};  // RadioGroup1 .. RadioGroup9

  QGroupBox *portGroup = nullptr;  // "Port COM"
  QCheckBox *CheckBox3 = nullptr;  // "Activate"
  QComboBox *ComComboBox1 = nullptr;
  QComboBox *ComComboBox2 = nullptr;
  QLabel *speedLabel = nullptr;
  QComboBox *sourceKind = nullptr;  // "Serial port", "TCP", "UDP", "gpsd"
  QLabel *sourceHostLabel = nullptr;
  QLineEdit *sourceHost = nullptr;
  QLabel *sourcePortLabel = nullptr;
  QLineEdit *sourcePort = nullptr;
  QLabel *sourceProblem = nullptr;
  QGroupBox *exportGroup = nullptr;
  QCheckBox *CheckBox1 = nullptr;        // "send them  to...."
  QCheckBox *fillExports = nullptr;      // "Fill holes in exports"
  QCheckBox *completeExports = nullptr;  // "Complete exports from the base polar"
  QPushButton *chooseBase = nullptr;     // "Base polar..."
  QLabel *baseLabel = nullptr;           // "Base polar: none", "Base polar: N cells"
  QLabel *Label1 = nullptr;
  QGroupBox *optionGroup = nullptr;
  QCheckBox *CheckBox2 = nullptr;
  QCheckBox *CheckBox5 = nullptr;
  EvidenceGroup *evidenceGroup = nullptr;      // the options beyond the recording rule
  MotoringOptions *motoringOptions = nullptr;  // "Leave out motoring" and its limits
  QGroupBox *sentencesGroup = nullptr;
  QListWidget *CheckListBox1 = nullptr;
  QListWidget *CheckListBox2 = nullptr;
  QGroupBox *GroupBox10 = nullptr;  // "NMEA file": the sentence record
  QCheckBox *CheckBox4 = nullptr;   // "Record the sentences"
  QLineEdit *LabeledEdit1 = nullptr;
  QGroupBox *dataToUseGroup = nullptr;
  QLineEdit *Edit3 = nullptr;
  QWidget *coefficientPanel = nullptr;
  QLineEdit *Edit4 = nullptr;
  QPushButton *Button1 = nullptr;      // "Read"
  QPushButton *stoplecture = nullptr;  // "Stop"
  QPushButton *recordLogs = nullptr;   // "Record from logs..."
  QLabel *recordLogsSummary = nullptr;
  LogRecordingRun *logRun_ = nullptr;            // "Record from logs..." on its worker thread
  CalibrationPanel *calibrationPanel = nullptr;  // the masthead rotation, "Calibrate from logs..."
  QGroupBox *filtersGroup = nullptr;
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QPushButton *BitBtn1 = nullptr;      // "     Boat Name"
  QPushButton *BitBtn2 = nullptr;      // " Color Settings"
  QPushButton *closeButton = nullptr;  // "Close", below the scrolling area
  QScrollArea *scroll_ = nullptr;
  QWidget *content_ = nullptr;
  QGridLayout *columnsGrid_ = nullptr;
  std::array<QWidget *, 4> columns_{};  // port to options, sentences, data to use, filters
  std::size_t arrangedPerRow_ = 0;
};

}  // namespace halvane
