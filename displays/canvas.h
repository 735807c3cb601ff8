// The drawing surface of the polar diagram.
//
// The diagram's drawing code (diagramdrawing.h) issues only the calls below, so the same code
// paints the window (a QPainter on the window's image) and writes a picture (SvgCanvas).
// Coordinates are whole pixels of the surface, x to the right, y downwards, (0, 0) its top-left
// corner. Colours are 0x00BBGGRR, the encoding of ColourSlots and the colour file; an
// implementation uses the low 24 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace halvane {

using Colour = std::int32_t;  // 0x00BBGGRR

// The red, green and blue parts of a colour.
constexpr int redOf(Colour colour) { return colour & 0xFF; }
constexpr int greenOf(Colour colour) { return (colour >> 8) & 0xFF; }
constexpr int blueOf(Colour colour) { return (colour >> 16) & 0xFF; }
// The colour as a surface shows it: the 24 colour bits only.
constexpr Colour paintedColour(Colour colour) { return colour & 0x00FFFFFF; }

// Black or white, whichever reads better on `paper`: white on a dark colour (a perceived
// lightness below the middle), black otherwise.
constexpr Colour readableInk(Colour paper) {
  const int lightness = 299 * redOf(paper) + 587 * greenOf(paper) + 114 * blueOf(paper);
  return lightness < 128 * 1000 ? 0x00FFFFFF : 0;
}

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point &) const = default;
};

// A box from (left, top) to (right, bottom).
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Box &) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The pen of the lines, arcs and ellipse outlines that follow: its colour and width in
  // pixels (at least 1).
  virtual void setPen(Colour colour, int width) = 0;
  // The inside of the ellipses that follow.
  virtual void setBrush(Colour colour) = 0;

  // Fills the box with the colour, without an outline; right and bottom are outside the box.
  virtual void fillRect(const Box &box, Colour colour) = 0;
  // A straight line in the current pen.
  virtual void drawLine(Point from, Point to) = 0;
  // An arc of the circle of `radius` around `centre` in the current pen. Angles are degrees,
  // counter-clockwise on the screen from the direction of the positive x axis (3 o'clock):
  // start -90 and span 180 run from the bottom point through the right to the top point.
  virtual void drawArc(Point centre, int radius, int startDegrees, int spanDegrees) = 0;
  // The ellipse inscribed in the box: outline in the current pen, inside in the brush.
  virtual void drawEllipse(const Box &box) = 0;
  // UTF-8 text whose top-left corner is at `topLeft`, in `ink`, on an opaque box of `paper`
  // just large enough for it. The font is the surface's choice.
  virtual void drawText(Point topLeft, std::string_view text, Colour ink, Colour paper) = 0;

  // The box that drawText gives the text: width and height in pixels. The estimate here (7 by
  // 14 pixels a character) serves surfaces without font metrics.
  virtual Point textSize(std::string_view text) const {
    int characters = 0;
    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 ? 1 : 0;
    return {7 * characters, 14};
  }

  // The colour of one pixel of what has been painted, for the hit tests; nothing outside the
  // surface or on a surface that cannot be read back (a picture being written).
  virtual std::optional<Colour> pixelColourAt(int x, int y) const {
    (void)x;
    (void)y;
    return std::nullopt;
  }
};

}  // namespace halvane
