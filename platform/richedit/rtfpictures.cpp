// Pictures embedded in RTF: PNG and JPEG through Qt's readers, packed and
// device-dependent bitmaps by hand; sizes from the picture's own words.
#include "platform/richedit/rtfpictures.h"

#include "platform/richedit/rtfreader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace richedit {

namespace {

// Reads only the header first and gives a null image when the size is unknown or exceeds
// kMaxPicturePixels, so an oversized picture is refused before any pixels are decoded; 8000 by
// 6000 is 48 million pixels and is refused.
QImage decodeWithQt(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

// Little-endian; a field that does not fit wholly in the data reads as 0. The top byte is widened
// before its shift so it cannot land in an int's sign bit.
quint32 readLe32(const QByteArray& data, qsizetype at) {
    if (at + 4 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

// A packed device-independent bitmap becomes a BMP file by adding the file header.
QImage decodeDib(const QByteArray& dib) {
    if (dib.size() < 16)
        return {};
    // Offsets follow the 40-byte info header: size at 0, bit count at 14, compression at 16,
    // colours used at 32.
    const quint32 headerSize = readLe32(dib, 0);
    const int bitCount = uchar(dib[14]) | (uchar(dib[15]) << 8);
    const quint32 compression = readLe32(dib, 16);
    quint32 colorsUsed = readLe32(dib, 32);
    if (headerSize < 12 || headerSize > 4096 || colorsUsed > 65536)
        return {};
    // A 12-byte header has no colour count, so whatever lies at byte 32 is not one.
    if (headerSize == 12)
        colorsUsed = 0;
    // An 8-bit bitmap with no count has 256 entries, giving offset 14 + 40 + 256 × 4 = 1078;
    // deeper bitmaps with no count have no palette.
    const quint64 paletteEntries = colorsUsed ? colorsUsed : (bitCount <= 8 ? (1u << bitCount) : 0);
    // Compression 3 puts three 4-byte colour masks after a 40-byte header, compression 6 four.
    const quint64 masks =
        (headerSize == 40 && (compression == 3 || compression == 6)) ? (compression == 3 ? 12 : 16) : 0;
    const quint64 offset = 14 + headerSize + masks + paletteEntries * (headerSize == 12 ? 3 : 4);
    const quint64 fileSize = 14 + quint64(dib.size());
    // The computed start of the pixels must lie inside the file.
    if (offset > fileSize)
        return {};
    // The file header holds "BM", the file size at bytes 2 to 5 and the pixel offset at 10 to 13.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = char((fileSize >> (8 * i)) & 0xFF);
        file[10 + i] = char((offset >> (8 * i)) & 0xFF);
    }
    return decodeWithQt(file + dib, "BMP");
}

// A device-dependent bitmap: raw rows, top row first.
QImage decodeDdb(const PictureData& p) {
    const int w = p.picw, h = p.pich;
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxPicturePixels)
        return {};
    // Without a stated row width, rows are padded to 16-bit words: 10 pixels at 1 bit take (10 +
    // 15) / 16 × 2 = 2 bytes.
    const qint64 stride = p.widthBytes > 0 ? p.widthBytes : (qint64(w) * p.bitsPixel + 15) / 16 * 2;
    // Every row must lie inside the data.
    if (stride <= 0 || stride * h > p.data.size())
        return {};
    const auto* bits = reinterpret_cast<const uchar*>(p.data.constData());
    if (p.bitsPixel == 1) {
        if (stride * 8 < w)
            return {};
        QImage image(w, h, QImage::Format_Mono);
        if (image.isNull())
            return {};
        // A clear bit is black, a set bit white.
        image.setColor(0, qRgb(0, 0, 0));
        image.setColor(1, qRgb(255, 255, 255));
        for (int y = 0; y < h; ++y)
            memcpy(image.scanLine(y), bits + y * stride,
                   size_t(std::min<qint64>(stride, image.bytesPerLine())));
        return image;
    }
    if (p.bitsPixel == 24 || p.bitsPixel == 32) {
        const int bytes = p.bitsPixel / 8;
        if (stride < qint64(w) * bytes)
            return {};
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            const uchar* row = bits + y * stride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(row[x * bytes + 2], row[x * bytes + 1], row[x * bytes]);
        }
        return image;
    }
    // Other bit depths give a null image.
    return {};
}

} // namespace

QImage decodePicture(const PictureData& p, QSize* displaySize) {
    QImage image;
    bool bitmap = true; // picw/pich in pixels, else in hundredths of a millimetre
    switch (p.kind) {
    case PictureKind::Png:
        image = decodeWithQt(p.data, "PNG");
        break;
    case PictureKind::Jpeg:
        image = decodeWithQt(p.data, "JPEG");
        break;
    case PictureKind::Dib:
        image = decodeDib(p.data);
        break;
    case PictureKind::Ddb:
        image = decodeDdb(p);
        break;
    default:
        bitmap = false;
        break;
    }
    // Goal sizes in twips win; then the decoded image's pixels; then picw/pich, where 2540
    // hundredths of a millimetre make 1440 twips, one inch.
    qint64 widthTwips = p.goalw, heightTwips = p.goalh;
    if (widthTwips <= 0) {
        if (!image.isNull())
            widthTwips = qint64(image.width()) * kTwipsPerPixel;
        else
            widthTwips = bitmap ? qint64(p.picw) * kTwipsPerPixel : qint64(p.picw) * 1440 / 2540;
    }
    if (heightTwips <= 0) {
        if (!image.isNull())
            heightTwips = qint64(image.height()) * kTwipsPerPixel;
        else
            heightTwips = bitmap ? qint64(p.pich) * kTwipsPerPixel : qint64(p.pich) * 1440 / 2540;
    }
    // A scale of zero or less counts as 100 percent.
    const qint64 scaleX = p.scalex > 0 ? p.scalex : 100, scaleY = p.scaley > 0 ? p.scaley : 100;
    const auto toPixels = [](qint64 twips, qint64 scale) {
        return int(
            std::clamp<qint64>(qRound64(double(twips) * scale / 100.0 / kTwipsPerPixel), 0, kMaxPictureSide));
    };
    *displaySize = QSize(toPixels(widthTwips, scaleX), toPixels(heightTwips, scaleY));
    return image;
}

// Each side is capped at 1024 pixels whatever size is asked; an empty size gives a null image.
QImage placeholderPicture(QSize size) {
    QImage image(std::min(size.width(), 1024), std::min(size.height(), 1024),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // One less than the width and height keeps the one-pixel grey border inside the image.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

} // namespace richedit
