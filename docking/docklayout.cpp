/*
 * Free functions over plain values that compute the dock geometry. arrangeBars runs the row layout
 * pass: it rewrites each Bar's row, pos and bounds in place and returns the row sizes and the
 * dock's thickness. dropRow maps a position across the dock to a row. inDockZone, placeOutline,
 * keepFloatingOutline and pullIntoWorkArea compute drag-target zones and outline rectangles, and
 * shortenCaption trims text to a pixel width. No function keeps state; dropRow uses the same
 * 4-pixel row frame as arrangeBars, so its boundaries line up with the laid-out rows.
 */
#include "docking/docklayout.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace docklayout {

namespace {
// Smallest row size: each row starts at this value before its bars' docked sizes can raise it, and
// a row with no bars still takes this many pixels.
constexpr int kMinRow = 8;
// Pixels added to a row's largest docked size to give its thickness; dropRow adds the same amount
// when it steps from one row boundary to the next.
constexpr int kFrame = 4;

// The sort is stable, so bars with equal row and pos keep the caller's order. That order decides
// which full-size bar counts as first and which bar gets pushed along in the overlap step.
void sortBars(QVector<Bar>& bars) {
    std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) {
        return a.row != b.row ? a.row < b.row : a.pos < b.pos;
    });
}

// Returns -1 when there are no bars, so a loop running up to it does nothing.
int highestRow(const QVector<Bar>& bars) {
    int highest = -1;
    for (const Bar& b : bars)
        highest = std::max(highest, b.row);
    return highest;
}
} // namespace

