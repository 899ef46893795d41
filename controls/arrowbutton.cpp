/*
 * Draws a push button as a triangle whose corners are recomputed from the current size and
 * direction on every call. paintEvent outlines the outer triangle in 2-pixel black and fills the
 * inner triangle, swapping the light and dark of its edges while pressed. A press counts only
 * inside the outer triangle. The release then emits the click if it lands inside the widget and
 * the button is enabled.
 */
#include "controls/arrowbutton.h"

#include "platform/graphics.h"

#include <QMouseEvent>
#include <QPainter>

TArrowButton::TArrowButton(QWidget* parent) : TCustomControl(parent) {
    resize(33, 33);
    setClickOnRelease(false);
}

void TArrowButton::SetDirection(TButtonDirection direction) {
    // Setting the same direction again skips the repaint.
    if (direction == direction_)
        return;
    direction_ = direction;
    update();
}

void TArrowButton::SetButtonColor(uint color) {
    if (color == buttonColor_)
        return;
    buttonColor_ = color;
    update();
}

QPolygon TArrowButton::OuterTriangle() const {
    const int w = width(), h = height();
    switch (direction_) {
    case arwUP:
        return QPolygon({QPoint(w / 2, 3), QPoint(w - 3, h - 3), QPoint(3, h - 3)});
    case arwRIGHT:
        return QPolygon({QPoint(3, 3), QPoint(w - 3, h / 2), QPoint(3, h - 3)});
    case arwLEFT:
        return QPolygon({QPoint(w - 3, 3), QPoint(w - 3, h - 3), QPoint(3, h / 2)});
    case arwDOWN:
    default:
        // Any value other than the three directions above draws a downward triangle.
        return QPolygon({QPoint(w - 3, 3), QPoint(w / 2, h - 3), QPoint(3, 3)});
    }
}

QPolygon TArrowButton::InnerTriangle() const {
    QPolygon p = OuterTriangle();
    auto move = [&p](int i, int dx, int dy) { p[i] += QPoint(dx, dy); };
    switch (direction_) {
    case arwUP:
        // Each corner moves inward: on a 33 by 33 button pointing up, (16,3), (30,30), (3,30)
        // become (16,6), (26,28), (6,28).
        move(0, 0, 3), move(1, -4, -2), move(2, 3, -2);
        break;
    case arwRIGHT:
        move(0, 2, 3), move(1, -3, 0), move(2, 2, -3);
        break;
    case arwLEFT:
        move(0, -2, 3), move(1, -2, -2), move(2, 3, 0);
        break;
    case arwDOWN:
        move(0, -3, 2), move(1, 0, -3), move(2, 2, 2);
        break;
    }
    return p;
}

void TArrowButton::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    const QPolygon outer = OuterTriangle();
    hitRegion_ = QRegion(outer, Qt::OddEvenFill);
    // The region framed 2 pixels wide: the region less itself shrunk by the frame.
    const QRegion inside = hitRegion_.intersected(hitRegion_.translated(2, 0))
                               .intersected(hitRegion_.translated(-2, 0))
                               .intersected(hitRegion_.translated(0, 2))
                               .intersected(hitRegion_.translated(0, -2));
    for (const QRect& r : hitRegion_.subtracted(inside))
        painter.fillRect(r, Qt::black);
    const QPolygon inner = InnerTriangle();
    const QColor fill = resolveColor(TColor(buttonColor_));
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    painter.drawPolygon(inner);
    // Unpressed, edges 0-1 and 1-2 are dark and edge 0-2 white; pressed, the first two take the
    // fill colour and edge 0-2 turns dark.
    const QColor dark = Qt::black, light = pressed_ ? fill : QColor(Qt::white);
    const QColor side = pressed_ ? fill : dark;
    painter.setPen(side);
    painter.drawLine(inner[0], inner[1]);
    painter.drawLine(inner[1], inner[2]);
    painter.setPen(pressed_ ? dark : light);
    painter.drawLine(inner[0], inner[2]);
}

void TArrowButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (!QRegion(OuterTriangle(), Qt::OddEvenFill).contains(event->position().toPoint()))
        return; // outside the triangle: no press at all
    pressed_ = true;
    update();
}

void TArrowButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    // The release is checked against the whole widget rectangle, not the triangle; a disabled
    // button clears the pressed look without clicking.
    if (rect().contains(event->position().toPoint()) && isEnabled())
        emitClick();
}
