// Fuzz target: any bytes through the viewer's two-stage reading, the CR LF
// position index and a pagination at printer resolution.
#include "platform/richedit/pageformatter.h"
#include "platform/richedit/rtfreader.h"
#include "platform/richedit/textpositions.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

// The font library keeps its pattern caches for the life of the process: not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // decoder chatter
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Qt trims its font caches from timers: give them an event loop now and then.
    static int runs = 0;
    if (++runs % 64 == 0)
        QCoreApplication::processEvents();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    readRtfOrPlainText(bytes, &document);

    richedit::LineBreakIndex index;
    index.rebuild(document);
    const QString text = index.text();
    if (text.size() != index.textLength())
        abort();
    for (int i = 0; i <= index.textLength(); i += 7) {
        if (index.toTextIndex(index.toDocumentPosition(i)) < i)
            abort();
    }

    // Paginate the whole text on small pages; every round must make progress.
    richedit::PageFormatter formatter(&document);
    richedit::PageFormatter::Request request;
    request.dpiX = request.dpiY = 300;
    request.rectTwips = QRect(720, 720, 4320, 2880); // 3 x 2 inches
    QImage page(1000, 700, QImage::Format_RGB32);
    QPainter painter(&page);
    request.painter = &painter;
    const int end = index.documentLength();
    int position = 0, rounds = 0;
    while (position < end && rounds < 10000) {
        request.firstPosition = position;
        const int next = formatter.format(request, rounds < 3);
        if (next <= position)
            abort();
        position = next;
        ++rounds;
    }
    return 0;
}
