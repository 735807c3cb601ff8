/*
 * Shows the current as two history graphs and two dials, all painted by replaying drawings that
 * display_ holds. A timeout runs tick_ to work out the current, then updateCurrent() adds it to
 * the display, renders and calls afterTick_. The buttons and the timer menu change the display's
 * settings and render without taking a sample. Painting reads the drawings and changes nothing, so
 * repaints may come at any time. The current and instrument states are held by reference and must
 * outlive the window.
 */
#include "qt/windows/affichecourant.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QShowEvent>
#include <QString>

#include <type_traits>

#include "displays/colours.h"
#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {

namespace {

// Square caps carry a wide line half its width past its end points, and mitred joins keep polygon
// corners pointed.
QPen pen(std::int32_t colour, int width) {
  QPen drawn(colourFromBgr(colour), width);
  drawn.setCapStyle(Qt::SquareCap);
  drawn.setJoinStyle(Qt::MiterJoin);
  return drawn;
}

// The label is sized to its caption at once. Those created empty get a fixed width from the
// caller, as their text comes later.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, int x, int y) {
  auto *label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The single border of the window's design, 4 pixels on each side: the history is as long
// as the client area is wide.
constexpr int kBorderWidth = 4;
constexpr int kDesignClientHeight = 261;
constexpr int kDialTop = 120;

}  // namespace

// Commands run in list order, so a later one covers an earlier one. The painter's pen, brush and
// font are left as the last commands set them.
void paintDrawing(QPainter &painter, const Drawing &drawing) {
  for (const DrawCommand &command : drawing.commands) {
    std::visit(
        [&painter](const auto &c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, FillRect>) {
            // The right and bottom edges are exclusive: left 10 and right 14 give a width of 4,
            // columns 10 to 13.
            painter.fillRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top),
                             colourFromBgr(c.colour));
          } else if constexpr (std::is_same_v<T, DrawLine>) {
            painter.setPen(pen(c.colour, c.penWidth));
            // Equal ends mean a dot, which is drawn as a point rather than as a line without
            // length.
            if (c.from == c.to) {
              painter.drawPoint(c.from.x, c.from.y);
            } else {
              painter.drawLine(c.from.x, c.from.y, c.to.x, c.to.y);
            }
          } else if constexpr (std::is_same_v<T, DrawCircle>) {
            painter.setPen(pen(c.colour, c.penWidth));
            // Without a brush the circle is an outline, and what was drawn inside it before stays
            // visible.
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPoint(c.centre.x, c.centre.y), c.radius, c.radius);
          } else if constexpr (std::is_same_v<T, DrawPolygon>) {
            QPolygon polygon;
            for (const DrawPoint &point : c.points) polygon << QPoint(point.x, point.y);
            painter.setPen(pen(c.colour, c.penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(polygon);
          } else if constexpr (std::is_same_v<T, DrawText>) {
            QFont font(qtText(c.fontFamily));
            font.setPointSize(c.pointSize);
            painter.setFont(font);
            painter.setPen(colourFromBgr(c.colour));
            // The rectangle sets where the text starts, its top left corner; 200 by 100 pixels is
            // the room it gets.
            painter.drawText(QRect(c.topLeft.x, c.topLeft.y, 200, 100),
                             Qt::AlignLeft | Qt::AlignTop, qtText(c.text));
          }
        },
        command);
  }
}

// Keeps a reference, not a copy: after a change of the drawing an update() is enough to show it,
// but the drawing has to exist for as long as the widget paints.
DrawingImage::DrawingImage(const Drawing &drawing, QWidget *parent)
    : QWidget(parent), drawing_(drawing) {
  setFixedSize(kDialSize, kDialSize);
}

void DrawingImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), colourFromBgr(kColourCream));
  paintDrawing(painter, drawing_);
}

