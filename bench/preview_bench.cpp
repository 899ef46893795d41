// What a reader waits for in the print preview: formatting a document into
// compressed page files (pages per second), the first page on the screen
// after "Náhled", and showing a page while paging (load, inflate, play at
// window size). Peak memory is reported as the process's peak RSS.
#include "platform/printer.h"
#include "platform/richedit/trichedit.h"
#include "platform/settingsstore.h"
#include "preview/previewform.h"
#include "print/richprint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <vector>

namespace {

struct Setup {
    QTemporaryDir work, config;
    Setup() {
        registerPreviewComponents();
        QDir::setCurrent(work.path());
        SettingsStore::setFileName(config.filePath("settings.json"));
        Printer::TestDevice d;
        d.sheet = QSize(4961, 7016);
        d.offset = QPoint(142, 142);
        d.printable = QSize(4961 - 284, 7016 - 284);
        Printer::instance().useTestDevice(d);
    }
};
Setup& setup() {
    static Setup s;
    return s;
}

const char* documentPath(int which) {
    return which == 0 ? KDL_BENCH_DATA "/60.rtf" : KDL_BENCH_RTF;
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void closePreview() {
    if (TRichPreviewForm* f = TRichPreviewForm::Instance())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Formatting into compressed page files, window included, as "Náhled" does it.
void BM_PreviewFormatting(benchmark::State& state) {
    setup();
    TRichEdit viewer;
    viewer.LoadFromFile(QString::fromUtf8(documentPath(int(state.range(0)))));
    TRichPrinter engine;
    engine.SetShowProgress(false);
    QElapsedTimer clock;
    qint64 firstAt = -1;
    TRichPreviewForm::setPaintObserver([&] {
        TRichPreviewForm* f = TRichPreviewForm::Instance();
        if (firstAt < 0 && f && f->CurrentPageIndex() > 0)
            firstAt = clock.nsecsElapsed();
    });
    int pages = 0;
    std::vector<double> firstMs;
    for (auto _ : state) {
        firstAt = -1;
        clock.start();
        engine.Preview(&viewer);
        pages = TRichPreviewForm::Instance()->LastPageIndex() + 1;
        if (firstAt >= 0)
            firstMs.push_back(firstAt / 1e6);
        state.PauseTiming();
        closePreview();
        state.ResumeTiming();
    }
    TRichPreviewForm::setPaintObserver({});
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    if (!firstMs.empty()) {
        std::sort(firstMs.begin(), firstMs.end());
        state.counters["first_page_ms"] = firstMs[firstMs.size() / 2];
    }
    state.counters["peak_rss_MB"] = peakRssKb() / 1024.0;
}
BENCHMARK(BM_PreviewFormatting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: the same run onto the (test) printer, with no page files or window.
void BM_PrintRunOnly(benchmark::State& state) {
    setup();
    TRichEdit viewer;
    viewer.LoadFromFile(QString::fromUtf8(documentPath(int(state.range(0)))));
    TRichPrinter engine;
    engine.SetShowProgress(false);
    for (auto _ : state)
        engine.PrintRichText(&viewer, 1);
    state.counters["pages"] = Printer::instance().testPagesPrinted();
    state.counters["pages_per_s"] = benchmark::Counter(double(Printer::instance().testPagesPrinted()) * state.iterations(),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintRunOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Paging with Page Up through the stored pages: each step loads, inflates and plays one page.
void BM_PreviewShowPage(benchmark::State& state) {
    setup();
    TRichEdit viewer;
    viewer.LoadFromFile(QString::fromUtf8(documentPath(int(state.range(0)))));
    TRichPrinter engine;
    engine.SetShowProgress(false);
    engine.Preview(&viewer);
    TRichPreviewForm* f = TRichPreviewForm::Instance();
    f->FormActivate();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (f->CurrentPageIndex() >= f->LastPageIndex())
            f->FormKeyDown(Qt::Key_Home);
        else
            f->ArrowButton2Click();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["pages"] = f->LastPageIndex() + 1;
    state.counters["peak_rss_MB"] = peakRssKb() / 1024.0;
    closePreview();
}
BENCHMARK(BM_PreviewShowPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
