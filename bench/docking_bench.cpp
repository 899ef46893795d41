// Dragging keeps up with the pointer when a dock's layout pass is cheap: one
// pass over 20 toolbars in rows, as the arithmetic alone and as the dock
// placing its widgets; and one step of a drag (choosing the dock, moving the
// outline window without repainting what lies beneath it).
#include "docking/dock.h"
#include "docking/dockdrag.h"
#include "docking/docklayout.h"
#include "docking/toolbarbutton.h"
#include "platform/tform.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

QVector<docklayout::Bar> twentyBars() {
    QVector<docklayout::Bar> bars;
    for (int i = 0; i < 20; ++i) {
        docklayout::Bar b;
        b.row = i % 4;
        b.pos = (i * 97) % 700;
        b.length = 60 + (i * 13) % 90;
        b.dockedSize = 22 + i % 3;
        b.id = i;
        bars.append(b);
    }
    return bars;
}

void BM_ArrangeBarsArithmetic(benchmark::State& state) {
    const QVector<docklayout::Bar> start = twentyBars();
    for (auto _ : state) {
        QVector<docklayout::Bar> bars = start;
        benchmark::DoNotOptimize(docklayout::arrangeBars(bars, 800, false, false, false).thickness);
    }
}
BENCHMARK(BM_ArrangeBarsArithmetic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

struct DockWithBars {
    TForm form;
    TDock* dock;
    QVector<TToolbar*> bars;
    DockWithBars() {
        form.SetClientWidth(800);
        form.SetClientHeight(600);
        dock = new TDock(form.ClientWidget());
        dock->SetPosition(TDock::dpTop);
        for (int i = 0; i < 20; ++i) {
            auto* bar = new TToolbar(form.ClientWidget());
            for (int b = 0; b < 4; ++b)
                new TToolbarButton(bar);
            bar->SetDockRow(i % 4);
            bar->SetDockPos((i * 97) % 700);
            bar->SetDockedTo(dock);
            bars.append(bar);
        }
        form.show();
        QApplication::processEvents();
    }
};

void BM_DockLayoutPass(benchmark::State& state) {
    DockWithBars d;
    int i = 0;
    for (auto _ : state) {
        // Each pass starts from a moved bar, as during a drag within the dock.
        d.bars[i % 20]->SetDockPos((i * 37) % 700);
        ++i;
    }
    state.counters["rows"] = double(d.dock->RowSizes().size());
}
BENCHMARK(BM_DockLayoutPass)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_DragStep(benchmark::State& state) {
    DockWithBars d;
    TToolbar* bar = d.bars[0];
    const QPoint start = bar->mapToGlobal(QPoint(4, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 5), QPointF(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    int i = 0;
    for (auto _ : state) {
        const QPoint at = start + QPoint((i * 7) % 500, (i * 3) % 300);
        QMouseEvent move(QEvent::MouseMove, QPointF(bar->mapFromGlobal(at)), QPointF(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        ++i;
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
