// The viewer's text as callers see it: every line break counts as the two
// characters CR LF, in the whole text and in positions alike.
#pragma once

#include <QString>
#include <vector>

class QTextDocument;

namespace richedit {

// Maps document positions (one character per break) to text indexes (two per
// break) and back, by binary search over the breaks: fast on large documents.
class LineBreakIndex {
public:
    void rebuild(const QTextDocument& document);

    // Length of the text with CR LF breaks.
    int textLength() const { return int(raw_.size() + qsizetype(breaks_.size())); }
    int documentLength() const { return int(raw_.size()); }

    // Document position -> text index; positions past the end clamp to the end.
    int toTextIndex(int documentPosition) const;
    // Text index -> document position. An index between the CR and the LF of a
    // break maps after the break. Indexes outside the text clamp to it.
    int toDocumentPosition(int textIndex) const;

    // The text between two document positions, breaks written as CR LF.
    QString text(int documentFrom, int documentTo) const;
    QString text() const { return text(0, documentLength()); }

private:
    QString raw_;
    std::vector<int> breaks_; // document positions of the break characters, ascending
};

// True for the characters the document uses to break lines, paragraphs and table cells.
inline bool isLineBreakChar(char16_t c) {
    return c == 0x2029 || c == 0x2028 || c == 0xFDD0 || c == 0xFDD1;
}

} // namespace richedit
