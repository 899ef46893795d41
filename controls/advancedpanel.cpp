/*
 * Draws a container panel with up to three frames: a border, an outer bevel and an inner bevel,
 * each on its own set of sides. What the frames leave is filled with a colour or a wallpaper
 * picture. EffectiveSides turns relative side flags into real sides through the panel's alignment.
 * InnerRect and paintEvent walk the same three frames in the same order with the same widths, so
 * the child layout's margins match the area paintEvent leaves inside. Every setter and every
 * resize goes through changed(), which refreshes those margins and repaints.
 */
#include "controls/advancedpanel.h"

#include "platform/alignlayout.h"
#include "platform/graphics.h"

#include <QPainter>

using namespace Panel;

TAdvancedPanel::TAdvancedPanel(QWidget* parent) : TCustomControl(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(145, 145);
    AlignLayout::of(this);
}

void TAdvancedPanel::SetBorder(const TPanelBorder& border) {
    border_ = border;
    changed();
}

void TAdvancedPanel::SetBevelOuter(const TPanelBevel& bevel) {
    outer_ = bevel;
    // A depth under 1 becomes 1, so BevelWidth and the passes in paintBevel never work with a zero
    // or negative depth.
    outer_.Depth = std::max(1, outer_.Depth);
    changed();
}

void TAdvancedPanel::SetBevelInner(const TPanelBevel& bevel) {
    inner_ = bevel;
    inner_.Depth = std::max(1, inner_.Depth);
    changed();
}

void TAdvancedPanel::SetWallpaper(const TPanelWallpaper& wallpaper) {
    wallpaper_ = wallpaper;
    changed();
}

// Children are aligned inside the inner rectangle; then the panel repaints.
void TAdvancedPanel::changed() {
    const QRect inner = InnerRect();
    // QRect::right() is left() + width() - 1, hence the - 1; with the default raised outer bevel
    // of depth 1 on a 145-pixel panel, inner spans 1..143 and every margin is 1.
    AlignLayout::of(this)->setContentsMargins(inner.left(), inner.top(), width() - inner.right() - 1,
                                              height() - inner.bottom() - 1);
    update();
}

void TAdvancedPanel::resizeEvent(QResizeEvent* event) {
    TCustomControl::resizeEvent(event);
    changed();
    // OnResize is held back while the panel is loading, but the layout margins are still
    // refreshed.
    if (!IsLoading())
        emit OnResize();
}

TPanelSides TAdvancedPanel::EffectiveSides(TPanelSides sides) const {
    // Real side bits are kept as given; each relative flag adds the side found in its row at the
    // column Align() gives. Aligned to the top, psAlignOpposite plus psNonAlignFirst add psBottom
    // and psLeft.
    TPanelSides real = sides & kAllSides;
    const kdl::TAlign a = Align();
    // For each alignment (none, top, bottom, left, right, client): what each relative flag adds.
    struct Row {
        TPanelSide flag;
        TPanelSides add[6];
    };
    static const Row rows[] = {
        {psAlign, {{}, psTop, psBottom, psLeft, psRight, kAllSides}},
        {psAlignOpposite, {kAllSides, psBottom, psTop, psRight, psLeft, {}}},
        {psNonAlignFirst, {{}, psLeft, psLeft, psTop, psTop, {}}},
        {psNonAlignLast, {{}, psRight, psRight, psBottom, psBottom, {}}},
        {psNonAlignPrev, {{}, psLeft, psRight, psBottom, psTop, {}}},
        {psNonAlignNext, {{}, psRight, psLeft, psTop, psBottom, {}}},
    };
    for (const Row& row : rows)
        if (sides & row.flag)
            real |= row.add[a];
    return real;
}

int TAdvancedPanel::BorderWidth(TPanelBorderStyle style) {
    // Pixels per border style, in enum order; each equals the number of framePass calls
    // paintBorder makes for that style, for example six for bsRound.
    static const int widths[] = {0, 2, 2, 6, 1};
    return widths[style];
}

int TAdvancedPanel::BevelWidth(const TPanelBevel& b) {
    // Outer space, one depth for any drawn style, a second depth for groove and bump (which paint
    // two sets of passes), then inner space. Groove with depth 2 and spaces 1 and 3 gives 1 + 3 +
    // 2 + 2 = 8.
    int w = b.SpaceOuter + b.SpaceInner;
    if (b.Style != bvNone)
        w += b.Depth;
    if (b.Style == bvGroove || b.Style == bvBump)
        w += b.Depth;
    return w;
}

namespace {
void inset(QRect& r, TPanelSides sides, int by) {
    if (sides & psLeft)
        r.setLeft(r.left() + by);
    if (sides & psTop)
        r.setTop(r.top() + by);
    if (sides & psRight)
        r.setRight(r.right() - by);
    if (sides & psBottom)
        r.setBottom(r.bottom() - by);
}

// One frame pass: left and top in c1, right and bottom in c2, on the chosen
// sides only; each drawn side moves one pixel in.
void framePass(QPainter& p, QRect& r, TPanelSides sides, const QColor& c1, const QColor& c2) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.setPen(c1);
    if (sides & psLeft)
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    if (sides & psTop)
        p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(c2);
    if (sides & psRight)
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (sides & psBottom)
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    inset(r, sides, 1);
}

