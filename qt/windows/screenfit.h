// Every window of the program inside the screen, with its frame and title bar, on a screen as
// small as 1024 x 600: installed on the application, it places each window as it is shown
// (shrunk to the free area where it is larger, moved in where it stands outside), and raises
// a modal window above the tool windows that stay on top.
#pragma once

#include <QObject>
#include <QWidget>

#include "control/windowplacement.h"

namespace halvane {

// The free area of the screen the window is on (the desktop's panels left out).
ScreenRect availableArea(const QWidget *window);

// The frame the window manager draws around the window: its own once the window was shown,
// otherwise the usual title bar and borders (none for a frameless window).
FrameMargins frameOf(const QWidget *window);

// Places a top-level window inside the free area of its screen.
void keepInsideScreen(QWidget *window);

class ScreenFit : public QObject {
 public:
  explicit ScreenFit(QObject *parent = nullptr);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace halvane
