// Header and footer lines of the print engine: macros, fitting a text to its
// column, and placing the columns on the page.
#include "print/headerfooter.h"

#include "platform/printer.h"
#include "print/richprint.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace HeaderFooter {
// A text without '|' gives one column, and an empty text gives one empty column.
QStringList splitColumns(const QString& text) {
    return text.split(QLatin1Char('|'));
}

namespace {
// Tries the user's locale first, refusing group separators so that "1,000" is not read as a
// thousand, then the C locale; blank, unreadable, infinite or NaN text gives no width.
std::optional<double> readWidth(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QLocale user;
    user.setNumberOptions(user.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = user.toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

// An optional first character sets the alignment and the rest sets the width: "^1.5" is centred at
// 1.5, and ">" is right-aligned at the default width.
ColumnSpec parseColumnSpec(const QString& spec, double defaultWidth) {
    ColumnSpec column;
    column.width = defaultWidth;
    if (spec.isEmpty())
        return column;
    QString rest = spec;
    const QChar first = spec.at(0);
    if (first == '<' || first == '>' || first == '^') {
        column.alignment = first == '<'   ? Alignment::Left
                           : first == '>' ? Alignment::Right
                                          : Alignment::Centre;
        rest = spec.mid(1);
    }
    if (const std::optional<double> width = readWidth(rest))
        column.width = *width;
    return column;
}
} // namespace HeaderFooter

using namespace HeaderFooter;

// Searches from the start again after each replacement, which ends only because the value cannot
// bring the macro back.
QString TRichPrinter::ReplaceAll(const QString& macro, const QString& value, const QString& text) {
    // A value holding the macro would never stop replacing: leave the text as it is.
    if (value.contains(macro))
        return text;
    QString result = text;
    for (qsizetype at = result.indexOf(macro); at >= 0; at = result.indexOf(macro))
        result.replace(at, macro.size(), value);
    return result;
}

// The title goes in last, so macros written inside it stay as they are.
QString TRichPrinter::ExpandMacros(const QString& text) const {
    if (!text.contains(QLatin1String("{$")))
        return text;
    QString result = ReplaceAll(QStringLiteral("{$LINE}"), QString::number(lineCounter_), text);
    result = ReplaceAll(QStringLiteral("{$PAGE}"), QString::number(pageNumber_), result);
    result = ReplaceAll(QStringLiteral("{$DATE}"),
                        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), result);
    result = ReplaceAll(QStringLiteral("{$TIME}"),
                        QLocale().toString(QTime::currentTime(), QLocale::LongFormat), result);
    result = ReplaceAll(QStringLiteral("{$TITLE}"), Title(), result);
    return result;
}

// Returns the text when it fits, and otherwise its longest fitting prefix found by a binary search
// on length; a printer error leaves the text whole.
QString TRichPrinter::FitToWidth(const QString& text, int width) const {
    try {
        const Canvas& canvas = surface();
        const auto fits = [&](qsizetype length) {
            return unsigned(canvas.textWidth(text.left(length))) <= unsigned(width);
        };
        if (fits(text.size()))
            return text;
        // The longest prefix that fits, at least one character.
        qsizetype low = 1, high = text.size();
        while (low < high) {
            // Rounding middle up makes each pass shrink the range: for 10 characters of which 6
            // fit, middle runs 6, 8, 7 and 6 characters are kept.
            const qsizetype middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        return text.left(low);
    } catch (const EPrinter&) {
        return text;
    }
}

QList<TRichPrinter::PlacedColumn> TRichPrinter::LayoutFormattedLine(const QString& format,
                                                                    const QString& text) const {
    const QStringList specs = splitColumns(format), texts = splitColumns(text);
    int resolution = 600;
    try {
        resolution = Printer::instance().resolutionX();
    } catch (const EPrinter&) {
    }
    // Integer division: 600 dpi gives 6 pixels, 1200 gives 12, and below 600 there is none.
    const int padding = resolution / 600 * 6;
    QList<PlacedColumn> placed;
    int x = LeftOffsetPx();
    // Columns follow the format: surplus texts are dropped, missing ones print empty, and each
    // column starts where the previous one's device width ended.
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const ColumnSpec spec = parseColumnSpec(specs[i], defaultColumnWidth_);
        PlacedColumn column;
        column.columnX = x;
        column.columnWidth = ToDeviceX(spec.width);
        const int w = column.columnWidth;
        QString columnText = i < texts.size() ? texts[i] : QString();
        if (columnText.contains(QLatin1String("{$")))
            columnText = ExpandMacros(columnText);
        column.text = FitToWidth(columnText, w);
        try {
            column.textWidth = surface().textWidth(column.text);
            column.measured = true;
        } catch (const EPrinter&) {
            column.measured = false;
        }
        // For a 1000-pixel column and 400-pixel text, right alignment gives 600 and centre gives
        // 300.
        int offset = 0;
        if (spec.alignment == Alignment::Right)
            offset = w - column.textWidth;
        else if (spec.alignment == Alignment::Centre)
            offset = int(std::floor((w - column.textWidth) / 2.0));
        // Left- and right-aligned text moves off the column edge only when it leaves more room
        // than the padding; with padding 6, right-aligned text in that column lands at 594.
        if (column.textWidth < w - padding) {
            if (spec.alignment == Alignment::Right)
                offset -= padding;
            else if (spec.alignment == Alignment::Left)
                offset += padding;
        }
        column.textX = x + offset;
        placed.append(column);
        x += w;
    }
    return placed;
}

// Columns the printer could not measure are left out.
void TRichPrinter::PrintFormattedLine(const QString& format, const QString& text, int y) {
    for (const PlacedColumn& column : LayoutFormattedLine(format, text)) {
        if (!column.measured)
            continue;
        try {
            surface().textOut(column.textX, y, column.text);
        } catch (const EPrinter&) {
            // The page goes on without this column.
        }
    }
}

// Centres the line in the top margin: a 300 margin and a 50 line give row 125.
int TRichPrinter::HeaderRow() const {
    return int(std::nearbyint((TopOffsetPx() - lineHeight_) * 0.5));
}

int TRichPrinter::FooterRow() const {
    return TopOffsetPx() + AreaHeightPx() + (BottomOffsetPx() - lineHeight_) / 2;
}
