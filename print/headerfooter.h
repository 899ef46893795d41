// The small layout language of header and footer lines: columns separated by
// "|", each format column an optional alignment character and a width in the
// engine's unit.
#pragma once

#include <QString>
#include <QStringList>

namespace HeaderFooter {
enum class Alignment { Left, Right, Centre };

struct ColumnSpec {
    Alignment alignment = Alignment::Left;
    double width = 0; // in the engine's unit
};

// Every "|" ends a column; an empty text is one empty column.
QStringList splitColumns(const QString& text);
// One column spec; a missing or unreadable width is `defaultWidth`. Widths
// read with the user's decimal separator and with a point, so formats the
// program rewrote (always with a point) read under any locale.
ColumnSpec parseColumnSpec(const QString& spec, double defaultWidth);
} // namespace HeaderFooter