Arrangement arrangeBars(QVector<Bar>& bars, int clientLength, bool vertical, bool limitToOneRow,
                        bool fixAlign) {
    Arrangement result;
    // With no bars the result has no rows, and fixAlign turns the thickness of 0 into 1 pixel.
    if (bars.isEmpty()) {
        result.thickness = fixAlign ? 1 : 0;
        return result;
    }
    for (Bar& b : bars) {
        // A negative row would sort before row 0 and never be placed.
        b.row = limitToOneRow ? 0 : std::max(0, b.row);
        b.length = std::max(0, b.length);
    }
    sortBars(bars);

    // Empty rows go; of two empty rows in a row one stays for this pass.
    int highest = highestRow(bars);
    // Example: rows {0, 3}. At j = 1 the bar at row 3 drops to row 2 and highest becomes 2; j then
    // moves on to 2, which is now used, so row 1 stays empty. Decrementing keeps the sorted order,
    // so no re-sort is needed.
    for (int j = 0; j <= highest; ++j) {
        const bool used = std::any_of(bars.begin(), bars.end(), [j](const Bar& b) { return b.row == j; });
        if (!used) {
            for (Bar& b : bars)
                if (b.row > j)
                    --b.row;
            --highest;
        }
    }

    // A full-size bar keeps its row alone; then bars of a row never overlap.
    for (int row = 0; row <= highestRow(bars); ++row) {
        // highestRow is evaluated again on every pass, because bumping bars adds rows. first is
        // the first full-size bar of this row in sorted order.
        int first = -1, count = 0;
        for (int i = 0; i < bars.size(); ++i)
            if (bars[i].row == row) {
                ++count;
                if (first < 0 && bars[i].fullSize)
                    first = i;
            }
        // Example: row 0 holds A, full-size F and B, in that order. A and B, and every bar in
        // later rows, move down one row, which leaves F alone in row 0. A and B are then handled
        // as row 1 on the next pass.
        if (first >= 0 && count > 1) {
            for (int i = 0; i < bars.size(); ++i)
                if (i != first && bars[i].row >= row)
                    ++bars[i].row;
            sortBars(bars);
        }
        bool havePrevious = false;
        int previousEnd = 0;
        for (Bar& b : bars) {
            if (b.row != row)
                continue;
            // Within a row, in sorted order, each bar starts no earlier than the previous bar
            // ends. For example, pos 0 with length 50 followed by pos 30 moves the second bar to
            // 50. The first bar's pos is left as it is here, even -1.
            if (havePrevious && b.pos < previousEnd)
                b.pos = previousEnd;
            previousEnd = b.pos + b.length;
            havePrevious = true;
        }
    }

    // rowSizes starts at kMinRow for each row. used marks the rows that have bars, because the
    // empty-row step can leave one empty row behind.
    const int rows = highestRow(bars) + 1;
    result.rowSizes.fill(kMinRow, rows);
    QVector<bool> used(rows, false);
    for (const Bar& b : bars) {
        result.rowSizes[b.row] = std::max(result.rowSizes[b.row], b.dockedSize);
        used[b.row] = true;
    }

    // A row that overhangs the dock slides back to end at its edge.
    for (int row = 0; row < rows; ++row) {
        // end comes from the last bar of the row in sorted order; after the overlap step that bar
        // reaches furthest.
        int end = 0;
        for (const Bar& b : bars)
            if (b.row == row)
                end = b.pos + b.length;
        // Example: clientLength 100, bars at 0 (length 40) and 40 (length 80). end is 120 and
        // overhang 20, so the positions become -20 and 20. The placement loop then clamps them
        // back to 0 and 40, so a row longer than the dock still runs past its edge.
        const int overhang = end - clientLength;
        if (overhang <= 0)
            continue;
        for (Bar& b : bars)
            if (b.row == row && !b.fullSize)
                b.pos -= overhang;
    }
    // Full-size bars always start at 0; the placement loop gives them clientLength as their
    // length.
    for (Bar& b : bars)
        if (b.fullSize)
            b.pos = 0;

    // offset is the running distance across the dock at which the current row starts.
    int offset = 0;
    for (int row = 0; row < rows; ++row) {
        const int thickness = result.rowSizes[row] + kFrame;
        int running = 0;
        for (Bar& b : bars) {
            if (b.row != row)
                continue;
            // Clamping to running keeps a bar from starting before 0, or before the previous bar's
            // end, after the slide above.
            b.pos = std::max(b.pos, running);
            const int length = b.fullSize ? clientLength : b.length;
            b.bounds =
                vertical ? QRect(offset, b.pos, thickness, length) : QRect(b.pos, offset, length, thickness);
            running = b.pos + length;
        }
        // A used row adds its thickness, which is at least 12 (a row size of at least 8 plus the
        // 4-pixel frame); an empty row adds 8. Example: rows with docked sizes 22 and 0 add 26 +
        // 12 = 38.
        offset += used[row] ? std::max(kMinRow, thickness) : kMinRow;
    }
    result.thickness = offset;
    return result;
}

// Walks the row boundaries from 0, each row spanning its size plus kFrame. Example with rowSizes
// {22, 22} (boundaries 0, 26, 52): centre 3 opens a new row 0 and centre 12 joins row 0. Centre 24
// lies within 5 of 26, so row 0 is passed over and a new row 1 opens. Centre 60 opens row 2 after
// the last row.
int dropRow(const QVector<int>& rowSizes, const QVector<int>& rowCounts, int centre, bool fullSize,
            bool* newRow) {
    constexpr int kGap = 5;
    int boundary = 0;
    for (int row = 0; row < rowSizes.size(); ++row) {
        if (std::abs(centre - boundary) < kGap) {
            *newRow = true;
            return row;
        }
        const int next = boundary + rowSizes[row] + kFrame;
        if (centre < next && std::abs(centre - next) >= kGap) {
            // A row missing from rowCounts counts as empty. A full-size bar dropped on a row that
            // has other bars opens a new row just after it instead of joining.
            const bool others = row < rowCounts.size() && rowCounts[row] > 0;
            *newRow = fullSize && others;
            return *newRow ? row + 1 : row;
        }
        boundary = next;
    }
    // Past the last row (or near its far boundary): a new row after it.
    *newRow = true;
    return int(rowSizes.size());
}

