/*
 * Parses the built-in table of other names for topics into an OtherNamesTable, and builds the
 * built-in one once, on first use, from a Qt resource.
 */
#include "search/othernames.h"

#include <QFile>

// Q_INIT_RESOURCE is called from the global namespace, so this wrapper sits outside search.
static void initSearchResources() {
    Q_INIT_RESOURCE(search);
}

namespace search {

OtherNamesTable parseOtherNames(QStringView text) {
    OtherNamesTable table;
    int lineNumber = 0;
    for (QStringView line : text.split(u'\n')) {
        ++lineNumber;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype space = line.indexOf(u' ');
        const qsizetype colon = line.indexOf(u':');
        bool ok = false;
        const int topic = space > 0 ? line.first(space).toInt(&ok) : -1;
        // An absent colon (-1) or one before the space fails too; "12 Heroin: H, smack" gives
        // topic 12, caption "Heroin" and names "H", "smack".
        if (!ok || topic < 0 || colon < space) {
            table.errors.append(QStringLiteral("line %1: expected \"N Caption: names\"").arg(lineNumber));
            continue;
        }
        // A repeated topic number reuses its entry: the caption is replaced and the names are
        // appended.
        OtherNamesTable::Entry& entry = table.topics[topic];
        entry.caption = line.mid(space + 1, colon - space - 1).trimmed().toString();
        for (QStringView name : line.mid(colon + 1).split(u','))
            if (!name.trimmed().isEmpty())
                entry.names.append(name.trimmed().toString());
    }
    return table;
}

const OtherNamesTable& builtInOtherNames() {
    static const OtherNamesTable table = [] {
        initSearchResources();
        QFile file(QStringLiteral(":/search/other_names.txt"));
        file.open(QIODevice::ReadOnly);
        return parseOtherNames(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

} // namespace search
