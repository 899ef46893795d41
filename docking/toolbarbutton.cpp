/*
 * Runs toolbar buttons: hover highlighting, press, drag and release with auto-repeat, groups where
 * pressing one releases the others, drop-down menus, and drawing of glyph, caption and arrows. A
 * single ButtonHoverTracker, created with the first button and deleted with the last, holds the
 * button showing hover and polls the pointer; pointerMoved hands hover from one button to the next
 * and leaveHover clears it. Mouse handlers drive state_ through setState, Click fires OnClick or
 * pops the menu, and menuClosed resets the press state afterwards. layoutButtonContent places
 * glyph, caption and arrow, and paintEvent draws them over the frame, through an off-screen buffer
 * when opaque.
 */
#include "docking/toolbarbutton.h"

#include "platform/graphics.h"
#include "platform/tform.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

// ---- shared hover tracking ----

// One timer for all buttons checks every 125 ms that the pointer is still
// over the button that shows hover, so that it goes flat again even when the
// pointer left through another window.
class ButtonHoverTracker : public QObject {
public:
    // Null before the first button exists and after the last is destroyed, so callers check it.
    static ButtonHoverTracker* instance() { return instance_; }
    // count_ counts live buttons; the first creates the tracker and the last deletes it.
    static void addButton() {
        if (count_++ == 0)
            instance_ = new ButtonHoverTracker;
    }
    static void removeButton() {
        if (--count_ == 0) {
            delete instance_;
            instance_ = nullptr;
        }
    }

    // QPointer, so it reads null once that button is destroyed.
    QPointer<TToolbarButton> under;
    QTimer timer;

    void check() {
        TToolbarButton* b = under;
        if (!b) {
            timer.stop();
            return;
        }
        const QPoint global = QCursor::pos();
        // Un-hovers when the widget at the pointer is another one or the pointer is outside the
        // button, as when another window covers it.
        if (QApplication::widgetAt(global) != b || !b->rect().contains(b->mapFromGlobal(global)))
            b->leaveHover();
    }

private:
    ButtonHoverTracker() {
        timer.setInterval(125);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { check(); });
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState s) {
                             // Losing application focus drops hover unless the button keeps its
                             // border while inactive.
                             if (s != Qt::ApplicationActive && under && !under->ShowBorderWhenInactive())
                                 under->leaveHover();
                         });
    }
    static inline ButtonHoverTracker* instance_ = nullptr;
    static inline int count_ = 0;
};

