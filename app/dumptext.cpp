/*
 * Reads a document with the viewer's own file reader and writes its text to stdout as UTF-8 bytes;
 * a library Exception becomes a message on stderr and status 1.
 */
#include "app/dumptext.h"

#include "platform/exceptions.h"
#include "platform/richedit/trichedit.h"

#include <cstdio>

int dumpTextCommand(const QString& fileName) {
    try {
        const QByteArray text = TRichEdit::ReadFileText(fileName).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
