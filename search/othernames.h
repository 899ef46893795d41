// The table of other names for topics (street and slang names, brand names):
// content/other_names.txt, built into the program.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace search {

struct OtherNamesTable {
    struct Entry {
        QString caption; // the topic's caption as the table writes it
        QStringList names;
    };
    QMap<int, Entry> topics;
    QStringList errors; // lines that could not be read, with their numbers
};

// Reads "N Caption: name, name, …" lines; "#" starts a comment line.
OtherNamesTable parseOtherNames(QStringView text);
// The table built into the program.
const OtherNamesTable& builtInOtherNames();

} // namespace search
