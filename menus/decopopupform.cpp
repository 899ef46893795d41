/*
 * Implements the popup menu window. Prepare records what to show; Open builds a MenuLayout, paints
 * it into an off-screen image, places the window against the screen edges and grows it step by
 * step; CloseAnimated shrinks it and then hides it. Each window holds guarded pointers to its
 * parent and to at most one child, so open submenus form a chain that raiseChain stacks and
 * releaseChild cuts off. Mouse moves, a 250 ms hover timer and HandleKey drive the selection.
 * Because the loops process events, each step rechecks through a QPointer to itself and
 * menuStillOpen whether the window or the menu is gone.
 */
#include "menus/decopopupform.h"

#include "menus/decohintwindow.h"
#include "menus/decopopupmenu.h"
#include "menus/menusound.h"
#include "menus/popupaccessible.h"
#include "platform/exceptions.h"
#include "platform/menuitems.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>
#include <cmath>

namespace {

// The default time source counts milliseconds from construction and sleeps the calling thread.
class SteadyClock : public MenuClock {
public:
    SteadyClock() { timer_.start(); }
    qint64 Now() override { return timer_.elapsed(); }
    void Sleep(int ms) override { QThread::msleep(ulong(ms)); }

private:
    QElapsedTimer timer_;
};

// When SetClock sets this, Clock returns it instead of the steady clock; passing nullptr restores
// the steady one. It is not owned here.
MenuClock* clockOverride = nullptr;

// Stacking a window on top; the headless platform has no stacking and only warns.
void raiseWindow(QWidget* w) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
}

// std::nearbyint follows the current rounding mode, by default to nearest with ties to even, so
// 16.5 becomes 16 and 3.5 becomes 4.
int roundHalfEven(double v) {
    return int(std::nearbyint(v));
}

// Unfold counts as both vertical and horizontal, so it grows in both directions at once.
bool vertical(TOptions::TAnimation a) {
    return a == TOptions::anVSlide || a == TOptions::anUnfold;
}
bool horizontal(TOptions::TAnimation a) {
    return a == TOptions::anHSlide || a == TOptions::anUnfold;
}

// The last handled pointer position over a popup, for the small-move filter.
QPoint lastPointer(-10000, -10000);


} // namespace

void TDecoPopupForm::SetClock(MenuClock* clock) {
    clockOverride = clock;
}

MenuClock& TDecoPopupForm::Clock() {
    static SteadyClock steady;
    return clockOverride ? *clockOverride : steady;
}

TDecoPopupForm::TDecoPopupForm(TDecoPopupMenu* menu, TDecoPopupForm* parentPopup)
    : QWidget(parentPopup, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus),
      menu_(menu), parentPopup_(parentPopup) {
    // A menu window never takes the activation from the window it serves.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent covers every pixel, either with the image or with black, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setObjectName(QStringLiteral("DecoPopupForm"));
    installPopupAccessibility();
    // Until Prepare supplies a font, the default FontSpec face at 11 pixels is used.
    FontSpec spec;
    font_ = QFont(spec.name);
    font_.setPixelSize(11);
    // The timer repeats; HoverTimerFired stops it and restarts it while the menu stays open.
    hoverTimer_.setInterval(250);
    connect(&hoverTimer_, &QTimer::timeout, this, &TDecoPopupForm::HoverTimerFired);
}

TDecoPopupForm::~TDecoPopupForm() = default;

void TDecoPopupForm::Prepare(QObject* root, const QFont& font, TOptions::TAnimation open,
                             TOptions::TAnimation close) {
    root_ = root;
    font_ = font;
    openAnimation_ = open;
    closeAnimation_ = close;
    // Setting pending_ makes the next hover tick act on the current selection.
    pending_ = true;
}

bool TDecoPopupForm::menuStillOpen() const {
    // The window stays live only while its menu is the one TDecoPopupMenu::OpenMenu reports;
    // closing or switching menus ends its loops.
    return menu_ && TDecoPopupMenu::OpenMenu() == menu_;
}