Tafcourant::Tafcourant(CurrentState &current, const InstrumentState &instruments,
                       std::function<void()> tick, std::function<void()> afterTick, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      current_(current),
      instruments_(instruments),
      tick_(std::move(tick)),
      afterTick_(std::move(afterTick)),
      display_(kCurrentDesignClientWidth + 2 * kBorderWidth) {
  setObjectName("Tafcourant");
  setWindowTitle("Current");
  setToolTip(qtText(kCurrentHint));
  setFixedSize(kCurrentDesignClientWidth, kDesignClientHeight);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colourFromBgr(kColourCream));
  setPalette(palette);

  BitBtn1 = new QPushButton("+ ", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(2, 2, 22, 20);
  BitBtn2 = new QPushButton("-", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(26, 2, 22, 20);
  Label1 = makeLabel(this, "Label1", "Force", 70, 5);
  laforce = makeLabel(this, "laforce", QString(), 112, 5);
  laforce->setFixedWidth(60);
  fmax = makeLabel(this, "fmax", QString(), 2, kForceTop + 1);
  fmax->setFixedWidth(50);
  Label2 = makeLabel(this, "Label2", "Direction", 74, 125);
  // The height 0 is provisional for these three labels: render() moves them to the tops that the
  // display works out.
  Label8 = makeLabel(this, "Label8", "90", 2, 0);
  Label7 = makeLabel(this, "Label7", "180", 2, 0);
  Label9 = makeLabel(this, "Label9", "270", 2, 0);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(8, kDialTop, kDialSize, kDialSize);
  Image1 = new DrawingImage(display_.boatDial, Panel1);
  Image1->setObjectName("Image1");
  cadran = new QFrame(this);
  cadran->setObjectName("cadran");
  cadran->setGeometry(kCurrentDesignClientWidth - kDialSize - 8, kDialTop, kDialSize, kDialSize);
  Image3 = new DrawingImage(display_.northDial, cadran);
  Image3->setObjectName("Image3");

  PopupMenu11 = new QMenu(this);
  PopupMenu11->setObjectName("PopupMenu11");
  for (std::size_t item = 0; item < timerItems.size(); ++item) {
    QAction *action = PopupMenu11->addAction(qtText(kTimerItemTexts[item]));
    action->setObjectName(qtText(kTimerItemNames[item]));
    action->setCheckable(true);
    // The signal is triggered, not toggled, because render() sets the check marks with
    // setChecked(), which would emit toggled and lead back here. The item is captured by value,
    // since the loop variable is gone when the menu is used.
    connect(action, &QAction::triggered, this, [this, item] {
      display_.timerItemClick(static_cast<int>(item));
      // Setting the interval of a running timer starts its wait afresh, so the next sample comes
      // one full new interval after the click.
      Timer1.setInterval(display_.timerInterval);
      render();
    });
    timerItems[item] = action;
  }

  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    display_.bitBtn1Click();
    render();
  });
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    display_.bitBtn2Click();
    render();
  });

  Timer1.setObjectName("Timer1");
  Timer1.setInterval(display_.timerInterval);
  connect(&Timer1, &QTimer::timeout, this, &Tafcourant::timer1Timeout);
  Timer1.start();
  // Comes last because render() uses the labels, both dials and the menu's actions, which must all
  // exist by then.
  render();
}

void Tafcourant::render() {
  const CurrentState &current = current_;
  laforce->setText(qtText(current.laforceText));
  setFontColour(laforce, current.laforceColour);
  fmax->setText(qtText(display_.fmaxText()));
  Label8->move(2, display_.Label8Top);
  Label7->move(2, display_.Label7Top);
  Label9->move(2, display_.Label9Top);
  for (std::size_t item = 0; item < timerItems.size(); ++item) {
    // A click toggles a checkable action by itself; this puts the marks back to what the display
    // holds.
    timerItems[item]->setChecked(display_.timerItemChecked[item]);
  }
  // An update() merely requests a paint event. The dials are widgets of their own, so they are
  // asked separately.
  update();
  Image1->update();
  Image3->update();
  fitTexts(this);
}

// Takes one sample into the histories, so a call too many would add a column that no timeout
// stands for. An empty afterTick_ is allowed.
void Tafcourant::updateCurrent() {
  display_.updateCurrent(current_, instruments_.courseSpeedAverage);
  render();
  if (afterTick_) afterTick_();
}

void Tafcourant::timer1Timeout() {
  // Runs first, so that the sample taken next is the current just worked out. Unlike afterTick_ it
  // is called without a check and must be set.
  tick_();
  updateCurrent();
}

// A spontaneous show comes from the window system, as when a minimised window is restored, and
// takes no sample. The update made here does not run tick_, so it uses the current as last worked
// out.
void Tafcourant::showEvent(QShowEvent *event) {
  // The window's paint when it appears performs one more update, as each timeout does.
  // Later repaints (which the labels' own changes also cause) only show what is there, so
  // that a sample is never taken for a repaint alone.
  if (!event->spontaneous()) updateCurrent();
  QWidget::showEvent(event);
}

void Tafcourant::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // Each history stays inside its graph: the foot of a force bar and the lowest point of the
  // trace fall on the row just below their graph, which belongs to the band of "Direction".
  QRegion graphs(0, kForceTop, width(), kForceHeight);
  // Clipping to the union of both bands, rather than to one rectangle around them, keeps the rows
  // between the graphs untouched too.
  graphs += QRegion(0, kDirectionTop, width(), kDirectionHeight);
  painter.setClipRegion(graphs);
  paintDrawing(painter, display_.graphs);
}

void Tafcourant::contextMenuEvent(QContextMenuEvent *event) {
  // popup() returns at once, unlike exec(); the choice arrives later through the actions'
  // triggered connections.
  PopupMenu11->popup(event->globalPos());
  event->accept();
}

}  // namespace halvane
