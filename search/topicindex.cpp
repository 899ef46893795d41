/*
 * Builds an in-memory word index over topic documents and answers prefix queries against it. The
 * constructor splits each document's text, caption and other names into folded words with
 * forEachWord and records a posting for every occurrence under that word's vocabulary entry. It
 * then sorts the vocabulary by folded text so that search can binary-search it. search folds the
 * query into distinct words and scans the vocabulary entries that start with each one, tallying
 * per document which query words matched and where. It keeps only documents that matched every
 * counted word, ranks them and builds a snippet around the first body hit. findHits applies the
 * same word splitting and prefix rule to any text, and all reported ranges are positions in the
 * unfolded text.
 */
#include "search/topicindex.h"

#include "search/fold.h"

#include <QHash>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace search {
namespace {

// Calls visit(foldedWord, originalRange) for each word of the text.
template <typename Visit>
void forEachWord(QStringView text, Visit&& visit) {
    // Words are found in the folded text, but each range is mapped back through the fold's origin
    // table, so a fold that changes lengths still yields positions in the original text.
    const FoldedText folded = foldWithOrigins(text);
    const int n = int(folded.text.size());
    int i = 0;
    while (i < n) {
        if (!isWordChar(folded.text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isWordChar(folded.text[i]))
            ++i;
        const int from = folded.origin[size_t(start)];
        // originEnd maps the folded end of the word back to the original text; the original length
        // is passed for the case where the word runs to the end.
        const int to = folded.originEnd(i, int(text.size()));
        visit(QStringView(folded.text).mid(start, i - start), TextRange{from, to - from});
    }
}

// A prefix longer than the word never matches: "wi" does not start with "win", while "window"
// does.
bool startsWithWord(QStringView word, QStringView prefix) {
    return word.size() >= prefix.size() && word.first(prefix.size()) == prefix;
}

// The ranges must be ascending and non-overlapping. upper_bound finds the first range starting
// after the position, so only the range before it can contain the position. With {0,5},{10,4},
// position 12 lands past both, and the previous range is {10,4}: 12 < 14, so it is inside.
// Position 7 stops at {10,4}, and the previous range {0,5} gives 7 < 5, which is false.
bool insideAny(const std::vector<TextRange>& ranges, int position) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), position,
                               [](int p, const TextRange& r) { return p < r.start; });
    return it != ranges.begin() && position < std::prev(it)->end();
}

// The line around the hit, at most about 90 characters, cut at spaces.
void makeSnippet(const QString& text, TextRange hit, SearchResult& result) {
    // Example: a hit at 100 of length 5 on a line spanning 0..300 first gives the window 68..161.
    // The start is then pushed forward to a word start and the end pulled back to a word end,
    // without crossing the hit.
    constexpr int kBefore = 32, kAfter = 56;
    int lineStart = hit.start, lineEnd = hit.end();
    while (lineStart > 0 && text[lineStart - 1] != u'\n' && text[lineStart - 1] != u'\r')
        --lineStart;
    while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
        ++lineEnd;
    int from = std::max(lineStart, hit.start - kBefore);
    int to = std::min(lineEnd, hit.end() + kAfter);
    // The window is only widened to a word boundary when it cuts into the line. If it already
    // starts at the line start, the text there is kept whole.
    if (from > lineStart)
        while (from < hit.start && !text[from - 1].isSpace())
            ++from;
    if (to < lineEnd)
        while (to > hit.end() && !text[to].isSpace())
            --to;
    // Spaces left at either edge are trimmed, but never past the hit itself.
    while (from < hit.start && text[from].isSpace())
        ++from;
    while (to > hit.end() && text[to - 1].isSpace())
        --to;
    const QString before = from > lineStart ? QStringLiteral("…") : QString();
    const QString after = to < lineEnd ? QStringLiteral("…") : QString();
    result.snippet = before + text.mid(from, to - from) + after;
    // The hit's offset in the snippet counts the leading ellipsis. With from 70 and hit start 100,
    // the offset is 1 + 100 - 70 = 31.
    result.snippetHit = {int(before.size()) + hit.start - from, hit.length};
}

} // namespace

