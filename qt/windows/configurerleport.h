// The configuration window Tconfport ("Configure"): renders the settings controls of the
// store, the configuration window's view and the source controls of the session, and forwards
// each click to the configuration window's logic, the sentence sources or the session.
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

#include "control/session.h"

class QButtonGroup;

namespace halvane {

class EvidenceGroup;

class LogRecordingRun;

class Tconfport : public QDialog {
  Q_OBJECT

 public:
  // afterChange repaints the main window, whose labels the configuration writes.
  Tconfport(Session &session, std::function<void()> afterChange, QWidget *parent = nullptr);

  void render();

 protected:
  bool event(QEvent *event) override;
  void done(int result) override;

 private:
  QButtonGroup *radioGroup(QGroupBox *group, SettingControl control, const QStringList &items,
                           int columns = 1);
  QWidget *upDownEdit(QLineEdit *&edit, const char *name, UpDownControl control);
  void changed();

  Session &session_;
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
  QGroupBox *exportGroup = nullptr;
  QCheckBox *CheckBox1 = nullptr;  // "send them  to...."
  QCheckBox *fillExports = nullptr;  // "Fill holes in exports"
  QLabel *Label1 = nullptr;
  QGroupBox *optionGroup = nullptr;
  QCheckBox *CheckBox2 = nullptr;
  QCheckBox *CheckBox5 = nullptr;
  EvidenceGroup *evidenceGroup = nullptr;  // the options beyond the recording rule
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
  LogRecordingRun *logRun_ = nullptr;  // "Record from logs..." on its worker thread
  QGroupBox *filtersGroup = nullptr;
  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QPushButton *BitBtn1 = nullptr;  // "     Boat Name"
  QPushButton *BitBtn2 = nullptr;  // " Color Settings"
};

}  // namespace halvane
