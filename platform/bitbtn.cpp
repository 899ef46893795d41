/*
 * Implements TBitBtn, a push button drawn by hand with a glyph beside its caption. SetKind takes a
 * stock glyph, caption and modal result from tables indexed by the kind, keeping a caption already
 * set through SetCaption. A click applies the modal result to the enclosing TForm, or closes it
 * for the close kind, before the TControl click handler runs. paintEvent draws the outline, the
 * raised or pressed face and the centred glyph and caption itself.
 */
#include "platform/bitbtn.h"

#include "platform/graphics.h"
#include "platform/tform.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent), TControl(this) {
    setDefaultColor(clBtnFace); // a button's face has the button colour whatever its parent's
    setClickOnRelease(false);
    // Every clicked signal goes through Click, which handles the form before the handler.
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TBitBtn::SetCaption(const QString& caption) {
    // Marks the caption as chosen, so a later SetKind leaves it in place.
    captionSet_ = true;
    setText(caption);
}

void TBitBtn::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    update();
}

void TBitBtn::SetSpacing(int spacing) {
    spacing_ = spacing;
    update();
}

void TBitBtn::SetTabOrder(int order) {
    tabOrder_ = order;
    // Only order 0 takes focus, and only when the window has no focus widget yet, so focus already
    // given stays put.
    if (order == 0) {
        // First in the tab order: the control that gets the focus when its window is shown.
        if (QWidget* w = window(); w && !w->focusWidget())
            setFocus(Qt::OtherFocusReason);
    }
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    // The custom kind keeps the current glyph, caption and modal result.
    if (kind == bkCustom)
        return;
    glyph_ = KindGlyph(kind);
    modalResult_ = KindModalResult(kind);
    if (!captionSet_)
        setText(KindCaption(kind));
    if (kind == bkCancel)
        cancel_ = true;
    update();
}

QString TBitBtn::KindCaption(TBitBtnKind kind) {
    static const char* const captions[] = {"",       "OK",    "Cancel", "&Help",   "&Yes", "&No",
                                           "&Close", "Abort", "&Retry", "&Ignore", "&All"};
    // The kind's value indexes the table directly, so its order follows the enum's; captions carry
    // '&' before the mnemonic letter, and the first entry is empty.
    return QString::fromLatin1(captions[kind]);
}

int TBitBtn::KindModalResult(TBitBtnKind kind) {
    static const int results[] = {TForm::mrNone,  TForm::mrOk,     TForm::mrCancel, TForm::mrNone,
                                  TForm::mrYes,   TForm::mrNo,     TForm::mrNone,   TForm::mrAbort,
                                  TForm::mrRetry, TForm::mrIgnore, TForm::mrAll};
    // Parallel to the captions table; help and close map to mrNone, so Click sets no result for
    // them.
    return results[kind];
}

QPixmap TBitBtn::KindGlyph(TBitBtnKind kind) {
    if (kind == bkCustom)
        return {};
    // Glyphs are painted at run time onto a transparent 16×16 pixmap with antialiasing.
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The tick's points span x 2 to 14 and dx shifts it sideways, so the all kind draws two ticks
    // 4 pixels apart.
    auto tick = [&](const QColor& c, qreal dx) {
        QPainterPath path;
        path.moveTo(2 + dx, 8);
        path.lineTo(6 + dx, 12);
        path.lineTo(14 + dx, 3);
        p.setPen(QPen(c, 2.2));
        p.drawPath(path);
    };
    // Both diagonals of the square, inset from each side: inset 3 draws (3,3) to (13,13) and
    // (13,3) to (3,13).
    auto cross = [&](const QColor& c, int inset, qreal width) {
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(inset, inset), QPointF(16 - inset, 16 - inset));
        p.drawLine(QPointF(16 - inset, inset), QPointF(inset, 16 - inset));
    };
    switch (kind) {
    case bkOK:
    case bkYes:
        tick(QColor(0, 128, 0), 0);
        break;
    case bkAll:
        tick(QColor(0, 128, 0), -2);
        tick(QColor(0, 128, 0), 2);
        break;
    case bkCancel:
        cross(QColor(192, 0, 0), 3, 2.2);
        break;
    case bkNo:
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(4, 12), QPointF(12, 4));
        break;
    case bkAbort:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(192, 0, 0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        cross(Qt::white, 5, 2);
        break;
    case bkHelp:
        p.setPen(QColor(0, 0, 160));
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 11, QFont::Bold));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case bkClose:
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.drawRect(QRectF(3, 1.5, 8, 13));
        p.setBrush(QColor(0, 0, 128));
        p.drawEllipse(QRectF(8, 7, 2, 2));
        break;
    case bkRetry: {
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 280 * 16);
        p.setBrush(QColor(0, 128, 0));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(15, 5), QPointF(9, 7)}));
        break;
    }
    case bkIgnore:
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        p.drawLine(QPointF(10, 5), QPointF(13, 8));
        p.drawLine(QPointF(10, 11), QPointF(13, 8));
        break;
    // Kinds without a drawing leave the pixmap transparent.
    default:
        break;
    }
    return pix;
}

