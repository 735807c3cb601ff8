/*
 * Builds an SVG picture as text: each drawing call appends finished elements to body_, and
 * document() wraps them in the header, the optional title and the closing tag. Pen and brush are
 * plain state copied into each element as it is written, so changing them later leaves earlier
 * elements as they were. Elements stay in call order, which in SVG is also the painting order:
 * what is drawn later covers what was drawn before. The small append helpers do the formatting,
 * and texts pass through xmlEscaped before they reach the output.
 */
#include "displays/svgcanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace halvane {

namespace {

// The picture's font: its size in pixels, the baseline below the top of the text, and the
// width counted for each character of the opaque box behind a label.
constexpr int kFontSize = 12;
// SVG places text by its baseline, whereas the canvas is given the top, so drawText adds this.
constexpr int kBaselineBelowTop = 10;
// A fixed estimate, as no font is measured here. drawText and textSize share it, so the measured
// size matches the box that is painted.
constexpr int kCharacterWidth = 7;
constexpr int kTextBoxHeight = 14;

// The longest long long takes 20 characters with its sign, so the buffer is large enough. to_chars
// writes no terminating zero; result.ptr marks the end.
void appendInt(std::string &out, long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// A coordinate with at most three decimals, trailing zeros removed; never "-0".
void appendNumber(std::string &out, double value) {
  // Infinity and NaN have no spelling as an SVG number, so they are written as 0.
  if (!std::isfinite(value)) value = 0;
  double rounded = std::round(value * 1000) / 1000;
  if (rounded == 0) rounded = 0;  // drops the sign of -0
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // Zeros may be cut only behind a decimal point, or 100 would shrink to 1. So 12.500 becomes
  // 12.5, and 100.000 becomes 100 once the point is dropped as well.
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  out.append(text);
}

// An int argument would be ambiguous between this overload and the one for double, which is why
// callers cast to long long.
void appendAttribute(std::string &out, std::string_view name, long long value) {
  out.push_back(' ');
  out.append(name);
  out.append("=\"");
  appendInt(out, value);
  out.push_back('"');
}

void appendAttribute(std::string &out, std::string_view name, double value) {
  out.push_back(' ');
  out.append(name);
  out.append("=\"");
  appendNumber(out, value);
  out.push_back('"');
}

void appendColour(std::string &out, std::string_view name, Colour colour) {
  constexpr char kHex[] = "0123456789abcdef";
  out.push_back(' ');
  out.append(name);
  out.append("=\"#");
  // Two hex digits a part, high half first: 200 is written c8. A part must lie in 0..255 to index
  // kHex correctly.
  for (int part : {redOf(colour), greenOf(colour), blueOf(colour)}) {
    out.push_back(kHex[part >> 4]);
    out.push_back(kHex[part & 0xF]);
  }
  out.push_back('"');
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when it is malformed.
std::size_t utf8SequenceLength(std::string_view text) {
  // Reads through unsigned char, since a plain char may be signed and bytes from 0x80 up would
  // then compare as negative. The text must not be empty, as byte 0 is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall through to malformed, as
  // do stray continuation bytes and leads above 0xF4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a text cut off in
  // mid-sequence.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C2 B0 gives (2 << 6) | 0x30 = 0xB0, the degree sign.
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  // The lead byte alone cannot rule these out: E0 80 80 has the right shape but encodes 0, and ED
  // A0 80 gives the surrogate 0xD800.
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (overlong || surrogate || codePoint > 0x10FFFF) return 0;
  return length;
}

// Characters of a UTF-8 text, for the width of its box.
int characterCount(std::string_view text) {
  // Counts the bytes that do not continue a sequence, so "176°" is five bytes but four characters,
  // and its box is 28 pixels wide.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    // A malformed byte is consumed alone, so reading resumes at the very next byte and a good
    // character after it survives.
    std::size_t used = 1;
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      case '\'':
        out.append("&apos;");
        break;
      default:
        if (byte < 0x20) {
          if (c == '\t' || c == '\n' || c == '\r') out.push_back(c);
        } else if (byte == 0x7F) {
          // DEL is allowed by XML but means nothing in a label.
        } else if (const std::size_t length = utf8SequenceLength(text); length == 0) {
          out.append("\xEF\xBF\xBD");
        } else {
          out.append(text.substr(0, length));
          used = length;
        }
    }
    text.remove_prefix(used);
  }
  return out;
}

// The title is kept as given and escaped only in document(); escaping it here too would double the
// entities.
SvgCanvas::SvgCanvas(int width, int height, std::string_view title)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), title_(title) {}

void SvgCanvas::setPen(Colour colour, int width) {
  pen_ = colour;
  penWidth_ = std::max(width, 1);
}

void SvgCanvas::setBrush(Colour colour) { brush_ = colour; }

void SvgCanvas::appendStroke() {
  appendColour(body_, "stroke", pen_);
  appendAttribute(body_, "stroke-width", static_cast<long long>(penWidth_));
}

