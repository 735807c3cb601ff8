/*
 * Brings a top-level window inside the free area of its screen at the moment it is shown. The
 * event filter sees the show event before the window does, and keepInsideScreen passes the
 * window's rectangle, frame margins, free area and minimum size to placeInside, which does the
 * arithmetic. The frame travels separately because geometry() leaves it out. No state is kept
 * between events.
 */
#include "qt/windows/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace halvane {

namespace {

bool placedByUs(const QWidget *widget) {
  if (!widget->isWindow()) return false;
  const Qt::WindowType type = widget->windowType();
  // Menus, tool tips and the like place themselves at the pointer.
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
         type != Qt::Desktop && type != Qt::SubWindow;
}

ScreenRect rectOf(const QRect &rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

ScreenRect availableArea(const QWidget *window) {
  const QScreen *screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? ScreenRect{0, 0, 1024, 600} : rectOf(screen->availableGeometry());
}

FrameMargins frameOf(const QWidget *window) {
  if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  const QRect frame = window->frameGeometry();
  const QRect inside = window->geometry();
  // Until the window manager has framed the window both rectangles are the same, so only a
  // difference gives real margins; before that the assumed ones stand in.
  if (window->testAttribute(Qt::WA_WState_Visible) && frame != inside) {
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
  }
  return kAssumedFrame;
}

void keepInsideScreen(QWidget *window) {
  if (window == nullptr || !placedByUs(window)) return;
  const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
  const ScreenRect wanted = rectOf(window->geometry());
  const ScreenRect placed =
      placeInside(wanted, frameOf(window), availableArea(window), std::max(0, minimum.width()),
                  std::max(0, minimum.height()));
  if (placed != wanted) window->setGeometry(placed.x, placed.y, placed.width, placed.height);
}

ScreenFit::ScreenFit(QObject *parent) : QObject(parent) {}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto *widget = static_cast<QWidget *>(watched);
  if (!placedByUs(widget)) return false;
  keepInsideScreen(widget);
  if (widget->isModal()) {
    // Once it is on the screen: above the tool windows that stay on top, and active.
    QPointer<QWidget> shown(widget);
    // A delay of 0 runs this from the event loop, after the show event has been handled; with the
    // widget as context the call is dropped if it is destroyed first.
    QTimer::singleShot(0, widget, [shown] {
      if (shown && shown->isVisible()) {
        shown->raise();
        shown->activateWindow();
      }
    });
  }
  // Returning false lets the show event travel on to the window.
  return false;
}

}  // namespace halvane
