// Search across all topics: reading the documents, building the index over
// all 62 topics, and queries as the reader types them.
#include "search/topicdocuments.h"
#include "search/topicindex.h"

#include <benchmark/benchmark.h>

namespace {

const QString kData = QStringLiteral(KDL_SOURCE_DIR "/data");

const std::vector<search::SearchDocument>& documents() {
    static const auto docs = search::loadTopicDocuments(kData);
    return docs;
}

void BM_ReadDocuments(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(search::loadTopicDocuments(kData));
}
BENCHMARK(BM_ReadDocuments)->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        search::TopicIndex index(documents());
        benchmark::DoNotOptimize(index.wordCount());
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// The first search as the panel or --search pays for it: reading and indexing.
void BM_ReadAndBuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        search::TopicIndex index(search::loadTopicDocuments(kData));
        benchmark::DoNotOptimize(index.wordCount());
    }
}
BENCHMARK(BM_ReadAndBuildIndex)->Unit(benchmark::kMillisecond);

// Queries of one to three words, as typed: prefixes of growing length, without
// and with diacritics, common and rare words, other names.
const char* const kQueries[] = {
    "k",        "ko",         "kokain",          "ucinky",          "účinky závislost",
    "pernik",   "lysohlavka", "lysohlavka kop",  "riziko dávka",    "alkohol játra srdce",
    "zavislost", "a",         "psychoza uzkost", "tráva",           "heroin injekce hiv",
};

void BM_Query(benchmark::State& state) {
    static const search::TopicIndex index(documents());
    const QString query = QString::fromUtf8(kQueries[state.range(0)]);
    state.SetLabel(kQueries[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search(query));
}
BENCHMARK(BM_Query)->DenseRange(0, int(std::size(kQueries)) - 1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
