// The geometry of docks, apart from the widgets that show it: the layout pass
// that puts a dock's bars into rows, the row a dropped bar joins, the zone
// around a dock that offers it as a drag target, and the floating caption's
// shortened text. Plain values in, plain values out, so that tests and the
// fuzz target can run them on their own.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

class QFontMetrics;

namespace docklayout {

// One docked bar as the layout pass sees it. `length` is its outer size along
// the dock, `dockedSize` the thickness it asks of its row.
struct Bar {
    int row = 0;
    int pos = -1;
    int length = 0;
    int dockedSize = 0;
    bool fullSize = false;
    // The caller's own tag, carried through the reordering.
    int id = 0;
    // Filled by the pass: the bar's bounds in the dock's client area.
    QRect bounds;
};

struct Arrangement {
    // The largest docked size of each row (at least 8).
    QVector<int> rowSizes;
    // The dock's client thickness across its rows.
    int thickness = 0;
};

// The layout pass: sorts the bars by row and position, drops empty rows,
// gives a full-size bar a row of its own, lays overlapping bars end to end,
// slides an overhanging row back to the dock's edge and places every bar.
// `bars` is reordered into the sorted order and updated in place.
Arrangement arrangeBars(QVector<Bar>& bars, int clientLength, bool vertical, bool limitToOneRow,
                        bool fixAlign);

// The row a bar dropped with its centre at `centre` (across the dock, in
// client coordinates) goes to. `rowCounts` holds how many other bars each
// row has. Sets *newRow when the bar opens a new row at the returned index.
int dropRow(const QVector<int>& rowSizes, const QVector<int>& rowCounts, int centre, bool fullSize,
            bool* newRow);

// Whether the pointer lies in the zone that offers a dock as a drag target:
// the dock's client rectangle (at least one pixel thick) widened by 32 pixels
// sideways and 20 vertically (not for vertical docks), split before and after
// by where the bar was grabbed (`grab`, 0..1 in each direction).
bool inDockZone(const QRect& dockRect, bool vertical, const QPoint& cursor, const QPointF& grab);

// The rectangle of size `size` placed so that the grab point keeps its
// relative place under the cursor; `oldSize` is the size it was grabbed at.
QRect placeOutline(const QPoint& cursor, const QPoint& grabPoint, const QSize& oldSize, const QSize& size);

// A floating outline kept within the work area: `frame` wide borders may not
// leave it by more than 4 pixels less, the caption may start above it.
QRect keepFloatingOutline(QRect outline, const QRect& workArea, int frame, int captionHeight);

// A rectangle that misses the work area altogether, pulled inside it (right
// and bottom edges first, then left and top); others are left alone.
QRect pullIntoWorkArea(QRect r, const QRect& workArea, bool always = false);

// The caption text as it fits into `width` pixels: with "..." after as many
// characters as fit, never fewer than 4 characters.
QString shortenCaption(const QString& text, const QFontMetrics& metrics, int width);

} // namespace docklayout
