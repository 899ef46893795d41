// The docks' and toolbars' geometry on its own: the layout pass of a dock,
// the row a dropped window joins, the zone that offers a dock while dragging,
// the floating caption's shortening, and a toolbar's lines. Every pass is
// checked against the layout's invariants, also over random operation sequences.
#include "docking/docklayout.h"
#include "docking/toolbarlayout.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using docklayout::Bar;

namespace {

// Only the inputs of a pass are set here; the pass writes each bar's bounds, and may also change
// its row and pos.
Bar bar(int row, int pos, int length, int size, bool full = false) {
    Bar b;
    b.row = row;
    b.pos = pos;
    b.length = length;
    b.dockedSize = size;
    b.fullSize = full;
    return b;
}

// What every pass must leave behind: rows numbered without gaps of more than
// one, bars of a row end to end without overlap and never before 0, each bar
// as thick as its row's size + 4, rows stacked without gaps, full-size bars
// alone and as long as the dock.
void expectInvariants(const QVector<Bar>& bars, const docklayout::Arrangement& a, int length, bool vertical) {
    // A std::map visits rows in ascending order. Within a row the bars keep their vector order, so
    // the overlap check only works if the pass leaves each row sorted by position.
    std::map<int, QVector<Bar>> rows;
    for (const Bar& b : bars)
        rows[b.row].append(b);
    // Running distance across the dock at which the next row must begin. Each row with bars adds
    // its size + 4, and each empty row adds exactly 8.
    int offset = 0;
    for (int row = 0; row < a.rowSizes.size(); ++row) {
        // Holds for every row, including an empty one. A row of bars only 3 thick is still 8, as
        // the "thin bars still get 8" case shows (8 + 4 = 12).
        ASSERT_GE(a.rowSizes[row], 8);
        const auto it = rows.find(row);
        // An empty row left by the pass still takes 8 pixels. In "of two empty rows one stays", 26
        // + 8 + 26 gives a thickness of 60.
        if (it == rows.end()) {
            offset += 8;
            continue;
        }
        const QVector<Bar>& r = it->second;
        int end = 0;
        for (const Bar& b : r) {
            // In a vertical dock rows run down the screen, so the coordinate across rows is x and
            // the one along a row is y. A horizontal dock swaps the two.
            const int across = vertical ? b.bounds.x() : b.bounds.y();
            const int thick = vertical ? b.bounds.width() : b.bounds.height();
            const int start = vertical ? b.bounds.y() : b.bounds.x();
            const int len = vertical ? b.bounds.height() : b.bounds.width();
            EXPECT_EQ(across, offset) << "row " << row;
            EXPECT_EQ(thick, a.rowSizes[row] + 4);
            // end is where the previous bar of the same row stopped. It starts at 0, so this check
            // also catches a bar that begins before the row's start.
            EXPECT_GE(start, end) << "bars overlap in row " << row;
            EXPECT_GE(start, 0);
            // The pass must write the laid-out start back into pos, so a second pass starts from
            // what is shown.
            EXPECT_EQ(b.pos, start);
            // A full-size bar ignores its own length and spans the whole dock length (413 becomes
            // 355 in the vertical case). Other bars keep the length they asked for.
            if (b.fullSize) {
                EXPECT_EQ(r.size(), 1) << "a full-size bar shares row " << row;
                EXPECT_EQ(len, length);
            } else {
                EXPECT_EQ(len, b.length);
            }
            end = start + len;
        }
        offset += a.rowSizes[row] + 4;
    }
    // The thickness reported to the dock is exactly the stacked rows, with no margin before or
    // after them.
    EXPECT_EQ(a.thickness, offset);
    // No bar may keep a row index past the rows the arrangement returned. Dropping empty rows must
    // renumber the bars too.
    for (const Bar& b : bars)
        EXPECT_LT(b.row, a.rowSizes.size());
}

// Every pass made through this wrapper is checked against the invariants. bars is rewritten in
// place (order, row, pos and bounds), which is why the callers pass copies.
docklayout::Arrangement arrange(QVector<Bar>& bars, int length = 500, bool vertical = false,
                                bool oneRow = false, bool fixAlign = false) {
    const docklayout::Arrangement a = docklayout::arrangeBars(bars, length, vertical, oneRow, fixAlign);
    expectInvariants(bars, a, length, vertical);
    return a;
}

// Positions in vector order after a pass. The order is the pass's row-then-position order, not the
// input order.
QVector<int> positions(const QVector<Bar>& bars) {
    QVector<int> p;
    for (const Bar& b : bars)
        p.append(b.pos);
    return p;
}
// Row numbers in the same order as positions(), so the two lists line up bar for bar.
QVector<int> rowsOf(const QVector<Bar>& bars) {
    QVector<int> p;
    for (const Bar& b : bars)
        p.append(b.row);
    return p;
}

// The fix-aligned dock keeps one pixel even when empty. DockForm.DockedToolWindowSizesItsDock
// expects the same 1 from a real top dock.
TEST(DockLayout, EmptyDockTakesNoSpaceUnlessFixAligned) {
    QVector<Bar> none;
    EXPECT_EQ(docklayout::arrangeBars(none, 300, false, false, false).thickness, 0);
    EXPECT_EQ(docklayout::arrangeBars(none, 300, true, false, true).thickness, 1);
}

TEST(DockLayout, Cases) {
    struct Case {
        const char* name;
        QVector<Bar> bars;
        int length;
        bool vertical, oneRow;
        QVector<int> rows, pos;
        int thickness;
    };
    // A worked case: in "row slides back at the edge", 80 + 50 ends at 130 and the second bar
    // stays at 140, ending at 190. That is 40 past 150, so the whole row moves back 40 to 40 and
    // 100. In "slide-back never starts before 0" the first bar is already at 0, so the row cannot
    // move and keeps 0 and 100. In "sorted by row then position", row 1's size of 10 gives 14.
    const Case cases[] = {
        {"overlapping positions laid end to end",
         {bar(0, 10, 50, 22), bar(0, 30, 40, 22)},
         500,
         false,
         false,
         {0, 0},
         {10, 60},
         26},
        {"sorted by row then position",
         {bar(1, 0, 30, 10), bar(0, 100, 30, 20), bar(0, 5, 30, 22)},
         500,
         false,
         false,
         {0, 0, 1},
         {5, 100, 0},
         26 + 14},
        {"row slides back at the edge",
         {bar(0, 80, 50, 22), bar(0, 140, 50, 22)},
         150,
         false,
         false,
         {0, 0},
         {40, 100},
         26},
        {"slide-back never starts before 0",
         {bar(0, 0, 100, 22), bar(0, 90, 100, 22)},
         150,
         false,
         false,
         {0, 0},
         {0, 100},
         26},
        {"full-size bar gets a row of its own",
         {bar(0, 0, 60, 22, true), bar(0, 70, 40, 22), bar(1, 0, 40, 22)},
         400,
         false,
         false,
         {0, 1, 2},
         {0, 70, 0},
         3 * 26},
        {"full-size bar after another one pushes it on",
         {bar(0, 0, 40, 22), bar(0, 50, 60, 22, true)},
         400,
         false,
         false,
         {0, 1},
         {0, 0},
         52},
        {"an empty row between is dropped",
         {bar(0, 0, 40, 22), bar(2, 0, 40, 22)},
         400,
         false,
         false,
         {0, 1},
         {0, 0},
         52},
        {"of two empty rows one stays for this pass",
         {bar(0, 0, 40, 22), bar(3, 0, 40, 22)},
         400,
         false,
         false,
         {0, 2},
         {0, 0},
         26 + 8 + 26},
        {"one row only", {bar(0, 0, 40, 22), bar(2, 10, 40, 22)}, 400, false, true, {0, 0}, {0, 40}, 26},
        {"thin bars still get 8", {bar(0, 0, 40, 3)}, 400, false, false, {0}, {0}, 12},
        {"tool window in a vertical dock: 177 + 4",
         {bar(0, 0, 413, 177, true)},
         355,
         true,
         false,
         {0},
         {0},
         181},
        {"negative row and position", {bar(-3, -20, 40, 22)}, 400, false, false, {0}, {0}, 26},
    };
    // Each case copies its bars before the pass, because arrange() rewrites them in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<Bar> bars = c.bars;
        const docklayout::Arrangement a = arrange(bars, c.length, c.vertical, c.oneRow);
        EXPECT_EQ(rowsOf(bars), c.rows);
        EXPECT_EQ(positions(bars), c.pos);
        EXPECT_EQ(a.thickness, c.thickness);
    }
}

