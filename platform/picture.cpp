#include "platform/picture.h"

#include <QFile>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
// libjpeg reports fatal errors through this; we jump back instead of exiting.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}
} // namespace

namespace {
// Runs the decoder; libjpeg's errors jump back to the setjmp here. Only the
// caller's objects are written, so nothing of this frame is left half-changed.
bool decodeInto(jpeg_decompress_struct* info, JpegError* error, const QByteArray& data, QImage* out) {
    if (setjmp(error->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    // A picture larger than any screen is refused rather than decoded.
    if (info->output_width == 0 || info->output_height == 0 || info->output_width > 16384 ||
        info->output_height > 16384 || info->output_components != 3)
        return false;
    *out = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB888);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = out->scanLine(int(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}
} // namespace

QImage decodeJpeg(const QByteArray& data) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    QImage image;
    const bool ok = decodeInto(&info, &error, data, &image);
    jpeg_destroy_decompress(&info);
    return ok ? image.convertToFormat(QImage::Format_RGB32) : QImage();
}

TPicture loadPictureResource(const QString& name) {
    TPicture picture;
    picture.name = name;
    if (name.isEmpty())
        return picture;
    QFile file(QStringLiteral(":/bitmaps/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    const QByteArray data = file.readAll();
    if (data.startsWith("\xFF\xD8")) {
        picture.bitmap = false;
        picture.pixmap = QPixmap::fromImage(decodeJpeg(data));
    } else {
        picture.pixmap.loadFromData(data);
    }
    return picture;
}
