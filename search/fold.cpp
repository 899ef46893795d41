#include "search/fold.h"

#include <QHash>

#include <string>

namespace search {
namespace {

// The fold of one code point outside ASCII; kept once computed, as the
// documents use only a few hundred distinct characters.
const QString& foldCodePoint(char32_t c) {
    static QHash<char32_t, QString> cache;
    auto it = cache.constFind(c);
    if (it != cache.constEnd())
        return *it;
    // Compatibility decomposition also splits ligatures ("ﬁ" -> "fi").
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString out;
    for (const char32_t part : decomposed.toUcs4()) {
        const QChar::Category category = QChar::category(part);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        const char32_t folded = QChar::toCaseFolded(part);
        // Full case folding turns the sharp s into "ss"; Qt's fold is one to one.
        if (folded == U'\u00DF' || folded == U'\u1E9E')
            out += QStringLiteral("ss");
        else
            out += QString::fromUcs4(&folded, 1);
    }
    return *cache.insert(c, out);
}

template <typename Sink>
void foldInto(QStringView text, Sink&& sink) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            sink(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c), i);
            continue;
        }
        char32_t codePoint = c;
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            codePoint = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            width = 2;
        }
        for (const QChar part : foldCodePoint(codePoint))
            sink(part, i);
        i += width - 1;
    }
}

} // namespace

QString fold(QStringView text) {
    QString out;
    out.reserve(text.size());
    foldInto(text, [&](QChar c, qsizetype) { out += c; });
    return out;
}

FoldedText foldWithOrigins(QStringView text) {
    // Written straight into buffers: this runs over every document's text.
    std::u16string folded;
    folded.reserve(size_t(text.size()) + 16);
    FoldedText out;
    out.origin.reserve(size_t(text.size()) + 16);
    foldInto(text, [&](QChar c, qsizetype from) {
        folded.push_back(c.unicode());
        out.origin.push_back(int(from));
    });
    out.text = QString::fromUtf16(folded.data(), qsizetype(folded.size()));
    return out;
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

} // namespace search
