// The Canvas of the diagram window: QPainter on a QImage, antialiased.
//
// A drawing runs between begin() and end(); the image keeps the last picture afterwards, so
// the window blits it and the hit tests read the colour under the pointer from it. The
// painter is shifted by half a pixel, so that whole-pixel coordinates fall on pixel centres:
// a line of width 3 then covers three whole pixels, and the pixels on its middle keep the
// pen's exact colour, which the colour hit test of a pressed point relies on.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "displays/canvas.h"

namespace halvane {

class QtCanvas : public Canvas {
 public:
  QtCanvas();
  ~QtCanvas() override;

  // Starts a drawing on an image of `size` (a new image when the size changed) in `font`.
  void begin(QSize size, const QFont &font);
  // Ends the drawing; the image holds the picture.
  void end();
  bool drawing() const { return painter_ != nullptr; }

  const QImage &image() const { return image_; }

  void setPen(Colour colour, int width) override;
  void setBrush(Colour colour) override;
  void fillRect(const Box &box, Colour colour) override;
  void drawLine(Point from, Point to) override;
  void drawArc(Point centre, int radius, int startDegrees, int spanDegrees) override;
  void drawEllipse(const Box &box) override;
  void drawText(Point topLeft, std::string_view text, Colour ink, Colour paper) override;
  Point textSize(std::string_view text) const override;
  std::optional<Colour> pixelColourAt(int x, int y) const override;

 private:
  // A diagram draws hundreds of identical point markers; each distinct marker (pen, brush and
  // size) is painted once into a small image and then copied, which is several times faster
  // than stroking an antialiased ellipse each time and gives the same pixels.
  using MarkerKey = std::tuple<Colour, int, Colour, int, int>;
  const QImage &markerImage(const MarkerKey &key);

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::optional<QFontMetrics> metrics_;  // of the drawing's font
  Colour penColour_ = 0;
  int penWidth_ = 1;
  Colour brushColour_ = 0xFFFFFF;
  std::map<MarkerKey, QImage> markers_;
};

}  // namespace halvane
