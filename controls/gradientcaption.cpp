/*
 * Paints a form's title bar in place of the form and keeps a list of caption pieces in step with
 * it. Pieces report changes through their list, or straight to the owner for the inactive colour,
 * and the owning TGradientCaption repaints unless it is loading, being destroyed or not Active. A
 * TWindowHook passes the form's events to beforeMessage and afterMessage: before the form paints
 * its frame, the title bar is taken out of the area to paint; afterwards that area is restored and
 * ComposeTitleBar draws the gradient, icon and texts into a cached image. Fonts, metrics and text
 * widths are built on first use and dropped when a font changes.
 */
#include "controls/gradientcaption.h"

#include "platform/graphics.h"
#include "platform/layoutloader.h"
#include "platform/exceptions.h"
#include "platform/tform.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Shown by the shortening helper and, on its own, by Layout::draw when a piece has to be cut.
const QString kCutMarker = QStringLiteral("...");
// Each text is one line, left aligned and centred in the full bar height.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// T itself when it fits in `width`, else the longest start of T followed by
// "..." that fits, down to "..." alone.
QString shortened(const QString& text, const QFontMetrics& metrics, int width) {
    // Each pass drops one more trailing character and appends the marker. For "Hello", the passes
    // give "Hel...", "He...", "H...", and then "..." until the loop ends after k reaches the
    // length.
    QString candidate = text;
    const qsizetype length = text.size();
    for (qsizetype k = 1; metrics.horizontalAdvance(candidate) > width && k <= length; ++k) {
        const qsizetype keep = length - k - 1;
        candidate = (keep > 0 ? text.left(keep) : QString()) + kCutMarker;
    }
    return candidate;
}

QString colorName(TColor c) {
    // Eight zero-padded hex digits, so 0xFF is written as "0x000000ff".
    return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0'));
}
} // namespace

// ---- TCaptionPiece ----

TCaptionPiece::TCaptionPiece(TCaptionPieceList* list) : list_(list) {
    // A new piece starts with parentFont_ set, so it copies the owner's font. Without an owner it
    // falls back to the plain caption font in the caption text colour.
    if (list && list->Owner()) {
        font_ = list->Owner()->Font();
    } else {
        font_ = captionFont(false);
        font_.color = clCaptionText;
    }
}

void TCaptionPiece::changed() {
    // The list turns this into pieceChanged(piece, false) on the owner, and the owner repaints.
    if (list_)
        list_->changed(this);
}

void TCaptionPiece::fontChanged() {
    // Clears the QFont, metrics and width caches so that DrawFont, Metrics and TextWidth rebuild
    // them from font_ on their next call.
    qfont_.reset();
    metrics_.reset();
    width_ = -1;
}

void TCaptionPiece::SetCaption(const QString& caption) {
    caption_ = caption;
    // Only the cached width depends on the text, so the font caches stay.
    width_ = -1;
    changed();
}

void TCaptionPiece::SetFont(const FontSpec& font) {
    font_ = font;
    parentFont_ = false;
    fontChanged();
    changed();
}

void TCaptionPiece::SetParentFont(bool on) {
    // Turning the flag off keeps the font that was last copied as the piece's own.
    parentFont_ = on;
    if (on && list_ && list_->Owner())
        font_ = list_->Owner()->Font();
    fontChanged();
    changed();
}

void TCaptionPiece::SetInactiveColor(TColor color) {
    inactiveColor_ = color;
    // This passes true, so the owner skips the repaint while the window shows active colours.
    if (list_ && list_->Owner())
        list_->Owner()->pieceChanged(this, true);
}

void TCaptionPiece::SetGlueNext(bool on) {
    glueNext_ = on;
    changed();
}

void TCaptionPiece::SetVisible(bool on) {
    visible_ = on;
    changed();
}

const QFont& TCaptionPiece::DrawFont() const {
    if (!qfont_)
        qfont_ = makeFont(font_);
    return *qfont_;
}

const QFontMetrics& TCaptionPiece::Metrics() const {
    if (!metrics_)
        metrics_.emplace(DrawFont());
    return *metrics_;
}

int TCaptionPiece::TextWidth() const {
    // A width of -1 means it is not known yet; SetCaption and fontChanged set it back to -1.
    if (width_ < 0)
        width_ = Metrics().horizontalAdvance(caption_);
    return width_;
}

// ---- TCaptionPieceList ----

