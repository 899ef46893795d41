// Reading the topics' documents for the search: each document's text as the
// viewer shows it, its caption (the title line) and where its headings are.
#pragma once

#include "search/topicindex.h"

#include <QByteArray>
#include <QString>

namespace search {

// The number of topics, and the topic that gathers all the others.
constexpr int kTopicCount = 62;
constexpr int kWholeCollectionTopic = 60;

// One document from its file's bytes (RTF, else plain text).
SearchDocument readSearchDocument(int topic, const QByteArray& bytes);
// Every topic's document from dataFolder/N.rtf, with the built-in other names;
// a topic whose file cannot be read is left out.
std::vector<SearchDocument> loadTopicDocuments(const QString& dataFolder);

} // namespace search