// Only the first occurrence of each folded word is kept, so a repeated query word adds no extra
// bit or scan in search.
QStringList queryWords(QStringView query) {
    QStringList words;
    forEachWord(query, [&](QStringView word, TextRange) {
        if (!words.contains(word))
            words.append(word.toString());
    });
    return words;
}

// Hits come out ascending because forEachWord walks the text left to right. A text word counts
// once even if several query words start it, thanks to the break.
std::vector<TextRange> findHits(QStringView text, QStringView query) {
    const QStringList words = queryWords(query);
    std::vector<TextRange> hits;
    if (words.isEmpty())
        return hits;
    forEachWord(text, [&](QStringView word, TextRange range) {
        for (const QString& w : words)
            if (startsWithWord(word, w)) {
                hits.push_back(range);
                break;
            }
    });
    return hits;
}

TopicIndex::TopicIndex(std::vector<SearchDocument> documents) : documents_(std::move(documents)) {
    // Folded word -> its place in vocabulary_. The keys view the words'
    // own text, which stays put while the vector grows, so looking a word up
    // copies nothing.
    std::unordered_map<std::u16string_view, int> wordSlots;
    // Reserving up front keeps the map from rehashing as the vocabulary grows while it is being
    // built.
    wordSlots.reserve(32768);
    auto add = [&](int document, Field field, int which, QStringView text) {
        forEachWord(text, [&](QStringView word, TextRange range) {
            // This key views the temporary folded text inside forEachWord, so it is only used for
            // the lookup and is never stored.
            const std::u16string_view key(word.utf16(), size_t(word.size()));
            auto it = wordSlots.find(key);
            int slot;
            if (it != wordSlots.end()) {
                slot = it->second;
            } else {
                slot = int(vocabulary_.size());
                vocabulary_.push_back(Word{word.toString(), {}});
                const QString& own = vocabulary_.back().folded;
                // The stored key views the vocabulary entry's own copy rather than the temporary
                // folded text, which dies after the visit.
                wordSlots.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(own.constData()), size_t(own.size())), slot);
            }
            // Postings for a word are appended by document, and within a document in the order
            // text, caption, other names.
            vocabulary_[size_t(slot)].postings.push_back(Posting{document, field, which, range});
        });
    };
    for (int d = 0; d < int(documents_.size()); ++d) {
        const SearchDocument& doc = documents_[size_t(d)];
        add(d, Field::Text, 0, doc.text);
        add(d, Field::Caption, 0, doc.caption);
        for (int k = 0; k < doc.otherNames.size(); ++k)
            add(d, Field::OtherName, k, doc.otherNames[k]);
    }
    // Sorting moves the Word entries, but wordSlots is local and not used after this point, so its
    // views do not outlive the constructor. The sort is what lets search find a prefix with
    // lower_bound.
    std::sort(vocabulary_.begin(), vocabulary_.end(),
              [](const Word& a, const Word& b) { return a.folded < b.folded; });
}

