// How a toolbar lines up its controls: groups ending in separators, lines
// wrapped at a width limit when floating, controls centred across their line,
// separators that vanish at a line's end. Plain values, apart from the widgets.
#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

namespace toolbarlayout {

struct Item {
    bool separator = false;
    bool visible = true;
    QSize size;       // a control's own size
    int sizeHorz = 6; // a separator's length in a horizontal line
    int sizeVert = 6; // and in a vertical one
    QRect bounds;     // filled by the layout
};

struct LineSeparator {
    int across = 0;
    bool blank = false;
};

struct Options {
    bool vertical = false;
    bool floating = false;
    int floatRightX = 0;
    // The thickness of the toolbar's row in its dock when docked there; 0 otherwise.
    int dockRowThickness = 0;
};

struct Result {
    QSize clientSize;
    QVector<LineSeparator> lineSeparators;
};

// The thickness a toolbar asks of its dock's row: at least 8, else its
// thickest visible control that is not a separator.
int rowThickness(const QVector<Item>& items, bool vertical);

// Lays the items out (bounds of hidden items are left alone).
// `blanks` tells for each item whether it is a blank separator (may be empty).
Result layout(QVector<Item>& items, const Options& options, const QVector<bool>& blanks = {});

// The distinct floating layouts a resize steps through: for each wrap width
// from `fromWidth` down to the widest control + 8, the first wrap width that
// gives a new client size.
struct FloatingChoice {
    int floatRightX = 0;
    QSize clientSize;
};
QVector<FloatingChoice> floatingChoices(const QVector<Item>& items, int fromWidth);

} // namespace toolbarlayout