namespace {
// Width in pixels of the split arrow part of a combo button.
constexpr int kArrowPart = 11;

bool applicationActive() {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
} // namespace

// ---- content layout ----

ButtonContent layoutButtonContent(const QSize& size, const QSize& glyph, const QSize& caption, bool arrow,
                                  GlyphLayout layout, int margin, int spacing) {
    ButtonContent c;
    // The 9x3 arrow adds to the total only in horizontal layouts.
    const QSize a = arrow ? QSize(9, 3) : QSize(0, 0);
    const bool hasGlyph = !glyph.isEmpty(), hasCaption = !caption.isEmpty();
    // Above or below makes no sense without a glyph, so it falls back to Left.
    if (!hasGlyph && (layout == GlyphLayout::Top || layout == GlyphLayout::Bottom))
        layout = GlyphLayout::Left;
    const bool horizontal = layout == GlyphLayout::Left || layout == GlyphLayout::Right;
    const int W = size.width(), H = size.height();
    const int S = horizontal ? W : H;
    const int total =
        horizontal ? glyph.width() + caption.width() + a.width() : glyph.height() + caption.height();
    if (!hasGlyph || !hasCaption)
        spacing = spacing == -1 && margin == -1 ? -1 : 0;
    if (margin == -1 && spacing == -1) {
        // Both automatic: equal thirds, e.g. S=60 and total=30 give margin and spacing 10.
        margin = spacing = (S - total) / 3;
        if (!hasGlyph || !hasCaption)
            spacing = 0;
    } else if (margin == -1) {
        // Margin automatic: centres the content, e.g. S=60, total=30, spacing=4 give margin 13.
        margin = (S - (total + spacing) + 1) / 2;
    } else if (spacing == -1) {
        spacing = (S - margin - total) / 2;
    }

    c.glyph.setSize(glyph);
    c.caption.setSize(caption);
    c.arrow.setSize(a);
    switch (layout) {
    case GlyphLayout::Left:
        c.glyph.moveLeft(margin);
        c.caption.moveLeft(margin + glyph.width() + spacing);
        c.arrow.moveLeft(c.caption.left() + caption.width());
        break;
    case GlyphLayout::Right:
        // Right-aligned content builds from the right edge: arrow, then glyph, then caption to its
        // left.
        c.arrow.moveLeft(W - margin - a.width());
        c.glyph.moveLeft(c.arrow.left() - glyph.width());
        c.caption.moveLeft(c.glyph.left() - spacing - caption.width());
        break;
    case GlyphLayout::Top:
        c.glyph.moveTop(margin);
        c.caption.moveTop(margin + glyph.height() + spacing);
        break;
    case GlyphLayout::Bottom:
        c.glyph.moveTop(H - margin - glyph.height());
        c.caption.moveTop(c.glyph.top() - spacing - caption.height());
        break;
    }
    if (horizontal) {
        // The cross axis is centred, rounding toward the far side.
        c.glyph.moveTop((H - glyph.height() + 1) / 2);
        c.caption.moveTop((H - caption.height() + 1) / 2);
    } else {
        c.glyph.moveLeft((W - a.width() - glyph.width() + 1) / 2);
        c.caption.moveLeft((W - caption.width() + 1) / 2);
        c.arrow.moveLeft(c.glyph.left() + glyph.width());
    }
    const QRect& anchor = hasGlyph ? c.glyph : c.caption;
    // The arrow is centred on the glyph, or the caption without one: a glyph at top 3 and height
    // 16 puts it at top 9.
    c.arrow.moveTop(anchor.top() + (anchor.height() - 3) / 2);
    return c;
}

// ---- TToolbarButton ----

TToolbarButton::TToolbarButton(QWidget* parent) : TCustomControl(parent) {
    // Registers before anything can use the tracker; mouse tracking delivers moves without a held
    // button.
    ButtonHoverTracker::addButton();
    setClickOnRelease(false);
    setMouseTracking(true);
    resize(22, 23);
}

TToolbarButton::~TToolbarButton() {
    // Clears the tracker's button before removeButton may delete the tracker.
    if (ButtonHoverTracker* t = ButtonHoverTracker::instance(); t && t->under == this) {
        t->under = nullptr;
        t->timer.stop();
    }
    ButtonHoverTracker::removeButton();
}

TToolbarButton* TToolbarButton::UnderPointer() {
    ButtonHoverTracker* t = ButtonHoverTracker::instance();
    return t ? t->under.data() : nullptr;
}

void TToolbarButton::setState(TButtonState s) {
    if (state_ == s)
        return;
    state_ = s;
    update();
}

void TToolbarButton::SetCaption(const QString& c) {
    caption_ = c;
    // The character after "&" clicks the button from anywhere in its window.
    const QKeySequence key = QKeySequence::mnemonic(c);
    // The old shortcut goes even when the new caption has no mnemonic.
    delete accelerator_;
    accelerator_ = nullptr;
    if (!key.isEmpty()) {
        accelerator_ = new QShortcut(key, this);
        accelerator_->setContext(Qt::WindowShortcut);
        connect(accelerator_, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible())
                Click();
        });
    }
    update();
}

void TToolbarButton::SetDropdownCombo(bool on) {
    if (dropdownCombo_ == on)
        return;
    dropdownCombo_ = on;
    if (!IsLoading())
        resize(on ? width() + kArrowPart : std::max(1, width() - kArrowPart), height());
    update();
}

void TToolbarButton::SetDropdownMenu(TPopupMenu* menu) {
    menu_ = menu;
    update();
}

void TToolbarButton::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    // A strip of square cells tells its own count; six or more is no strip of
    // states; any other shape leaves the count as it was.
    if (!glyph.isNull() && glyph.height() > 0 && glyph.width() % glyph.height() == 0) {
        const int cells = glyph.width() / glyph.height();
        // A 64x16 strip gives 4 cells, 96x16 gives 1, and 50x16 leaves the count unchanged.
        numGlyphs_ = cells >= 1 && cells < 6 ? cells : 1;
    }
    update();
}

void TToolbarButton::SetNumGlyphs(int n) {
    numGlyphs_ = std::clamp(n, 1, 5);
    update();
}

void TToolbarButton::SetAllowAllUp(bool on) {
    allowAllUp_ = on;
    // Every other member of the group takes the same setting.
    for (TToolbarButton* b : groupMembers())
        b->allowAllUp_ = on;
}

void TToolbarButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    // Joining a group while down releases the members already down there.
    if (down_)
        groupPressed(index, this);
}

