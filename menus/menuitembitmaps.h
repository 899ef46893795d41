// TMenuItemBitmaps: the picture of one menu item, given to the item.
#pragma once

#include "platform/menuitems.h"

#include <QPixmap>

class TMenuItemBitmaps : public QObject {
    Q_OBJECT
    Q_PROPERTY(TMenuItem* MenuItem READ MenuItem WRITE SetMenuItem)
    Q_PROPERTY(QPixmap Bitmap READ Bitmap WRITE SetBitmap)
    Q_PROPERTY(bool SingleBitmap READ SingleBitmap WRITE SetSingleBitmap)
public:
    explicit TMenuItemBitmaps(QObject* parent = nullptr) : QObject(parent) {}
    TMenuItem* MenuItem() const { return item_; }
    void SetMenuItem(TMenuItem* item);
    QPixmap Bitmap() const { return bitmap_; }
    void SetBitmap(const QPixmap& p);
    bool SingleBitmap() const { return singleBitmap_; }
    void SetSingleBitmap(bool on) { singleBitmap_ = on; }

private:
    TMenuItem* item_ = nullptr;
    QPixmap bitmap_;
    bool singleBitmap_ = true;
};
