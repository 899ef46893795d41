// The search across all topics without any window: the fold, word-prefix and
// multi-word matching, ranking, snippets, the other-names table, and reading
// the shipped documents for the index.
#include "search/fold.h"
#include "search/othernames.h"
#include "search/topicdocuments.h"
#include "search/topicindex.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace search;

namespace {

// One input string and its expected fold, both as UTF-8.
struct FoldCase {
    const char* text;
    const char* folded;
};

TEST(SearchFold, FoldsEveryLetterTheSameWay) {
    const FoldCase cases[] = {
        {"účinky", "ucinky"},
        {"ÚČINKY", "ucinky"},
        {"ucinky", "ucinky"},
        {"Lysohlávka", "lysohlavka"},
        {"řeřicha Ř", "rericha r"},
        {"kůň Ů", "kun u"},
        {"Straße STRASSE", "strasse strasse"},
        {"\xef\xac\x81lm \xef\xac\x82ow", "film flow"}, // ﬁ, ﬂ ligatures
        {"KONOPĺ Ľ ő ę", "konopl l o e"},
        {"Ωμέγα", "ωμεγα"},
        {"e\xcc\x81", "e"}, // e + combining acute
        {"\xcc\x81\xcc\x8c", ""},  // combining marks alone
        {"x2C-B 25", "x2c-b 25"},
    };
    // The cases cover case, diacritics, ß expanding to two letters, ligatures, Greek, combining
    // marks, and digits and punctuation, which the fold keeps.
    for (const FoldCase& c : cases)
        EXPECT_EQ(fold(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

TEST(SearchFold, KeepsTheOriginOfEveryFoldedCharacter) {
    const QString text = QStringLiteral("aß\u00e9\U0001D400");
    // origin maps each folded character to its index in the original: ß folds to "ss", so both s
    // carry origin 1, and é at index 2 becomes e with origin 2.
    const FoldedText f = foldWithOrigins(text);
    EXPECT_EQ(f.text, QStringLiteral("asse") + fold(QStringLiteral("\U0001D400")));
    // The last character lies outside the BMP and takes two UTF-16 units at indices 3 and 4; the
    // first character of its fold has origin 3, and only these five origins are compared.
    const std::vector<int> want{0, 1, 1, 2, 3};
    EXPECT_EQ(std::vector<int>(f.origin.begin(), f.origin.begin() + 5), want);
}

// The text searched, the query, and the hit ranges expected in the original text.
struct HitCase {
    const char* text;
    const char* query;
    std::vector<TextRange> hits;
};

// Hits cover whole words of the original: "kokain" matches "kokainu" at 0 with length 7 and
// "kokainem" at 10 with length 8, not only six letters.
TEST(SearchMatching, WordsArePrefixesUnderTheFold) {
    const HitCase cases[] = {
        {"kokainu a kokainem", "kokain", {{0, 7}, {10, 8}}},
        {"Účinky", "ucinky", {{0, 6}}},
        {"účinky", "ÚČINKY", {{0, 6}}},
        {"pokokain", "kokain", {}},            // inside a word: not a word start
        {"Lysohlávka kopinatá", "lysohl kop", {{0, 10}, {11, 8}}},
        {"Straße", "strasse", {{0, 6}}},
        {"anything", "\xcc\x81", {}},          // a query of marks alone finds nothing
        {"anything", "  ,. ", {}},
    };
    for (const HitCase& c : cases) {
        const auto hits = findHits(QString::fromUtf8(c.text), QString::fromUtf8(c.query));
        EXPECT_EQ(hits, c.hits) << c.text << " / " << c.query;
    }
}

// Builds a document whose text starts with the caption on its own line, then the body; otherNames
// defaults to none.
SearchDocument doc(int topic, const QString& caption, const QString& body, QStringList otherNames = {}) {
    SearchDocument d;
    d.topic = topic;
    d.caption = caption;
    d.text = caption + QStringLiteral("\r\n") + body;
    d.otherNames = std::move(otherNames);
    return d;
}

SearchDocument withHeading(SearchDocument d, const QString& heading) {
    // The heading starts after the CR LF appended below: for "Stimulanty\r\nnic", 15 characters
    // long, it starts at 17.
    const int at = int(d.text.size()) + 2;
    d.text += QStringLiteral("\r\n") + heading + QStringLiteral("\r\nend");
    d.headings.push_back({at, int(heading.size())});
    return d;
}

// Six topics so each ranking rule decides one place: 3 has kokain in its caption, 2 in a heading,
// 1 four body hits, 4 one, 5 only other names, and 6 is marked to rank last.
TopicIndex fixtureIndex() {
    std::vector<SearchDocument> docs;
    docs.push_back(doc(1, QStringLiteral("Úvod"), QStringLiteral("kokain kokain kokain kokain, účinky")));
    docs.push_back(withHeading(doc(2, QStringLiteral("Stimulanty"), QStringLiteral("nic")), QStringLiteral("Kokainové účinky")));
    docs.push_back(doc(3, QStringLiteral("Kokain"), QStringLiteral("Bílý prášek, kokainem se šňupe.")));
    docs.push_back(doc(4, QStringLiteral("Jiné"), QStringLiteral("kokainu účinky")));
    docs.push_back(doc(5, QStringLiteral("Metamfetamin"), QStringLiteral("Stimulant."), {QStringLiteral("perník"), QStringLiteral("pervitin")}));
    SearchDocument all = doc(6, QStringLiteral("Celá databáze"), QStringLiteral("kokain kokain kokain kokain kokain kokain"));
    // rankLast puts this topic after the rest even with six hits, more than any other topic.
    all.rankLast = true;
    docs.push_back(all);
    return TopicIndex(std::move(docs));
}

std::vector<int> topicsOf(const std::vector<SearchResult>& results) {
    std::vector<int> topics;
    for (const SearchResult& r : results)
        topics.push_back(r.topic);
    return topics;
}

TEST(SearchRanking, CaptionThenHeadingThenBodyThenCount) {
    const TopicIndex index = fixtureIndex();
    const auto results = index.search(u"kokain");
    // 3: caption; 2: heading; 1 (4 hits) before 4 (1 hit); the collection last.
    EXPECT_EQ(topicsOf(results), (std::vector<int>{3, 2, 1, 4, 6}));
    // Topic 3 has two hits: "Kokain" in the caption and "kokainem" in the body.
    EXPECT_EQ(results[0].hitCount, 2);
    EXPECT_TRUE(results[0].inCaption);
    EXPECT_TRUE(results[1].inHeading);
    EXPECT_EQ(results[2].hitCount, 4);
}

TEST(SearchRanking, EveryWordIsRequired) {
    const TopicIndex index = fixtureIndex();
    // Only topics with both words remain: 3, 5 and 6 lack a word starting with "ucinky".
    EXPECT_EQ(topicsOf(index.search(u"kokain ucinky")), (std::vector<int>{2, 1, 4}));
    // "bily" matches "Bílý" in topic 3 only; the capitals of KOKAIN fold to lower case.
    EXPECT_EQ(topicsOf(index.search(u"KOKAIN bily")), (std::vector<int>{3}));
    // No topic has both words: perník is an other name of topic 5, which lacks kokain.
    EXPECT_TRUE(index.search(u"kokain perník").empty());
    EXPECT_TRUE(index.search(u"").empty());
    // A lone combining mark folds to nothing, so like the empty query it finds nothing.
    EXPECT_TRUE(index.search(u"\u0301").empty());
    // Two query words starting the same text word make one hit, not two.
    EXPECT_EQ(index.search(u"ko kokain")[0].hitCount, 2);
}

TEST(SearchRanking, OtherNamesFindTheirTopic) {
    const TopicIndex index = fixtureIndex();
    // "pernik" without diacritics matches "perník" through the fold.
    const auto results = index.search(u"pernik");
    ASSERT_EQ(topicsOf(results), (std::vector<int>{5}));
    EXPECT_EQ(results[0].matchedOtherNames, QStringList{QStringLiteral("perník")});
    EXPECT_TRUE(results[0].inCaption);
    // The match is in an other name, not in the text, so firstHit has no position and start is -1,
    // while inCaption is set.
    EXPECT_EQ(results[0].firstHit.start, -1);
    // "per" is a prefix of both names, so both are listed, in table order.
    EXPECT_EQ(index.search(u"per")[0].matchedOtherNames,
              (QStringList{QStringLiteral("perník"), QStringLiteral("pervitin")}));
}

TEST(SearchRanking, FirstHitAndSnippetPointAtTheOriginalText) {
    const TopicIndex index = fixtureIndex();
    // Mixed case and no diacritics still match "šňupe" in topic 3's body.
    const auto results = index.search(u"sNUPE");
    ASSERT_EQ(results.size(), 1u);
    const SearchResult& r = results[0];
    // documents()[2] is topic 3, the third document pushed by the fixture.
    const QString text = index.documents()[2].text;
    EXPECT_EQ(text.mid(r.firstHit.start, r.firstHit.length), QStringLiteral("šňupe"));
    EXPECT_EQ(r.snippet.mid(r.snippetHit.start, r.snippetHit.length), QStringLiteral("šňupe"));
    // The snippet must carry no CR from the text's CR LF breaks.
    EXPECT_FALSE(r.snippet.contains(u'\r'));
}

TEST(SearchRanking, LongLinesAreShortenedAroundTheHit) {
    QString body;
    // Forty words of seven or eight characters, 310 in all, on each side of the hit make one line
    // over 600 characters long.
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("slovo%1 ").arg(i);
    std::vector<SearchDocument> docs{doc(0, QStringLiteral("Dlouhý"), body + QStringLiteral("hledané ") + body)};
    const TopicIndex index(std::move(docs));
    const SearchResult r = index.search(u"hledane").at(0);
    EXPECT_LT(r.snippet.size(), 110);
    // Ellipses at both ends mark text cut before and after the hit.
    EXPECT_TRUE(r.snippet.startsWith(QStringLiteral("…")));
    EXPECT_TRUE(r.snippet.endsWith(QStringLiteral("…")));
    // snippetHit points into the shortened snippet, not into the document text.
    EXPECT_EQ(r.snippet.mid(r.snippetHit.start, r.snippetHit.length), QStringLiteral("hledané"));
}

TEST(OtherNames, TableLinesAndErrors) {
    // Blank and # lines are skipped; "x Bad: a" with no number and "no colon" are the two errors,
    // and spaces and the empty name after the last comma are dropped.
    const OtherNamesTable t = parseOtherNames(
        u"# comment\n20 Metamfetamin: perník, pervitin ,\n\nx Bad: a\n54 Kysličník dusný: racek\nno colon\n");
    ASSERT_EQ(t.topics.size(), 2);
    EXPECT_EQ(t.topics[20].caption, QStringLiteral("Metamfetamin"));
    EXPECT_EQ(t.topics[20].names, (QStringList{QStringLiteral("perník"), QStringLiteral("pervitin")}));
    EXPECT_EQ(t.topics[54].names, QStringList{QStringLiteral("racek")});
    EXPECT_EQ(t.errors.size(), 2);
}

// KDL_SOURCE_DIR comes from the build; the shipped topic files are read from its data folder.
const QString kDataFolder = QStringLiteral(KDL_SOURCE_DIR "/data");

TEST(OtherNames, BuiltInTableNamesTheShippedTopics) {
    const OtherNamesTable& t = builtInOtherNames();
    EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join(u'\n').toStdString();
    const auto documents = loadTopicDocuments(kDataFolder);
    // One document per topic, indexed by topic number, which the caption check below relies on.
    ASSERT_EQ(int(documents.size()), kTopicCount);
    for (auto it = t.topics.constBegin(); it != t.topics.constEnd(); ++it) {
        // Each table key must be a topic number and its caption the loaded document's caption, so
        // renaming a topic makes this test fail.
        ASSERT_LT(it.key(), kTopicCount);
        EXPECT_EQ(documents[size_t(it.key())].caption, it.value().caption) << it.key();
    }
    const TopicIndex index(loadTopicDocuments(kDataFolder));
    const struct {
        const char* name;
        const char* caption;
    } expected[] = {
        {"pernik", "Metamfetamin"},   {"Pervitin", "Metamfetamin"}, {"tráva", "Marihuana"},
        {"ecko", "MDMA (Exstasy)"},   {"houbičky", "Lysohlávka kopinatá"},
        {"racek", "Kysličník dusný"},
    };
    // Each other name, with or without diacritics or capitals, must bring its topic to the top of
    // the results.
    for (const auto& e : expected) {
        const auto results = index.search(QString::fromUtf8(e.name));
        ASSERT_FALSE(results.empty()) << e.name;
        EXPECT_EQ(results[0].caption, QString::fromUtf8(e.caption)) << e.name;
    }
}

TEST(TopicDocuments, TextCaptionAndHeadingsAsTheViewerShowsThem) {
    // A bold \fs40 title, a body at \fs24 with one bold word, a bold \fs28 subheading, then more
    // body, all in code page 1250.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}"
                           "\\pard\\plain\\fs40\\b N\\'e1zev\\par"
                           "\\pard\\plain\\fs24 Text o \\b tu\\'e8n\\'e9\\b0  v\\'ecci.\\par"
                           "\\pard\\plain\\fs28\\b Kapitola\\par"
                           "\\pard\\plain\\fs24 Dal\\'9a\\'ed text a je\\'9at\\'ec text.\\par}";
    const SearchDocument d = readSearchDocument(7, rtf);
    EXPECT_EQ(d.topic, 7);
    EXPECT_EQ(d.caption, QStringLiteral("Název"));
    EXPECT_TRUE(d.text.startsWith(QStringLiteral("Název\r\nText o tučné věci.\r\nKapitola\r\n")));
    ASSERT_EQ(d.headings.size(), 2u);
    // The title and the subheading are headings while the bold word inside the body is not;
    // headings are ranges into text.
    EXPECT_EQ(d.text.mid(d.headings[0].start, d.headings[0].length), QStringLiteral("Název"));
    EXPECT_EQ(d.text.mid(d.headings[1].start, d.headings[1].length), QStringLiteral("Kapitola"));
}

TEST(TopicDocuments, ShippedDocumentsFindCzechWordsWithoutDiacritics) {
    const TopicIndex index(loadTopicDocuments(kDataFolder));
    const auto results = index.search(u"lysohlavka");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].topic, 27);
    // The whole-collection topic ranks last whenever it matches.
    EXPECT_EQ(results.back().topic, kWholeCollectionTopic);
    // Every first hit points at a word that folds to the query's start.
    for (const SearchResult& r : index.search(u"ucinky")) {
        // Results found only through other names have start -1 and no text to check.
        if (r.firstHit.start < 0)
            continue;
        const QString& text = index.documents()[size_t(r.topic)].text;
        EXPECT_TRUE(fold(text.mid(r.firstHit.start, r.firstHit.length)).startsWith(u"ucinky")) << r.topic;
    }
}

TEST(TopicDocuments, MissingFilesAreLeftOut) {
    // A folder that does not exist gives no documents and no exception.
    EXPECT_TRUE(loadTopicDocuments(QStringLiteral("/nonexistent-folder")).empty());
}

} // namespace
