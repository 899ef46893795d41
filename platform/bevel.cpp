#include "platform/bevel.h"

#include "platform/graphics.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent) : TCustomControl(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style) {
    style_ = style;
    update();
}

namespace {
// A one-pixel edge around `r` (right and bottom inclusive): `first` on the left
// side and the top (but its last pixel), `second` on the right side and the
// bottom (but its first pixel).
void edgeRect(QPainter& p, const QRect& r, const QColor& first, const QColor& second) {
    p.setPen(first);
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.setPen(second);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
}
} // namespace

void TBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor light = systemColor(SysColor::BtnHighlight), dark = systemColor(SysColor::BtnShadow);
    const QColor first = style_ == bsLowered ? dark : light, second = style_ == bsLowered ? light : dark;
    const int w = width(), h = height();
    switch (shape_) {
    case bsBox:
        edgeRect(p, QRect(0, 0, w, h), first, second);
        break;
    case bsFrame:
        // An etched line: an edge of the other colour one pixel in and down, then one of the style's first
        // colour.
        edgeRect(p, QRect(1, 1, w - 1, h - 1), second, second);
        edgeRect(p, QRect(0, 0, w - 1, h - 1), first, first);
        break;
    case bsTopLine:
        p.setPen(first);
        p.drawLine(0, 0, w - 1, 0);
        p.setPen(second);
        p.drawLine(0, 1, w - 1, 1);
        break;
    case bsBottomLine:
        p.setPen(first);
        p.drawLine(0, h - 2, w - 1, h - 2);
        p.setPen(second);
        p.drawLine(0, h - 1, w - 1, h - 1);
        break;
    case bsLeftLine:
        p.setPen(first);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(second);
        p.drawLine(1, 0, 1, h - 1);
        break;
    case bsRightLine:
        p.setPen(first);
        p.drawLine(w - 2, 0, w - 2, h - 1);
        p.setPen(second);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        break;
    case bsSpacer:
        break;
    }
}
