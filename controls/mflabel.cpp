/*
 * Swaps the label's colour and font for the hover ones while the pointer is over it. The previous
 * values and Parent flags are saved on enter and restored on leave.
 */
#include "controls/mflabel.h"

TMFLabel::TMFLabel(QWidget* parent) : TLabel(parent) {
    // The default hover font only changes the colour.
    fontOnMouse_.color = clYellow;
    setAttribute(Qt::WA_Hover);
}

void TMFLabel::enterEvent(QEnterEvent* event) {
    TLabel::enterEvent(event);
    if (enabled_) {
        // hot_ records that saved values exist, so leave restores them only after a swapping
        // enter.
        hot_ = true;
        savedColor_ = Color();
        savedParentColor_ = ParentColor();
        savedFont_ = Font();
        savedParentFont_ = ParentFont();
        SetColor(colorOnMouse_);
        SetFont(fontOnMouse_);
    }
    // The signals are sent even when the swap is off.
    if (isEnabled())
        emit OnMouseEnter(this);
}

// With the swap turned off meanwhile, the hover look stays.
void TMFLabel::leaveEvent(QEvent* event) {
    TLabel::leaveEvent(event);
    if (enabled_ && hot_) {
        hot_ = false;
        SetColor(savedColor_);
        // The Parent flags are restored after the colour and font that were set just before them.
        SetParentColor(savedParentColor_);
        SetFont(savedFont_);
        SetParentFont(savedParentFont_);
    }
    if (isEnabled())
        emit OnMouseExit(this);
}
