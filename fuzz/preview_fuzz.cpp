// Fuzz target: any bytes as a compressed preview page file, inflated the way
// the preview loads a page and then loaded and played as a page image.
#include "preview/zlibstreams.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cstdint>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream source(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TMemoryStream plain;
    try {
        TDecompressionStream z(source);
        char buffer[4096];
        int64_t n;
        // A page is a few kilobytes; a bomb stops at 8 MB.
        while ((n = z.Read(buffer, sizeof buffer)) > 0 && plain.Bytes().size() < (8 << 20))
            plain.Write(buffer, n);
    } catch (const Exception&) {
        return 0; // damaged data: the preview reports "error"
    }
    QByteArray bytes = plain.Bytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPicture picture;
    if (!picture.load(&buffer))
        return 0;
    QImage image(64, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.01, 0.01);
    painter.drawPicture(0, 0, picture);
    return 0;
}