TCaptionPiece* TCaptionPieceList::Add() {
    items_.push_back(std::make_unique<TCaptionPiece>(this));
    // The owner learns of the new piece before the caller sets any of its properties.
    changed(items_.back().get());
    return items_.back().get();
}

void TCaptionPieceList::Delete(int index) {
    items_.erase(items_.begin() + index);
    // A null piece tells pieceChanged to repaint in every case.
    changed(nullptr);
}

void TCaptionPieceList::Clear() {
    items_.clear();
    changed(nullptr);
}

void TCaptionPieceList::changed(TCaptionPiece* piece) {
    if (owner_)
        owner_->pieceChanged(piece, false);
}

// ---- TGradientCaption ----

TGradientCaption::TGradientCaption(QObject* owner)
    : QObject(owner), form_(qobject_cast<TForm*>(owner)), hook_(new TWindowHook(this)) {
    // The hook stays off until UpdateCaption finds the caption effectively active.
    hook_->SetActive(false);
    hook_->SetWinControl(form_);
    connect(hook_, &TWindowHook::BeforeMessage, this, &TGradientCaption::beforeMessage);
    connect(hook_, &TWindowHook::AfterMessage, this, &TGradientCaption::afterMessage);
    applyDefaultFont();
}

TGradientCaption::~TGradientCaption() {
    // Makes repaint and SetActive stop repainting and emitting signals during teardown.
    destroying_ = true;
    hook_->SetActive(false);
    // While the form itself is being destroyed it is no longer a form: leave it alone.
    if (form_ && qobject_cast<TForm*>(parent()) == form_) {
        form_->setAccessibleName(QString());
        form_->RepaintFrame();
    }
}

bool TGradientCaption::EffectivelyActive() const {
    return active_ && form_ && form_->OwnFrame();
}

void TGradientCaption::Loaded() {
    loading_ = false;
    // With DefaultFont set, the caption font is worked out again from the form's current
    // SmallCaption setting once loading has finished.
    if (defaultFont_)
        applyDefaultFont();
    UpdateCaption();
}

void TGradientCaption::UpdateCaption() {
    if (loading_ || !form_)
        return;
    hook_->SetActive(EffectivelyActive());
    // The flag is true only for a visible form that the caption currently draws; otherwise
    // inactive colours and the inactive gradient setting apply.
    windowActive_ = false;
    if (form_->isVisible() && EffectivelyActive())
        windowActive_ = form_->isActiveWindow();
    // When the caption is off, the accessible name is cleared so the form's own title is used.
    form_->setAccessibleName(EffectivelyActive() ? Text() : QString());
    form_->RepaintFrame();
}

void TGradientCaption::repaint() {
    // A caption that is not Active ignores property changes; SetActive(true) brings it up to date
    // through UpdateCaption.
    if (!loading_ && !destroying_ && active_)
        UpdateCaption();
}

void TGradientCaption::pieceChanged(TCaptionPiece* piece, bool inactiveColourOnly) {
    // A changed inactive colour cannot be seen while the window is active, so the repaint is
    // skipped. A null piece, which comes from a delete or clear, always repaints.
    if (piece && inactiveColourOnly && windowActive_)
        return;
    repaint();
}

void TGradientCaption::applyDefaultFont() {
    // The small caption font is used when the form has a small title bar.
    FontSpec f = captionFont(form_ && form_->SmallCaption());
    f.color = clCaptionText;
    f.charset = 1;
    font_ = f;
    qfont_.reset();
    metrics_.reset();
    // Only pieces with ParentFont follow the new font; pieces with a font of their own keep it.
    // The caller does the repaint.
    for (int i = 0; i < captions_.Count(); ++i) {
        TCaptionPiece* piece = captions_.Items(i);
        if (piece->ParentFont()) {
            piece->font_ = font_;
            piece->fontChanged();
        }
    }
}

QString TGradientCaption::Text() const {
    QString text;
    for (int i = 0; i < captions_.Count(); ++i)
        if (captions_.Items(i)->Visible())
            text += captions_.Items(i)->Caption();
    // Visible pieces come first and FormCaption last. simplified() then trims the ends and turns
    // each run of whitespace into one space, so "My  " + " App" gives "My App".
    return (text + formCaption_).simplified();
}

