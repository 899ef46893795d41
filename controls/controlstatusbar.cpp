/*
 * Lays the bar's child controls out over the whole bar again after each resize, once its panels
 * have been resized.
 */
#include "controls/controlstatusbar.h"

#include "platform/alignlayout.h"

TControlStatusBar::TControlStatusBar(QWidget* parent) : TStatusBar(parent) {
    AlignLayout::of(this);
}

void TControlStatusBar::resizeEvent(QResizeEvent* event) {
    TStatusBar::resizeEvent(event); // the panels first
    AlignLayout* children = AlignLayout::of(this);
    children->setGeometry(rect());
}
