#include "qt/windows/awaspd.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>

#include "displays/colours.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, std::string_view caption) {
  auto *label = new QLabel(qtText(caption), parent);
  label->setObjectName(name);
  label->adjustSize();
  return label;
}

// The regatta labels take the size of their text, which the font fitting changes.
void setFittedLabelText(QLabel *label, const std::string &value) {
  setLabelText(label, value);
  label->adjustSize();
}

// The right click's question and the colour window, through the platform.
class PlatformColourQuestions final : public ColourQuestions {
 public:
  explicit PlatformColourQuestions(Platform &platform) : platform_(platform) {}
  bool askYesNo(std::string_view question) override {
    return platform_.askYesNo("halvane", question);
  }
  void showColourWindow() override { platform_.showModal(WindowId::Colours); }

 private:
  Platform &platform_;
};

constexpr int kDesignWidth = 400;
constexpr int kDesignHeight = 217;
constexpr int kLeft = 8;

}  // namespace

TextMeasure::Size QtTextMeasure::measure(std::string_view shown, int pixelSize) const {
  const QFontMetrics metrics(narrowFont(pixelSize));
  return {metrics.horizontalAdvance(qtText(shown)), metrics.height()};
}

Tregate::Tregate(RegattaWindowLinks links, QWidget *mainWindow, std::function<void()> afterColours)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      links_(links),
      mainWindow_(mainWindow),
      afterColours_(std::move(afterColours)) {
  setObjectName("Tregate");
  setWindowTitle(qtText(kRegattaCaption));
  setMinimumSize(360, 170);
  setMaximumSize(1024, 500);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);

  const RegattaView &view = regatta().view;
  Label1 = makeLabel(Panel1, "Label1", view.Label1);
  Label2 = makeLabel(Panel1, "Label2", view.Label2);
  // Their font follows the panel's size by the window's own rule.
  keepFont(Label1);
  keepFont(Label2);
  Label3 = makeLabel(Panel1, "Label3", view.Label3);
  Label3->setCursor(Qt::PointingHandCursor);
  delta = makeLabel(Panel1, "delta", view.delta);
  mort = makeLabel(Panel1, "mort", view.mort);
  GroupBox1 = new QGroupBox(qtText(view.GroupBox1), Panel1);
  GroupBox1->setObjectName("GroupBox1");
  auto *boat = new QVBoxLayout(GroupBox1);
  boat->setContentsMargins(6, 2, 6, 2);
  boat->setSpacing(0);
  tws = makeLabel(GroupBox1, "tws", view.tws);
  awa = makeLabel(GroupBox1, "awa", view.awa);
  spd = makeLabel(GroupBox1, "spd", view.spd);
  for (QLabel *label : {tws, awa, spd}) {
    label->setFont(narrowFont(20, true));
    label->setMinimumWidth(120);
    boat->addWidget(label);
  }
  cacher = makeLabel(Panel1, "cacher", kRegattaCacherText);
  voir = makeLabel(Panel1, "voir", kRegattaVoirText);
  for (QLabel *label : {Label3, cacher, voir}) {
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
  }

  // The design size, wide enough for the caption in the title bar.
  resize(std::clamp(titleBarWidth(windowTitle()), kDesignWidth, maximumWidth()), kDesignHeight);
  render();
}

void Tregate::render() {
  const RegattaView &view = regatta().view;
  Label1->setFont(narrowFont(view.bigFontPixels));
  Label2->setFont(narrowFont(view.bigFontPixels));
  setFontColour(Label1, view.bigColour);
  setFontColour(Label2, view.bigColour);
  setFittedLabelText(Label1, view.Label1);
  setFittedLabelText(Label2, view.Label2);
  setFittedLabelText(Label3, view.Label3);
  setFittedLabelText(delta, view.delta);
  setFittedLabelText(mort, view.mort);
  setFittedLabelText(tws, view.tws);
  setFittedLabelText(awa, view.awa);
  setFittedLabelText(spd, view.spd);
  setFontColour(tws, view.twsColour);
  setFontColour(awa, view.awaColour);
  setFontColour(spd, view.spdColour);
  GroupBox1->setVisible(view.GroupBox1Visible);
  // "Edit the boat values" shows or hides the boat's values: the big labels fit again.
  if (view.GroupBox1Visible != groupShownAtFit_) {
    fitFont();
    return;
  }
  cacher->setVisible(view.cacherVisible);
  voir->setVisible(view.voirVisible);

  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, colourFromBgr(links_.surfaces.regattaPanel));
  Panel1->setPalette(palette);

  // The big labels on the left, the boat's values at the top right, the small texts in the
  // bottom strip that the font fitting leaves free.
  const int width = Panel1->width();
  const int height = Panel1->height();
  Label1->move(kLeft, view.Label1Top);
  // Under Label1 as the label itself measures its text (its height may exceed the bare font
  // height the fitting rule adds up).
  Label2->move(kLeft, std::max(view.Label2Top, Label1->geometry().bottom() + 1));
  GroupBox1->adjustSize();
  GroupBox1->move(width - GroupBox1->width() - 4, 4);
  GroupBox1->raise();
  delta->move(kLeft, height - 36);
  mort->move(kLeft, height - 18);
  Label3->move(width / 2 - Label3->width() / 2, height - 36);
  cacher->move(width - cacher->width() - 6, height - 18);
  voir->move(width - voir->width() - 6, height - 18);
  fitTexts(this);
}

void Tregate::regattaUpdate(const PolarPoint &point, const std::string &boatSpeedText) {
  regatta().regattaUpdate(point, boatSpeedText);
  render();
}

void Tregate::fitFont() {
  // The big labels share the panel's width with the boat's values at its top right.
  int room = Panel1->width();
  groupShownAtFit_ = regatta().view.GroupBox1Visible;
  if (groupShownAtFit_) {
    GroupBox1->adjustSize();
    room -= GroupBox1->width() + 2 * kLeft;
  }
  regatta().formResize(room, Panel1->height(), QtTextMeasure());
  render();
}

void Tregate::apply(MainWindowRequest request) {
  if (mainWindow_ == nullptr) return;
  if (request == MainWindowRequest::Hide) mainWindow_->hide();
  if (request == MainWindowRequest::Show) mainWindow_->show();
}

bool Tregate::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate) {
    regatta().formActivate(links_.surfaces);
    render();
  }
  return QWidget::event(event);
}

void Tregate::showEvent(QShowEvent *event) {
  // "Regate mode" sets voir and cacher before it shows the window.
  render();
  QWidget::showEvent(event);
}

bool Tregate::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    if (watched == Label3) {
      links_.platform.showModal(WindowId::RegattaSettings);
      render();
      return true;
    }
    if (watched == cacher) {
      apply(regatta().cacherClick());
      render();
      return true;
    }
    if (watched == voir) {
      if (isMaximized() || isMinimized()) showNormal();
      apply(regatta().voirClick());
      render();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Tregate::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The panel fills the window; the layout has given it its new size by now.
  Panel1->resize(size());
  fitFont();
}

void Tregate::closeEvent(QCloseEvent *event) {
  apply(regatta().formClose());
  render();
  event->accept();
}

void Tregate::contextMenuEvent(QContextMenuEvent *event) {
  PlatformColourQuestions questions(links_.platform);
  askColourChange(ColourQuestionPlace::RegattaPanel, links_.colourWindow, questions,
                  links_.surfaces, links_.colours);
  event->accept();
  render();
  if (afterColours_) afterColours_();
}

}  // namespace halvane
