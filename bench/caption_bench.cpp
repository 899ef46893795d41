// Repainting the main window's title bar at 1920 pixels wide: composing the
// gradient and the twenty pieces off screen, and the whole repaint of the bar
// through the form's frame painting and the caption's hooks.
#include "app/mainform.h"
#include "app/registration.h"
#include "controls/gradientcaption.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

TForm1* wideMainWindow() {
    static TForm1* form = [] {
        registerAllComponents();
        auto* f = new TForm1;
        f->show();
        f->resize(1920, 480);
        QCoreApplication::processEvents();
        return f;
    }();
    return form;
}

TGradientCaption* captionOf(TForm1* form) {
    return form->findChild<TGradientCaption*>(QStringLiteral("GradientCaption1"));
}

void BM_TitleBarCompose(benchmark::State& state) {
    TForm1* form = wideMainWindow();
    TGradientCaption* caption = captionOf(form);
    for (auto _ : state)
        benchmark::DoNotOptimize(caption->ComposeTitleBar().constBits());
    state.counters["width"] = caption->CaptionRect().width();
    state.counters["pieces"] = double(caption->LastRuns().size());
}
BENCHMARK(BM_TitleBarCompose)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_TitleBarRepaint(benchmark::State& state) {
    TForm1* form = wideMainWindow();
    const QRect bar = form->CaptionRect();
    for (auto _ : state)
        form->repaint(bar);
    state.counters["width"] = bar.width();
}
BENCHMARK(BM_TitleBarRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
