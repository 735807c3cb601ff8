// The polar editor Teditpol: renders the session's EditorWindow and forwards every event to
// it. The grid's cells are the window's state: a typed cell goes straight into it, after the
// key filter has passed or changed each typed character.
//
// The window is modal and stays on top. It closes itself when the editor says so (after Save,
// Delete or Rename); closed otherwise, the edited grid is simply dropped, the next init
// starts afresh.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "control/editpolairelogic.h"
#include "qt/windows/qtplatform.h"

namespace halvane {

class Teditpol : public QDialog {
  Q_OBJECT

 public:
  // The window edits session's editor; `changed` repaints the main window after every event
  // that may have changed its polar. The window becomes the session's editor host.
  Teditpol(EditorSession &session, std::function<void()> changed, QWidget *parent = nullptr);
  ~Teditpol() override;

  void render();

  // The file dialog and the curve-list refresh the window gives the session.
  QtEditorHost &fileHost() { return host_; }

 public:
  // Closed without Save: asks first when typed or imported cells would be lost.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildControls();
  void renderGrid();
  // Runs a session event of the editor, then repaints, and closes once the editor has.
  void forward(void (EditorSession::*handler)());

  EditorSession &session_;
  std::function<void()> changed_;
  QtEditorHost host_;
  bool rendering_ = false;  // a repaint sets texts and choices: their signals are not edits

  QTableWidget *StringGrid1 = nullptr;
  QGroupBox *GroupBox1 = nullptr;     // "Ceate this new polar" (sic)
  QLineEdit *LabeledEdit1 = nullptr;  // "The name of this new polar"
  QGroupBox *GroupBox2 = nullptr;     // "Publish and change a polar"
  QGroupBox *RadioGroup1 = nullptr;   // "At hand", "Import a file"
  QButtonGroup *sourceButtons = nullptr;
  QGroupBox *RadioGrouptype = nullptr;  // "Type": "Ocpn", "Maxsea", "qtvlm", "Halvane", "auto"
  QLabel *importTypeNote = nullptr;     // what "auto" read the file as
  QButtonGroup *typeButtons = nullptr;
  QPushButton *oktype = nullptr;     // "OK"
  QCheckBox *interpolate = nullptr;  // "Interpolate onto the grid"
  QPushButton *transform = nullptr;  // "Transforme"
  QPushButton *BitBtn1 = nullptr;    // "Save"
  QLabel *saveEffect = nullptr;      // what Save does, in one line
  QPlainTextEdit *athand = nullptr;
  QGroupBox *GroupBox3 = nullptr;      // "For this polar :"
  QPushButton *renamp = nullptr;       // "Rename"
  QPushButton *initialiser = nullptr;  // "Init"
  QPushButton *supprimer = nullptr;    // "Delete"
  QMenu *PopupMenu1 = nullptr;         // the grid's column fill
};

}  // namespace halvane