QList<TToolbarButton*> TToolbarButton::groupMembers() const {
    QList<TToolbarButton*> members;
    // Empty for group 0 or no parent; members are siblings sharing the index, never this button.
    if (!parentWidget() || groupIndex_ == 0)
        return members;
    for (QObject* o : parentWidget()->children())
        if (auto* b = qobject_cast<TToolbarButton*>(o); b && b != this && b->groupIndex_ == groupIndex_)
            members.append(b);
    return members;
}

void TToolbarButton::SetDown(bool on) {
    // Only grouped buttons can stay down, and a down one goes up only when all-up is allowed.
    if (groupIndex_ == 0)
        on = false;
    if (on == down_ || (down_ && !allowAllUp_ && !on))
        return;
    down_ = on;
    if (isEnabled())
        setState(on ? bsExclusive : bsUp);
    update();
    if (on)
        groupPressed(groupIndex_, this);
}

void TToolbarButton::groupPressed(int group, TToolbarButton* sender) {
    Q_UNUSED(group);
    for (TToolbarButton* b : sender->groupMembers()) {
        if (b->down_) {
            b->down_ = false;
            // Released members show up, or disabled, and all take the sender's all-up setting.
            b->setState(b->isEnabled() ? bsUp : bsDisabled);
        }
        b->allowAllUp_ = sender->allowAllUp_;
    }
}

void TToolbarButton::enterHover() {
    if (!isEnabled() || mouseInControl_)
        return;
    mouseInControl_ = true;
    // Only an up button turns hot; down and exclusive states stay.
    if (state_ == bsUp)
        setState(bsHot);
    update();
    emit OnMouseEnter();
}

void TToolbarButton::leaveHover() {
    // Does nothing while dragging, so a press stays shown when the pointer leaves mid-drag.
    if (!isEnabled() || !mouseInControl_ || dragging_)
        return;
    // Inside Click a down state is kept until the click finishes.
    if (state_ == bsHot || (state_ == bsDown && !inClick_))
        setState(bsUp);
    mouseInControl_ = false;
    update();
    ButtonHoverTracker* t = ButtonHoverTracker::instance();
    if (t && t->under == this) {
        t->timer.stop();
        t->under = nullptr;
    }
    emit OnMouseExit();
}

void TToolbarButton::pointerMoved() {
    ButtonHoverTracker* t = ButtonHoverTracker::instance();
    if (!t || t->under == this)
        return;
    // The previous hot button leaves first, so at most one tracked button is hot.
    if (TToolbarButton* previous = t->under)
        previous->leaveHover();
    if (showBorderWhenInactive_ || applicationActive()) {
        t->under = this;
        t->timer.start();
        enterHover();
    }
}

void TToolbarButton::enterEvent(QEnterEvent* event) {
    TCustomControl::enterEvent(event);
    pointerMoved();
}

void TToolbarButton::leaveEvent(QEvent* event) {
    TCustomControl::leaveEvent(event);
    leaveHover();
}

bool TToolbarButton::insideForDrag(const QPoint& p) const {
    // On combo buttons the arrow part is outside the press area.
    const int w = width() - (dropdownCombo_ && hasMenu() ? kArrowPart : 0);
    return p.x() >= 0 && p.x() < w && p.y() >= 0 && p.y() < height();
}

void TToolbarButton::mousePressEvent(QMouseEvent* event) {
    if (swallowPress_) {
        // The press that closed this button's own menu.
        event->accept();
        return;
    }
    if (!isEnabled()) {
        TCustomControl::mousePressEvent(event);
        return;
    }
    // Other buttons only refresh hover and go to the base handler.
    if (event->button() != Qt::LeftButton) {
        pointerMoved();
        enterHover();
        TCustomControl::mousePressEvent(event);
        return;
    }
    pointerMoved();
    enterHover();
    // The whole button opens a plain menu button; a combo only from its rightmost kArrowPart
    // pixels.
    menuIsDown_ = hasMenu() && (!dropdownCombo_ || event->position().x() >= width() - kArrowPart);
    if (!down_)
        setState(bsDown);
    else if (allowAllUp_)
        update();
    if (!menuIsDown_)
        dragging_ = true;
    if (menuIsDown_) {
        Click();
    } else if (repeating_) {
        Click();
        if (!repeatTimer_) {
            repeatTimer_ = new QTimer(this);
            connect(repeatTimer_, &QTimer::timeout, this, [this] { repeatTick(); });
        }
        repeatTimer_->start(repeatDelay_);
    }
    event->accept();
}