TEST(DockLayout, RandomOperationSequencesKeepTheInvariants) {
    // A fixed seed makes every round reproducible, so a failure reported by round and step can be
    // replayed.
    std::mt19937 random(20261213);
    for (int round = 0; round < 300; ++round) {
        QVector<Bar> bars;
        const bool vertical = random() % 2;
        int length = 50 + int(random() % 600);
        for (int step = 0; step < 25; ++step) {
            // Six choices with two of them appending, so a bar is added twice as often as any
            // other change and the dock grows over the 25 steps.
            switch (random() % 6) {
            case 0:
            case 1:
                // Rows 0 to 4, positions from −50 to 649, lengths from 1 to 200, sizes from 0 to
                // 39 (so below the minimum of 8 as well), and about one bar in seven full-size.
                bars.append(bar(int(random() % 5), int(random() % 700) - 50, 1 + int(random() % 200),
                                int(random() % 40), random() % 7 == 0));
                break;
            case 2:
                if (!bars.isEmpty())
                    bars.removeAt(int(random() % bars.size()));
                break;
            case 3:
                if (!bars.isEmpty())
                    bars[int(random() % bars.size())].pos = int(random() % 800) - 100;
                break;
            case 4:
                if (!bars.isEmpty())
                    bars[int(random() % bars.size())].row = int(random() % 6);
                break;
            case 5:
                length = 20 + int(random() % 600);
                break;
            }
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            const docklayout::Arrangement a = arrange(bars, length, vertical);
            // Stops at the first failing step so one broken pass does not flood the output with
            // follow-on failures.
            if (HasFailure())
                return;
            // Once no empty row is left, a second pass over the result changes nothing.
            const bool rowsFull =
                std::all_of(a.rowSizes.begin(), a.rowSizes.end(), [&, row = 0](int) mutable {
                    // all_of visits rowSizes in order, so the mutable counter is the index of the
                    // row being tested for at least one bar.
                    const int r = row++;
                    return std::any_of(bars.begin(), bars.end(), [r](const Bar& b) { return b.row == r; });
                });
            if (rowsFull) {
                // With no empty row left the result should be a fixed point. A pass on a copy must
                // return the same positions and rows.
                QVector<Bar> again = bars;
                arrange(again, length, vertical);
                EXPECT_EQ(positions(again), positions(bars));
                EXPECT_EQ(rowsOf(again), rowsOf(bars));
            }
        }
    }
}

