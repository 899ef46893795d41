#include "platform/panel.h"

#include "platform/graphics.h"
#include <QPainter>

TPanel::TPanel(QWidget* parent) : TCustomControl(parent) {}

// Fills the whole rect, draws the outer bevel as BevelWidth one-pixel rings, shrinks by
// BorderWidth, then draws the inner bevel. bvSpace shrinks without drawing. For a 100-wide panel
// with BevelWidth 1, BorderWidth 2 and both bevels set, the width goes 100, 98, 94, 92.
QRect TPanel::paintFrame(QPainter& p) {
    QRect r = rect();
    p.fillRect(r, resolveColor(Color()));
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        for (int i = 0; i < bevelWidth_; ++i) {
            if (cut != bvSpace)
                drawBevel(p, r, cut == bvRaised);
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(outer_);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    bevel(inner_);
    return r;
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = paintFrame(p);
    // The caption is centred in the rectangle left inside the bevels, not in the whole panel.
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(inner, Qt::AlignCenter, caption_);
    }
}