std::vector<SearchResult> TopicIndex::search(QStringView query) const {
    const QStringList words = queryWords(query);
    std::vector<SearchResult> results;
    if (words.isEmpty() || documents_.empty())
        return results;
    struct Tally {
        unsigned wordsFound = 0; // one bit per query word (at most 32 words count)
        std::vector<TextRange> textHits;
        bool inCaption = false, inHeading = false;
        std::vector<int> otherNames;
        int otherNameHits = 0;
    };
    std::vector<Tally> tallies(documents_.size());
    // Only the first 32 query words fit in the bitmask. Any words after that are not used to
    // filter or count.
    const int counted = std::min<int>(int(words.size()), 32);
    for (int w = 0; w < counted; ++w) {
        const QString& prefix = words[w];
        // In sorted order, every word starting with the prefix follows the lower bound
        // contiguously. For "win", the scan covers "win", "window" and "winter" and stops at the
        // first word that does not start with it.
        auto it = std::lower_bound(vocabulary_.begin(), vocabulary_.end(), prefix,
                                   [](const Word& a, const QString& p) { return a.folded < p; });
        for (; it != vocabulary_.end() && startsWithWord(it->folded, prefix); ++it) {
            for (const Posting& p : it->postings) {
                Tally& t = tallies[size_t(p.document)];
                t.wordsFound |= 1u << w;
                switch (p.field) {
                case Field::Text:
                    t.textHits.push_back(p.range);
                    // A body hit counts as a heading hit when its start falls inside one of the
                    // document's heading ranges.
                    if (insideAny(documents_[size_t(p.document)].headings, p.range.start))
                        t.inHeading = true;
                    break;
                case Field::Caption:
                    t.inCaption = true;
                    break;
                case Field::OtherName:
                    // A match in another name ranks like a caption match and also adds to the hit
                    // count.
                    t.inCaption = true;
                    ++t.otherNameHits;
                    if (std::find(t.otherNames.begin(), t.otherNames.end(), p.which) == t.otherNames.end())
                        t.otherNames.push_back(p.which);
                    break;
                }
            }
        }
    }
    // For three words the mask is 0b111. For 32 it is all ones, because shifting 1u by 32 is
    // undefined.
    const unsigned all = counted == 32 ? ~0u : (1u << counted) - 1;
    for (size_t d = 0; d < tallies.size(); ++d) {
        Tally& t = tallies[d];
        if (t.wordsFound != all)
            continue;
        const SearchDocument& doc = documents_[d];
        // Two query words may both start the same word: it is one hit.
        std::sort(t.textHits.begin(), t.textHits.end(),
                  [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
        // After sorting by start, two query words that start the same text word leave identical
        // ranges, and this drops the duplicates.
        t.textHits.erase(std::unique(t.textHits.begin(), t.textHits.end(),
                                     [](const TextRange& a, const TextRange& b) { return a.start == b.start; }),
                         t.textHits.end());
        SearchResult r;
        r.topic = doc.topic;
        r.caption = doc.caption;
        // Other-name hits are not deduplicated, so two query words matching one other name count
        // twice.
        r.hitCount = int(t.textHits.size()) + t.otherNameHits;
        r.inCaption = t.inCaption;
        r.inHeading = t.inHeading;
        std::sort(t.otherNames.begin(), t.otherNames.end());
        for (int k : t.otherNames)
            r.matchedOtherNames.append(doc.otherNames[k]);
        // When matches are only in the caption or other names, firstHit stays {-1,0} and the
        // snippet stays empty.
        if (!t.textHits.empty()) {
            r.firstHit = t.textHits.front();
            makeSnippet(doc.text, r.firstHit, r);
        }
        results.push_back(std::move(r));
    }
    // The collection of all topics goes after the topics themselves.
    auto rankLast = [this](const SearchResult& r) {
        return std::any_of(documents_.begin(), documents_.end(),
                           [&](const SearchDocument& d) { return d.rankLast && d.topic == r.topic; });
    };
    // Ordering is: caption (or other name) matches first, then heading matches, then more hits,
    // then the lower topic number.
    std::stable_sort(results.begin(), results.end(), [&](const SearchResult& a, const SearchResult& b) {
        if (a.inCaption != b.inCaption)
            return a.inCaption;
        if (a.inHeading != b.inHeading)
            return a.inHeading;
        if (a.hitCount != b.hitCount)
            return a.hitCount > b.hitCount;
        return a.topic < b.topic;
    });
    // stable_partition moves rankLast documents to the end while keeping the ranking order within
    // each group.
    std::stable_partition(results.begin(), results.end(), [&](const SearchResult& r) { return !rankLast(r); });
    return results;
}

} // namespace search