void TBitBtn::Click() {
    // The form's modal result is set before the handler runs; a close button closes its form.
    if (auto* form = qobject_cast<TForm*>(window())) {
        // The close kind closes the form instead of storing a result; a kind with mrNone leaves
        // the form untouched.
        if (kind_ == bkClose)
            form->close();
        else if (modalResult_ != TForm::mrNone)
            form->SetModalResult(modalResult_);
    }
    TControl::Click();
}

void TBitBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool down = isDown();
    const QRect r = rect();
    // The whole button is first filled with its resolved colour.
    p.fillRect(r, resolveColor(TControl::Color()));
    // A default or focused button has a dark outer line; the face is a raised edge, lowered when pressed.
    QRect face = r;
    // The dark outline takes a pixel from each side, so the face inside it is inset by one.
    if (hasFocus() || isDefault()) {
        p.setPen(systemColor(SysColor::WindowFrame));
        p.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
    }
    if (down) {
        p.setPen(systemColor(SysColor::BtnShadow));
        p.drawRect(face.adjusted(0, 0, -1, -1));
    } else {
        // Unpressed, the face gets a raised bevel, a dark shadow line along its bottom and right,
        // then a second raised bevel one pixel smaller, giving a two-pixel edge.
        drawBevel(p, face, true);
        p.setPen(systemColor(SysColor::DkShadow3D));
        p.drawLine(face.left(), face.bottom(), face.right(), face.bottom());
        p.drawLine(face.right(), face.top(), face.right(), face.bottom());
        drawBevel(p, face.adjusted(0, 0, -1, -1), true);
    }
    // Glyph left of the caption, the pair centred; pressed content moves one pixel.
    p.setFont(font());
    const QFontMetrics fm(font());
    QString shown = text();
    // A lone '&' is dropped and '&&' keeps one ampersand, so the measured width matches text drawn
    // with TextShowMnemonic.
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int textWidth = fm.horizontalAdvance(shown);
    const int glyphWidth = glyph_.isNull() ? 0 : glyph_.width();
    // The spacing counts only when both a glyph and a caption are shown.
    const int gap = glyph_.isNull() || shown.isEmpty() ? 0 : spacing_;
    const int total = glyphWidth + gap + textWidth;
    // The pair is centred as a block: width 75, a 16-pixel glyph, spacing 4 and 35 pixels of text
    // give total 55 and x 10, or 11 when pressed.
    int x = (r.width() - total) / 2 + (down ? 1 : 0);
    const int dy = down ? 1 : 0;
    if (!glyph_.isNull()) {
        // A disabled button shows an embossed copy of its glyph.
        const QPixmap g = isEnabled() ? glyph_ : embossedPicture(glyph_);
        p.drawPixmap(x, (r.height() - g.height()) / 2 + dy, g);
        x += glyphWidth + gap;
    }
    const QRect textRect(x, dy, textWidth + 1, r.height());
    if (isEnabled()) {
        p.setPen(resolveColor(Font().color));
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine,
                   text());
    } else {
        // Disabled text is drawn twice, a highlight copy one pixel right and down under a shadow
        // copy, for an engraved look.
        p.setPen(systemColor(SysColor::BtnHighlight));
        p.drawText(textRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                   text());
        p.setPen(systemColor(SysColor::BtnShadow));
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text());
    }
    if (hasFocus())
        drawFocusRect(p, face.adjusted(3, 3, -4, -4));
}
