// The plain-text reader: bytes that are not RTF, shown line by line.
#pragma once

#include <QByteArray>

class QTextDocument;

// Replaces the document's content with the bytes as plain text: UTF-8 when they are
// valid UTF-8, else cp1250; LF, CR and CR LF each end a line.
void readPlainText(const QByteArray& bytes, QTextDocument* document);
