/*
 * Builds the topic index from the data folder beside the executable and runs one search. Each
 * result is printed as a tab-separated UTF-8 line; an empty result also writes a note to stderr
 * and returns 1.
 */
#include "app/searchcommand.h"

#include "app/mainform.h"
#include "search/topicdocuments.h"

#include <cstdio>

int searchCommand(const QString& query) {
    const search::TopicIndex index(search::loadTopicDocuments(TForm1::ExecutableFolder() + QStringLiteral("data")));
    const auto results = index.search(query);
    QByteArray out;
    for (const search::SearchResult& r : results)
        out += QStringLiteral("%1\t%2\t%3\n").arg(r.topic).arg(r.caption).arg(r.hitCount).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    if (results.empty()) {
        std::fprintf(stderr, "kolemdokola: nothing found for '%s'\n", qPrintable(query));
        return 1;
    }
    return 0;
}
