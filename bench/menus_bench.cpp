// How long opening a decorated popup takes on the real clock: the recorded
// step times against the target of steps × Timeout, with plain painting and
// with painting made slow (every frame, or one frame), where the timing debt
// has to be paid back by the following steps.
#include "menus/decopopupform.h"
#include "menus/decopopupmenu.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// Makes the window's paint events slow: `slowMs` on the frames listed (all when empty).
class SlowPaint : public QObject {
public:
    SlowPaint(int slowMs, int onlyFrame) : slowMs_(slowMs), onlyFrame_(onlyFrame) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (onlyFrame_ < 0 || frame_ == onlyFrame_)
                QThread::msleep(ulong(slowMs_));
            ++frame_;
        }
        return false;
    }
    void reset() { frame_ = 0; }

private:
    int slowMs_, onlyFrame_, frame_ = 0;
};

void BM_OpenPopup(benchmark::State& state) {
    const int slowMs = int(state.range(0)), onlyFrame = int(state.range(1));
    QWidget owner;
    owner.setGeometry(0, 0, 300, 300);
    owner.show();
    auto* menu = new TDecoPopupMenu(&owner);
    for (int i = 0; i < 7; ++i)
        (new TMenuItem(menu))->SetCaption(QStringLiteral("Item %1").arg(i));
    (new TMenuItem(menu))->SetCaption("-");
    menu->Options().OpenAnimation = TOptions::anVSlide;
    menu->Options().Timeout = 10;
    SlowPaint slow(slowMs, onlyFrame);
    menu->Form()->installEventFilter(&slow);
    double worstOver = 0, total = 0;
    int steps = 0;
    for (auto _ : state) {
        slow.reset();
        QElapsedTimer t;
        t.start();
        menu->Popup(QPoint(20, 20));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        steps = int(menu->Form()->OpeningSteps().size());
        const double target = steps * 10.0;
        worstOver = std::max(worstOver, ms - target);
        total += ms;
        state.SetIterationTime(ms / 1000.0);
        TDecoPopupMenu::CloseAll(false);
    }
    state.counters["steps"] = steps;
    state.counters["target_ms"] = steps * 10.0;
    state.counters["mean_ms"] = total / double(state.iterations());
    state.counters["worst_over_target_ms"] = worstOver;
}

} // namespace

// Arguments: slow paint in ms, the frame it applies to (-1: every frame).
BENCHMARK(BM_OpenPopup)
    ->Args({0, -1})
    ->Args({25, 2})
    ->Args({15, -1})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