void TGradientCaption::SetActive(bool on) {
    if (on == active_)
        return;
    active_ = on;
    // Signals are only sent for changes made at run time. UpdateCaption also runs when the caption
    // is turned off, so the hook is disabled and the plain title bar comes back.
    if (!loading_ && !destroying_) {
        if (on)
            emit OnActivate();
        else
            emit OnDeactivate();
    }
    if (!loading_)
        UpdateCaption();
}

QJsonArray TGradientCaption::CaptionsJson() const {
    QJsonArray pieces;
    for (int i = 0; i < captions_.Count(); ++i) {
        const TCaptionPiece* p = captions_.Items(i);
        QJsonObject o{{"Caption", p->Caption()}};
        // A ParentFont piece writes no "Font" key. SetCaptionsJson reads a missing "Font" as the
        // parent font, because new pieces start with ParentFont set.
        if (!p->ParentFont()) {
            const FontSpec& f = p->Font();
            QJsonArray style;
            if (f.bold)
                style.append("fsBold");
            if (f.italic)
                style.append("fsItalic");
            if (f.underline)
                style.append("fsUnderline");
            if (f.strikeOut)
                style.append("fsStrikeOut");
            o.insert("Font", QJsonObject{{"Name", f.name},
                                         {"Height", f.height},
                                         {"Charset", f.charset},
                                         {"Color", colorName(f.color)},
                                         {"Style", style}});
        }
        // Default values are left out: the inactive colour when it equals clInactiveCaptionText,
        // GlueNext when false and Visible when true.
        if (p->InactiveColor() != clInactiveCaptionText)
            o.insert("InactiveColor", colorName(p->InactiveColor()));
        if (p->GlueNext())
            o.insert("GlueNext", true);
        if (!p->Visible())
            o.insert("Visible", false);
        pieces.append(o);
    }
    return pieces;
}

void TGradientCaption::SetCaptionsJson(const QJsonArray& pieces) {
    const bool wasLoading = loading_;
    // While loading_ is set, every changed() call from the setters reaches repaint and does
    // nothing, so one repaint at the end covers the whole list.
    loading_ = true; // one repaint for the whole list
    captions_.Clear();
    for (const QJsonValue& v : pieces) {
        // A value that is not an object becomes an empty object, and so a visible piece with no
        // text.
        const QJsonObject o = v.toObject();
        TCaptionPiece* piece = captions_.Add();
        piece->SetCaption(o.value("Caption").toString());
        if (o.contains("Font")) {
            FontSpec font;
            QString error;
            if (!LayoutLoader::parseFont(o.value("Font").toObject(), &font, &error)) {
                // loading_ goes back to its earlier value before throwing. The pieces read before
                // the bad entry stay in the list.
                loading_ = wasLoading;
                throw ELayoutError(QStringLiteral("%1: Captions: %2").arg(objectName(), error));
            }
            piece->SetFont(font);
        }
        // Coming after SetFont, a true "ParentFont" replaces any font just read with the caption's
        // font.
        if (o.value("ParentFont").toBool(false))
            piece->SetParentFont(true);
        if (o.contains("InactiveColor")) {
            TColor c = 0;
            if (!parseColor(o.value("InactiveColor").toString(), &c)) {
                loading_ = wasLoading;
                throw ELayoutError(QStringLiteral("%1: Captions: bad colour '%2'")
                                       .arg(objectName(), o.value("InactiveColor").toString()));
            }
            piece->SetInactiveColor(c);
        }
        piece->SetGlueNext(o.value("GlueNext").toBool(false));
        piece->SetVisible(o.value("Visible").toBool(true));
    }
    loading_ = wasLoading;
    repaint();
}

void TGradientCaption::SetDefaultFont(bool on) {
    if (on == defaultFont_)
        return;
    defaultFont_ = on;
    // Turning the flag off keeps the current font as it is.
    if (on)
        applyDefaultFont();
    repaint();
}

void TGradientCaption::SetFormCaption(const QString& caption) {
    if (caption == formCaption_)
        return;
    formCaption_ = caption;
    repaint();
}

void TGradientCaption::SetFontInactiveColor(TColor color) {
    fontInactiveColor_ = color;
    // The inactive text colour only shows while the window is inactive.
    if (!windowActive_)
        repaint();
}

