// The plain-text reader: what the viewer shows when a file is not RTF.
#include "platform/richedit/plaintextreader.h"

#include "platform/richedit/codepages.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

void readPlainText(const QByteArray& bytes, QTextDocument* document) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError())
        text = richedit::decodeCodePage(1250, view.data(), view.size());
    // Every kind of line end is one line break; characters Qt reserves for its own structure stay out.
    QString normalized;
    normalized.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\r') {
            normalized.append(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (u == 0x2029 || u == 0x2028) {
            normalized.append(u'\n');
        } else if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0) {
            continue;
        } else {
            normalized.append(QChar(u));
        }
    }
    document->clear();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.insertText(normalized);
}
