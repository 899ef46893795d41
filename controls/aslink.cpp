/*
 * Draws a label whose caption is opened as a link on click and can carry an offset shadow. Every
 * change that can alter the text's extent goes through adjustSize. adjustSize measures with
 * drawText in measure mode, the same code painting uses, so size and painting agree. Hovering
 * swaps the font colour to LinkColor and back. When the accelerator is shown and a FocusControl is
 * set, the caption's accelerator focuses that control.
 */
#include "controls/aslink.h"

#include "platform/graphics.h"
#include "platform/shell.h"

#include <QPainter>
#include <QShortcut>

TASLink::TASLink(QWidget* parent) : TCustomControl(parent) {
    resize(65, 17);
    SetCursor(kdl::crHandPoint);
    setAttribute(Qt::WA_Hover);
    adjustSize();
}

QString TASLink::SchemePrefix(TURLType type) {
    // Indexed by TURLType, so the nine entries follow the enum's order.
    static const char* const prefixes[] = {"file://", "ftp://", "gopher://", "http://", "https://",
                                           "mailto:", "news:",  "telnet:",   "wais:"};
    return QString::fromLatin1(prefixes[type]);
}

QString TASLink::URL() const {
    // With URLTypeAdd on and type utMailto, the caption help gives mailto:help.
    return urlTypeAdd_ ? SchemePrefix(urlType_) + caption_ : caption_;
}

void TASLink::Click() {
    TCustomControl::Click();
    if (!caption_.isEmpty() && urlEnabled_)
        ShellOpen(URL()); // success or not, nothing is shown
    update();
}

void TASLink::SetAlignment(kdl::TAlignment a) {
    alignment_ = a;
    update();
}

void TASLink::SetAutoSize(bool on) {
    autoSize_ = on;
    adjustSize();
}

void TASLink::SetCaption(const QString& c) {
    caption_ = c;
    refreshShortcut();
    adjustSize();
    update();
}

void TASLink::SetFocusControl(QWidget* control) {
    focusControl_ = control;
    refreshShortcut();
}

void TASLink::SetLayout(kdl::TTextLayout l) {
    layout_ = l;
    update();
}

void TASLink::SetShadowColor(uint c) {
    shadowColor_ = c;
    update();
}

void TASLink::SetShadowSize(int size) {
    shadowSize_ = std::clamp(size, 0, 255);
    adjustSize();
    update();
}

void TASLink::SetShadowPos(TShadowPosition p) {
    shadowPos_ = p;
    update();
}

void TASLink::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    refreshShortcut();
    adjustSize();
    update();
}

void TASLink::SetTransparent(bool on) {
    transparent_ = on;
    update();
}

void TASLink::SetWordWrap(bool on) {
    wordWrap_ = on;
    adjustSize();
    update();
}

void TASLink::applyFont(const FontSpec& font) {
    TCustomControl::applyFont(font);
    adjustSize();
    update();
}

// The caption's accelerator focuses FocusControl.
void TASLink::refreshShortcut() {
    // The old shortcut is dropped first, so each change leaves at most one.
    delete shortcut_;
    shortcut_ = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!focusControl_ || !showAccelChar_ || key.isEmpty())
        return;
    shortcut_ = new QShortcut(key, this);
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, [this] {
        // Checked at activation, since the control may have been disabled, hidden or destroyed
        // after the shortcut was made.
        if (isEnabled() && focusControl_ && focusControl_->isEnabled() && focusControl_->isVisible())
            focusControl_->setFocus(Qt::ShortcutFocusReason);
    });
}

int TASLink::textFlags() const {
    int flags = Qt::TextExpandTabs;
    flags |= wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    flags |= alignment_ == kdl::taCenter         ? Qt::AlignHCenter
             : alignment_ == kdl::taRightJustify ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
    return flags | Qt::AlignTop;
}

QRect TASLink::drawText(QPainter* p, QRect r, bool measure) const {
    QString text = caption_;
    // An empty caption, or a lone accelerator marker, is measured as a space, so an auto-sized
    // link keeps one line's height.
    if (measure && (text.isEmpty() || (showAccelChar_ && text == QLatin1String("&"))))
        text = QStringLiteral(" ");
    int d = shadowSize_;
    TShadowPosition pos = shadowPos_;
    QColor shadow = resolveColor(shadowColor_), ink = resolveColor(Font().color);
    // Disabled text is grey over a highlight shadow; a 1-pixel right-bottom shadow is forced when
    // none is set.
    if (!isEnabled()) {
        ink = systemColor(SysColor::GrayText);
        shadow = systemColor(SysColor::BtnHighlight);
        if (d == 0) {
            d = 1;
            pos = spRightBottom;
        }
    }
    QRect s = r, t = r;
    // t is the text's rectangle and s the shadow's. For spLeftTop with size 2, the text moves by
    // (2,2) and the shadow stays at r, up and left of it.
    switch (pos) {
    case spLeftTop:
        t.translate(d, d);
        break;
    case spLeftBottom:
        t.translate(d, 0);
        s.translate(0, d);
        break;
    case spRightBottom:
        s.translate(d, d);
        break;
    case spRightTop:
        t.translate(0, d);
        s.translate(d, 0);
        break;
    }
    const QFontMetrics fm(font());
    const QRect bounds = fm.boundingRect(r, textFlags(), text);
    if (!measure && p) {
        p->setFont(font());
        if (d > 0) {
            p->setPen(shadow);
            p->drawText(s, textFlags(), text);
        }
        p->setPen(ink);
        p->drawText(t, textFlags(), text);
    }
    QRect taken = bounds;
    // The shadow offset grows the measured area by d in both directions.
    taken.setHeight(bounds.height() + d);
    taken.setWidth(bounds.width() + d);
    return taken;
}

QRect TASLink::MeasureText(const QRect& r) const {
    return drawText(nullptr, r, true);
}

void TASLink::adjustSize() {
    if (!autoSize_ || IsLoading())
        return;
    const QRect m = MeasureText(rect().adjusted(1, 1, -1, -1));
    const int right = x() + width();
    // The two extra pixels are the 1-pixel side margins paintEvent leaves.
    resize(m.width() + 2, m.height());
    if (alignment_ == kdl::taRightJustify)
        move(right - width(), y());
}

void TASLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), resolveColor(Color()));
    QRect r = rect().adjusted(1, 0, -1, 0);
    if (layout_ != kdl::tlTop) {
        const int h = MeasureText(r).height();
        // With height 30 and text height 16, centred text moves down 7 and bottom text down 14.
        r.translate(0, layout_ == kdl::tlCenter ? (height() - h) / 2 : height() - h);
    }
    drawText(&p, r, false);
}

void TASLink::enterEvent(QEnterEvent* event) {
    TCustomControl::enterEvent(event);
    // The guard keeps a second enter from saving the link colour as the colour to restore.
    if (hot_)
        return;
    hot_ = true;
    FontSpec f = Font();
    savedColor_ = f.color;
    f.color = linkColor_;
    SetFont(f);
}

void TASLink::leaveEvent(QEvent* event) {
    TCustomControl::leaveEvent(event);
    if (!hot_)
        return;
    hot_ = false;
    FontSpec f = Font();
    f.color = savedColor_;
    SetFont(f);
}
