/*
 * Treats one picture as a grid of cols_ by rows_ equal cells and returns any cell as a pixmap of
 * its own, with every pixel in the mask colour made transparent when masking is on. Width and
 * Height divide the picture's size by the cell counts, with counts below 1 treated as 1. SetWidth
 * and SetHeight work the other way and pick the count that yields a requested cell size.
 * SetPicture, SetMaskColor and Assign emit OnChange; the count, size and Masked setters do not.
 */
#include "controls/picclip.h"

#include "platform/exceptions.h"
#include "platform/graphics.h"

#include <QImage>
#include <QPainter>

void TPicClip::SetPicture(const TPicture& picture) {
    picture_ = picture;
    if (picture_.bitmap && !picture_.isNull()) {
        const QImage image = picture_.pixmap.toImage();
        // The mask colour is read from the bitmap's lower-left pixel, at column 0 of the bottom
        // row.
        const QColor key = image.pixelColor(0, image.height() - 1);
        maskColor_ = rgbColor(key.red(), key.green(), key.blue());
    } else {
        // A picture that is not a bitmap, or an empty one, resets the key to olive.
        maskColor_ = clOlive;
    }
    emit OnChange();
}

void TPicClip::SetMaskColor(uint c) {
    maskColor_ = c;
    emit OnChange();
}

int TPicClip::Width() const {
    // Integer division drops any remainder: a picture 100 pixels wide with 3 columns gives cells
    // 33 wide, and the last pixel column is never part of a cell.
    return picture_.pixmap.width() / effectiveCols();
}

int TPicClip::Height() const {
    return picture_.pixmap.height() / effectiveRows();
}

void TPicClip::SetWidth(int w) {
    // The count is only changed when it comes out at 1 or more: width 100 and w = 30 give 3
    // columns, while w = 150 (100 / 150 = 0) or w <= 0 leave cols_ unchanged.
    if (w > 0 && picture_.pixmap.width() / w > 0)
        cols_ = picture_.pixmap.width() / w;
}

void TPicClip::SetHeight(int h) {
    if (h > 0 && picture_.pixmap.height() / h > 0)
        rows_ = picture_.pixmap.height() / h;
}

int TPicClip::CellCount() const {
    return picture_.isNull() ? 0 : cols_ * rows_;
}

QPixmap TPicClip::GraphicCell(int index) const {
    // The check uses the raw cols_ * rows_ product, not the counts clamped to 1.
    if (index < 0 || index >= cols_ * rows_)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    const int w = Width(), h = Height();
    // Cells run row by row: with 3 columns, index 5 is column 2 of row 1.
    const int col = index % effectiveCols(), row = index / effectiveCols();
    QPixmap cell;
    if (picture_.bitmap) {
        cell = picture_.pixmap.copy(col * w, row * h, w, h);
    } else {
        // A non-bitmap picture is drawn shifted so that the cell lands at the origin, over a light
        // grey fill.
        cell = QPixmap(w, h);
        cell.fill(QColor(192, 192, 192));
        QPainter p(&cell);
        p.drawPixmap(-col * w, -row * h, picture_.pixmap);
    }
    // The cell is returned as it is when masking is off, the key is clNone, or the cell is empty.
    if (!masked_ || maskColor_ == clNone || cell.isNull())
        return cell;
    // Transparent in the mask colour.
    QImage image = cell.toImage().convertToFormat(QImage::Format_ARGB32);
    // Both the key and each pixel get full alpha before the comparison, so only the RGB parts have
    // to match.
    const QRgb key = resolveColor(maskColor_).rgb() | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

void TPicClip::Assign(const TPicClip& other) {
    rows_ = other.rows_;
    cols_ = other.cols_;
    masked_ = other.masked_;
    // All five state fields are copied, and OnChange is emitted once at the end.
    picture_ = other.picture_;
    maskColor_ = other.maskColor_;
    emit OnChange();
}
