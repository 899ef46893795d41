/*
 * Builds one SearchDocument per topic file. It reads the RTF into a QTextDocument, takes the plain
 * text from a LineBreakIndex, and finds headings by comparing each all-bold line's size with the
 * body size. It also attaches the topic's other names from the built-in table.
 */
#include "search/topicdocuments.h"

#include "platform/richedit/rtfreader.h"
#include "platform/richedit/textpositions.h"
#include "search/othernames.h"

#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

namespace search {
namespace {

// True only if the block has a non-blank fragment and every one is bold. Blank fragments are
// ignored, so trailing plain spaces don't matter. *size is raised to the largest bold point size.
bool allBold(const QTextBlock& block, qreal* size) {
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (it.fragment().text().trimmed().isEmpty())
            continue;
        if (format.fontWeight() < QFont::Bold)
            return false;
        *size = std::max(*size, format.fontPointSize());
        any = true;
    }
    return any;
}

// The point size most of the text is written in.
qreal bodySize(const QTextDocument& document) {
    // Counts characters per point size. With 900 at 10pt and 60 at 14pt the body is 10. Ties go to
    // whichever size the hash visits first.
    QHash<qreal, int> characters;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            characters[it.fragment().charFormat().fontPointSize()] += int(it.fragment().length());
    qreal best = 0;
    int most = -1;
    for (auto it = characters.constBegin(); it != characters.constEnd(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return best;
}

} // namespace

SearchDocument readSearchDocument(int topic, const QByteArray& bytes) {
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    readRtfOrPlainText(bytes, &document);
    richedit::LineBreakIndex breaks;
    breaks.rebuild(document);

    SearchDocument out;
    out.topic = topic;
    out.text = breaks.text();
    // A heading is a line written all in bold, larger than the body text.
    const qreal body = bodySize(document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text().trimmed();
        if (line.isEmpty())
            continue;
        // The caption is the first non-empty line, bold or not.
        if (out.caption.isEmpty())
            out.caption = line;
        qreal size = 0;
        if (allBold(block, &size) && size > body) {
            const int start = breaks.toTextIndex(block.position());
            // Minus one leaves out the block's closing separator. Both ends are mapped into the
            // plain text's indices.
            const int end = breaks.toTextIndex(block.position() + block.length() - 1);
            out.headings.push_back({start, end - start});
        }
    }
    return out;
}

std::vector<SearchDocument> loadTopicDocuments(const QString& dataFolder) {
    const OtherNamesTable& names = builtInOtherNames();
    std::vector<SearchDocument> documents;
    documents.reserve(kTopicCount);
    const QString folder = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
    for (int topic = 0; topic < kTopicCount; ++topic) {
        QFile file(folder + QString::number(topic) + QStringLiteral(".rtf"));
        // Missing files are skipped, so a document's index need not equal its topic.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        SearchDocument doc = readSearchDocument(topic, file.readAll());
        // A topic missing from the table gets an empty list.
        doc.otherNames = names.topics.value(topic).names;
        doc.rankLast = topic == kWholeCollectionTopic;
        documents.push_back(std::move(doc));
    }
    return documents;
}

} // namespace search
