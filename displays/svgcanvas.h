// A Canvas that writes an SVG picture, so the diagram can be saved and shared with the same
// curves, colours and grid as the window shows.
//
// Numbers are written with std::to_chars, never through the locale; texts are escaped for XML,
// and bytes that are not UTF-8 become U+FFFD, so the document is always well formed. The
// picture cannot be read back: pixelColourAt gives nothing.
#pragma once

#include <string>
#include <string_view>

#include "displays/canvas.h"

namespace halvane {

// The text escaped for XML character data and attribute values: & < > " ' as entities,
// control characters other than TAB, LF and CR left out, malformed UTF-8 replaced by U+FFFD.
std::string xmlEscaped(std::string_view text);

class SvgCanvas : public Canvas {
 public:
  // A picture of width x height pixels (negative sizes count as 0), with an optional title.
  SvgCanvas(int width, int height, std::string_view title = {});

  void setPen(Colour colour, int width) override;
  void setBrush(Colour colour) override;
  void fillRect(const Box &box, Colour colour) override;
  void drawLine(Point from, Point to) override;
  void drawArc(Point centre, int radius, int startDegrees, int spanDegrees) override;
  void drawEllipse(const Box &box) override;
  void drawText(Point topLeft, std::string_view text, Colour ink, Colour paper) override;
  Point textSize(std::string_view text) const override;

  // The whole document drawn so far, from the XML declaration to the closing </svg>.
  std::string document() const;

 private:
  void appendStroke();

  int width_;
  int height_;
  std::string title_;
  std::string body_;
  Colour pen_ = 0;
  int penWidth_ = 1;
  Colour brush_ = 0x00FFFFFF;
};

}  // namespace halvane
