// Decoding the pictures an RTF document embeds (\pict groups).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace richedit {

// Pictures larger than this many pixels are shown as frames instead of decoded.
constexpr qint64 kMaxPicturePixels = 40'000'000;
// No picture is shown larger than this on screen (96-dpi pixels).
constexpr int kMaxPictureSide = 20000;

enum class PictureKind { Png, Jpeg, Dib, Ddb, Other };

// A \pict group as read: its format, the sizes it states and its bytes.
struct PictureData {
    PictureKind kind = PictureKind::Other;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100, bitsPixel = 1, widthBytes = 0;
    QByteArray data;
    int nibble = -1; // the reader's first half of a hex byte
};

// The picture's image, null when it cannot be drawn, and the size it is shown
// at in 96-dpi pixels (empty when it has none).
QImage decodePicture(const PictureData& picture, QSize* displaySize);

// An empty frame that keeps the place of a picture we cannot draw.
QImage placeholderPicture(QSize size);

} // namespace richedit