void TGradientCaption::SetFont(const FontSpec& font) {
    font_ = font;
    // An explicit font ends DefaultFont, so Loaded no longer replaces it.
    defaultFont_ = false;
    qfont_.reset();
    metrics_.reset();
    for (int i = 0; i < captions_.Count(); ++i) {
        TCaptionPiece* piece = captions_.Items(i);
        if (piece->ParentFont()) {
            piece->font_ = font;
            piece->fontChanged();
        }
    }
    repaint();
}

void TGradientCaption::SetGradientActive(bool on) {
    gradientActive_ = on;
    // Each gradient switch is repainted only when it belongs to the state currently shown, active
    // or inactive.
    if (windowActive_)
        repaint();
}

void TGradientCaption::SetGradientInactive(bool on) {
    gradientInactive_ = on;
    if (!windowActive_)
        repaint();
}

void TGradientCaption::SetGradientSteps(int steps) {
    // The count of bands is a byte; larger values mean the most bands there are.
    gradientSteps_ = std::clamp(steps, 0, 255);
    if (gradientInUse())
        repaint();
}

void TGradientCaption::SetHideDirection(THideDirection direction) {
    hideDirection_ = direction;
    repaint();
}

void TGradientCaption::SetPopupMenu(TPopupMenu* menu) {
    // This changes no pixels, so there is no repaint; the QPointer becomes null if the menu is
    // destroyed.
    popupMenu_ = menu;
}

void TGradientCaption::SetStartColor(TColor color) {
    startColor_ = color;
    repaint();
}

const QFont& TGradientCaption::drawFont() const {
    // Both caches are reset by applyDefaultFont and SetFont.
    if (!qfont_)
        qfont_ = makeFont(font_);
    return *qfont_;
}

const QFontMetrics& TGradientCaption::metrics() const {
    if (!metrics_)
        metrics_.emplace(drawFont());
    return *metrics_;
}

QRect TGradientCaption::CaptionRect() const {
    if (!form_ || !form_->OwnFrame() || form_->BorderStyle() == TForm::bsNone)
        return {};
    QRect r = form_->CaptionRect();
    // The caption buttons sit at the right end of the bar. For example, 3 buttons 30 wide take 90
    // pixels off the right edge.
    r.setRight(r.right() - form_->CaptionButtonCount() * form_->CaptionButtonWidth());
    return r;
}

// ---- the hook's handlers ----

void TGradientCaption::beforeMessage(TWindowHook*, QEvent* message, bool* handled) {
    if (!EffectivelyActive())
        return;
    const QEvent::Type type = message->type();
    if (type == TNcPaintEvent::Type()) {
        auto* e = static_cast<TNcPaintEvent*>(message);
        // The region is saved so that afterMessage can put it back once the form has painted.
        savedUpdate_ = e->Update();
        substituted_ = false;
        const QRect caption = CaptionRect();
        if (e->Update().intersects(caption)) {
            // Taking the caption out stops the form from painting over the area this caption draws
            // after the form has finished.
            e->Update() = savedUpdate_ - caption; // the form paints the rest of its frame
            substituted_ = true;
        }
    } else if (type == TNcActivateEvent::Type()) {
        // The state is recorded before the form handles the message, so the repaint that follows
        // already uses the right colours.
        windowActive_ = static_cast<TNcActivateEvent*>(message)->Active();
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(message);
        if (e->button() != Qt::RightButton)
            return;
        const TForm::THitTest hit = form_->HitTest(e->position().toPoint());
        // Only presses in the frame are taken: the title bar, borders and buttons.
        if (hit == TForm::htClient || hit == TForm::htNowhere) {
            // A press in the frame and a release elsewhere is no click in the frame.
            if (type == QEvent::MouseButtonRelease)
                rightClickPending_ = false;
            return;
        }
        // The press is consumed and only marked; the menu opens on the matching release in the
        // frame.
        if (type == QEvent::MouseButtonPress) {
            if (popupMenu_) {
                rightClickPending_ = true;
                *handled = true;
            }
        } else if (rightClickPending_) {
            rightClickPending_ = false;
            if (popupMenu_ && form_) {
                popupMenu_->Popup(e->globalPosition().toPoint());
                *handled = true;
            }
        }
    }
}