void TToolbarButton::repeatTick() {
    // Later ticks use repeatInterval_; outside the press area the timer stops until mouseMoveEvent
    // restarts it.
    repeatTimer_->setInterval(repeatInterval_);
    if (repeating_ && dragging_ && insideForDrag(mapFromGlobal(QCursor::pos())))
        Click();
    else
        repeatTimer_->stop();
}

void TToolbarButton::mouseMoveEvent(QMouseEvent* event) {
    pointerMoved();
    if (dragging_) {
        const bool inside = insideForDrag(event->position().toPoint());
        if (inside && repeatTimer_ && repeating_ && !repeatTimer_->isActive())
            repeatTimer_->start(repeatInterval_);
        // A grouped button already down stays exclusive; otherwise state follows the pointer
        // inside or out.
        setState(down_ ? bsExclusive : inside ? bsDown : bsUp);
    }
}

void TToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends auto-repeat.
    delete repeatTimer_;
    repeatTimer_ = nullptr;
    const bool left = event->button() == Qt::LeftButton;
    const bool endsDrag = left && isEnabled() && dragging_;
    if (left && isEnabled()) {
        // Cleared before leaveHover, which does nothing while dragging.
        dragging_ = false;
        leaveHover();
    }
    if (!endsDrag)
        return;
    const bool inside = insideForDrag(event->position().toPoint());
    if (groupIndex_ != 0) {
        // A grouped release inside toggles down; outside, a down button shows exclusive again.
        if (inside)
            SetDown(!down_);
        else if (down_)
            setState(bsExclusive);
    }
    // Repeating buttons already clicked on press and ticks, so release adds none.
    if (inside && !repeating_) {
        Click();
    } else {
        if (state_ == bsDown)
            setState(bsUp);
    }
    // Hover is worked out again from the pointer's real position.
    if (rect().contains(mapFromGlobal(QCursor::pos())) || inside)
        pointerMoved(), enterHover();
    else
        leaveHover();
}

void TToolbarButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // (OnDblClick comes with the control's own mouse events.)
    // A double click is another press as far as the button goes.
    mousePressEvent(event);
}

void TToolbarButton::Click() {
    // inClick_ keeps leaveHover from undoing the down state during the click.
    inClick_ = true;
    if (state_ == bsUp || state_ == bsHot)
        setState(bsDown);
    leaveHover();
    const bool onArrow = menuIsDown_;
    // Plain buttons and a combo's main part click; only a menu press pops the menu.
    if (!hasMenu() || (dropdownCombo_ && !onArrow)) {
        if (TForm* form = qobject_cast<TForm*>(window()); form && modalResult_ != 0)
            form->SetModalResult(modalResult_);
        emit OnClick();
        inClick_ = false;
        if (state_ == bsDown)
            setState(bsUp);
        return;
    }
    // The grab is released so the menu gets the mouse.
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber == this)
        releaseMouse();
    QPoint at = mapToGlobal(QPoint(0, height()));
    QMenu* menu = menu_->Menu();
    // Qt then does not replay the press that closes the menu.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    // UniqueConnection keeps repeated popups from connecting menuClosed twice.
    connect(menu, &QMenu::aboutToHide, this, &TToolbarButton::menuClosed, Qt::UniqueConnection);
    menu_->Popup(at);
    update();
}

void TToolbarButton::menuClosed() {
    if (QMenu* menu = menu_ ? menu_->Menu() : nullptr)
        disconnect(menu, &QMenu::aboutToHide, this, &TToolbarButton::menuClosed);
    // The press that closed the menu must not press the button again.
    swallowPress_ = true;
    // The swallow lasts only until the event loop turns once.
    QTimer::singleShot(0, this, [this] { swallowPress_ = false; });
    // Ends the click begun in Click, so leaveHover may clear the down state again.
    inClick_ = false;
    menuIsDown_ = false;
    dragging_ = false;
    if (state_ == bsDown)
        setState(bsUp);
    update();
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        pointerMoved();
    else
        leaveHover();
}

void TToolbarButton::changeEvent(QEvent* event) {
    TCustomControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling also ends any drag; enabling restores exclusive for a grouped down button,
        // else up.
        if (!isEnabled()) {
            state_ = bsDisabled;
            dragging_ = false;
        } else {
            state_ = down_ && groupIndex_ != 0 ? bsExclusive : bsUp;
        }
        update();
    }
}

