/*
 * Keeps a menu item's checked and unchecked pictures and attaches them to the item, with the
 * checked one stored as a dynamic property and the unchecked one as the item's own bitmap. Each
 * setter updates the stored pictures and then calls Apply. Apply does nothing while disabled, with
 * no item, or when the item has no parent. ApplyAll re-applies every direct child of an owner, for
 * use after a menu is rebuilt.
 */
#include "menus/menuitembitmaps.h"

#include "platform/application.h"
#include "platform/graphics.h"

namespace {
const char* const kCheckedPicture = "kdlCheckedPicture";
}

EntryPictures entryPictures(const TMenuItem* item) {
    if (!item)
        return {};
    return {item->property(kCheckedPicture).value<QPixmap>(), item->Bitmap()};
}

void setEntryPictures(TMenuItem* item, const EntryPictures& pictures) {
    item->setProperty(kCheckedPicture, pictures.checked);
    item->SetBitmap(pictures.unchecked);
}

void TMenuItemBitmaps::SetCheckedBitmap(const QPixmap& p) {
    checked_ = p;
    // Clearing the name matters because SetCheckedBmpResource returns early on an unchanged name;
    // without this, setting the same resource again would not reload it over this bitmap.
    checkedResource_.clear();
    if (singleBitmap_)
        unchecked_ = p;
    Apply();
}

void TMenuItemBitmaps::SetUncheckedBitmap(const QPixmap& p) {
    unchecked_ = p;
    uncheckedResource_.clear();
    if (singleBitmap_)
        checked_ = p;
    Apply();
}

void TMenuItemBitmaps::SetMenuItem(TMenuItem* item) {
    item_ = item;
    Apply();
}

void TMenuItemBitmaps::SetSingleBitmap(bool on) {
    singleBitmap_ = on;
    // The checked picture wins when both are set; only a null checked picture takes the unchecked
    // one (checked null, unchecked P gives P for both).
    if (on) {
        if (checked_.isNull())
            checked_ = unchecked_;
        else
            unchecked_ = checked_;
    }
    Apply();
}

void TMenuItemBitmaps::SetCheckedBmpResource(const QString& name) {
    // An unchanged name neither reloads the resource nor calls Apply.
    if (name == checkedResource_)
        return;
    checkedResource_ = name;
    checked_ = loadResource(name);
    Apply();
}

void TMenuItemBitmaps::SetUncheckedBmpResource(const QString& name) {
    if (name == uncheckedResource_)
        return;
    uncheckedResource_ = name;
    unchecked_ = loadResource(name);
    Apply();
}

void TMenuItemBitmaps::SetEnabled(bool on) {
    enabled_ = on;
    // Disabling strips the pictures from the item but keeps them stored here, so re-enabling and
    // calling Apply puts them back.
    if (!on) {
        if (item_)
            setEntryPictures(item_, {});
    } else {
        Apply();
    }
}

void TMenuItemBitmaps::Apply() {
    if (!enabled_ || !item_ || !item_->parent())
        return;
    setEntryPictures(item_, {checked_, unchecked_});
}

void TMenuItemBitmaps::ApplyAll(QObject* owner) {
    if (!owner)
        return;
    for (TMenuItemBitmaps* b : owner->findChildren<TMenuItemBitmaps*>(Qt::FindDirectChildrenOnly))
        b->Apply();
}

QPixmap TMenuItemBitmaps::loadResource(const QString& name) {
    if (name.isEmpty())
        return {};
    // "#12" and "#012" both load resource "12", because the digits go through toInt; "#x" shows a
    // message and gives a null picture.
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int number = name.mid(1).toInt(&ok, 10);
        if (!ok) {
            TApplication::ShowMessage(QStringLiteral("Error"),
                                      QStringLiteral("'%1' is not a valid resource name").arg(name));
            return {};
        }
        return loadBitmapResource(QString::number(number));
    }
    return loadBitmapResource(name);
}
