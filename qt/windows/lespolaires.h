// The main window Tpolairedubateau: renders its presenter's MainWindowView and the polar
// table, and forwards every event to the presenter. It keeps no state of its own beyond its
// widgets.
//
// Its three timers belong to it: each timeout calls one function of the presenter (the run's
// tick) and then repaints; whether each runs is the run's decision (the view's enabled flags),
// applied after every event.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "control/mainwindowpresenter.h"
#include "control/session.h"
#include "control/sourcestatus.h"
#include "displays/colours.h"
#include "displays/mainlayout.h"
#include "qt/windows/affichecourant.h"
#include "qt/windows/awaspd.h"
#include "qt/windows/choixdescouleurs.h"
#include "qt/windows/configurerleport.h"
#include "qt/windows/deckcontroller.h"
#include "qt/windows/editpolaire.h"
#include "qt/windows/f_aide.h"
#include "qt/windows/legraph.h"
#include "qt/windows/nom.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/reglageawaspd.h"
#include "qt/windows/renam.h"
#include "qt/windows/screenfit.h"
#include "qt/windows/terminal.h"

class QButtonGroup;

namespace halvane {

class QtSourceLink;

// A label that reports a press, for the labels the user clicks ("Port COM  :", the polar name).
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
};

class Tpolairedubateau : public QWidget, private DisplayHost, private ColourQuestions {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kTimer1Interval{1000};  // the recording tick
  static constexpr std::chrono::milliseconds kTimer2Interval{3000};  // the data watchdog
  static constexpr std::chrono::milliseconds kReplayInterval{100};   // one replayed line

  // The window shows `presenter`'s view; the source link's bytes and changes go to it.
  Tpolairedubateau(MainWindowPresenter &presenter, QtSourceLink &port, QWidget *parent = nullptr);

  // Repaints everything from the session's state and sets the timers running or not.
  void render();

  // The sentence viewer, repainted with the main window while it is shown.
  void setViewer(Tleterminal *viewer) { viewer_ = viewer; }
  // The polar diagram the curve choice and the colours redraw.
  void setDiagram(Tgraph *diagram);
  // The colour dialogs of the swatches; tests answer them from a script.
  void setColourDialogs(ColourDialogs *dialogs) { colourDialogs_ = dialogs; }
  // Where the colour window asks for its redraws.
  DisplayHost &displayHost() { return *this; }

 public slots:
  // The timers' timeouts, public so that tests drive them without waiting.
  void timer1Timeout();
  void timer2Timeout();
  void timerlecturenmeaTimeout();

  // Main window activated (also after a dialog closed).
  void activated();

 protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void buildTopBar();
  void buildLeftPanel();
  void buildRightPanel();
  void layoutPanels();
  void renderTable();
  void renderColours();
  void buildShowGraphics();
  void askColourChangeAt(QWidget *place, ColourQuestionPlace where);

  // DisplayHost: what the curve choice and the colour window redraw.
  void makeTableVisible() override;
  void refreshGraph() override;
  void dessinegraphe() override;
  void repaintPolarName() override;
  // ColourQuestions
  bool askYesNo(std::string_view question) override;
  void showColourWindow() override;
  void syncTimer(QTimer &timer, bool enabled);
  void forward(void (MainWindowPresenter::*handler)());

  MainWindowPresenter &presenter_;
  QtSourceLink &port_;
  Tleterminal *viewer_ = nullptr;
  DeckController *deck_ = nullptr;  // the deck outputs, their window and summary line
  Tgraph *diagram_ = nullptr;
  QtColourDialogs qtColourDialogs_{this};
  ColourDialogs *colourDialogs_ = &qtColourDialogs_;
  MainLayout layout_;
  std::optional<SurfaceColours> shownColours_;  // what was painted last
  bool rendering_ = false;  // a repaint selects items: their change signals are not clicks

  // Children of the window, so that they can be found by name.
  QTimer Timer1{this};
  QTimer Timer2{this};
  QTimer timerlecturenmea{this};

