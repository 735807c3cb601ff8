// A full redraw of the polar diagram as the window paints it: QPainter, antialiased, into the
// window's image at the design size, with all 18 curves of a full polar.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench/fulltable.h"
#include "displays/diagramdrawing.h"
#include "nmea/GPS.h"
#include "qt/windows/qtcanvas.h"

namespace {

void paintDiagram(benchmark::State &state, bool curves) {
  const halvane::PolarTable table = halvane::bench::fullTable();
  halvane::ColourSlots colourSlots;
  for (std::size_t i = 0; i < colourSlots.curveColours.size(); ++i) {
    colourSlots.curveColours[i] = static_cast<halvane::Colour>(0x0F0F0F * (i + 1));
  }
  colourSlots.graphBackground = 0xF0FBFF;
  halvane::CurveTicks ticks;
  ticks.fill(curves);
  halvane::DiagramDrawing drawing;
  halvane::QtCanvas canvas;
  const QFont font("Sans", 8);
  for (auto _ : state) {
    canvas.begin(QSize(711, 599), font);
    halvane::drawPolarDiagram(drawing, canvas, {711, 599}, table, colourSlots, ticks);
    canvas.end();
    benchmark::DoNotOptimize(canvas.image().constBits());
  }
  state.SetItemsProcessed(state.iterations());
}
void paintFullDiagram(benchmark::State &state) { paintDiagram(state, true); }
BENCHMARK(paintFullDiagram)->Unit(benchmark::kMillisecond);

// The grid alone (no curve ticked), to tell the grid's share from the curves'.
void paintGridOnly(benchmark::State &state) { paintDiagram(state, false); }
BENCHMARK(paintGridOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
