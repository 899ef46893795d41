// `--search TEXT`: the ranked results of a search across all topics, as text.
#pragma once

#include <QString>

// Prints "topic<TAB>caption<TAB>hits" lines, best first; returns 0, or 1 when
// nothing is found.
int searchCommand(const QString& query);
