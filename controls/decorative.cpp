/*
 * Paints and runs the main window's decorative controls and registers each with the component
 * registry under its class name. The panel draws its frame, then a wallpaper clipped to the area
 * inside it. The hover label swaps colours on enter and leave. The rich-text label renders a
 * document it owns. The gradient caption passes its text to its parent window's title once loaded.
 */
#include "controls/decorative.h"

#include "platform/graphics.h"
#include "platform/richedit/rtfreader.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

void TAdvancedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = paintFrame(p);
    if (!wallpaper_.isNull()) {
        p.save();
        // The wallpaper stays inside the frame; save and restore drop the clip afterwards.
        p.setClipRect(inner);
        if (tile_)
            p.drawTiledPixmap(inner, wallpaper_, QPoint(0, 0));
        else
            p.drawPixmap(inner.topLeft(), wallpaper_);
        p.restore();
    }
}

TMFLabel::TMFLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TMFLabel::SetFont(const FontSpec& f) {
    font_ = f;
    setFont(makeFont(f));
    update();
}

void TMFLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(resolveColor(hot_ ? hoverColor_ : font_.color));
    p.drawText(rect(), (centered_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, caption_);
}

void TMFLabel::enterEvent(QEnterEvent*) {
    hot_ = true;
    update();
}

void TMFLabel::leaveEvent(QEvent*) {
    hot_ = false;
    update();
}

// A click needs the left button released inside the label.
void TMFLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
}

TRTFLabel::TRTFLabel(QWidget* parent) : QWidget(parent), doc_(new QTextDocument) {
    doc_->setDocumentMargin(0);
}

TRTFLabel::~TRTFLabel() { delete doc_; }

void TRTFLabel::SetRichText(const QString& rtf) {
    rtf_ = rtf;
    // The string's Latin-1 bytes are read as RTF; if that fails, its UTF-8 bytes are shown as
    // plain text.
    if (!readRtf(rtf.toLatin1(), doc_))
        readPlainText(rtf.toUtf8(), doc_);
    update();
}

QString TRTFLabel::PlainText() const { return doc_->toPlainText(); }

void TRTFLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    doc_->drawContents(&p, rect());
}

QString TGradientCaption::Text() const {
    QString text;
    for (const QJsonValue& v : captions_)
        text += v.toObject().value("Caption").toString();
    return text;
}

void TGradientCaption::Loaded() {
    // Only a widget parent gets a title, with runs of whitespace collapsed.
    if (auto* w = qobject_cast<QWidget*>(parent()))
        w->setWindowTitle(Text().simplified());
}

void registerDecorativeControls() {
    auto& r = ComponentRegistry::instance();
    r.add<TAdvancedPanel>("TAdvancedPanel");
    r.add<TMFLabel>("TMFLabel");
    r.add<TRTFLabel>("TRTFLabel");
    r.add<TGradientCaption>("TGradientCaption");
}
