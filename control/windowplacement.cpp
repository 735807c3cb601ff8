/*
 * Pixel arithmetic for fitting windows on a small screen: placeInside shrinks and shifts a
 * rectangle into the room that roomInside leaves within the frame, and columnsPerRow finds how
 * many columns fit side by side.
 */
#include "control/windowplacement.h"

#include <algorithm>

namespace halvane {

ScreenRect roomInside(ScreenRect available, FrameMargins frame) {
  return {available.x + frame.left, available.y + frame.top,
          std::max(0, available.width - frame.left - frame.right),
          std::max(0, available.height - frame.top - frame.bottom)};
}

ScreenRect placeInside(ScreenRect wanted, FrameMargins frame, ScreenRect available,
                       int minimumWidth, int minimumHeight) {
  const ScreenRect room = roomInside(available, frame);
  ScreenRect placed = wanted;
  // The minimum is applied last and wins over the room: wanted 900, room 792 and minimum 800 give
  // 800, which overhangs by 8.
  placed.width = std::max(std::min(wanted.width, room.width), minimumWidth);
  placed.height = std::max(std::min(wanted.height, room.height), minimumHeight);
  // Right and bottom edges first, then left and top, so that a window still too large keeps
  // its title bar and its left edge on the screen.
  placed.x = std::min(placed.x, room.right() - placed.width);
  placed.y = std::min(placed.y, room.bottom() - placed.height);
  placed.x = std::max(placed.x, room.x);
  placed.y = std::max(placed.y, room.y);
  return placed;
}

int columnsPerRow(const std::vector<int> &widths, int spacing, int room) {
  const int count = static_cast<int>(widths.size());
  // Counting down makes the first fit the largest. Widths 100, 50, 100 with spacing 10 and room
  // 160: three need 270, two give rows of 160 and 100, so 2.
  for (int perRow = count; perRow > 1; --perRow) {
    bool fits = true;
    for (int first = 0; first < count && fits; first += perRow) {
      int width = 0;
      for (int i = first; i < std::min(count, first + perRow); ++i) {
        width += widths[static_cast<std::size_t>(i)] + (i > first ? spacing : 0);
      }
      fits = width <= room;
    }
    if (fits) return perRow;
  }
  // An empty list, or a single column wider than the room, also ends here.
  return 1;
}

}  // namespace halvane
