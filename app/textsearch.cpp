/*
 * Folds a-z to A-Z one UTF-16 unit at a time, and searches forward by folding the needle once
 * while leaving the haystack unfolded, so a search copies nothing the size of the document.
 */
#include "app/textsearch.h"

namespace {
inline char16_t foldChar(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}
} // namespace

QString foldAsciiUpper(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const char16_t* s = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = foldChar(s[i]);
    return out;
}

qsizetype findAsciiCaseless(QStringView haystack, QStringView needle, qsizetype from) {
    if (needle.isEmpty() || from < 0 || from > haystack.size())
        return -1;
    const QString n = foldAsciiUpper(needle);
    const char16_t* h = haystack.utf16();
    const char16_t* p = reinterpret_cast<const char16_t*>(n.utf16());
    const qsizetype m = n.size();
    const char16_t first = p[0];
    // With needle "heroin" folded to "HEROIN", first is 'H' and firstLower 'h', so most positions
    // are rejected without folding.
    const char16_t firstLower = (first >= u'A' && first <= u'Z') ? char16_t(first + 32) : first;
    // Stopping at i + m <= size keeps h[i + j] in bounds.
    for (qsizetype i = from; i + m <= haystack.size(); ++i) {
        const char16_t c = h[i];
        if (c != first && c != firstLower)
            continue;
        qsizetype j = 1;
        while (j < m && foldChar(h[i + j]) == p[j])
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}