void SvgCanvas::fillRect(const Box &box, Colour colour) {
  body_.append("<rect");
  appendAttribute(body_, "x", static_cast<long long>(box.left));
  appendAttribute(body_, "y", static_cast<long long>(box.top));
  // Widened before subtracting so that extreme edges cannot overflow int. A box with its edges
  // reversed gets size 0, because SVG does not allow a negative one.
  appendAttribute(body_, "width", std::max(0LL, static_cast<long long>(box.right) - box.left));
  appendAttribute(body_, "height", std::max(0LL, static_cast<long long>(box.bottom) - box.top));
  appendColour(body_, "fill", colour);
  body_.append("/>\n");
}

void SvgCanvas::drawLine(Point from, Point to) {
  body_.append("<line");
  appendAttribute(body_, "x1", static_cast<long long>(from.x));
  appendAttribute(body_, "y1", static_cast<long long>(from.y));
  appendAttribute(body_, "x2", static_cast<long long>(to.x));
  appendAttribute(body_, "y2", static_cast<long long>(to.y));
  appendStroke();
  body_.append(" stroke-linecap=\"round\"/>\n");
}

void SvgCanvas::drawArc(Point centre, int radius, int startDegrees, int spanDegrees) {
  if (radius <= 0 || spanDegrees == 0) return;
  // An SVG arc that ends where it starts is not drawn, so a full turn needs a circle element.
  if (spanDegrees >= 360 || spanDegrees <= -360) {
    body_.append("<circle");
    appendAttribute(body_, "cx", static_cast<long long>(centre.x));
    appendAttribute(body_, "cy", static_cast<long long>(centre.y));
    appendAttribute(body_, "r", static_cast<long long>(radius));
    appendStroke();
    body_.append(" fill=\"none\"/>\n");
    return;
  }
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
  const double start = startDegrees * kRadiansPerDegree;
  const double end = (startDegrees + spanDegrees) * kRadiansPerDegree;
  // Counter-clockwise on the screen, whose y axis points down, is SVG's negative sweep.
  body_.append("<path d=\"M");
  // The sine is subtracted because y grows downwards. Centre (100, 100), radius 50, start 0 and
  // span 90 give "M150 100 A50 50 0 0 0 100 50", a quarter from 3 o'clock up to 12 o'clock.
  appendNumber(body_, centre.x + radius * std::cos(start));
  body_.push_back(' ');
  appendNumber(body_, centre.y - radius * std::sin(start));
  body_.append(" A");
  appendInt(body_, radius);
  body_.push_back(' ');
  appendInt(body_, radius);
  body_.append(" 0 ");
  // Two arcs of this radius join the end points in a given direction; this flag picks the longer
  // one for spans beyond half a turn.
  body_.append(std::abs(spanDegrees) > 180 ? "1 " : "0 ");
  body_.append(spanDegrees > 0 ? "0 " : "1 ");
  appendNumber(body_, centre.x + radius * std::cos(end));
  body_.push_back(' ');
  appendNumber(body_, centre.y - radius * std::sin(end));
  body_.push_back('"');
  appendStroke();
  body_.append(" fill=\"none\"/>\n");
}

void SvgCanvas::drawEllipse(const Box &box) {
  body_.append("<ellipse");
  // Halved as doubles, so an odd box keeps its half pixel: edges 10 and 15 give centre 12.5 and
  // radius 2.5. The absolute value in the radii accepts reversed edges.
  appendAttribute(body_, "cx", (static_cast<double>(box.left) + box.right) / 2);
  appendAttribute(body_, "cy", (static_cast<double>(box.top) + box.bottom) / 2);
  appendAttribute(body_, "rx", std::abs(static_cast<double>(box.right) - box.left) / 2);
  appendAttribute(body_, "ry", std::abs(static_cast<double>(box.bottom) - box.top) / 2);
  appendColour(body_, "fill", brush_);
  appendStroke();
  body_.append("/>\n");
}

void SvgCanvas::drawText(Point topLeft, std::string_view text, Colour ink, Colour paper) {
  if (text.empty()) return;
  // The paper goes down first, since the text must be painted over it.
  fillRect({topLeft.x, topLeft.y, topLeft.x + kCharacterWidth * characterCount(text),
            topLeft.y + kTextBoxHeight},
           paper);
  body_.append("<text");
  appendAttribute(body_, "x", static_cast<long long>(topLeft.x));
  appendAttribute(body_, "y", static_cast<long long>(topLeft.y) + kBaselineBelowTop);
  appendColour(body_, "fill", ink);
  body_.push_back('>');
  body_.append(xmlEscaped(text));
  body_.append("</text>\n");
}

Point SvgCanvas::textSize(std::string_view text) const {
  return {kCharacterWidth * characterCount(text), kTextBoxHeight};
}

// Assembles a new string and leaves the canvas untouched, so it can be called midway and drawing
// can go on afterwards.
std::string SvgCanvas::document() const {
  std::string out;
  out.reserve(body_.size() + 400);
  out.append(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
  appendAttribute(out, "width", static_cast<long long>(width_));
  appendAttribute(out, "height", static_cast<long long>(height_));
  out.append(" viewBox=\"0 0 ");
  appendInt(out, width_);
  out.push_back(' ');
  appendInt(out, height_);
  out.append("\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"");
  appendInt(out, kFontSize);
  out.append("\">\n");
  if (!title_.empty()) {
    out.append("<title>");
    out.append(xmlEscaped(title_));
    out.append("</title>\n");
  }
  out.append(body_);
  out.append("</svg>\n");
  return out;
}

}  // namespace halvane
