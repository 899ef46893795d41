/*
 * Places a toolbar's controls and separators along one or more lines and computes the client size
 * they need. The visible items are cut into groups that each end after a separator. A group moves
 * to a new line when it does not fit before the wrap limit; the separator that ended the previous
 * line is then shrunk to zero length and reported as a line separator instead. A control that
 * alone overflows wraps inside its group with no line gap. floatingChoices runs the same layout on
 * copies over a range of wrap widths to list the distinct floating sizes.
 */
#include "docking/toolbarlayout.h"

#include <algorithm>
#include <climits>

namespace toolbarlayout {

namespace {
// The least row thickness, also the length of an empty toolbar; kLineGap is the extra space that
// only a group wrap adds between lines.
constexpr int kMinThickness = 8;
constexpr int kLineGap = 6;

// along is the extent in the direction items follow each other, across is the thickness; vertical
// swaps width and height.
int along(const QSize& s, bool vertical) {
    return vertical ? s.height() : s.width();
}
int across(const QSize& s, bool vertical) {
    return vertical ? s.width() : s.height();
}

// Counts width even for vertical bars, and ignores hidden items and separators; gives 0 when there
// are none.
int widestControl(const QVector<Item>& items) {
    int widest = 0;
    for (const Item& i : items)
        if (i.visible && !i.separator)
            widest = std::max(widest, i.size.width());
    return widest;
}
} // namespace

int rowThickness(const QVector<Item>& items, bool vertical) {
    int t = kMinThickness;
    for (const Item& i : items)
        if (i.visible && !i.separator)
            t = std::max(t, across(i.size, vertical));
    return t;
}

Result layout(QVector<Item>& items, const Options& o, const QVector<bool>& blanks) {
    Result result;
    // Floating bars get 4 at each end along, plus 2 before the first line and 1 after the last
    // line across; docked bars get none.
    const int startMargin = o.floating ? 4 : 0, endMargin = o.floating ? 4 : 0;
    const int firstLineMargin = o.floating ? 2 : 0, lastLineMargin = o.floating ? 1 : 0;
    // A forced dock row thickness wins even when a control is thicker, and such a control is then
    // centred with a negative offset.
    const int t = o.dockRowThickness > 0 ? o.dockRowThickness : rowThickness(items, o.vertical);

    int limit = INT_MAX;
    // Wrapping happens only when floating with a positive limit; the limit is never below the
    // widest control plus 8, so in a horizontal bar any single control fits between the two end
    // margins.
    if (o.floating && o.floatRightX > 0)
        limit = std::max(o.floatRightX, widestControl(items) + 8);

    // Groups of visible items, each ending with a separator or at the last item.
    QVector<QVector<int>> groups(1);
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].visible)
            continue;
        groups.last().append(i);
        if (items[i].separator)
            groups.append(QVector<int>());
    }
    // A trailing separator leaves an empty last group, and so does having no visible item at all;
    // both cases are dropped here.
    if (groups.last().isEmpty())
        groups.removeLast();

    // Nothing visible gives a minimal block: 8 along and the row thickness across, with the end
    // margins added on both axes.
    if (groups.isEmpty()) {
        const int thick = o.dockRowThickness > 0 ? o.dockRowThickness : kMinThickness;
        const int lengthAlong = startMargin + kMinThickness + endMargin;
        const int thickAcross = startMargin + thick + endMargin;
        result.clientSize = o.vertical ? QSize(thickAcross, lengthAlong) : QSize(lengthAlong, thickAcross);
        return result;
    }

    int acrossPos = firstLineMargin, alongPos = startMargin, longest = 0;
    bool previousWrappedInside = false;
    int previousSeparator = -1;
    // Worked case, floating and horizontal with limit 100 and t 22: controls of 40 and 40 and a 6
    // separator form one group, 4+80+4 = 88 fits, and the line ends at 90. A following 40 control
    // gives 90+40+4 = 134, so it starts a new line at across 2+22+6 = 30 and along 4. The
    // separator's width drops to 0, and the client size comes to 94 by 53.
    for (int g = 0; g < groups.size(); ++g) {
        const QVector<int>& group = groups[g];
        int groupLength = 0;
        for (int i : group)
            if (!items[i].separator)
                groupLength += along(items[i].size, o.vertical);
        // Only the controls' lengths count, not the separators'; after a wrap inside the previous
        // group, a floating bar always starts the next group on a new line.
        const bool fits =
            alongPos + groupLength + endMargin <= limit && !(o.floating && previousWrappedInside);
        if (g > 0 && !fits) {
            acrossPos += t + kLineGap;
            alongPos = startMargin;
            // previousSeparator is set only when the previous group ended with a separator, since
            // a separator is always the last item of its group.
            if (previousSeparator >= 0) {
                QRect& r = items[previousSeparator].bounds;
                if (o.vertical)
                    r.setHeight(0);
                else
                    r.setWidth(0);
                // blanks may be shorter than items; entries beyond its end count as not blank.
                const bool blank = previousSeparator < blanks.size() && blanks[previousSeparator];
                result.lineSeparators.append({acrossPos, blank});
            }
        }
        previousWrappedInside = false;
        previousSeparator = -1;
        for (int i : group) {
            Item& item = items[i];
            if (item.separator) {
                const int len = o.vertical ? item.sizeVert : item.sizeHorz;
                item.bounds =
                    o.vertical ? QRect(acrossPos, alongPos, t, len) : QRect(alongPos, acrossPos, len, t);
                alongPos += len;
                previousSeparator = i;
            } else {
                const int len = along(item.size, o.vertical);
                // The first control of a line never wraps, so a control longer than the limit is
                // still placed and sticks out past it.
                if (alongPos > startMargin && alongPos + len + endMargin > limit) {
                    acrossPos += t;
                    alongPos = startMargin;
                    previousWrappedInside = true;
                }
                // Centres the control across the line: with t 22 and a control 16 thick the offset
                // is 3.
                const int offset = (t - across(item.size, o.vertical)) / 2;
                item.bounds = o.vertical ? QRect(QPoint(acrossPos + offset, alongPos), item.size)
                                         : QRect(QPoint(alongPos, acrossPos + offset), item.size);
                alongPos += len;
            }
            // Measured after every item, separators included, so a separator that later shrinks to
            // zero at a line end still counts toward the length.
            longest = std::max(longest, alongPos);
        }
    }
    const int lengthAlong = longest + endMargin;
    // The last line's across position plus one row and the last-line margin.
    const int thickAcross = acrossPos + t + lastLineMargin;
    result.clientSize = o.vertical ? QSize(thickAcross, lengthAlong) : QSize(lengthAlong, thickAcross);
    return result;
}

QVector<FloatingChoice> floatingChoices(const QVector<Item>& items, int fromWidth) {
    QVector<FloatingChoice> choices;
    const int narrowest = widestControl(items) + 8;
    // Steps down one pixel at a time; if fromWidth is below the narrowest width, the loop runs
    // once, at the narrowest.
    for (int w = std::max(fromWidth, narrowest); w >= narrowest; --w) {
        // A fresh copy for each width, because layout writes bounds into the items.
        QVector<Item> copy = items;
        Options o;
        o.floating = true;
        o.floatRightX = w;
        const QSize size = layout(copy, o).clientSize;
        // Only a size change adds an entry, so each entry holds the widest width that gives its
        // size.
        if (choices.isEmpty() || choices.last().clientSize != size)
            choices.append({w, size});
    }
    return choices;
}

} // namespace toolbarlayout