bool TDecoPopupForm::Open(const QPoint& screenPoint) {
    // processEvents below can delete this window, and self then turns null.
    QPointer<TDecoPopupForm> self(this);
    animating_ = true;
    closing_ = false;
    openingSteps_.clear();
    selected_ = previous_ = -1;
    const TBaseOptions& options = menu_->OptionsFor(root_);
    const TOptions& timing = menu_->Options();
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    const QRect work = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();

    // The last argument is true only for the first window of the chain.
    layout_ = std::make_unique<MenuLayout>(options, font_, menuEntries(root_), parentPopup_ == nullptr);
    const QSize size = layout_->Size();
    const int W = size.width(), H = size.height();
    image_ = QImage(size, QImage::Format_RGB32);

    // Only the first window uses the anchor button; submenus ignore it.
    const int bx = parentPopup_ ? 0 : anchor_.buttonLeft;
    int left = screenPoint.x(), top = screenPoint.y();
    growsLeft_ = growsUp_ = false;
    // Past the right edge, a window dropping from a vertical bar's button goes to the button's
    // left. A submenu flips to grow leftwards from its parent. Any other window is pushed flush
    // with the edge: for a work width of 1024, left 900 and W 200, left becomes 824.
    if (left + W > work.x() + work.width()) {
        if (bx != 0 && anchor_.verticalButton) {
            left = bx - W;
        } else if (parentPopup_) {
            left = openAnimation_ == TOptions::anVSlide ? parentPopup_->x() - W + 6 : parentPopup_->x() + 6;
            growsLeft_ = true;
        } else {
            left = work.x() + work.width() - W;
        }
    }
    if (left <= 0)
        left = 1;
    const int bottom = work.y() + work.height();
    // Grows upwards only when it would reach the bottom, fits above the point, is not a horizontal
    // slide, and the control it drops from is not taller than the space above. For top 700, H 200
    // and bottom 768, it grows up.
    growsUp_ = top + H >= bottom && top >= H && openAnimation_ != TOptions::anHSlide &&
               !(anchor_.controlHeight > top);
    // Growing up from a drop-down control starts above the control (its height plus 2), so the
    // menu does not cover it; a vertical bar's button is excepted.
    if (growsUp_ && anchor_.controlHeight > 0 && !(bx != 0 && anchor_.verticalButton))
        top -= anchor_.controlHeight + 2;
    // Otherwise a window too tall for the space left is moved up to end at the bottom. Beside a
    // horizontal bar's button it then also moves past the button: to its right or, when that
    // overflows, to the left of bx.
    if (!growsUp_ && top + H > bottom) {
        top = bottom - H;
        if (bx != 0 && !anchor_.verticalButton)
            left = left + W + anchor_.buttonWidth > work.x() + work.width() ? bx - W
                                                                            : left + anchor_.buttonWidth;
    }
    if (top <= 0)
        top = 1;

    TOptions::TAnimation kind = openAnimation_;
    // anRandom picks a slide at random each time. anSmart and anPopup animate this opening as a
    // vertical slide or an unfold but store anHSlide in openAnimation_. OpenSubmenu passes that
    // value to submenus, and the left-flip placement above reads it.
    switch (openAnimation_) {
    case TOptions::anRandom:
        kind = QRandomGenerator::global()->bounded(2) ? TOptions::anHSlide : TOptions::anVSlide;
        break;
    case TOptions::anSmart:
        kind = TOptions::anVSlide;
        openAnimation_ = TOptions::anHSlide;
        break;
    case TOptions::anPopup:
        kind = TOptions::anUnfold;
        openAnimation_ = TOptions::anHSlide;
        break;
    default:
        break;
    }
    // h is ItemHeight × 1.2 with DoubleSpeed, else × 0.6, rounded and at least 1. With ItemHeight
    // 20 and a vertical slide of H 240, h is 12 and n is 21. vStep_ is then round(11 × 1.5) = 16,
    // and hStep_ is round((W / 21) × 1.5) + 1.
    const int h = std::max(1, roundHalfEven(options.ItemHeight * (timing.DoubleSpeed ? 1.2 : 0.6)));
    const int vCount = vertical(kind) ? H / h + 1 : 1, hCount = horizontal(kind) ? W / h + 1 : 1;
    const int n = std::max(vCount, hCount);
    vStep_ = std::max(1, roundHalfEven((H / n) * 1.5));
    hStep_ = roundHalfEven((W / n) * 1.5) + 1;

    // The window starts at zero size along each animated direction. setGeometry gets at least 1 by
    // 1, and the window is not shown until both sides are positive.
    int width = horizontal(kind) ? 0 : W, height = vertical(kind) ? 0 : H;
    // The edge the window grows from stays where it is: a submenu that opens
    // to the left ends 6 pixels into its parent, whatever its animation.
    const int fixedRight = growsLeft_ ? parentPopup_->x() + 6 : left, fixedBottom = top;
    if (growsLeft_)
        left = fixedRight - width;
    if (growsUp_)
        top = fixedBottom - height;
    setGeometry(left, top, std::max(width, 1), std::max(height, 1));

    // Pending events run before the first paint, and they may close the menu or delete this
    // window, hence the checks.
    QCoreApplication::processEvents();
    if (!self || closing_ || !menuStillOpen()) {
        if (self)
            animating_ = false;
        return false;
    }
    paintImage(true);
    if (width > 0 && height > 0)
        show();
    raiseChain();
    // Nothing is selected yet, so this passes a null item.
    menu_->ItemHint(ItemOfRow(selected_), false);

    MenuClock& clock = Clock();
    // The popup sound plays on the third step; when the loop takes fewer than 3 steps, it plays
    // after the loop instead.
    int countdown = 3, steps = 0;
    qint64 debt = 0;
    // Each pass grows the width, then the height, by one step. Reaching the full size in either
    // direction leaves the loop, and the setGeometry after the loop applies the full size.
    while (width < W || height < H) {
        const qint64 start = clock.Now();
        if (width < W) {
            width += hStep_;
            if (width >= W)
                break;
            if (growsLeft_)
                left = fixedRight - width;
        }
        if (height < H) {
            height += vStep_;
            if (height >= H)
                break;
            if (growsUp_)
                top = fixedBottom - height;
        }
        setGeometry(left, top, width, height);
        if (!isVisible())
            show();
        repaint();
        QCoreApplication::processEvents();
        if (!self)
            return false;
        if (closing_ || !menuStillOpen()) {
            animating_ = false;
            return false;
        }
        ++steps;
        // Each step's time and bounds are kept and can be read through OpeningSteps.
        openingSteps_.append({clock.Now(), geometry()});
        if (--countdown == 0)
            playMenuSound(MenuSound::MenuPopup);
        // Slow painting is paid back by the following steps, so the whole
        // opening takes about steps × Timeout.
        const qint64 delay = timing.Timeout + start - clock.Now();
        // With Timeout 10, a step that takes 25 ms gives delay -15 and debt -15. A following 2 ms
        // step gives delay 8, so the debt drops to -7 with no sleep. Sleeping resumes once the
        // debt reaches 0.
        if (delay < 0) {
            debt += delay;
        } else if (debt < 0) {
            debt = std::min<qint64>(0, debt + delay);
        } else if (delay > 0) {
            clock.Sleep(int(delay));
        }
    }
    // The final size keeps the fixed edge: the right edge at fixedRight, or the bottom edge at
    // fixedBottom.
    setGeometry(growsLeft_ ? fixedRight - W : left, growsUp_ ? fixedBottom - H : top, W, H);
    if (!isVisible())
        show();
    repaint();
    if (steps < 3)
        playMenuSound(MenuSound::MenuPopup);
    animating_ = false;
    closing_ = false;
    if (menuStillOpen())
        hoverTimer_.start();
    // Screen readers are told the popup has started only after it reaches full size.
    QAccessibleEvent shown(this, QAccessible::PopupMenuStart);
    QAccessible::updateAccessibility(&shown);
    return true;
}