// counts holds the number of bars per row. In these cases a centre within a few pixels of a row
// boundary opens a new row there, while a centre well inside a row joins it. Examples: 2 opens row
// 0, 13 joins row 0, 23 and 29 open row 1, 31 joins row 1, and 50 or 80 opens a row after the
// last.
TEST(DockLayout, DropRow) {
    // Two rows of sizes 22 and 22: boundaries at 0, 26 and 52.
    const QVector<int> sizes{22, 22};
    struct Case {
        int centre;
        bool fullSize;
        QVector<int> counts;
        int row;
        bool newRow;
    };
    const Case cases[] = {
        {-3, false, {1, 1}, 0, true}, {2, false, {1, 1}, 0, true},  {13, false, {1, 1}, 0, false},
        {23, false, {1, 1}, 1, true}, {29, false, {1, 1}, 1, true}, {31, false, {1, 1}, 1, false},
        {50, false, {1, 1}, 2, true}, {80, false, {1, 1}, 2, true}, {13, true, {1, 1}, 1, true},
        {13, true, {0, 1}, 0, false},
    };
    // A full-size drop at 13 cannot join row 0 while it holds a bar, so it opens row 1. With
    // counts {0, 1} the empty row 0 is taken instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        bool newRow = false;
        EXPECT_EQ(docklayout::dropRow(sizes, c.counts, c.centre, c.fullSize, &newRow), c.row);
        EXPECT_EQ(newRow, c.newRow);
    }
    bool newRow = false;
    // With no rows at all, every centre gives a new row 0.
    EXPECT_EQ(docklayout::dropRow({}, {}, 0, false, &newRow), 0);
    EXPECT_TRUE(newRow);
}

