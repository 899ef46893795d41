#include "controls/mflabel.h"

TMFLabel::TMFLabel(QWidget* parent) : TLabel(parent) {
    fontOnMouse_.color = clYellow;
    setAttribute(Qt::WA_Hover);
}

void TMFLabel::enterEvent(QEnterEvent* event) {
    TLabel::enterEvent(event);
    if (!enabled_ || hot_)
        return;
    hot_ = true;
    savedColor_ = Color();
    savedParentColor_ = ParentColor();
    savedFont_ = Font();
    SetFont(fontOnMouse_);
    if (colorOnMouse_ != clNone)
        SetColor(colorOnMouse_);
    emit OnMouseEnter(this);
}

void TMFLabel::leaveEvent(QEvent* event) {
    TLabel::leaveEvent(event);
    if (!hot_)
        return;
    hot_ = false;
    SetFont(savedFont_);
    SetColor(savedColor_);
    SetParentColor(savedParentColor_);
    emit OnMouseExit(this);
}
