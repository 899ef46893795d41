// Find Next over the whole-database document, as the main window runs it:
// the viewer's whole text, then the forward search from the selection's end.
#include "app/mainform.h"
#include "app/registration.h"
#include "app/textsearch.h"
#include "platform/finddialog.h"
#include "platform/richedit/trichedit.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

TForm1* mainWindow() {
    static TForm1* form = [] {
        registerAllComponents();
        TForm1::SetExecutableFolder(QStringLiteral(KDL_SOURCE_DIR));
        auto* f = new TForm1;
        f->resize(640, 480);
        f->show();
        f->SelectTopic(60);
        QCoreApplication::processEvents();
        return f;
    }();
    return form;
}

// A search that runs to the end of the document without a match: the worst case.
void BM_FindNextNoMatch(benchmark::State& state) {
    TForm1* form = mainWindow();
    form->FindDialog1->SetFindText(QStringLiteral("slovo, které v textu není"));
    for (auto _ : state) {
        form->RichEdit1->SetSelection(0, 0);
        form->FindDialog1Find();
    }
    state.counters["chars"] = form->RichEdit1->TextLength();
}
BENCHMARK(BM_FindNextNoMatch)->Unit(benchmark::kMillisecond);

// Successive matches of a common word, each search starting after the last.
void BM_FindNextSuccessive(benchmark::State& state) {
    TForm1* form = mainWindow();
    form->FindDialog1->SetFindText(QStringLiteral("heroin"));
    form->RichEdit1->SetSelection(0, 0);
    for (auto _ : state) {
        form->FindDialog1Find();
        if (form->RichEdit1->SelLength() == 0 || form->RichEdit1->SelStart() + 100 > form->RichEdit1->TextLength())
            form->RichEdit1->SetSelection(0, 0);
    }
}
BENCHMARK(BM_FindNextSuccessive)->Unit(benchmark::kMillisecond);

void BM_SearchOnly(benchmark::State& state) {
    TForm1* form = mainWindow();
    const QString text = form->RichEdit1->Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(findAsciiCaseless(text, u"slovo, které v textu není", 0));
}
BENCHMARK(BM_SearchOnly)->Unit(benchmark::kMillisecond);

} // namespace
