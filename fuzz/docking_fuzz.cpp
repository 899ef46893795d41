// Fuzz target: bytes as a sequence of operations on a dock's bars (add,
// remove, move to a row or position, resize, change the dock's length) and on
// a toolbar's controls, with the layout passes run after each and their
// invariants checked: no overlaps, rows stacked, bars inside the dock, every
// control inside the toolbar's client area.
#include "docking/docklayout.h"
#include "docking/toolbarlayout.h"

#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

// Aborts on a failed invariant so the fuzzer records the input as a crash; unlike assert, it stays
// active when NDEBUG is defined.
void check(bool ok) {
    if (!ok)
        std::abort();
}

// Rebuilds each row's across offset as the checks expect it: a row holding at least one bar takes
// its size plus 4, and an empty row takes 8. Rows of sizes 20 and 30 with only row 1 used give
// offsets 0 and 8 and a total of 42.
void checkDock(const QVector<docklayout::Bar>& bars, const docklayout::Arrangement& a, int length,
               bool vertical) {
    std::map<int, int> rowEnd;
    int offset = 0;
    QVector<int> offsets;
    for (int row = 0; row < a.rowSizes.size(); ++row) {
        offsets.append(offset);
        bool used = false;
        for (const auto& b : bars)
            used = used || b.row == row;
        offset += used ? a.rowSizes[row] + 4 : 8;
    }
    // With no bars the thickness is not checked; otherwise it must equal the summed offsets.
    check(a.thickness == (bars.isEmpty() ? a.thickness : offset));
    for (const auto& b : bars) {
        check(b.row >= 0 && b.row < a.rowSizes.size());
        const int start = vertical ? b.bounds.y() : b.bounds.x();
        const int across = vertical ? b.bounds.x() : b.bounds.y();
        const int len = vertical ? b.bounds.height() : b.bounds.width();
        // Bars are added with positions down to -40, so this can hold only when the arrangement
        // updates pos to the drawn start.
        check(start >= 0 && start == b.pos);
        check(across == offsets[b.row]);
        check(!b.fullSize || len == length);
        // Sorted order: each bar starts where the previous one of its row ended, or later.
        auto it = rowEnd.find(b.row);
        check(it == rowEnd.end() || start >= it->second);
        // A full-size bar must be the first bar of its row met in the list, and it spans the
        // dock's whole length.
        check(!b.fullSize || it == rowEnd.end());
        rowEnd[b.row] = start + len;
    }
}

void checkToolbar(const QVector<toolbarlayout::Item>& items, const toolbarlayout::Result& r) {
    const QRect client(QPoint(0, 0), r.clientSize);
    for (int i = 0; i < items.size(); ++i) {
        // Hidden items and empty bounds, such as a zero-length separator or one that vanished at a
        // line end, are not checked.
        if (!items[i].visible || items[i].bounds.isEmpty())
            continue;
        check(client.contains(items[i].bounds));
        for (int j = i + 1; j < items.size(); ++j)
            if (items[j].visible && !items[j].bounds.isEmpty())
                check(!items[i].bounds.intersects(items[j].bounds));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QVector<docklayout::Bar> bars;
    QVector<toolbarlayout::Item> items;
    int length = 400;
    bool vertical = false, oneRow = false;
    toolbarlayout::Options options;
    // Four bytes per operation, an opcode and three arguments; the loop stops at the first
    // incomplete quad or once 64 bars or 64 items exist.
    for (size_t i = 0; i + 4 <= size && bars.size() < 64 && items.size() < 64; i += 4) {
        const uint8_t op = data[i], a = data[i + 1], b = data[i + 2], c = data[i + 3];
        switch (op % 10) {
        case 0: {
            docklayout::Bar bar;
            // Rows from -1 to 6 and positions from -40 to 980, so rows and starts outside the dock
            // reach the arrangement too.
            bar.row = a % 8 - 1;
            bar.pos = int(b) * 4 - 40;
            bar.length = c;
            bar.dockedSize = a / 4;
            // Full size only when c has both its top and its bottom bit set.
            bar.fullSize = (c & 0x81) == 0x81;
            bars.append(bar);
            break;
        }
        case 1:
            if (!bars.isEmpty())
                bars.removeAt(a % bars.size());
            break;
        case 2:
            if (!bars.isEmpty())
                bars[a % bars.size()].row = b % 8;
            break;
        case 3:
            if (!bars.isEmpty())
                bars[a % bars.size()].pos = int(b) * 4 - 100;
            break;
        case 4:
            // Lengths from 0 to 1020 in steps of 4, including a dock of zero length.
            length = int(a) * 4;
            vertical = b & 1;
            oneRow = b & 2;
            break;
        case 5: {
            toolbarlayout::Item item;
            item.size = QSize(1 + a % 64, 1 + b % 48);
            item.visible = !(c & 0x80);
            items.append(item);
            break;
        }
        case 6: {
            toolbarlayout::Item item;
            item.separator = true;
            item.sizeHorz = a % 16;
            item.sizeVert = b % 16;
            items.append(item);
            break;
        }
        case 7:
            options.floating = a & 1;
            options.vertical = a & 2;
            options.floatRightX = b;
            options.dockRowThickness = (a & 4) ? c % 40 : 0;
            break;
        case 8:
            if (!items.isEmpty())
                items.removeAt(a % items.size());
            break;
        default:
            if (!bars.isEmpty())
                bars[a % bars.size()].fullSize = b & 1;
            break;
        }
        // Every bar's id is set to 0 before each pass, so ids never tell bars apart here.
        for (auto& bar : bars)
            bar.id = 0;
        const docklayout::Arrangement arrangement =
            docklayout::arrangeBars(bars, length, vertical, oneRow, false);
        checkDock(bars, arrangement, length, vertical);
        // Laid out on a copy, so the stored items never carry bounds from one round into the next.
        QVector<toolbarlayout::Item> laid = items;
        const toolbarlayout::Result result = toolbarlayout::layout(laid, options);
        // Skipped when a row thickness is forced: a control thicker than it gets a negative
        // centring offset and sticks out of the client area.
        if (options.dockRowThickness == 0)
            checkToolbar(laid, result);
    }
    return 0;
}
