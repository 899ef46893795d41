// TMenuItemBitmaps: the pictures a menu item shows for its checked and
// unchecked state, given from bitmaps or bitmap resources.
#pragma once

#include "platform/menuitems.h"

#include <QPixmap>
#include <QPointer>

// The pictures attached to an item's entry.
struct EntryPictures {
    QPixmap checked, unchecked;
};
EntryPictures entryPictures(const TMenuItem* item);
void setEntryPictures(TMenuItem* item, const EntryPictures& pictures);

class TMenuItemBitmaps : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPixmap CheckedBitmap READ CheckedBitmap WRITE SetCheckedBitmap)
    Q_PROPERTY(QPixmap UncheckedBitmap READ UncheckedBitmap WRITE SetUncheckedBitmap)
    Q_PROPERTY(TMenuItem* MenuItem READ MenuItem WRITE SetMenuItem)
    Q_PROPERTY(bool SingleBitmap READ SingleBitmap WRITE SetSingleBitmap)
    Q_PROPERTY(QString CheckedBmpResource READ CheckedBmpResource WRITE SetCheckedBmpResource)
    Q_PROPERTY(QString UncheckedBmpResource READ UncheckedBmpResource WRITE SetUncheckedBmpResource)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    // The layouts' short form: one picture, given as the unchecked one.
    Q_PROPERTY(QPixmap Bitmap READ UncheckedBitmap WRITE SetUncheckedBitmap)
public:
    explicit TMenuItemBitmaps(QObject* parent = nullptr) : QObject(parent) {}

    QPixmap CheckedBitmap() const { return checked_; }
    void SetCheckedBitmap(const QPixmap& p);
    QPixmap UncheckedBitmap() const { return unchecked_; }
    void SetUncheckedBitmap(const QPixmap& p);
    TMenuItem* MenuItem() const { return item_; }
    void SetMenuItem(TMenuItem* item);
    bool SingleBitmap() const { return singleBitmap_; }
    void SetSingleBitmap(bool on);
    QString CheckedBmpResource() const { return checkedResource_; }
    void SetCheckedBmpResource(const QString& name);
    QString UncheckedBmpResource() const { return uncheckedResource_; }
    void SetUncheckedBmpResource(const QString& name);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // Attaches the pictures to the item again (its menu may have been rebuilt).
    void Apply();
    // Applies every TMenuItemBitmaps owned by `owner`.
    static void ApplyAll(QObject* owner);

private:
    // The bitmap resource `name` ("#n" is resource number n); a message when the number is bad.
    static QPixmap loadResource(const QString& name);

    QPixmap checked_, unchecked_;
    QPointer<TMenuItem> item_;
    bool singleBitmap_ = false, enabled_ = true;
    QString checkedResource_, uncheckedResource_;
};