void TGradientCaption::afterMessage(TWindowHook*, QEvent* message, bool*) {
    if (!EffectivelyActive())
        return;
    if (message->type() == TNcPaintEvent::Type()) {
        auto* e = static_cast<TNcPaintEvent*>(message);
        if (substituted_) {
            // The original region is restored so that later handlers of the same message see what
            // was asked for.
            e->Update() = savedUpdate_;
            substituted_ = false;
        }
        if (e->Painter())
            paintTitleBar(*e->Painter());
    } else if (message->type() == TNcActivateEvent::Type()) {
        // Repaints the caption area so that the new active or inactive colours and gradient
        // appear.
        form_->update(CaptionRect());
    }
}

// ---- painting ----

void TGradientCaption::paintTitleBar(QPainter& painter) {
    const QRect caption = CaptionRect();
    if (caption.isEmpty())
        return;
    // The image is composed again for each frame paint and drawn at the caption's top-left corner.
    painter.drawImage(caption.topLeft(), ComposeTitleBar());
}

const QImage& TGradientCaption::ComposeTitleBar() {
    const QRect caption = CaptionRect();
    if (caption.isEmpty()) {
        bitmap_ = QImage();
        return bitmap_;
    }
    const int w = caption.width(), h = caption.height();
    // The image is allocated again only when the bar's size changes; otherwise it is painted over.
    if (bitmap_.size() != caption.size())
        bitmap_ = QImage(w, h, QImage::Format_RGB32);
    // The run list is refilled by Layout::draw for this image.
    runs_.clear();
    QPainter p(&bitmap_);
    const QColor end = systemColor(windowActive_ ? SysColor::GradientActiveCaption
                                                 : SysColor::GradientInactiveCaption);
    if (gradientInUse())
        // A quarter of the width lies to the left, outside the bar: the bar starts a fifth into the gradient.
        fillGradient(p, QRect(-(w / 4), 0, w + w / 4, h), resolveColor(startColor_), end,
                     GradientDirection::LeftToRight, gradientSteps_);
    else
        p.fillRect(0, 0, w, h, end);
    int left = 0;
    // The icon is only drawn for a form with a system menu and a single or sizeable border.
    if (form_->EffectiveBorderIcons().testFlag(TForm::biSystemMenu) &&
        (form_->BorderStyle() == TForm::bsSingle || form_->BorderStyle() == TForm::bsSizeable)) {
        const int iw = systemMetric(Metric::SmallIconWidth), ih = systemMetric(Metric::SmallIconHeight);
        p.drawPixmap(QRect((h - iw) / 2 + 1, (h - ih) / 2, iw, ih), form_->SmallIcon());
        // The icon sits in an h-by-h square. With h = 20 and a 16-pixel icon it is drawn at (3,
        // 2), and the text starts at 22.
        left = h;
    }
    // layOutPieces receives the full bar width as its right edge.
    if (!formCaption_.isEmpty() || captions_.Count() > 0)
        layOutPieces(p, left + 2, w, h);
    return bitmap_;
}

// Draws one text at the current position; see layOutPieces.
struct TGradientCaption::Layout {
    TGradientCaption& caption;
    QPainter& p;
    // x is where the next text starts and moves right as texts are drawn; right is the bar's right
    // edge in image coordinates.
    int x, right, height;
    // Set when the window is inactive, which selects the inactive colours.
    bool inactive;

    // Draws `text` shortened to the room left; "..." alone is drawn only when
    // the cut marker is allowed (in the caption's font, in the colour of the
    // piece before), and a forced marker follows a whole text that leaves no
    // room for more. True when the whole text was drawn.
    bool draw(const QString& text, const QFont& font, const QFontMetrics& metrics, const QColor& colour,
              bool allowed, bool forced, const TCaptionPiece* before) {
        if (text.isEmpty())
            return true;
        const int room = right - x;
        QString s = shortened(text, metrics, room);
        // A text that fits exactly, with less than one more "." of room after it, cannot show its
        // glued successor. The marker then replaces the text when allowed, or is appended after
        // it.
        if (forced && s == text && metrics.horizontalAdvance(text + QLatin1Char('.')) >= room)
            s = allowed ? kCutMarker : text + kCutMarker;
        // A text that would shrink to the bare marker where the marker is not allowed is skipped
        // without drawing.
        if (s == kCutMarker && !allowed)
            return s == text;
        const QFont* f = &font;
        const QFontMetrics* m = &metrics;
        QColor c = colour;
        // The bare marker stands for the dropped text, so it uses the caption font and the colour
        // of the piece before, or the caption's colours for the first piece.
        if (s == kCutMarker) {
            f = &caption.drawFont();
            m = &caption.metrics();
            if (before)
                c = resolveColor(inactive ? before->InactiveColor() : before->Font().color);
            else
                c = resolveColor(inactive ? caption.fontInactiveColor_ : caption.font_.color);
        }
        p.setFont(*f);
        p.setPen(c);
        p.drawText(QRect(x, 0, right - x, height), kTextFlags, s);
        caption.runs_.append({s, x, c});
        // The advance is measured in the font actually used, which for the bare marker is the
        // caption font.
        x += m->horizontalAdvance(s);
        return s == text;
    }

