/*
 * The picture, transparency and auto-size setters go through refresh, which rebuilds the cached
 * pixmap that gets drawn and resizes the control if required; centring and stretching only change
 * placement, so they just repaint. paintEvent draws that cached pixmap into PictureRect.
 */
#include "platform/image.h"

#include "platform/graphics.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : TCustomControl(parent) {}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    refresh();
}

void TImage::SetCenter(bool on) {
    center_ = on;
    update();
}

void TImage::SetPicture(const TPicture& picture) {
    picture_ = picture;
    refresh();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    update();
}

void TImage::SetTransparent(bool on) {
    transparent_ = on;
    refresh();
}

void TImage::refresh() {
    // Keying is applied only when the picture is flagged as a bitmap and the control is
    // transparent; otherwise the picture is shown unchanged.
    shown_ = transparent_ && picture_.bitmap ? keyedByLowerLeft(picture_.pixmap) : picture_.pixmap;
    // No resize happens while loading, because AfterLoad calls refresh again once every property
    // is set.
    if (autoSize_ && !picture_.isNull() && !IsLoading())
        resize(picture_.pixmap.size());
    update();
}

QRect TImage::PictureRect() const {
    if (picture_.isNull())
        return {};
    if (stretch_)
        return rect();
    QRect r(QPoint(0, 0), picture_.pixmap.size());
    if (center_)
        r.moveTopLeft(QPoint((width() - r.width()) / 2, (height() - r.height()) / 2));
    return r;
}

void TImage::paintEvent(QPaintEvent*) {
    if (shown_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(PictureRect(), shown_);
}