TEST(DockLayout, DockZoneFollowsTheGrabPoint) {
    const QRect dock(100, 50, 400, 26);
    struct Case {
        QPoint cursor;
        QPointF grab;
        bool vertical;
        bool inside;
    };
    // The dock spans x 100 to 499 and y 50 to 75. With a centred grab, a cursor counts from x 84
    // to 514 and from y 40 to 84. With the grab at the window's left or top edge, the limits on
    // that side move further out (x 67 is out, 68 is in). A vertical dock, with no margin above
    // it, rejects y 49 and accepts 50.
    const Case cases[] = {
        {{100, 60}, {0.5, 0.5}, false, true},  {{84, 60}, {0.5, 0.5}, false, true},
        {{83, 60}, {0.5, 0.5}, false, false},  {{514, 60}, {0.5, 0.5}, false, true},
        {{515, 60}, {0.5, 0.5}, false, false}, {{68, 60}, {0.0, 0.5}, false, true},
        {{67, 60}, {0.0, 0.5}, false, false},  {{300, 40}, {0.5, 0.5}, false, true},
        {{300, 39}, {0.5, 0.5}, false, false}, {{300, 84}, {0.5, 0.5}, false, true},
        {{300, 85}, {0.5, 0.5}, false, false}, {{300, 30}, {0.5, 0.0}, false, true},
        {{300, 49}, {0.5, 0.5}, true, false},  {{300, 50}, {0.5, 0.5}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x() << "," << c.cursor.y());
        EXPECT_EQ(docklayout::inDockZone(dock, c.vertical, c.cursor, c.grab), c.inside);
    }
    // A dock of no thickness still has a zone one pixel thick.
    EXPECT_TRUE(docklayout::inDockZone(QRect(600, 0, 0, 300), true, QPoint(600, 100), QPointF(0.5, 0.5)));
}

TEST(DockLayout, OutlineKeepsTheGrabPoint) {
    // Grabbed in the middle of a 101 × 21 window, dropped as 51 × 41: still in the middle.
    const QRect r = docklayout::placeOutline(QPoint(200, 100), QPoint(50, 10), QSize(101, 21), QSize(51, 41));
    EXPECT_EQ(r, QRect(175, 80, 51, 41));
}

TEST(DockLayout, FloatingOutlineStaysOnTheWorkArea) {
    const QRect work(0, 0, 800, 600);
    // The expected corners are written in terms of the two extra arguments, 4 and 16, so changing
    // either changes where the outline is kept.
    const QRect r = docklayout::keepFloatingOutline(QRect(-100, -100, 200, 100), work, 4, 16);
    EXPECT_EQ(r.topLeft(), QPoint(8, 4 - 4 - 16));
    EXPECT_EQ(docklayout::keepFloatingOutline(QRect(700, 550, 200, 100), work, 4, 16).bottomRight(),
              QPoint(800 - 9, 600 - 9));
    // Pulled in only when it misses the work area altogether.
    EXPECT_EQ(docklayout::pullIntoWorkArea(QRect(790, 10, 50, 50), work), QRect(790, 10, 50, 50));
    // (790, 10, 50, 50) still overlaps the 800 × 600 area and stays. (900, −80) misses it, so it
    // is moved to x 800 − 50 = 750 and y 0.
    EXPECT_EQ(docklayout::pullIntoWorkArea(QRect(900, -80, 50, 50), work), QRect(750, 0, 50, 50));
}

