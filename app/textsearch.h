// The document search: forward, folding only the ASCII letters a-z to
// capitals, so "heroin" finds "HEROIN" but "č" does not find "Č".
#pragma once

#include <QString>
#include <QStringView>

// `text` with a-z changed to A-Z and everything else kept.
QString foldAsciiUpper(QStringView text);
// Offset of the first occurrence of `needle` in `haystack` from `from` on,
// comparing ASCII letters without case; -1 when there is none or needle is empty.
qsizetype findAsciiCaseless(QStringView haystack, QStringView needle, qsizetype from = 0);
