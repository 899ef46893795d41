#include "controls/advancedpanel.h"

#include "platform/alignlayout.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"

#include <QMetaEnum>
#include <QPainter>

TAdvancedPanel::TAdvancedPanel(QWidget* parent) : TCustomControl(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(145, 145);
}

namespace {
template <class E> E enumValue(const QJsonValue& v, E fallback) {
    if (v.isUndefined())
        return fallback;
    bool ok = false;
    const int n = QMetaEnum::fromType<E>().keyToValue(v.toString().toLatin1(), &ok);
    if (!ok)
        throw ELayoutError(QStringLiteral("bad value '%1'").arg(v.toString()));
    return E(n);
}
} // namespace

TAdvancedPanel::Bevel TAdvancedPanel::parseBevel(const QJsonObject& o) {
    Bevel b;
    b.style = enumValue(o.value("Style"), bvNone);
    b.depth = std::max(1, o.value("Depth").toInt(1));
    return b;
}

QJsonObject TAdvancedPanel::bevelJson(const Bevel& b) {
    return {{"Style", QString::fromLatin1(QMetaEnum::fromType<TPanelBevelStyle>().valueToKey(b.style))},
            {"Depth", b.depth}};
}

void TAdvancedPanel::SetBorder(const QJsonObject& border) {
    border_ = border;
    relayout();
}

QJsonObject TAdvancedPanel::BevelOuter() const {
    return bevelJson(outer_);
}

void TAdvancedPanel::SetBevelOuter(const QJsonObject& bevel) {
    outer_ = parseBevel(bevel);
    relayout();
}

QJsonObject TAdvancedPanel::BevelInner() const {
    return bevelJson(inner_);
}

void TAdvancedPanel::SetBevelInner(const QJsonObject& bevel) {
    inner_ = parseBevel(bevel);
    relayout();
}

QJsonObject TAdvancedPanel::Wallpaper() const {
    return {{"Bitmap", wallpaperName_},
            {"Style",
             QString::fromLatin1(QMetaEnum::fromType<TPanelWallpaperStyle>().valueToKey(wallpaperStyle_))}};
}

void TAdvancedPanel::SetWallpaper(const QJsonObject& wallpaper) {
    wallpaperName_ = wallpaper.value("Bitmap").toString();
    wallpaper_ = loadBitmapResource(wallpaperName_);
    if (!wallpaperName_.isEmpty() && wallpaper_.isNull())
        throw ELayoutError(QStringLiteral("no bitmap '%1'").arg(wallpaperName_));
    wallpaperStyle_ = enumValue(wallpaper.value("Style"), wpTile);
    update();
}

QRect TAdvancedPanel::InnerRect() const {
    QRect r = rect();
    if (outer_.style != bvNone)
        r.adjust(outer_.depth, outer_.depth, -outer_.depth, -outer_.depth);
    if (inner_.style != bvNone)
        r.adjust(inner_.depth, inner_.depth, -inner_.depth, -inner_.depth);
    return r;
}

void TAdvancedPanel::relayout() {
    const QRect inner = InnerRect();
    AlignLayout::of(this)->setContentsMargins(inner.left(), inner.top(), width() - 1 - inner.right(),
                                              height() - 1 - inner.bottom());
    update();
}

void TAdvancedPanel::resizeEvent(QResizeEvent* event) {
    TCustomControl::resizeEvent(event);
    relayout();
}

void TAdvancedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), resolveColor(Color()));
    QRect r = rect();
    auto bevel = [&](const Bevel& b) {
        if (b.style == bvNone)
            return;
        for (int i = 0; i < b.depth; ++i) {
            if (b.style == bvLowered || b.style == bvRaised)
                drawBevel(p, r, b.style == bvRaised);
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(outer_);
    bevel(inner_);
    if (wallpaper_.isNull() || wallpaperStyle_ == wpNone)
        return;
    p.setClipRect(r);
    switch (wallpaperStyle_) {
    case wpTile:
        p.drawTiledPixmap(r, wallpaper_, QPoint(0, 0));
        break;
    case wpStretch:
        p.drawPixmap(r, wallpaper_);
        break;
    case wpCenter:
        p.drawPixmap(r.left() + (r.width() - wallpaper_.width()) / 2,
                     r.top() + (r.height() - wallpaper_.height()) / 2, wallpaper_);
        break;
    default:
        break;
    }
}
