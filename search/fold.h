// The fold the search compares with: every letter decomposed, its combining
// marks dropped and its case folded, so "ÚČINKY", "účinky" and "ucinky" agree.
// Text and query always go through the same fold.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace search {

// Folded text, and for each of its characters the index of the character of
// the original text it came from (so a match maps back to the original).
struct FoldedText {
    QString text;
    std::vector<int> origin;
    // Original index just past the folded range [from, to).
    int originEnd(int to, int originalLength) const {
        return to < int(origin.size()) ? origin[size_t(to)] : originalLength;
    }
};

QString fold(QStringView text);
FoldedText foldWithOrigins(QStringView text);

// Letters and digits make words; everything else separates them.
bool isWordChar(QChar c);

} // namespace search