  // Top bar.
  QFrame *Panel7 = nullptr;
  QGroupBox *RadioGroup2 = nullptr;
  QButtonGroup *modeButtons = nullptr;
  QFrame *Panel9 = nullptr;
  ClickableLabel *Label25 = nullptr;  // "Port COM  :"
  QLabel *Label23 = nullptr;          // the source name, lime or red
  QListWidget *ListBox1 = nullptr;    // the newest sentence
  QPushButton *Button1 = nullptr;     // "+": the viewer
  QPushButton *stopnmea = nullptr;    // stops a replay
  QPushButton *enronof = nullptr;
  QPushButton *ecourant = nullptr;  // "Edit the current"
  QPushButton *motoring = nullptr;  // "Motoring", the switch left of "Edit the current"
  QPushButton *BitBtn3 = nullptr;   // "Conf"
  QPushButton *BitBtn1 = nullptr;   // "Hellp"

  // Left panel.
  QFrame *Panel3 = nullptr;
  QGroupBox *GroupBox1 = nullptr;  // "Show graphics"
  QFrame *Panel1 = nullptr;
  std::array<QListWidget *, kShowGraphicsLists> checkLists_{};  // CheckListBox1..3
  std::array<ColourSwatch *, kCurveCount> Shape{};              // Shape1..Shape18
  QPushButton *BitBtn4 = nullptr;                               // "All"
  QPushButton *BitBtn6 = nullptr;                               // "None"
  QGroupBox *dataUsedGroup = nullptr;
  QLabel *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
         *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr;
  QLabel *anglemoyvent = nullptr, *vmoyvent = nullptr, *vmoy = nullptr, *vmoypourcent = nullptr;
  QGroupBox *modifyPolarGroup = nullptr;
  QPushButton *BitBtn5 = nullptr;  // "Edit and modify this polar"
  QPushButton *BitBtn8 = nullptr;  // "Edit a new polar"
  QGroupBox *loadPolarGroup = nullptr;
  QComboBox *ComboBox1 = nullptr;
  QPushButton *BitBtn2 = nullptr;  // "OK"
  QPushButton *Button2 = nullptr;  // "Load an existing polar"
  QAction *Rename1 = nullptr;      // "Rename" of the list's menu
  QGroupBox *seaStateGroup = nullptr;
  QGroupBox *RadioGroup1 = nullptr;
  QButtonGroup *seaStateButtons = nullptr;
  QLabel *seaStateMemo = nullptr;

  // Right panel.
  QFrame *Panel4 = nullptr;
  QTableWidget *StringGrid1 = nullptr;
  ClickableLabel *nompolaire = nullptr;
  QLabel *Image1 = nullptr;  // the boat-polar mark
  QLabel *nboat = nullptr;
  QLabel *cr1 = nullptr;
  QLabel *rangeswind = nullptr, *rangedwind = nullptr, *pourcent = nullptr, *Label19 = nullptr,
         *ecartv = nullptr, *ecartvvent = nullptr, *ecartdirvent = nullptr;
  QPushButton *BitBtn7 = nullptr;       // "Regate mode"
  QLabel *problemLabel = nullptr;       // the red line of a failed save or read
  QLabel *sourceStatusLabel = nullptr;  // the status line of the source, in words
  SourceStatus sourceStatus_;
  QElapsedTimer clock_;      // the status line's clock
  QTimer statusTimer{this};  // the status line once a second
  void renderSourceStatus();
  bool linkSeenOpen_ = false;
  std::string statusSource_;  // the source the status line speaks of

  std::array<std::string, kPolarColumns * kPolarRows> shownCells_{};
};

// The program's windows, created in their order (the main window first, then the
// configuration, the boat name, the viewer, the rename window, the colour window and the polar
// diagram), registered with the platform and wired to the session.
struct ProgramWindows {
  ProgramWindows(Session &session, QtSourceLink &port, QtPlatform &platform);

  // Program start: the session starts (home folders, the main window's and the configuration
  // window's creation), the boat-name window is created, then everything is painted.
  void start();

  Session &session;
  MainWindowPresenter presenter;  // the main window's, on the run
  Tpolairedubateau mainWindow;
  Tconfport configuration;
  Tnomboat boatName;
  Teditpol editor;
  Taide help;
  Tleterminal viewer;
  Trenampol rename;
  Tlescoul colours;
  Tgraph diagram;
  Tregate regatta;
  Tafcourant current;
  Treglages regattaSettings;
  ScreenFit screenFit;  // every window inside the screen as it is shown
};

}  // namespace halvane
