// The main window's whole layout (lines, panels, the check-in panel's controls) and the lines
// alone, as a resize by dragging and a paint would ask for them. Both must stay far under a
// millisecond so that dragging the window's edge stays smooth.
#include "appearance/proportional_resize.h"
#include "appearance/window_layout.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvalen::appearance;

void BM_LayoutWindow(benchmark::State& state) {
    double width = 1024;
    for (auto _ : state) {
        width = width >= 1920 ? 1024 : width + 1; // a drag, one pixel at a time
        WindowLayout layout = layoutWindow({QSizeF(width, 1080), 96.0, false, true});
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LayoutWindow)->Unit(benchmark::kMicrosecond);

void BM_PaintedLines(benchmark::State& state) {
    for (auto _ : state) {
        PaintedLines lines = paintedLines({QSizeF(1920, 1080), 96.0, false, false});
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_PaintedLines)->Unit(benchmark::kMicrosecond);

// Every control of the window scaled for one resize: about a hundred controls.
void BM_ProportionalResize(benchmark::State& state) {
    const ProportionalResize resize(QSizeF(1200, 900), minimumClientSize(96.0));
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            ScaledControl c = resize.scale(QRectF(i, i, 100, 20), 10, QSizeF(1920, 1080), false);
            benchmark::DoNotOptimize(c);
        }
    }
}
BENCHMARK(BM_ProportionalResize)->Unit(benchmark::kMicrosecond);

} // namespace
