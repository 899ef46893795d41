// Search across all topics: an in-memory index of the topics' texts, their
// captions and other names, answering queries word by word. Every query word
// must occur in a topic, each as the start of a word, under the search fold.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace search {

struct TextRange {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// One topic as the index reads it. Positions are in `text`, which is the
// document's text as the viewer gives it (CR LF line breaks).
struct SearchDocument {
    int topic = -1;
    QString caption;
    QString text;
    std::vector<TextRange> headings; // heading lines in text, ascending
    QStringList otherNames;          // names people also use for the topic
    bool rankLast = false;           // a collection of the other topics: shown after them
};

struct SearchResult {
    int topic = -1;
    QString caption;
    int hitCount = 0;            // hits in the text plus hits in other names
    bool inCaption = false;      // the caption or another name matched
    bool inHeading = false;      // a heading matched
    TextRange firstHit{-1, 0};   // first hit in the text; start -1 when none
    QString snippet;             // the line around the first hit, shortened
    TextRange snippetHit{-1, 0}; // where that hit is in the snippet
    QStringList matchedOtherNames;
};

// The words of a query after the fold; empty when it has none.
QStringList queryWords(QStringView query);

// Every hit of the query's words in a text, ascending and not overlapping.
std::vector<TextRange> findHits(QStringView text, QStringView query);

class TopicIndex {
public:
    TopicIndex() = default;
    explicit TopicIndex(std::vector<SearchDocument> documents);

    // Topics that hold every word of the query, best first: hits in the
    // caption (or another name), then in headings, then in the body; then by
    // the number of hits; then by topic number.
    std::vector<SearchResult> search(QStringView query) const;

    const std::vector<SearchDocument>& documents() const { return documents_; }
    int wordCount() const { return int(vocabulary_.size()); }

private:
    enum class Field : unsigned char { Text, Caption, OtherName };
    struct Posting {
        int document;
        Field field;
        int which; // other-name index for OtherName
        TextRange range;
    };
    struct Word {
        QString folded;
        std::vector<Posting> postings;
    };

    std::vector<SearchDocument> documents_;
    std::vector<Word> vocabulary_; // sorted by the folded word
};

} // namespace search