// Example: a horizontal dock (100, 50, 400, 26) and grab (0.25, 0.5). x runs from 100 - 24 = 76 up
// to 500 + 8 - 1 = 507, exclusive. y runs from 50 - 10 = 40 up to 76 + 10 - 1 = 85, exclusive. A
// grab near the bar's left end widens the zone mostly to the left.
bool inDockZone(const QRect& dockRect, bool vertical, const QPoint& cursor, const QPointF& grab) {
    constexpr int kSideways = 32, kVertical = 20;
    QRect r = dockRect;
    // A dock with no thickness still gets a 1-pixel strip across, so an empty dock can be hit.
    if (vertical && r.width() < 1)
        r.setWidth(1);
    if (!vertical && r.height() < 1)
        r.setHeight(1);
    const auto before = [](int tolerance, qreal f) { return int(tolerance * (1.0 - f)); };
    const auto after = [](int tolerance, qreal f) { return int(tolerance * f) - 1; };
    const int left = r.x() - before(kSideways, grab.x());
    const int right = r.x() + r.width() + after(kSideways, grab.x());
    if (cursor.x() < left || cursor.x() >= right)
        return false;
    int top = r.y(), bottom = r.y() + r.height();
    if (!vertical) {
        top -= before(kVertical, grab.y());
        bottom += after(kVertical, grab.y());
    }
    return cursor.y() >= top && cursor.y() < bottom;
}

// The grab offset is scaled by (new extent - 1) / (old extent - 1) in 64 bits, and an old extent
// of 0 or 1 gives offset 0. Example: grab x 50 in width 101, new width 201: 200 * 50 / 100 = 100,
// so the outline starts 100 pixels left of the cursor.
QRect placeOutline(const QPoint& cursor, const QPoint& grabPoint, const QSize& oldSize, const QSize& size) {
    const auto scale = [](int grab, int oldExtent, int newExtent) {
        return oldExtent > 1 ? int(qint64(newExtent - 1) * grab / (oldExtent - 1)) : 0;
    };
    return {QPoint(cursor.x() - scale(grabPoint.x(), oldSize.width(), size.width()),
                   cursor.y() - scale(grabPoint.y(), oldSize.height(), size.height())),
            size};
}

QRect keepFloatingOutline(QRect r, const QRect& work, int frame, int captionHeight) {
    // The allowed area is the work area shrunk by frame + 4 on the left, right and bottom, and
    // extended upward by frame + captionHeight - 4. Example: work area (0, 0, 1920, 1080), frame
    // 3, caption 14 give an area with left 7, top -13, right 1912 and bottom 1072.
    const int margin = frame + 4;
    const QRect area = work.adjusted(margin, 4 - frame - captionHeight, -margin, -margin);
    // Right and bottom first, so that a window larger than the area keeps its top-left inside.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QRect pullIntoWorkArea(QRect r, const QRect& work, bool always) {
    // Unless always is set, a rectangle that touches the work area at all comes back unchanged.
    if (!always && r.intersects(work))
        return r;
    // The edges are checked in the same order as in keepFloatingOutline, so a rectangle larger
    // than the work area ends with its top-left on the work area's top-left.
    if (r.right() > work.right())
        r.moveRight(work.right());
    if (r.bottom() > work.bottom())
        r.moveBottom(work.bottom());
    if (r.left() < work.left())
        r.moveLeft(work.left());
    if (r.top() < work.top())
        r.moveTop(work.top());
    return r;
}

QString shortenCaption(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Each round removes the character just before the three dots, so the text shrinks from its
    // end. The loop stops at 4 characters, one of text plus the dots, even when that is still too
    // wide.
    QString shown = text + QStringLiteral("...");
    while (metrics.horizontalAdvance(shown) > width && shown.size() > 4)
        shown.remove(shown.size() - 4, 1);
    return shown;
}

} // namespace docklayout