bool TToolbarButton::event(QEvent* event) {
    // Losing the grab mid-drag ends it without a click.
    if (event->type() == QEvent::UngrabMouse && dragging_) {
        // The mouse was taken away.
        delete repeatTimer_;
        repeatTimer_ = nullptr;
        dragging_ = false;
        if (down_ && groupIndex_ != 0)
            setState(bsExclusive);
        leaveHover();
    }
    return TCustomControl::event(event);
}

// ---- pictures ----

QBrush TToolbarButton::CheckerBrush() {
    QImage image(8, 8, QImage::Format_RGB32);
    const QRgb face = systemColor(SysColor::BtnFace).rgb(), light = systemColor(SysColor::BtnHighlight).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, (x + y) % 2 ? face : light);
    return QBrush(image);
}

QImage TToolbarButton::DisabledPicture(const QImage& source, bool oldStyle, const QImage& mask) {
    const QImage cell = source.convertToFormat(QImage::Format_RGB32);
    // One pixel larger each way, so the offset copy fits.
    QImage out(cell.width() + 1, cell.height() + 1, QImage::Format_RGB32);
    out.fill(systemColor(SysColor::BtnFace));
    if (cell.isNull())
        return out;
    // The lower-left pixel's colour counts as transparent.
    const QRgb transparent = cell.pixel(0, cell.height() - 1) & 0xFFFFFF;
    const QImage maskImage = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32);
    const auto masked = [&](int x, int y) {
        // Without a mask every pixel counts; with one, only its black pixels and points outside
        // it.
        return maskImage.isNull() || !maskImage.valid(x, y) || (maskImage.pixel(x, y) & 0xFFFFFF) == 0;
    };
    const auto drawn = [&](QRgb c) {
        c &= 0xFFFFFF;
        // Old style etches only black pixels; the new one skips transparent, white and 0xC0C0C0
        // pixels.
        if (oldStyle)
            return c == 0;
        return c != transparent && c != 0xFFFFFF && c != 0xC0C0C0;
    };
    const QRgb light = systemColor(SysColor::BtnHighlight).rgb(),
               shadow = systemColor(SysColor::BtnShadow).rgb();
    // Highlight offset by one pixel first, then shadow on top, giving an etched look.
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (drawn(cell.pixel(x, y)) && masked(x, y))
                    out.setPixel(x + d, y + d, pass == 0 ? light : shadow);
    }
    return out;
}

QPixmap TToolbarButton::StatePicture(TButtonState state) const {
    if (glyph_.isNull())
        return {};
    const int cellWidth = glyph_.width() / numGlyphs_;
    const auto cell = [&](int i) { return glyph_.copy(i * cellWidth, 0, cellWidth, glyph_.height()); };
    // A disabled state without its own cell is etched from cell 0.
    if (state == bsDisabled && numGlyphs_ < 2)
        return QPixmap::fromImage(DisabledPicture(
            cell(0).toImage(), oldDisabledStyle_,
            glyphMask_.isNull() ? QImage() : glyphMask_.copy(0, 0, cellWidth, glyph_.height()).toImage()));
    // A state whose integer value has no cell shows cell 0: two cells and state 3 show cell 0.
    const int index = int(state) < numGlyphs_ ? int(state) : 0;
    return keyedByLowerLeft(cell(index));
}

