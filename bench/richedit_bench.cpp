// What a reader waits for in the viewer: opening a large document, paginating
// it for the printer, and mapping text positions (find, selection).
#include "platform/richedit/rtfreader.h"
#include "platform/richedit/textpositions.h"
#include "platform/richedit/trichedit.h"

#include <QFile>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <random>

namespace {

const QByteArray& documentBytes() {
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(KDL_BENCH_RTF));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing %s", KDL_BENCH_RTF);
        return file.readAll();
    }();
    return bytes;
}

// A4 at 600 dpi with the program's margins: 30 mm top, 25 mm bottom and left, 15 mm right.
QRect a4TextTwips() {
    const auto twips = [](double mm) { return int(mm * 1440 / 25.4); };
    return QRect(QPoint(twips(25), twips(30)), QPoint(twips(210 - 15), twips(297 - 25)));
}

void BM_ReadRtf(benchmark::State& state) {
    const QByteArray& bytes = documentBytes();
    for (auto _ : state) {
        QTextDocument document;
        readRtf(bytes, &document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond)->MinTime(3);

// A file of one million empty paragraphs (6 MB), read as --dump-text does:
// the document, then its text. Peak memory of the whole command is measured
// from outside (bench/dump_text.sh).
void BM_ReadMillionEmptyParagraphs(benchmark::State& state) {
    static const QByteArray bytes = "{\\rtf1\\ansi\r\n" + QByteArray("\\par\r\n").repeated(1'000'000) + "}";
    for (auto _ : state) {
        QTextDocument document;
        readRtf(bytes, &document);
        richedit::LineBreakIndex index;
        index.rebuild(document);
        benchmark::DoNotOptimize(index.text().size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadMillionEmptyParagraphs)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_LoadIntoViewer(benchmark::State& state) {
    TRichEdit edit;
    for (auto _ : state) {
        edit.LoadFromBytes(documentBytes());
        benchmark::DoNotOptimize(edit.TextLength());
    }
    state.SetBytesProcessed(state.iterations() * documentBytes().size());
}
BENCHMARK(BM_LoadIntoViewer)->Unit(benchmark::kMillisecond)->MinTime(3);

// The print engine's loop without drawing: lay out at 600 dpi and cut into pages.
void BM_PaginateA4At600Dpi(benchmark::State& state) {
    TRichEdit edit;
    edit.LoadFromBytes(documentBytes());
    const int n = edit.TextLength();
    TRichEdit::FormatRangeRequest request;
    request.rectTwips = a4TextTwips();
    int pages = 0;
    for (auto _ : state) {
        edit.ReleaseFormatCache();
        pages = 0;
        int p = 0;
        do {
            request.firstChar = p;
            p = edit.FormatRange(request, false);
            ++pages;
        } while (p < n && p != -1 && p > request.firstChar);
        edit.ReleaseFormatCache();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateA4At600Dpi)->Unit(benchmark::kMillisecond)->MinTime(5);

void BM_MapPositions(benchmark::State& state) {
    QTextDocument document;
    readRtf(documentBytes(), &document);
    richedit::LineBreakIndex index;
    index.rebuild(document);
    std::mt19937 random(7);
    std::vector<int> indexes(4096);
    for (int& i : indexes)
        i = int(random() % unsigned(index.textLength()));
    size_t k = 0;
    for (auto _ : state) {
        const int position = index.toDocumentPosition(indexes[k++ & 4095]);
        benchmark::DoNotOptimize(index.toTextIndex(position));
    }
    state.SetLabel("text index -> position -> text index");
}
BENCHMARK(BM_MapPositions);

// Selection calls as the find command makes them, on the loaded viewer.
void BM_SetSelectionAndReadIt(benchmark::State& state) {
    TRichEdit edit;
    edit.LoadFromBytes(documentBytes());
    std::mt19937 random(7);
    const int n = edit.TextLength();
    for (auto _ : state) {
        edit.SetSelection(int(random() % unsigned(n)), 5);
        benchmark::DoNotOptimize(edit.SelStart() + edit.SelLength());
    }
}
BENCHMARK(BM_SetSelectionAndReadIt)->Unit(benchmark::kMicrosecond);

} // namespace