// OnMenuClose is emitted with the selected item before shrinking begins, and its handler may
// delete this window. The shrink has no clock delays; it removes hStep_ and vStep_ from the size
// on each pass.
void TDecoPopupForm::CloseAnimated() {
    QPointer<TDecoPopupForm> self(this);
    hoverTimer_.stop();
    animating_ = true;
    closing_ = false;
    if (menu_)
        emit menu_->OnMenuClose(ItemOfRow(selected_));
    if (!self)
        return;
    TOptions::TAnimation kind = closeAnimation_;
    switch (closeAnimation_) {
    case TOptions::anRandom:
        kind = QRandomGenerator::global()->bounded(2) ? TOptions::anHSlide : TOptions::anVSlide;
        break;
    case TOptions::anSmart:
        // For anSmart and anPopup, submenus slide closed horizontally, while the first window
        // slides vertically or unfolds.
        kind = parentPopup_ ? TOptions::anHSlide : TOptions::anVSlide;
        break;
    case TOptions::anPopup:
        kind = parentPopup_ ? TOptions::anHSlide : TOptions::anUnfold;
        break;
    default:
        break;
    }
    // The target size is 0 along each animated direction and the current size otherwise.
    const int targetH = vertical(kind) ? 0 : height(), targetW = horizontal(kind) ? 0 : width();
    closingSteps_ = 0;
    QRect r = geometry();
    while (menu_ && isVisible() && (r.width() > targetW || r.height() > targetH)) {
        if (closing_)
            break;
        const int w = std::max(targetW, r.width() - hStep_), h = std::max(targetH, r.height() - vStep_);
        QRect next(r.x(), r.y(), w, h);
        // A window that grew left or up keeps its right or bottom edge, so it shrinks back toward
        // where it grew from.
        if (growsLeft_)
            next.moveRight(r.right());
        if (growsUp_)
            next.moveBottom(r.bottom());
        r = next;
        if (r.width() <= 0 || r.height() <= 0)
            break;
        setGeometry(r);
        repaint();
        ++closingSteps_;
    }
    animating_ = false;
    closing_ = false;
    QAccessibleEvent ended(this, QAccessible::PopupMenuEnd);
    QAccessible::updateAccessibility(&ended);
    hide();
}