void spaceBand(QPainter& p, QRect& r, TPanelSides sides, int width) {
    if (width <= 0)
        return;
    const QColor face = systemColor(SysColor::BtnFace);
    // The four strips between r and inner get the button face; on a side not chosen, inner did not
    // move, so that strip has zero size.
    QRect inner = r;
    inset(inner, sides, width);
    p.fillRect(QRect(r.left(), r.top(), r.width(), inner.top() - r.top()), face);
    p.fillRect(QRect(r.left(), inner.bottom() + 1, r.width(), r.bottom() - inner.bottom()), face);
    p.fillRect(QRect(r.left(), r.top(), inner.left() - r.left(), r.height()), face);
    p.fillRect(QRect(inner.right() + 1, r.top(), r.right() - inner.right(), r.height()), face);
    r = inner;
}

void paintBevel(QPainter& p, QRect& r, TPanelSides sides, const TPanelBevel& b) {
    spaceBand(p, r, sides, b.SpaceOuter);
    const QColor hi = systemColor(SysColor::BtnHighlight), sh = systemColor(SysColor::BtnShadow),
                 dk = systemColor(SysColor::DkShadow3D);
    auto passes = [&](int n, const QColor& c1, const QColor& c2) {
        for (int i = 0; i < n; ++i)
            framePass(p, r, sides, c1, c2);
    };
    switch (b.Style) {
    case bvLowered:
        passes(b.Depth, sh, hi);
        break;
    case bvRaised:
        passes(b.Depth, hi, sh);
        break;
    // Groove and bump stack a lowered and a raised frame in opposite orders, each Depth passes
    // deep.
    case bvGroove:
        passes(b.Depth, sh, hi);
        passes(b.Depth, hi, sh);
        break;
    case bvBump:
        passes(b.Depth, hi, sh);
        passes(b.Depth, sh, hi);
        break;
    case bvFlatHiLight:
        passes(b.Depth, hi, hi);
        break;
    case bvFlatShadow:
        passes(b.Depth, sh, sh);
        break;
    case bvFlatDkShadow:
        passes(b.Depth, dk, dk);
        break;
    case bvNone:
        break;
    }
    spaceBand(p, r, sides, b.SpaceInner);
}

void paintBorder(QPainter& p, QRect& r, TPanelSides sides, TPanelBorderStyle style) {
    const QColor hi = systemColor(SysColor::BtnHighlight), sh = systemColor(SysColor::BtnShadow),
                 dk = systemColor(SysColor::DkShadow3D), light = systemColor(SysColor::Light3D),
                 face = systemColor(SysColor::BtnFace);
    switch (style) {
    case bsLowered:
        framePass(p, r, sides, sh, hi);
        framePass(p, r, sides, dk, light);
        break;
    case bsRaised:
        framePass(p, r, sides, light, dk);
        framePass(p, r, sides, hi, sh);
        break;
    // Six one-pixel passes: a raised pair, two face-coloured passes and a lowered pair.
    case bsRound:
        framePass(p, r, sides, hi, dk);
        framePass(p, r, sides, light, sh);
        framePass(p, r, sides, face, face);
        framePass(p, r, sides, face, face);
        framePass(p, r, sides, sh, hi);
        framePass(p, r, sides, dk, light);
        break;
    case bsFlat:
        framePass(p, r, sides, dk, dk);
        break;
    case bsNone:
        break;
    }
}
} // namespace

QRect TAdvancedPanel::InnerRect() const {
    QRect r = rect();
    inset(r, EffectiveSides(border_.Sides), BorderWidth(border_.Style));
    inset(r, EffectiveSides(outer_.Sides), BevelWidth(outer_));
    inset(r, EffectiveSides(inner_.Sides), BevelWidth(inner_));
    return r;
}

void TAdvancedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    paintBorder(p, r, EffectiveSides(border_.Sides), border_.Style);
    paintBevel(p, r, EffectiveSides(outer_.Sides), outer_);
    paintBevel(p, r, EffectiveSides(inner_.Sides), inner_);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QColor colour = resolveColor(Color());
    const QPixmap& b = wallpaper_.Bitmap.pixmap;
    // With no picture, the inner area is filled with the panel colour whatever the style.
    if (b.isNull()) {
        p.fillRect(r, colour);
        return;
    }
    // Clipping keeps a picture larger than the inner area off the frames.
    p.setClipRect(r);
    switch (wallpaper_.Style) {
    case wpNone:
        p.fillRect(r, colour);
        p.drawPixmap(r.topLeft(), b);
        break;
    case wpCenter: {
        p.fillRect(r, colour);
        // The middle of a picture larger than the area, or the picture in the middle of the area.
        const int dx = (r.width() - b.width()) / 2, dy = (r.height() - b.height()) / 2;
        // Inner area 100 wide with a picture 140 wide: dx is -20, so the source starts at x 20, is
        // 100 wide and is drawn at r.left(). With a 60-wide picture, dx is 20 and the whole
        // picture lands 20 pixels in.
        const QRect source(dx < 0 ? -dx : 0, dy < 0 ? -dy : 0, std::min(b.width(), r.width()),
                           std::min(b.height(), r.height()));
        p.drawPixmap(QPoint(r.left() + std::max(0, dx), r.top() + std::max(0, dy)), b, source);
        break;
    }
    case wpStretch:
        p.drawPixmap(r, b);
        break;
    case wpTile:
        p.drawTiledPixmap(r, b, QPoint(0, 0));
        break;
    }
}
