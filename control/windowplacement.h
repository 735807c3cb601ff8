// Where a window goes on the screen, so that every window fits a small screen (1024 x 600, a
// chart-table laptop) with its frame and title bar inside what the desktop leaves free.
//
// Plain rectangles of screen pixels: the windows pass their wanted place, their frame and the
// screen's free area, and move and resize themselves to the answer.
#pragma once

#include <vector>

namespace halvane {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect &) const = default;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool contains(const ScreenRect &inner) const {
    return inner.x >= x && inner.y >= y && inner.right() <= right() && inner.bottom() <= bottom();
  }
};

// What the window manager adds around a window's inside: borders and the title bar.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The margins counted for a framed window before the window manager has told its own (a
// window not yet shown): a title bar and thin borders as most desktops draw them.
inline constexpr FrameMargins kAssumedFrame{4, 32, 4, 4};

// The place of a window's inside (`wanted`, screen pixels) so that its frame lies inside
// `available`: a window larger than the room is made as large as the room allows, though
// never smaller than `minimumWidth` x `minimumHeight` (a window that cannot shrink further
// keeps its top-left corner inside), then moved the least distance that brings it inside.
ScreenRect placeInside(ScreenRect wanted, FrameMargins frame, ScreenRect available,
                       int minimumWidth = 0, int minimumHeight = 0);

// The room a window's inside can have on `available` with its frame.
ScreenRect roomInside(ScreenRect available, FrameMargins frame);

// How many of a window's columns of controls go side by side in `room` pixels: the most (at
// most all of them) for which every row, filled in order, is no wider than the room; at least
// one. `widths` are the columns' widths, `spacing` the gap between two of them.
int columnsPerRow(const std::vector<int> &widths, int spacing, int room);

}  // namespace halvane