void TDecoPopupForm::HideMenu() {
    hoverTimer_.stop();
    // PopupMenuEnd is sent only when the window was visible, so repeated calls send it once.
    // releaseChild then hides every descendant in turn.
    if (isVisible()) {
        QAccessibleEvent ended(this, QAccessible::PopupMenuEnd);
        QAccessible::updateAccessibility(&ended);
    }
    hide();
    selected_ = -1;
    releaseChild();
}

void TDecoPopupForm::releaseChild() {
    if (!child_)
        return;
    // child_ is cleared before HideMenu, so re-entrant calls see no child.
    TDecoPopupForm* child = child_;
    child_ = nullptr;
    child->HideMenu();
    // It may be in the middle of handling an event of its own.
    child->deleteLater();
}

TMenuItem* TDecoPopupForm::ItemOfRow(int row) const {
    // Rows index the root's visible children. A negative row, such as -1 for no selection, or a
    // row past the end gives nullptr.
    const QList<TMenuItem*> items = visibleChildren(root_);
    return row >= 0 && row < items.size() ? items[row] : nullptr;
}

TMenuItem* TDecoPopupForm::FindItemOfRow(int row) const {
    if (TMenuItem* item = ItemOfRow(row))
        return item;
    throw Exception(QStringLiteral("Cannot find menu item."));
}

