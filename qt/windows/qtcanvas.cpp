/*
 * Draws on an image that outlives the painter: begin() opens the painter, the drawing calls do
 * nothing without one, and end() releases it but leaves the picture and the font metrics for later
 * queries. The pen and brush are also kept in fields, because drawEllipse builds its marker key
 * from them.
 */
#include "qt/windows/qtcanvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPen>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace halvane {

namespace {

QColor qColour(Colour colour) { return QColor(redOf(colour), greenOf(colour), blueOf(colour)); }

QPen penFor(Colour colour, int width) {
  QPen pen(qColour(colour), std::max(1, width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Room around a cached marker for its pen and antialiasing.
int markerMargin(int penWidth) { return penWidth + 2; }

}  // namespace

QtCanvas::QtCanvas() = default;
QtCanvas::~QtCanvas() { end(); }

// Ends a running drawing first, since image_ must not be replaced under an active painter. An
// image of unchanged size keeps its old pixels, so the caller has to paint the whole background.
void QtCanvas::begin(QSize size, const QFont &font) {
  end();
  const QSize wanted(std::max(1, size.width()), std::max(1, size.height()));
  if (image_.size() != wanted) image_ = QImage(wanted, QImage::Format_RGB32);
  painter_ = std::make_unique<QPainter>(&image_);
  painter_->setRenderHint(QPainter::Antialiasing, true);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->translate(0.5, 0.5);
  painter_->setFont(font);
  metrics_.emplace(painter_->font());
  painter_->setPen(QPen(Qt::black, 1));
  painter_->setBrush(Qt::white);
  // These fields must match the pen and brush just set, or the first markers would be copied in
  // the wrong style.
  penColour_ = 0;
  penWidth_ = 1;
  brushColour_ = 0xFFFFFF;
}

void QtCanvas::end() {
  if (painter_) painter_->end();
  painter_.reset();
}

void QtCanvas::setPen(Colour colour, int width) {
  if (!painter_) return;
  penColour_ = colour;
  penWidth_ = std::max(1, width);
  painter_->setPen(penFor(colour, width));
}

void QtCanvas::setBrush(Colour colour) {
  if (!painter_) return;
  brushColour_ = colour;
  painter_->setBrush(qColour(colour));
}

void QtCanvas::fillRect(const Box &box, Colour colour) {
  if (!painter_) return;
  // Back by the half pixel of the shift: the box covers whole pixels, left..right - 1.
  painter_->fillRect(
      QRectF(box.left - 0.5, box.top - 0.5, box.right - box.left, box.bottom - box.top),
      qColour(colour));
}

void QtCanvas::drawLine(Point from, Point to) {
  if (painter_) painter_->drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void QtCanvas::drawArc(Point centre, int radius, int startDegrees, int spanDegrees) {
  if (!painter_ || radius <= 0) return;
  // Qt's angles are sixteenths of a degree, counter-clockwise from 3 o'clock, as the canvas's.
  painter_->drawArc(QRectF(centre.x - radius, centre.y - radius, 2.0 * radius, 2.0 * radius),
                    startDegrees * 16, spanDegrees * 16);
}

// Returns the cached marker or paints it on first use. With pen width 3 and an 8 by 8 ellipse the
// margin is 5, so the image is 18 by 18. The reference stays valid as the map grows.
const QImage &QtCanvas::markerImage(const MarkerKey &key) {
  auto found = markers_.find(key);
  if (found != markers_.end()) return found->second;
  const auto [pen, width, brush, w, h] = key;
  const int margin = markerMargin(width);
  QImage marker(w + 2 * margin, h + 2 * margin, QImage::Format_ARGB32_Premultiplied);
  marker.fill(Qt::transparent);
  QPainter painter(&marker);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The same half-pixel shift as the diagram's painter, so the copy lands on the same pixels.
  painter.translate(0.5, 0.5);
  painter.setPen(penFor(pen, width));
  painter.setBrush(qColour(brush));
  painter.drawEllipse(QRectF(margin, margin, w, h));
  painter.end();
  return markers_.emplace(key, std::move(marker)).first->second;
}

void QtCanvas::drawEllipse(const Box &box) {
  if (!painter_) return;
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  // Empty, reversed and large boxes are drawn directly, which keeps the cache to small images of
  // valid size.
  if (w <= 0 || h <= 0 || w > 64 || h > 64) {
    painter_->drawEllipse(QRectF(box.left, box.top, w, h));
    return;
  }
  // Must be the margin markerImage used. With left 20 and margin 5 the copy starts at 14.5, which
  // the shift turns into pixel 15, and the ellipse inside it begins at 20 as if drawn directly.
  const int margin = markerMargin(penWidth_);
  const QImage &marker = markerImage({penColour_, penWidth_, brushColour_, w, h});
  // Back by the half pixel of the shift: the copy is placed on whole device pixels.
  painter_->drawImage(QPointF(box.left - margin - 0.5, box.top - margin - 0.5), marker);
}

void QtCanvas::drawText(Point topLeft, std::string_view text, Colour ink, Colour paper) {
  if (!painter_) return;
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics &metrics = *metrics_;
  const QRectF box(topLeft.x - 0.5, topLeft.y - 0.5, metrics.horizontalAdvance(shown),
                   metrics.height());
  painter_->fillRect(box, qColour(paper));
  // Text is drawn with the pen, so the pen in force is put back afterwards and still agrees with
  // penColour_.
  const QPen saved = painter_->pen();
  painter_->setPen(qColour(ink));
  // Qt places text by its baseline, hence the ascent added to the top.
  painter_->drawText(QPointF(topLeft.x - 0.5, topLeft.y - 0.5 + metrics.ascent()), shown);
  painter_->setPen(saved);
}

Point QtCanvas::textSize(std::string_view text) const {
  // Before the first begin() there is no font to measure with, so the base class answers.
  if (!metrics_) return Canvas::textSize(text);
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics_->horizontalAdvance(shown), metrics_->height()};
}

std::optional<Colour> QtCanvas::pixelColourAt(int x, int y) const {
  if (image_.isNull() || !image_.valid(x, y)) return std::nullopt;
  const QRgb pixel = image_.pixel(x, y);
  // Colour keeps red in the lowest byte, the reverse of QRgb: a pure red pixel gives 0x0000FF and
  // a pure blue one 0xFF0000.
  return static_cast<Colour>(qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16));
}

}  // namespace halvane
