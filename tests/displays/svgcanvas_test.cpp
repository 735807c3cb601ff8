/*
 * Checks the canvas that turns drawing calls into an SVG document, by searching the finished text
 * for the expected elements. Pen and brush are state: they apply to the shapes drawn after they
 * are set, so the order of calls decides the attributes. Colours come in with red in the lowest
 * byte and go out as red, green, blue. The last test runs the complete diagram through the canvas
 * and counts elements instead of comparing text.
 */
#include "displays/svgcanvas.h"

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "displays/diagramdrawing.h"

namespace halvane {
namespace {

std::size_t count(const std::string &text, std::string_view what) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches would count
  // separately.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(XmlEscaped, EscapesAndKeepsTheDocumentWellFormed) {
  struct Case {
    const char *legend;
    std::string input;
    std::string expected;
  };
  // Each byte that cannot be part of valid UTF-8 becomes its own replacement character, EF BF BD,
  // and decoding goes on with the next byte. That is why the two bytes of a truncated sequence
  // give two of them, and the five bytes of the overlong and surrogate case give five.
  const std::vector<Case> cases = {
      {"markup characters", "a<b & \"c\" > 'd'", "a&lt;b &amp; &quot;c&quot; &gt; &apos;d&apos;"},
      {"degree sign and accents stay", "24\u00B0 L\u00E9gende", "24\u00B0 L\u00E9gende"},
      {"controls other than TAB LF CR dropped", std::string("a\x01\tb\x7F\x1B", 6), "a\tb"},
      {"a Windows-1252 byte is not UTF-8", "180\xB0", "180\xEF\xBF\xBD"},
      {"truncated sequence", "x\xE2\x82", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"four-byte character", "\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(xmlEscaped(c.input), c.expected);
  }
}

TEST(SvgCanvas, PrimitivesAsSvgElements) {
  SvgCanvas svg(711, 599, "Graphic of <Boat>");
  svg.fillRect({0, 0, 711, 599}, 0xF0FBFF);  // cream, 0x00BBGGRR
  svg.setPen(0x0000FF, 3);                   // red
  svg.setBrush(0xF0FBFF);
  svg.drawLine({13, 5}, {13, 569});
  svg.setPen(0, 0);  // a width below 1 draws 1 pixel wide
  // Angles start at the right and grow counter-clockwise, so -90 is the bottom, (13, 284 + 96),
  // and a sweep of 180 ends at the top, (13, 284 - 96). In the path the last flag is 0 because SVG
  // measures y downwards and 1 would mean clockwise.
  svg.drawArc({13, 284}, 96, -90, 180);
  // The four numbers are edges, not a width and height: the centre is (10 + 17) / 2 = 13.5 and the
  // radius (17 - 10) / 2 = 3.5.
  svg.drawEllipse({10, 20, 17, 26});
  svg.drawText({3, 182}, "24\u00B0 & up", 0, 0xF0FBFF);
  const std::string document = svg.document();

  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the document.
  EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(document.find(" width=\"711\" height=\"599\" viewBox=\"0 0 711 599\""),
            std::string::npos);
  EXPECT_NE(document.find("<title>Graphic of &lt;Boat&gt;</title>"), std::string::npos);
  EXPECT_NE(document.find("<rect x=\"0\" y=\"0\" width=\"711\" height=\"599\" fill=\"#fffbf0\"/>"),
            std::string::npos);
  EXPECT_NE(document.find("<line x1=\"13\" y1=\"5\" x2=\"13\" y2=\"569\" stroke=\"#ff0000\" "
                          "stroke-width=\"3\""),
            std::string::npos);
  // From the bottom point counter-clockwise through the right to the top point.
  EXPECT_NE(document.find("<path d=\"M13 380 A96 96 0 0 0 13 188\" stroke=\"#000000\" "
                          "stroke-width=\"1\" fill=\"none\"/>"),
            std::string::npos);
  EXPECT_NE(document.find("<ellipse cx=\"13.5\" cy=\"23\" rx=\"3.5\" ry=\"3\" fill=\"#fffbf0\""),
            std::string::npos);
  EXPECT_NE(document.find(">24\u00B0 &amp; up</text>"), std::string::npos);
  EXPECT_EQ(document.substr(document.size() - 7), "</svg>\n");
}

TEST(SvgCanvas, ArcsOfEveryKind) {
  SvgCanvas svg(100, 100);
  // This arc and the next join the same two points, (60, 50) and (50, 40). Only the flags tell
  // them apart: 0 0 for the quarter, 1 1 for 270 degrees clockwise.
  svg.drawArc({50, 50}, 10, 0, 90);    // right to top, counter-clockwise
  svg.drawArc({50, 50}, 10, 0, -270);  // right clockwise round to the top: the large arc
  // An SVG arc whose start and end coincide draws nothing, so a full turn needs a circle element.
  // With radius 0 nothing is written, which leaves two paths in the count.
  svg.drawArc({50, 50}, 10, 0, 360);   // a whole circle
  svg.drawArc({50, 50}, 0, 0, 90);     // nothing
  const std::string document = svg.document();
  EXPECT_NE(document.find("M60 50 A10 10 0 0 0 50 40"), std::string::npos);
  EXPECT_NE(document.find("M60 50 A10 10 0 1 1 50 40"), std::string::npos);
  EXPECT_NE(document.find("<circle cx=\"50\" cy=\"50\" r=\"10\""), std::string::npos);
  EXPECT_EQ(count(document, "<path"), 2u);
}

TEST(SvgCanvas, NumbersIgnoreTheLocale) {
  // Copied into a string because later setlocale calls may overwrite the text behind the returned
  // pointer.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char *comma = nullptr;
  for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      comma = name;
      break;
    }
  }
  SvgCanvas svg(711, 599);
  svg.setBrush(0);
  // Both centre coordinates end in .5, so a decimal comma would show in either.
  svg.drawEllipse({10, 20, 17, 27});
  const std::string document = svg.document();
  // Restored before the skip and the check, so that neither way out leaves the changed locale to
  // later tests.
  std::setlocale(LC_ALL, before.c_str());
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_NE(document.find("cx=\"13.5\" cy=\"23.5\""), std::string::npos);
}

TEST(SvgCanvas, WholeDiagramHasOneMarkerPerFilledCell) {
  PolarTable table;
  int filled = 0;
  // Steps of 3 and 2 leave gaps in the table, so a marker drawn for an empty cell would raise the
  // count.
  for (int c = 1; c <= kPolarColumns; c += 3) {
    for (int r = 1; r <= kPolarRows; r += 2) {
      table.setCellText(c, r, "6");
      ++filled;
    }
  }
  CurveTicks checks{};
  checks.fill(true);
  ColourSlots colours;
  colours.graphBackground = 0xF0FBFF;
  SvgCanvas svg(711, 599);
  DiagramDrawing drawing;
  drawPolarDiagram(drawing, svg, {711, 599}, table, colours, checks);
  const std::string document = svg.document();
  EXPECT_EQ(count(document, "<ellipse"), static_cast<std::size_t>(filled));
  // The paths are the six rings, and the texts are 9 speed labels and 39 angle labels. Markers are
  // the only ellipses, which makes the count above exact.
  EXPECT_EQ(count(document, "<path"), 6u);
  EXPECT_EQ(count(document, "<text"), 9u + 39u);
  EXPECT_EQ(count(document, ">180\u00B0<"), 0u);  // no label on the axis
  EXPECT_EQ(count(document, ">176\u00B0<"), 1u);
}

}  // namespace
}  // namespace halvane
