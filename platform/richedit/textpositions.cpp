/*
 * Maps between document positions, where each break character counts once, and text indexes, where
 * it counts as CR LF. rebuild copies the document's raw text and records its break positions in
 * ascending order. Every other method reads only that copy, so rebuild must run again after the
 * document changes.
 */
#include "platform/richedit/textpositions.h"

#include <QTextDocument>
#include <algorithm>

namespace richedit {

void LineBreakIndex::rebuild(const QTextDocument& document) {
    raw_ = document.toRawText();
    breaks_.clear();
    const char16_t* text = reinterpret_cast<const char16_t*>(raw_.constData());
    const qsizetype size = raw_.size();
    for (qsizetype i = 0; i < size; ++i)
        if (isLineBreakChar(text[i]))
            breaks_.push_back(int(i));
}

// Each break before the position adds one character, and lower_bound counts the breaks strictly
// before it. With a break at 2, position 3 maps to 3 + 1 = 4.
int LineBreakIndex::toTextIndex(int documentPosition) const {
    const int position = std::clamp(documentPosition, 0, documentLength());
    const auto before = std::lower_bound(breaks_.begin(), breaks_.end(), position) - breaks_.begin();
    return position + int(before);
}

int LineBreakIndex::toDocumentPosition(int textIndex) const {
    const int index = std::clamp(textIndex, 0, textLength());
    // Break k starts at text index breaks_[k] + k; count the breaks that end at or before index.
    size_t low = 0, high = breaks_.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        // The test only turns true once as mid grows, so the binary search holds. With a break at
        // 2, index 3 (its LF) fails 2 + 0 + 2 <= 3 and maps to 3, which is after the break.
        if (breaks_[mid] + int(mid) + 2 <= index)
            low = mid + 1;
        else
            high = mid;
    }
    return std::min(index - int(low), documentLength());
}

QString LineBreakIndex::text(int documentFrom, int documentTo) const {
    const int from = std::clamp(documentFrom, 0, documentLength());
    const int to = std::clamp(documentTo, from, documentLength());
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), from);
    const auto last = std::lower_bound(first, breaks_.end(), to);
    QString result;
    result.reserve(to - from + (last - first));
    int at = from;
    for (auto it = first; it != last; ++it) {
        result.append(QStringView(raw_).sliced(at, *it - at));
        result.append(u"\r\n");
        at = *it + 1;
    }
    result.append(QStringView(raw_).sliced(at, to - at));
    return result;
}

} // namespace richedit