    bool drawPiece(const TCaptionPiece* piece, bool allowed, bool forced, const TCaptionPiece* before) {
        const QColor colour = resolveColor(inactive ? piece->InactiveColor() : piece->Font().color);
        return draw(piece->Caption(), piece->DrawFont(), piece->Metrics(), colour, allowed, forced, before);
    }

    bool drawFormCaption(const TCaptionPiece* before) {
        const QColor colour = resolveColor(inactive ? caption.fontInactiveColor_ : caption.font_.color);
        // FormCaption may always shrink to the bare marker and is never forced to show one.
        return draw(caption.formCaption_, caption.drawFont(), caption.metrics(), colour, true, false, before);
    }
};

void TGradientCaption::layOutPieces(QPainter& p, int left, int right, int height) {
    Layout layout{*this, p, left, right, height, !windowActive_};
    const int count = captions_.Count();
    auto piece = [&](int i) { return captions_.Items(i); };
    auto before = [&](int i) { return i > 0 ? piece(i - 1) : nullptr; };
    // The room for text, measured from the left edge of the text, which is right of the icon.
    const int room = right - left;
    if (hideDirection_ == hdLeftToRight) {
        // FormCaption is measured in the caption font, plus a 2-pixel margin.
        int needed = 2 + metrics().horizontalAdvance(formCaption_);
        for (int i = 0; i < count; ++i)
            if (piece(i)->Visible())
                needed += piece(i)->TextWidth();
        // Drop pieces from the left, each with the pieces glued to it, until the rest fits.
        int first = 0;
        // Example: room 100, A 40 wide and glued to B 30, C 50, empty FormCaption. needed is 122,
        // so A is dropped and B goes with it, leaving 52, and only C is drawn.
        while (needed > room && first < count) {
            bool glued = false;
            do {
                if (piece(first)->Visible())
                    needed -= piece(first)->TextWidth();
                glued = piece(first)->GlueNext();
                ++first;
            } while (glued && first < count);
        }
        for (int i = first; i < count; ++i)
            if (piece(i)->Visible())
                layout.drawPiece(piece(i), false, false, before(i));
        // The piece passed as before is the last piece in the list, whether or not it was drawn.
        layout.drawFormCaption(count > 0 ? piece(count - 1) : nullptr);
        return;
    }
    // Right to left: the pieces that fit from the start are drawn, the last one cut.
    int sum = 2, counted = 0;
    // The piece that pushes sum past the room is still counted, so it is the one that gets cut. A
    // glued run counts as one step, and its later pieces add their width only if the leading piece
    // is visible.
    while (counted < count && sum < room) {
        const bool visible = piece(counted)->Visible();
        if (visible)
            sum += piece(counted)->TextWidth();
        while (piece(counted)->GlueNext() && counted + 1 < count) {
            ++counted;
            if (visible && piece(counted)->Visible())
                sum += piece(counted)->TextWidth();
        }
        ++counted;
    }
    bool stopped = false;
    for (int i = 0; i < counted && !stopped; ++i) {
        const TCaptionPiece* current = piece(i);
        if (!current->Visible() || current->Caption().isEmpty())
            continue;
        // Only the first piece, or a piece after a glued one, may shrink to the bare marker. The
        // piece is forced when it is glued to the next.
        const bool allowed = i == 0 || piece(i - 1)->GlueNext();
        const bool whole = layout.drawPiece(current, allowed, current->GlueNext(), before(i));
        // Drawing stops after a cut text, or when the bar is full and no glued piece follows.
        if (!whole || (layout.x >= right && !current->GlueNext()))
            stopped = true;
    }
    // FormCaption is only drawn if room is left after the pieces.
    if (layout.x < right && !stopped)
        layout.drawFormCaption(count > 0 ? piece(count - 1) : nullptr);
}
