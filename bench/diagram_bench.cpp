// A full redraw of the polar diagram: background, grid and all 18 curves of a full polar at
// the window's design size, as every refresh of the window does.
#include <benchmark/benchmark.h>

#include "bench/fulltable.h"
#include "displays/diagramdrawing.h"
#include "displays/svgcanvas.h"
#include "nmea/GPS.h"

namespace {

// Counts the calls and keeps nothing, so the figure is the drawing code's own cost.
class CountingCanvas : public halvane::Canvas {
 public:
  long calls = 0;
  void setPen(halvane::Colour, int) override { ++calls; }
  void setBrush(halvane::Colour) override { ++calls; }
  void fillRect(const halvane::Box &, halvane::Colour) override { ++calls; }
  void drawLine(halvane::Point, halvane::Point) override { ++calls; }
  void drawArc(halvane::Point, int, int, int) override { ++calls; }
  void drawEllipse(const halvane::Box &) override { ++calls; }
  void drawText(halvane::Point, std::string_view, halvane::Colour, halvane::Colour) override {
    ++calls;
  }
};

halvane::ColourSlots colours() {
  halvane::ColourSlots slots;
  for (std::size_t i = 0; i < slots.curveColours.size(); ++i) {
    slots.curveColours[i] = static_cast<halvane::Colour>(0x101010 * (i + 1));
  }
  slots.graphBackground = 0xF0FBFF;
  return slots;
}

void redrawCounting(benchmark::State &state) {
  const halvane::PolarTable table = halvane::bench::fullTable();
  const halvane::ColourSlots slots = colours();
  halvane::CurveTicks ticks;
  ticks.fill(true);
  halvane::DiagramDrawing drawing;
  CountingCanvas canvas;
  for (auto _ : state) {
    halvane::drawPolarDiagram(drawing, canvas, {711, 599}, table, slots, ticks);
    benchmark::DoNotOptimize(canvas.calls);
  }
  state.counters["calls/redraw"] = benchmark::Counter(static_cast<double>(canvas.calls) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(redrawCounting)->Unit(benchmark::kMicrosecond);

void redrawSvg(benchmark::State &state) {
  const halvane::PolarTable table = halvane::bench::fullTable();
  const halvane::ColourSlots slots = colours();
  halvane::CurveTicks ticks;
  ticks.fill(true);
  halvane::DiagramDrawing drawing;
  for (auto _ : state) {
    halvane::SvgCanvas canvas(711, 599);
    halvane::drawPolarDiagram(drawing, canvas, {711, 599}, table, slots, ticks);
    std::string document = canvas.document();
    benchmark::DoNotOptimize(document.data());
  }
}
BENCHMARK(redrawSvg)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
