#include "menus/menuitembitmaps.h"

void TMenuItemBitmaps::SetMenuItem(TMenuItem* item) {
    item_ = item;
    if (item_ && !bitmap_.isNull())
        item_->SetBitmap(bitmap_);
}

void TMenuItemBitmaps::SetBitmap(const QPixmap& p) {
    bitmap_ = p;
    if (item_)
        item_->SetBitmap(bitmap_);
}
