/*
 * Setters that can change the text's extent call adjustSize before repainting, while alignment,
 * layout and transparency only repaint. textFlags feeds both the measuring in adjustSize and the
 * drawing in paintEvent, so the size and the painted text agree. The text that is drawn and
 * measured comes from ShownCaption, which remaps symbol-charset captions through a code-page
 * table.
 */
#include "platform/label.h"

#include "platform/graphics.h"
#include "platform/richedit/codepages.h"

#include <QPainter>

TLabel::TLabel(QWidget* parent) : TCustomControl(parent) {}

void TLabel::SetAlignment(kdl::TAlignment a) {
    alignment_ = a;
    update();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    adjustSize();
}

void TLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    adjustSize();
    update();
}

void TLabel::SetLayout(kdl::TTextLayout layout) {
    layout_ = layout;
    update();
}

void TLabel::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    adjustSize();
    update();
}

void TLabel::SetTransparent(bool on) {
    transparent_ = on;
    update();
}

void TLabel::SetWordWrap(bool on) {
    wordWrap_ = on;
    adjustSize();
    update();
}

void TLabel::applyFont(const FontSpec& font) {
    TCustomControl::applyFont(font);
    adjustSize();
    update();
}

// Example: a centred, bottom-aligned, non-wrapping label with accelerators gives AlignHCenter |
// AlignBottom | TextSingleLine | TextShowMnemonic.
int TLabel::textFlags() const {
    int flags = alignment_ == kdl::taCenter         ? Qt::AlignHCenter
                : alignment_ == kdl::taRightJustify ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    flags |= layout_ == kdl::tlCenter   ? Qt::AlignVCenter
             : layout_ == kdl::tlBottom ? Qt::AlignBottom
                                        : Qt::AlignTop;
    flags |= wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
    return flags;
}

// Does nothing unless AutoSize is on and loading has finished; AfterLoad calls it once the layout
// has been applied. An empty caption is measured as one space, so the label keeps the height of a
// line. With word wrap the width stays and the height comes from wrapping within it; otherwise
// both come from a single line, measured with no horizontal alignment. Example: a right-aligned
// label at x 100 and width 50 that grows to 80 ends at x 70.
void TLabel::adjustSize() {
    if (!autoSize_ || IsLoading())
        return;
    const QFontMetrics fm(font());
    const QString text = caption_.isEmpty() ? QStringLiteral(" ") : ShownCaption();
    const QRect bounds = wordWrap_ ? fm.boundingRect(QRect(0, 0, width(), 100000), textFlags(), text)
                                   : fm.boundingRect(QRect(), textFlags() & ~Qt::AlignHorizontal_Mask, text);
    const QSize size(wordWrap_ ? width() : bounds.width(), bounds.height());
    // A right-aligned label grows to the left, as its right edge stays put.
    const int right = x() + width();
    resize(size);
    if (alignment_ == kdl::taRightJustify && !wordWrap_)
        move(right - size.width(), y());
}

// The font's charset value 2 selects the symbol mapping. Characters below 256 are replaced through
// the table, and characters from 256 up are kept. If no table is returned, the caption is shown
// unchanged.
QString TLabel::ShownCaption() const {
    constexpr int kSymbolCharset = 2;
    if (Font().charset != kSymbolCharset)
        return caption_;
    const richedit::ByteTable* table = richedit::byteTable(richedit::kCodePageSymbol);
    QString shown = caption_;
    for (QChar& c : shown)
        if (table && c.unicode() < 256)
            c = QChar((*table)[c.unicode()]);
    return shown;
}

QColor TLabel::textColor() const {
    return resolveColor(Font().color);
}

// The background is filled only when the label is not transparent. Disabled text is drawn twice:
// first in the highlight colour one pixel down and right, then in the shadow colour at its normal
// place.
void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), resolveColor(Color()));
    p.setFont(font());
    if (!isEnabled()) {
        // Disabled text: embossed in highlight and shadow colours.
        p.setPen(systemColor(SysColor::BtnHighlight));
        p.drawText(rect().translated(1, 1), textFlags(), ShownCaption());
        p.setPen(systemColor(SysColor::BtnShadow));
    } else {
        p.setPen(textColor());
    }
    p.drawText(rect(), textFlags(), ShownCaption());
}
