// TImageList: a list of same-sized pictures, each keyed transparent by its lower-left pixel.
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>

// Image indices follow the order of the Bitmaps names.
class TImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width MEMBER width_)
    Q_PROPERTY(int Height MEMBER height_)
    Q_PROPERTY(QStringList Bitmaps READ Bitmaps WRITE SetBitmaps)
public:
    explicit TImageList(QObject* parent = nullptr) : QObject(parent) {}
    QStringList Bitmaps() const { return names_; }
    void SetBitmaps(const QStringList& names);
    int Count() const { return int(images_.size()); }
    QPixmap Image(int index) const {
        // An index outside the list gives a null pixmap instead of failing.
        return index >= 0 && index < images_.size() ? images_[index] : QPixmap();
    }

private:
    // Only stored and exposed as properties; the loaded images are not scaled to this size.
    int width_ = 16, height_ = 16;
    QStringList names_;
    QList<QPixmap> images_;
};
