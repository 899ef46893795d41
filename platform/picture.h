// TPicture: a picture as components hold it, and whether it is a bitmap
// (bitmaps can be drawn transparent in the colour of their lower-left pixel;
// a JPEG picture is always drawn whole). Pictures of the layouts are
// resources ":/bitmaps/NAME"; JPEG data is decoded with libjpeg.
#pragma once

#include <QMetaType>
#include <QPixmap>
#include <QString>

struct TPicture {
    QPixmap pixmap;
    bool bitmap = true;
    QString name; // the resource it came from, if any

    bool isNull() const { return pixmap.isNull(); }
    bool operator==(const TPicture& o) const {
        return name == o.name && pixmap.cacheKey() == o.pixmap.cacheKey();
    }
};
Q_DECLARE_METATYPE(TPicture)

// Decodes JPEG data; a null image when it cannot be decoded.
QImage decodeJpeg(const QByteArray& data);
// The picture resource NAME: PNG or BMP as a bitmap, JPEG decoded as above.
// A missing or undecodable resource gives an empty picture.
TPicture loadPictureResource(const QString& name);