void TDecoPopupForm::paintImage(bool full, const QList<int>& rows) {
    if (!layout_)
        return;
    if (full)
        layout_->PaintAll(image_, selected_, keyboardSelection_);
    else
        layout_->PaintRows(image_, rows, selected_, keyboardSelection_);
    update();
}

void TDecoPopupForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // While sliding open, the part next to the moving edge shows.
    const int sx = growsLeft_ ? 0 : image_.width() - width();
    const int sy = growsUp_ ? 0 : image_.height() - height();
    p.drawImage(QPoint(0, 0), image_, QRect(sx, sy, width(), height()));
}

void TDecoPopupForm::raiseChain() {
    // The first window lowest, each submenu above its parent.
    QList<TDecoPopupForm*> chain;
    // The chain is collected from this window up to the first window, then raised in that order,
    // and the descendants last.
    for (TDecoPopupForm* f = this; f; f = f->parentPopup_)
        chain.prepend(f);
    for (TDecoPopupForm* f : chain)
        raiseWindow(f);
    for (TDecoPopupForm* f = child_; f; f = f->child_)
        raiseWindow(f);
}

void TDecoPopupForm::SelectRow(int row, bool keyboard) {
    // The hint window is hidden even when the row does not change.
    TDecoHintWindow::Shared()->HideHint();
    if (row == selected_ || !layout_)
        return;
    const int old = selected_;
    previous_ = selected_;
    selected_ = row;
    pending_ = true;
    const int count = layout_->Count();
    const int dir = row > old ? 1 : -1;
    // Keyboard moves wrap through "no selection". With count 5, Up from row 0 asks for -1 and
    // lands on row 4, while Down from row 4 goes to -1. Separators and rows without an item are
    // skipped in the direction of the move, and the guard caps the steps at count + 2.
    for (int guard = 0; guard <= count + 1; ++guard) {
        if (selected_ < -1 || (selected_ == -1 && keyboard && dir < 0))
            selected_ = keyboard ? count - 1 : -1;
        if (selected_ >= count)
            selected_ = -1;
        if (selected_ == -1 || selected_ == previous_ || count == 0)
            break;
        const MenuEntry& e = layout_->Entry(selected_);
        if (!e.separator && e.item)
            break;
        selected_ += dir;
    }
    if (count == 0)
        selected_ = -1;
    keyboardSelection_ = keyboard;
    // Only the old and new rows are repainted.
    paintImage(false, {previous_, selected_});
    if (menu_)
        menu_->ItemHint(ItemOfRow(selected_), false);
    if (selected_ >= 0) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(selected_);
        QAccessible::updateAccessibility(&focus);
    }
}

// Adds up the heights of the rows above the selected one, which gives that row's y inside the
// window.
int TDecoPopupForm::submenuTop() const {
    int y = 0;
    for (int i = 0; i < selected_ && i < layout_->Count(); ++i)
        y += layout_->RowHeight(i);
    return y;
}

void TDecoPopupForm::OpenSubmenu() {
    // An open child is marked closing and detached, animated closed unless it is mid-animation,
    // then hidden and deleted later.
    if (child_) {
        child_->SetClosing(true);
        TDecoPopupForm* child = child_;
        child_ = nullptr;
        if (!child->IsAnimating())
            child->CloseAnimated();
        child->HideMenu();
        child->deleteLater();
    }
    if (!layout_ || selected_ < 0 || selected_ >= layout_->Count())
        return;
    const MenuEntry& e = layout_->Entry(selected_);
    if (!e.hasSubmenu || !e.enabled || !e.item)
        return;
    QPointer<TMenuItem> item = e.item;
    auto* child = new TDecoPopupForm(menu_, this);
    child->Prepare(item, font_, openAnimation_, closeAnimation_);
    // child_ is set before the item's click, so the click handler sees the child. The handler may
    // clear child_, delete the item or close the menu, which the check below covers.
    child_ = child;
    item->Click();
    if (!child_ || !item || !menuStillOpen())
        return;
    // The submenu opens level with the selected row, 7 pixels left of this window's right edge.
    const QPoint at = mapToGlobal(QPoint(width() - 7, submenuTop()));
    QPointer<TDecoPopupForm> guard(child);
    if (!child->Open(at) && guard && child_ == guard) {
        child_ = nullptr;
        guard->hide();
        guard->deleteLater();
    }
}