TEST(DockLayout, CaptionShortening) {
    const QFontMetrics m{QFont()};
    const QString text = QStringLiteral("Kolem dokola látek Tool Bar");
    // At exactly the text's own width nothing is cut, and no "..." is added.
    EXPECT_EQ(docklayout::shortenCaption(text, m, m.horizontalAdvance(text)), text);
    for (int width :
         {m.horizontalAdvance(text) - 1, m.horizontalAdvance(QStringLiteral("Kolem...")), 30, 5, 0}) {
        SCOPED_TRACE(width);
        const QString shown = docklayout::shortenCaption(text, m, width);
        ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
        // Even at width 5 or 0, one character and the three dots remain, so the result never drops
        // below 4 characters.
        EXPECT_GE(shown.size(), 4);
        EXPECT_TRUE(text.startsWith(shown.chopped(3)));
        // As long as fits: one more character would not.
        if (shown.size() > 4) {
            EXPECT_LE(m.horizontalAdvance(shown), width);
        }
        // shown.size() − 2 is one character more than was kept. With the dots added it must exceed
        // the width, unless the whole text was kept.
        if (shown.size() - 3 < text.size()) {
            EXPECT_GT(m.horizontalAdvance(text.left(shown.size() - 2) + QStringLiteral("...")), width);
        }
    }
    EXPECT_EQ(docklayout::shortenCaption(text, m, 0).size(), 4);
}

// ---- toolbar lines ----

toolbarlayout::Item control(int w, int h) {
    toolbarlayout::Item i;
    i.size = QSize(w, h);
    return i;
}
// A separator's thickness comes from sizeHorz in a horizontal line and sizeVert in a vertical one,
// 6 by default.
toolbarlayout::Item separator(int horz = 6, int vert = 6) {
    toolbarlayout::Item i;
    i.separator = true;
    i.sizeHorz = horz;
    i.sizeVert = vert;
    return i;
}

TEST(ToolbarLayout, DockedRowThicknessAndCentring) {
    QVector<toolbarlayout::Item> items{control(23, 23), control(23, 22), separator(), control(40, 10)};
    // The row is as thick as the tallest control. Separators and smaller controls do not raise it.
    EXPECT_EQ(toolbarlayout::rowThickness(items, false), 23);
    toolbarlayout::Options o;
    const toolbarlayout::Result r = toolbarlayout::layout(items, o);
    EXPECT_EQ(items[0].bounds, QRect(0, 0, 23, 23));
    EXPECT_EQ(items[1].bounds, QRect(23, 0, 23, 22)); // (23 - 22) / 2 = 0
    EXPECT_EQ(items[2].bounds, QRect(46, 0, 6, 23));
    // The 40 × 10 control is centred in the 23-pixel row: (23 − 10) / 2 = 6. The separator fills
    // the full 23 and sits at 23 + 23 = 46.
    EXPECT_EQ(items[3].bounds, QRect(52, 6, 40, 10));
    EXPECT_EQ(r.clientSize, QSize(92, 23));

    // Vertically the axes swap, and the row thickness of the dock wins.
    o.vertical = true;
    o.dockRowThickness = 41;
    QVector<toolbarlayout::Item> column{control(23, 20), separator(6, 4), control(40, 10)};
    const toolbarlayout::Result v = toolbarlayout::layout(column, o);
    // Centred across the dock's 41: (41 − 23) / 2 = 9. The separator spans the full 41 but is only
    // its vertical size, 4, long, so the next control starts at 20 + 4 = 24.
    EXPECT_EQ(column[0].bounds, QRect(9, 0, 23, 20));
    EXPECT_EQ(column[1].bounds, QRect(0, 20, 41, 4));
    EXPECT_EQ(column[2].bounds, QRect(0, 24, 40, 10));
    EXPECT_EQ(v.clientSize, QSize(41, 34));
}

TEST(ToolbarLayout, FloatingWrapsAtGroupsAndDropsTheSeparator) {
    QVector<toolbarlayout::Item> items{control(30, 20), control(30, 20), separator(), control(30, 20),
                                       control(30, 20)};
    toolbarlayout::Options o;
    o.floating = true;
    o.floatRightX = 80;
    // With floatRightX 80, the first group ends at 4 + 60 = 64. Adding 6 for the separator and 30
    // for the next control would reach 100, so the second group moves to a new line.
    const toolbarlayout::Result r = toolbarlayout::layout(items, o);
    // 4 + 60 fit; the second group starts a line 20 + 6 further down.
    EXPECT_EQ(items[0].bounds.topLeft(), QPoint(4, 2));
    EXPECT_EQ(items[1].bounds.topLeft(), QPoint(34, 2));
    EXPECT_EQ(items[2].bounds.width(), 0);
    EXPECT_EQ(items[3].bounds.topLeft(), QPoint(4, 28));
    EXPECT_EQ(items[4].bounds.topLeft(), QPoint(34, 28));
    ASSERT_EQ(r.lineSeparators.size(), 1);
    EXPECT_EQ(r.lineSeparators[0].across, 28);
    EXPECT_EQ(r.clientSize, QSize(4 + 60 + 6 + 4, 28 + 20 + 1));
}

