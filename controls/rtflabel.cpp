/*
 * Paints an RTF document in place of a label caption. A hidden, zero-sized, frameless TRichEdit is
 * owned for the label's whole lifetime. Each paint lets the base label draw its background, feeds
 * the viewer the text converted by bytesOf, has it lay the text out into the twip rectangle from
 * twipsRect, and then releases its format cache.
 */
#include "controls/rtflabel.h"

#include "platform/richedit/trichedit.h"

#include <QPainter>
#include <cmath>

TRTFLabel::TRTFLabel(QWidget* parent) : TLabel(parent), renderer_(std::make_unique<TRichEdit>()) {
    // Auto-size is turned off because the label shows no caption to measure.
    SetAutoSize(false);
    renderer_->setGeometry(0, 0, 0, 0);
    renderer_->hide();
    renderer_->setFrameStyle(0);
}

TRTFLabel::~TRTFLabel() = default;

QByteArray TRTFLabel::bytesOf(const QString& richText) {
    const QString trimmed = richText.trimmed();
    // Only text that begins with "{\rtf", after trimming, is escaped; anything else goes through
    // as UTF-8.
    if (!trimmed.startsWith(QLatin1String("{\\rtf")))
        return richText.toUtf8();
    QByteArray bytes;
    bytes.reserve(richText.size());
    for (QChar c : richText) {
        if (c.unicode() < 0x80)
            bytes.append(char(c.unicode()));
        else
            bytes.append("\\u" + QByteArray::number(qint16(c.unicode())) + "?");
    }
    return bytes;
}

QRect TRTFLabel::twipsRect(const QRect& r, int dpiX, int dpiY) {
    // Nearest integer, halves to even (the default rounding mode).
    auto twips = [](double v) { return int(std::nearbyint(v)); };
    // The +1 moves the text one pixel in, and the -1 keeps it one pixel short. At 96 dpi, a
    // rectangle at 0,0 and 100 wide gives left 15 and width 99 * 15 = 1485 twips.
    const int left = twips((r.left() + 1) * 1440.0 / dpiX);
    const int top = twips((r.top() + 1) * 1440.0 / dpiY);
    const int right = left + twips((r.width() - 1) * 1440.0 / dpiX);
    const int bottom = top + twips((r.height() - 1) * 1440.0 / dpiY);
    return QRect(left, top, right - left, bottom - top);
}

QString TRTFLabel::PlainText() const {
    return renderer_->Text();
}

const QTextDocument* TRTFLabel::RenderedDocument() const {
    return renderer_->document();
}

void TRTFLabel::paintEvent(QPaintEvent* event) {
    TLabel::paintEvent(event); // the background unless transparent; the caption stays empty
    // With no RTF set, the viewer is cleared instead of being asked to draw.
    if (rtf_.isEmpty()) {
        renderer_->Clear();
        return;
    }
    // The text is reloaded on every paint, so a change to rtf_ shows at the next paint with no
    // other step.
    renderer_->LoadFromBytes(bytesOf(rtf_));
    QPainter p(this);
    TRichEdit::FormatRangeRequest request;
    request.painter = &p;
    request.targetDpiX = logicalDpiX();
    request.targetDpiY = logicalDpiY();
    request.rectTwips = twipsRect(rect(), request.targetDpiX, request.targetDpiY);
    renderer_->FormatRange(request, true);
    renderer_->ReleaseFormatCache();
}