void TDecoPopupForm::HoverTimerFired() {
    hoverTimer_.stop();
    QPointer<TDecoPopupForm> self(this);
    // pending_ is set by Prepare and SelectRow. A mouse selection shows the item's long hint. For
    // a row without a submenu, OpenSubmenu only closes the open child.
    if (pending_) {
        pending_ = false;
        TMenuItem* item = ItemOfRow(selected_);
        if (!keyboardSelection_ && menu_)
            menu_->ItemHint(item, true);
        if (!child_ || child_->Root() != item)
            OpenSubmenu();
    }
    if (self && !closing_ && menuStillOpen())
        hoverTimer_.start();
}

void TDecoPopupForm::mouseMoveEvent(QMouseEvent* event) {
    if (animating_ || closing_ || !layout_)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // lastPointer is shared by every popup window. From (100,100), a move to (102,102) is ignored,
    // while a move to (100,103) is handled.
    if (std::abs(global.x() - lastPointer.x()) <= 2 && std::abs(global.y() - lastPointer.y()) < 3)
        return;
    lastPointer = global;
    // The Right key sets this flag, and the first move that passes the filter is then dropped
    // without selecting.
    if (skipNextMove_) {
        skipNextMove_ = false;
        return;
    }
    // The rows are hit where they are drawn, below the 3-pixel border.
    const int row = layout_->ItemAt(event->position().toPoint() - QPoint(0, 3));
    if (row == selected_)
        return;
    hoverTimer_.stop();
    if (menu_)
        menu_->StatusText(QString());
    TDecoHintWindow::Shared()->HideHint();
    SelectRow(row, false);
    // Restarting the timer makes the hover delay count from the latest row change.
    hoverTimer_.start();
}

// A press only hides the hint and restacks the windows; the action comes on release.
void TDecoPopupForm::mousePressEvent(QMouseEvent*) {
    TDecoHintWindow::Shared()->HideHint();
    raiseChain();
}

void TDecoPopupForm::mouseReleaseEvent(QMouseEvent* event) {
    if (animating_ || closing_ || !layout_)
        return;
    const int row = layout_->ItemAt(event->position().toPoint() - QPoint(0, 3));
    if (row != selected_)
        SelectRow(row, false);
    rowReleased(selected_);
}

void TDecoPopupForm::rowReleased(int row) {
    if (menu_)
        menu_->StatusText(QString());
    TDecoHintWindow::Shared()->HideHint();
    TMenuItem* item = ItemOfRow(row);
    // With a child open, a row that has children and no open child gets its submenu instead of
    // being chosen.
    if (child_) {
        // A click on the row whose submenu shows leaves it open; another row closes it.
        if (child_->Root() == item)
            return;
        releaseChild();
    }
    if (!item)
        return;
    if (!item->Items().isEmpty()) {
        if (!child_)
            OpenSubmenu();
        return;
    }
    if (item->Enabled() && !item->IsSeparator())
        chooseItem(item);
}

void TDecoPopupForm::ActivateSelected() {
    rowReleased(selected_);
}

void TDecoPopupForm::chooseItem(TMenuItem* target) {
    QPointer<TMenuItem> item(target);
    QPointer<TDecoPopupMenu> menu(menu_);
    hoverTimer_.stop();
    // The order is: close the menus, play the sound, emit OnMenuCommand, then run the click. The
    // QPointer guards skip the emit or the click when the menu or the item is gone by then.
    TDecoPopupMenu::CloseAll(true);
    closing_ = true;
    playMenuSound(MenuSound::MenuCommand);
    if (menu && item)
        emit menu->OnMenuCommand(item);
    if (item)
        item->Click();
}