// No floatRightX is set here, so every item stays on the line at the top margin of 2 however wide
// the line gets.
TEST(ToolbarLayout, NoWrapWidthMeansOneLine) {
    QVector<toolbarlayout::Item> items{control(30, 20), separator(), control(300, 20), separator(),
                                       control(500, 20)};
    toolbarlayout::Options o;
    o.floating = true;
    const toolbarlayout::Result r = toolbarlayout::layout(items, o);
    EXPECT_TRUE(r.lineSeparators.isEmpty());
    for (const auto& i : items)
        EXPECT_EQ(i.bounds.top(), 2);
    EXPECT_EQ(r.clientSize, QSize(4 + 30 + 6 + 300 + 6 + 500 + 4, 2 + 20 + 1));
}

TEST(ToolbarLayout, WrapInsideAGroupAndItsFollower) {
    // One group wider than the limit wraps inside itself (no line separator),
    // and the next group never continues that line.
    QVector<toolbarlayout::Item> items{control(30, 20), control(30, 20), control(30, 20), separator(),
                                       control(10, 20)};
    toolbarlayout::Options o;
    o.floating = true;
    o.floatRightX = 70;
    const toolbarlayout::Result r = toolbarlayout::layout(items, o);
    EXPECT_EQ(items[1].bounds.topLeft(), QPoint(34, 2));
    EXPECT_EQ(items[2].bounds.topLeft(), QPoint(4, 22));
    EXPECT_EQ(items[4].bounds.topLeft(), QPoint(4, 22 + 26));
    EXPECT_EQ(r.lineSeparators.size(), 1);
}

// A limit of 10 is narrower than a 50-wide control. Each control still gets a line of its own,
// starting at the left margin of 4, instead of failing to place.
TEST(ToolbarLayout, WrapLimitIsAtLeastTheWidestControl) {
    QVector<toolbarlayout::Item> items{control(50, 20), control(50, 20)};
    toolbarlayout::Options o;
    o.floating = true;
    o.floatRightX = 10;
    toolbarlayout::layout(items, o);
    EXPECT_EQ(items[0].bounds.topLeft(), QPoint(4, 2));
    EXPECT_EQ(items[1].bounds.topLeft(), QPoint(4, 22));
}

TEST(ToolbarLayout, EmptyToolbar) {
    // The only item is hidden, so the toolbar counts as empty. It is 8 thick docked, and its
    // client size is 8 × 8 docked and 16 × 16 floating.
    QVector<toolbarlayout::Item> none{separator()};
    none[0].visible = false;
    EXPECT_EQ(toolbarlayout::rowThickness(none, false), 8);
    toolbarlayout::Options o;
    EXPECT_EQ(toolbarlayout::layout(none, o).clientSize, QSize(8, 8));
    o.floating = true;
    EXPECT_EQ(toolbarlayout::layout(none, o).clientSize, QSize(16, 16));
}

TEST(ToolbarLayout, FloatingChoicesStepThroughDistinctLayouts) {
    const QVector<toolbarlayout::Item> items{control(30, 20), separator(), control(30, 20), separator(),
                                             control(30, 20)};
    // Wrap widths for the floating toolbar, from widest to narrowest, where each choice gives a
    // different client size.
    const auto choices = toolbarlayout::floatingChoices(items, 200);
    ASSERT_GE(choices.size(), 3);
    for (int i = 1; i < choices.size(); ++i) {
        EXPECT_NE(choices[i].clientSize, choices[i - 1].clientSize);
        EXPECT_LT(choices[i].floatRightX, choices[i - 1].floatRightX);
        // 38 = 4 + 30 + 4, the narrowest line that still holds one 30-wide control between the
        // margins.
        EXPECT_GE(choices[i].floatRightX, 38);
    }
    // The narrowest puts each control on a line of its own.
    EXPECT_EQ(choices.last().clientSize.height(), 2 + 3 * 20 + 2 * 6 + 1);
}

} // namespace