void TToolbarButton::paintEvent(QPaintEvent*) {
    QPixmap buffer;
    // Opaque drawing goes to a buffer filled with the colour, then one blit.
    const bool opaque = opaque_ || !flat_;
    QPainter screen(this);
    if (opaque) {
        buffer = QPixmap(size());
        buffer.fill(resolveColor(Color()));
    }
    QPainter own;
    if (opaque)
        own.begin(&buffer);
    QPainter& p = opaque ? own : screen;

    const bool comboMenu = dropdownCombo_ && hasMenu();
    const bool pressed = state_ == bsDown || state_ == bsExclusive;
    const bool hot = mouseInControl_ && isEnabled();
    // Flat buttons show a border only when pressed or hot.
    const bool border = !noBorder_ && (!flat_ || pressed || hot);
    const QRect all = rect();
    QRect main = comboMenu ? all.adjusted(0, 0, -kArrowPart, 0) : all;
    const QColor light = systemColor(SysColor::BtnHighlight), shadow = systemColor(SysColor::BtnShadow);
    const QColor dark = systemColor(SysColor::DkShadow3D), light3d = systemColor(SysColor::Light3D);
    const auto edge = [&](const QRect& r, bool down) {
        if (flat_) {
            drawBevel(p, r, !down);
            return;
        }
        // Outer and inner edges.
        p.setPen(down ? dark : light3d);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light3d : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        drawBevel(p, r.adjusted(1, 1, -1, -1), !down);
    };
    if (border) {
        // The main part looks pressed only when the menu part was not pressed.
        edge(main, pressed && !(comboMenu && menuIsDown_));
        if (comboMenu)
            edge(QRect(all.right() - kArrowPart + 1, 0, kArrowPart, height()), menuIsDown_);
    }
    const int inset = noBorder_ ? 0 : (flat_ ? 1 : 2);
    const QRect content = main.adjusted(inset, inset, -inset, -inset);
    // Exclusive buttons get the checker fill, except flat ones under the pointer.
    if (state_ == bsExclusive && (!flat_ || !mouseInControl_))
        p.fillRect(content, CheckerBrush());
    // Pressed content shifts one pixel down and right.
    const int shift = pressed && !(comboMenu && menuIsDown_) ? 1 : 0;

    const QPixmap picture = displayMode_ == dmTextOnly ? QPixmap() : StatePicture(state_);
    const QSize glyphSize = picture.isNull() ? QSize() : QSize(glyph_.width() / numGlyphs_, glyph_.height());
    p.setFont(font());
    const QString text = displayMode_ == dmGlyphOnly ? QString() : caption_;
    const bool arrow = hasMenu() && dropdownArrow_ && !dropdownCombo_;
    const bool sideways = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    QSize textSize;
    if (!text.isEmpty()) {
        int w = content.width() - (sideways && arrow ? 9 : 0);
        if (wordWrap_) {
            const int sp = spacing_ == -1 ? 4 : spacing_;
            // With word wrap, width goes to the arrow, glyph plus spacing and both sides;
            // automatic spacing counts 4.
            const int side = !glyphSize.isEmpty() && sideways ? (margin_ == -1 ? sp : margin_) : 4;
            if (!glyphSize.isEmpty() && sideways)
                w -= glyphSize.width() + sp;
            w -= 2 * side;
            textSize = p.fontMetrics()
                           .boundingRect(QRect(0, 0, std::max(1, w), 10000), Qt::TextWordWrap, text)
                           .size();
        } else {
            textSize = p.fontMetrics()
                           .boundingRect(QRect(0, 0, std::max(1, w), 10000), Qt::TextSingleLine, text)
                           .size();
        }
    }
    // layout_ is used as an index into this table.
    static const GlyphLayout layouts[] = {GlyphLayout::Left, GlyphLayout::Right, GlyphLayout::Top,
                                          GlyphLayout::Bottom};
    const ButtonContent c =
        layoutButtonContent(content.size(), glyphSize, textSize, arrow, layouts[layout_], margin_, spacing_);
    const QPoint origin = content.topLeft() + QPoint(shift, shift);
    if (!picture.isNull())
        p.drawPixmap(c.glyph.topLeft() + origin, picture);
    const auto drawArrow = [&](QPoint at, const QColor& colour) {
        p.setPen(colour);
        // Three rows narrowing to a point: row 0 spans x+4..x+8, row 2 only x+6.
        for (int row = 0; row < 3; ++row)
            p.drawLine(at.x() + 4 + row, at.y() + row, at.x() + 8 - row, at.y() + row);
    };
    const QColor textColour = resolveColor(Font().color);
    const bool enabled = isEnabled();
    if (!text.isEmpty()) {
        const int flags = Qt::AlignCenter | (wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QRect r = c.caption.translated(origin);
        // Disabled text is drawn twice: highlight offset by one pixel, then shadow.
        if (!enabled) {
            p.setPen(light);
            p.drawText(r.translated(1, 1), flags, text);
            p.setPen(shadow);
        } else {
            p.setPen(textColour);
        }
        p.drawText(r, flags, text);
    }
    if (arrow) {
        const QPoint at = c.arrow.topLeft() + origin;
        if (!enabled)
            drawArrow(at + QPoint(1, 1), light);
        drawArrow(at, enabled ? textColour : shadow);
    }
    if (comboMenu) {
        // The combo arrow sits 13 pixels from the right edge, centred vertically.
        const QPoint at(width() - 13, (height() - 3) / 2);
        if (!enabled)
            drawArrow(at + QPoint(1, 1), light);
        drawArrow(at, enabled ? textColour : shadow);
    }
    if (opaque) {
        own.end();
        screen.drawPixmap(0, 0, buffer);
    }
}