void TDecoPopupForm::leaveEvent(QEvent*) {
    if (animating_ || !layout_)
        return;
    // Leaving clears the selection unless the selected row has a submenu, so the row of an open
    // submenu stays highlighted.
    if (selected_ >= 0 && selected_ < layout_->Count() && !layout_->Entry(selected_).hasSubmenu) {
        previous_ = selected_;
        selected_ = -1;
        paintImage(false, {previous_, selected_});
    }
    if (menu_)
        menu_->StatusText(QString());
    TDecoHintWindow::Shared()->HideHint();
}

void TDecoPopupForm::focusInEvent(QFocusEvent*) {
    // The window never keeps the focus: it goes back to the window the menu serves.
    if (menu_)
        if (QWidget* owner = menu_->OwnerWidget())
            owner->activateWindow();
}

void TDecoPopupForm::accelerator(const QString& text) {
    if (text.isEmpty() || !layout_) {
        QApplication::beep();
        return;
    }
    // The typed character, uppercased, is compared with each visible caption's accelerator, and
    // the first match wins. A disabled match ends the search without a beep; no match beeps.
    const QChar key = text[0].toUpper();
    const QList<TMenuItem*> items = visibleChildren(root_);
    for (int i = 0; i < items.size(); ++i) {
        TMenuItem* item = items[i];
        if (captionAccelerator(item->Caption()) != key)
            continue;
        if (!item->Enabled())
            return;
        if (item->Items().isEmpty()) {
            QPointer<TMenuItem> guard(item);
            TDecoPopupMenu::CloseAll(true);
            playMenuSound(MenuSound::MenuCommand);
            if (guard)
                guard->Click();
        } else {
            SelectRow(i, true);
            OpenSubmenu();
        }
        return;
    }
    QApplication::beep();
}

bool TDecoPopupForm::HandleKey(int key, const QString& text, Qt::KeyboardModifiers) {
    if (!layout_)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        rowReleased(selected_);
        return true;
    case Qt::Key_Escape:
        // The parent pointer is copied first, and the parent then hides and releases this window
        // after it has animated closed.
        if (parentPopup_) {
            TDecoPopupForm* parent = parentPopup_;
            CloseAnimated();
            if (parent)
                parent->releaseChild();
        } else {
            TDecoPopupMenu::CloseAll(true);
        }
        return true;
    case Qt::Key_Left:
        if (parentPopup_) {
            TDecoPopupForm* parent = parentPopup_;
            CloseAnimated();
            if (parent)
                parent->releaseChild();
        } else if (!(menu_ && menu_->UnhandledKey && menu_->UnhandledKey(key))) {
            const int old = selected_;
            selected_ = -1;
            SelectRow(0, true);
            paintImage(false, {old});
        }
        return true;
    case Qt::Key_Right: {
        TMenuItem* item = ItemOfRow(selected_);
        // A row with children opens its submenu and selects the first row there by keyboard;
        // otherwise the selection falls to the last row unless UnhandledKey takes the key.
        if (item && !item->Items().isEmpty()) {
            OpenSubmenu();
            if (child_ && child_->Layout()) {
                child_->SetSkipNextMove(true);
                child_->SelectRow(0, true);
            }
        } else if (!(menu_ && menu_->UnhandledKey && menu_->UnhandledKey(key))) {
            SelectRow(layout_->Count() - 1, true);
        }
        return true;
    }
    case Qt::Key_Up:
        SelectRow(selected_ - 1, true);
        // Stopping the hover timer keeps a keyboard move from opening a submenu on its own.
        hoverTimer_.stop();
        return true;
    case Qt::Key_Down:
        SelectRow(selected_ + 1, true);
        hoverTimer_.stop();
        return true;
    case Qt::Key_F1:
        return true; // the program has no help file
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        // Once a layout exists, every key counts as handled, including lone modifiers.
        return true;
    default:
        accelerator(text);
        return true;
    }
}
