// Creating the main window from its layout and showing topic 0: the part of
// start-up the program itself controls. (Whole-process start-up is timed from
// outside: bench/startup.sh.)
#include "app/mainform.h"
#include "app/registration.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
void BM_CreateMainWindowAndShowFirstTopic(benchmark::State& state) {
    registerAllComponents();
    TForm1::SetExecutableFolder(QStringLiteral(KDL_SOURCE_DIR));
    for (auto _ : state) {
        auto* form = new TForm1;
        form->show();
        form->FocusTree();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form->LastShownTopic());
        delete form;
    }
}
BENCHMARK(BM_CreateMainWindowAndShowFirstTopic)->Unit(benchmark::kMillisecond);
} // namespace
