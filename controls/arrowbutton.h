// TArrowButton: a push button drawn as a triangle pointing up, right, left or
// down. Only a press and release inside the triangle makes a click.
#pragma once

#include "platform/control.h"

#include <QPolygon>
#include <QRegion>

class TArrowButton : public TCustomControl {
    Q_OBJECT
    KDL_CONTROL
public:
    enum TButtonDirection { arwUP, arwRIGHT, arwLEFT, arwDOWN };
    Q_ENUM(TButtonDirection)
    Q_PROPERTY(TButtonDirection Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(uint ButtonColor READ ButtonColor WRITE SetButtonColor)

    explicit TArrowButton(QWidget* parent = nullptr);

    TButtonDirection Direction() const { return direction_; }
    void SetDirection(TButtonDirection direction);
    uint ButtonColor() const { return buttonColor_; }
    void SetButtonColor(uint color);

    bool Pressed() const { return pressed_; }
    // The outer triangle as last painted (where a press counts).
    QRegion HitRegion() const { return hitRegion_; }
    // The outer and inner triangles for the current size and direction.
    QPolygon OuterTriangle() const;
    QPolygon InnerTriangle() const;
    int PaintCount() const { return paintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TButtonDirection direction_ = arwUP;
    uint buttonColor_ = 0x808000;
    bool pressed_ = false;
    QRegion hitRegion_;
    int paintCount_ = 0;
};
