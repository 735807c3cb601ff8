/*
 * Paints on an in-memory RGB image through a painter that exists only between begin and end.
 * Drawing calls outside that span do nothing, whereas pixelColourAt reads the image and needs no
 * painter. Coordinates are shifted by half a pixel for the sake of lines, and fills that must
 * cover whole pixels take the shift back.
 */
#include "displays/qtcanvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPen>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace halvane {

namespace {

QColor qColour(Colour colour) { return QColor(redOf(colour), greenOf(colour), blueOf(colour)); }

}  // namespace

QtCanvas::QtCanvas() = default;
QtCanvas::~QtCanvas() { end(); }

void QtCanvas::begin(QSize size, const QFont &font) {
  end();
  const QSize wanted(std::max(1, size.width()), std::max(1, size.height()));
  // The old painter must be gone before its image is replaced, hence end() first. An image of the
  // same size is kept with its old pixels; nothing here clears the background.
  if (image_.size() != wanted) image_ = QImage(wanted, QImage::Format_RGB32);
  painter_ = std::make_unique<QPainter>(&image_);
  painter_->setRenderHint(QPainter::Antialiasing, true);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  // Puts whole coordinates on pixel centres: with antialiasing, a level line one pixel wide then
  // fills one row instead of half shading two.
  painter_->translate(0.5, 0.5);
  painter_->setFont(font);
  painter_->setPen(QPen(Qt::black, 1));
  painter_->setBrush(Qt::white);
}

void QtCanvas::end() {
  if (painter_) painter_->end();
  painter_.reset();
}

void QtCanvas::setPen(Colour colour, int width) {
  if (!painter_) return;
  QPen pen(qColour(colour), std::max(1, width));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter_->setPen(pen);
}

void QtCanvas::setBrush(Colour colour) {
  if (painter_) painter_->setBrush(qColour(colour));
}

void QtCanvas::fillRect(const Box &box, Colour colour) {
  if (!painter_) return;
  // Back by the half pixel of the shift: the box covers whole pixels, left..right - 1.
  painter_->fillRect(QRectF(box.left - 0.5, box.top - 0.5, box.right - box.left,
                            box.bottom - box.top),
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

void QtCanvas::drawEllipse(const Box &box) {
  if (!painter_) return;
  painter_->drawEllipse(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
}

void QtCanvas::drawText(Point topLeft, std::string_view text, Colour ink, Colour paper) {
  if (!painter_) return;
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(painter_->font());
  const QRectF box(topLeft.x - 0.5, topLeft.y - 0.5, metrics.horizontalAdvance(shown),
                   metrics.height());
  painter_->fillRect(box, qColour(paper));
  // Setting a colour replaces the whole pen, so the current pen is kept and put back for the next
  // stroke.
  const QPen saved = painter_->pen();
  painter_->setPen(qColour(ink));
  // Qt places this text by its baseline, so the ascent is added to the top.
  painter_->drawText(QPointF(topLeft.x - 0.5, topLeft.y - 0.5 + metrics.ascent()), shown);
  painter_->setPen(saved);
}

std::optional<Colour> QtCanvas::pixelColourAt(int x, int y) const {
  if (image_.isNull() || !image_.valid(x, y)) return std::nullopt;
  const QRgb pixel = image_.pixel(x, y);
  // Colour holds red in its low byte, the reverse of QRgb: a pure red pixel gives 0x0000FF.
  return static_cast<Colour>(qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16));
}

}  // namespace halvane
