/*
 * A toolbar-style menu bar: one TMenuBarButton per visible top-level item of the main menu,
 * ordered by group index. Each button whose item has sub-items owns a decorated drop-down, which
 * the bar configures from its own settings before every opening. Module-wide state is shared by
 * every bar: the one hot button, the last used button and whether Alt was already used. A key
 * handler registered with the shared menu filter gives the bar its keyboard mode. Moving the
 * pointer along the bar while a drop-down is open switches to the next drop-down, and a press
 * dragged from a button into its drop-down is forwarded to the menu windows.
 */
#include "menus/menubar.h"

#include "menus/decopopupform.h"
#include "menus/menudrawing.h"
#include "menus/menuitembitmaps.h"
#include "menus/menusound.h"
#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/tform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {

QList<QPointer<TMenuBar>>& bars() {
    // Every bar in creation order. Entries turn null as bars are destroyed and are pruned by
    // ActiveBar and the destructor.
    static QList<QPointer<TMenuBar>> list;
    return list;
}

// hotButton is the single button drawn hot across all bars. lastButton is where keyboard mode
// starts. Both are guarded, so a deleted button reads as null.
QPointer<TMenuBarButton> hotButton, lastButton;
// Alt (or F10) went down for something else: its release does not enter keyboard mode.
bool altHandled = false;
// The last handled pointer position over a bar button, for the small-move filter.
QPoint lastBarPointer(-10000, -10000);

TMenuBarButton* buttonOfMenu(const TDecoPopupMenu* menu) {
    // Null when the open menu was not opened from a bar button.
    return menu ? qobject_cast<TMenuBarButton*>(menu->PopupComponent()) : nullptr;
}

bool applicationActive() {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// The widget a key event is meant for: the focused control, else the active window.
bool isKeyTarget(QObject* watched) {
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    return watched == target;
}

bool barFormActive(const TMenuBar* bar) {
    TForm* form = bar ? bar->Form() : nullptr;
    return form && form->isEnabled() && QApplication::activeWindow() == form;
}

void preselectFirstRow(TMenuBarButton* button) {
    // Works only when the drop-down really opened. It also asks the window to skip its next
    // pointer move before selecting the first row.
    TDecoPopupMenu* menu = button ? button->DropDown() : nullptr;
    if (!menu || !menu->IsOpen())
        return;
    menu->Form()->SetSkipNextMove(true);
    menu->Form()->SelectRow(0, true);
}

// Keys of the bar while its form is active: Alt and F10 alone, Alt+letter,
// the keyboard mode's arrows, Enter, Space and Esc. Shortcuts of the menu
// reach their items through the form itself.
bool barKey(QObject* watched, QEvent* event) {
    // Nothing happens while the program is in the background.
    if (!applicationActive())
        return false;
    TMenuBar* bar = TMenuBar::ActiveBar();
    TDecoPopupMenu* open = TDecoPopupMenu::OpenMenu();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A click leaves the keyboard mode (a click on a menu closes it by itself).
        if (!open && hotButton && bar && (bar->KeyboardMode() || bar->Holds())) {
            hotButton->SetHover(false);
            bar->SetKeyboardMode(false);
            bar->SetHold(false);
        }
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys are taken only at their target widget, only for the active bar, and only while its form
    // is the enabled active window.
    if (!bar || !isKeyTarget(watched) || !barFormActive(bar))
        return false;
    const int code = key->key();
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool altAlone = code == Qt::Key_Alt && (mods == Qt::AltModifier || mods == Qt::NoModifier);
    const bool f10 = code == Qt::Key_F10 && mods == Qt::NoModifier;
    // On releasing Alt or F10 alone, keyboard mode starts on the last button of this bar, else the
    // first. This is skipped when the key was already used (altHandled) or the pointer rests on
    // that button. The release is swallowed either way, and altHandled is reset.
    if (event->type() == QEvent::KeyRelease) {
        if (key->isAutoRepeat() || !(altAlone || f10))
            return false;
        TMenuBarButton* button = lastButton && lastButton->Bar() == bar ? lastButton.data() : nullptr;
        if (!button && !bar->Buttons().isEmpty())
            button = bar->Buttons().first();
        if (!button)
            return false;
        if (!altHandled && !button->underMouse()) {
            button->SetHover(true);
            bar->SetKeyboardMode(true);
        }
        altHandled = false;
        return true;
    }
    if (key->isAutoRepeat() && (altAlone || f10))
        return true;
    // A press with nothing hot and no menu open passes on, and its release starts keyboard mode.
    // Otherwise it closes the menu and leaves keyboard mode, and altHandled stops the release from
    // starting it again, so Alt toggles.
    if (altAlone || f10) {
        if (!hotButton && !open) {
            altHandled = false;
            return false;
        }
        TDecoPopupMenu::CloseAll(true);
        if (lastButton)
            lastButton->SetHover(false);
        if (hotButton)
            hotButton->SetHover(false);
        bar->SetKeyboardMode(false);
        bar->SetHold(false);
        altHandled = true;
        return true;
    }
    // Qt key codes for digits and letters equal their ASCII codes (uppercase for letters), so
    // QChar(code) compares directly with the caption's accelerator. With no enabled, visible
    // match, the key passes on.
    if (mods == Qt::AltModifier && ((code >= Qt::Key_0 && code <= Qt::Key_9) || (code >= Qt::Key_A && code <= Qt::Key_Z))) {
        if (open)
            return false; // the open menu's own accelerators
        for (TMenuBarButton* b : bar->Buttons()) {
            if (!b->isEnabled() || b->isHidden() || captionAccelerator(b->Caption()) != QChar(code))
                continue;
            TMenuBar::SetLastButton(b);
            if (hotButton)
                hotButton->SetHover(false);
            bar->SetKeyboardMode(false);
            altHandled = true;
            b->Click();
            return true;
        }
        return false;
    }
    // Any other key clears altHandled.
    altHandled = false;
    // With a menu open, only Esc in the first window of this bar's own menu is taken here. Every
    // other key goes on to the menu filter.
    if (open) {
        // Esc in the first window of a bar menu: back to the bar, its button held hot.
        TMenuBarButton* owner = buttonOfMenu(open);
        const bool deeper = open->Form() && open->Form()->ChildPopup() && open->Form()->ChildPopup()->isVisible();
        if (code == Qt::Key_Escape && owner && owner->Bar() == bar && !deeper) {
            TDecoPopupMenu::CloseAll(true);
            owner->SetHover(true);
            bar->SetHold(true);
            bar->SetKeyboardMode(true);
            return true;
        }
        return false;
    }
    // Beyond this point, keys count only in keyboard mode with a hot button of this bar.
    if (!bar->KeyboardMode() || !hotButton || hotButton->Bar() != bar)
        return false;
    TMenuBarButton* hot = hotButton;
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    // Up and Down open the hot button's menu just as Enter does, with the first row selected.
    case Qt::Key_Up:
    case Qt::Key_Down:
        bar->SetKeyboardMode(false);
        hot->Click();
        preselectFirstRow(hot);
        return true;
    case Qt::Key_Escape:
        bar->SetKeyboardMode(false);
        bar->SetHold(false);
        // Esc leaves keyboard mode but remembers the button for the next Alt.
        TMenuBar::SetLastButton(hot);
        hot->SetHover(false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Wraps around the bar. With no other usable button, the hot one stays hot.
        if (TMenuBarButton* next = bar->neighbour(hot, code == Qt::Key_Left ? -1 : 1)) {
            hot->SetHover(false);
            next->SetHover(true);
        }
        return true;
    // Modifier keys alone pass on and keep keyboard mode.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
        return false;
    default: {
        // A plain letter works as an accelerator without Alt. With no match, the program beeps and
        // still swallows the key.
        const QString text = key->text();
        const QChar letter = text.isEmpty() ? QChar() : text[0].toUpper();
        for (TMenuBarButton* b : bar->Buttons())
            if (!letter.isNull() && b->isEnabled() && !b->isHidden() && captionAccelerator(b->Caption()) == letter) {
                hot->SetHover(false);
                bar->SetKeyboardMode(false);
                b->Click();
                return true;
            }
        QApplication::beep();
        return true;
    }
    }
}

void installBarKeys() {
    // Registered once per program. Deleting the owner at shutdown drops the handler.
    static QObject* owner = nullptr;
    if (owner)
        return;
    owner = new QObject;
    TDecoPopupMenu::AddEventHandler(owner, barKey);
    qAddPostRoutine([] {
        delete owner;
        owner = nullptr;
    });
}

} // namespace

// ---- TMenuBarButton ----

TMenuBarButton::TMenuBarButton(TMenuBar* bar, TMenuItem* item) : TToolbarButton(bar), bar_(bar), item_(item) {
    // Item "File" gives the name "FileButton"; a button without an item has no name.
    setObjectName(item ? item->objectName() + QLatin1String("Button") : QString());
    SetFont(bar->Font());
    SetDropdownArrow(false);
    SetAllowAllUp(true);
    SetShowHint(bar->ShowHint());
    setCursor(bar->cursor());
    setMouseTracking(true);
    // Only items with sub-items get a drop-down and group index 1; the others act as plain
    // buttons.
    if (item && !item->Items().isEmpty()) {
        SetGroupIndex(1);
        // The drop-down belongs to the form (its pictures and font are the form's);
        // the button releases it.
        QObject* owner = bar->Form() ? static_cast<QObject*>(bar->Form()) : static_cast<QObject*>(bar);
        dropDown_ = new TDecoPopupMenu(owner);
        dropDown_->SetRootItem(item);
        dropDown_->SetPopupComponent(this);
        // The settings are copied now and again on every Click.
        bar->CopySettings(dropDown_);
        connect(dropDown_, &TDecoPopupMenu::Closed, this, &TMenuBarButton::menuClosed);
        connect(dropDown_, &TPopupMenu::OnPopup, bar, &TMenuBar::OnPopup);
        connect(dropDown_, &TDecoPopupMenu::OnMenuCommand, bar, &TMenuBar::OnMenuCommand);
        connect(dropDown_, &TDecoPopupMenu::OnMenuClose, bar, &TMenuBar::OnMenuClose);
        // Left and Right that the menu windows leave unused move the open menu to the neighbouring
        // usable button.
        dropDown_->UnhandledKey = [this](int key) {
            if (key != Qt::Key_Left && key != Qt::Key_Right)
                return false;
            bar_->openNeighbour(this, key == Qt::Key_Left ? -1 : 1);
            return true;
        };
    }
    UpdateFromItem();
}

TMenuBarButton::~TMenuBarButton() {
    if (hotButton == this)
        hotButton = nullptr;
    if (dropDown_) {
        // If the drop-down is the open menu, it closes before deletion, so the shared pointer
        // never names a deleted menu.
        if (TDecoPopupMenu::OpenMenu() == dropDown_)
            TDecoPopupMenu::CloseAll(false);
        delete dropDown_.data();
    }
}

void TMenuBarButton::SetOrientation(TButtonOrientation o) {
    orientation_ = o;
    imageValid_ = false;
    update();
}

void TMenuBarButton::SetAutoSize(bool on) {
    autoSize_ = on;
    applyAutoSize();
}

bool TMenuBarButton::IsVertical() const {
    // Automatic means vertical when taller than wide; a square button counts as horizontal.
    return orientation_ == orVertical || (orientation_ == orAutomatic && width() < height());
}

TMenuBarButton* TMenuBarButton::HotButton() {
    return hotButton;
}

bool TMenuBarButton::IsHot() const {
    return hover_ && isEnabled();
}

void TMenuBarButton::SetHover(bool on) {
    // Turning a button on turns the previous hot button off, so at most one is hot. The shared
    // pointer is updated even when the look is unchanged.
    if (on) {
        if (hotButton && hotButton != this)
            hotButton->SetHover(false);
        hotButton = this;
    } else if (hotButton == this) {
        hotButton = nullptr;
    }
    if (hover_ == on)
        return;
    hover_ = on;
    imageValid_ = false;
    update();
}

void TMenuBarButton::UpdateFromItem() {
    if (!item_)
        return;
    SetCaption(item_->Caption());
    // Alt+letter belongs to the bar's keyboard handling, not to a shortcut of the button.
    for (QShortcut* s : findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
        s->setEnabled(false);
    setEnabled(item_->Enabled());
    SetHint(item_->Hint());
    FontSpec font = bar_->Font();
    // The item's default flag is shown as bold text.
    font.bold = font.bold || item_->Default();
    SetFont(font);
    SetGlyph(entryPictures(item_).unchecked);
    imageValid_ = false;
    applyAutoSize();
    update();
}

QSize TMenuBarButton::AutoSizeFor() const {
    // Mnemonic markers are dropped for measuring, while "&&" survives as a literal ampersand
    // through a placeholder: "Save && &Exit" measures as "Save & Exit".
    QString caption = Caption();
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const QFontMetrics fm(font());
    const int glyph = Glyph().isNull() ? 0 : Glyph().height();
    // Width is text plus the glyph's height plus 16 pixels; height is the font height plus 6. Both
    // swap on a vertical dock.
    QSize size(fm.horizontalAdvance(caption) + glyph + 16, fm.height() + 6);
    auto* dock = bar_->DockedTo();
    if (dock && dock->Vertical())
        size.transpose();
    return size;
}

void TMenuBarButton::applyAutoSize() {
    if (!autoSize_)
        return;
    const QSize size = AutoSizeFor();
    if (size != this->size()) {
        resize(size);
        imageValid_ = false;
    }
}

void TMenuBarButton::changeEvent(QEvent* event) {
    TToolbarButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        applyAutoSize();
        // A font change needs a new image as well, so it falls through.
        [[fallthrough]];
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        imageValid_ = false;
        update();
        break;
    default:
        break;
    }
}

const QImage& TMenuBarButton::Image() {
    // Painted lazily and cached until invalidated or the size no longer matches.
    if (!imageValid_ || image_.size() != (IsVertical() ? size().transposed() : size()))
        paintImage();
    return image_;
}

void TMenuBarButton::paintImage() {
    // Drawn in horizontal layout, into the transposed size for a vertical button and rotated at
    // the end. An empty size gives a null image, marked valid.
    const bool vertical = IsVertical();
    const QSize size = vertical ? this->size().transposed() : this->size();
    if (size.isEmpty()) {
        image_ = QImage();
        imageValid_ = true;
        return;
    }
    const QColor face = resolveColor(Color());
    QImage image(size, QImage::Format_RGB32);
    image.fill(face);
    QPainter p(&image);
    const QPixmap glyph = Glyph();
    int textLeft = 0;
    if (!glyph.isNull()) {
        // The glyph's top sits 7 pixels above the middle; on a 22-pixel-high button it starts at y
        // 4. The text fills the width right of the glyph.
        const int y = size.height() / 2 - 7;
        if (isEnabled())
            drawTransparentPicture(p, 6, y, glyph);
        else
            drawEmbossedPicture(p, 6, y, glyph);
        textLeft = 6 + glyph.width();
    }
    p.setFont(font());
    const QRect textRect(textLeft, 0, size.width() - textLeft, size.height());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // Disabled text is drawn twice, a highlight one pixel down and right and the shadow over it,
    // giving an engraved look.
    if (isEnabled()) {
        p.setPen(resolveColor(Font().color));
    } else {
        p.setPen(systemColor(SysColor::BtnHighlight));
        p.drawText(textRect.translated(1, 1), flags, Caption());
        p.setPen(systemColor(SysColor::BtnShadow));
    }
    p.drawText(textRect, flags, Caption());
    p.end();
    if (vertical) {
        // A quarter turn clockwise.
        image = image.transformed(QTransform().rotate(90));
    }
    image_ = image;
    imageValid_ = true;
}

void TMenuBarButton::paintEvent(QPaintEvent*) {
    // A hot button loses its look while a menu is open; in keyboard mode the
    // last used button shows hot when no other does.
    if (bar_->KeyboardMode() && applicationActive() && !hotButton && lastButton == this)
        SetHover(true);
    const bool hot = IsHot() && !TDecoPopupMenu::OpenMenu();
    QPainter p(this);
    p.fillRect(rect(), resolveColor(Color()));
    // A pressed button draws its image one pixel down and right inside a sunken bevel; a hot one
    // gets a raised bevel.
    p.drawImage(menuDown_ ? QPoint(1, 1) : QPoint(0, 0), Image());
    if (menuDown_) {
        drawBevel(p, rect(), false);
    } else if (hot) {
        drawBevel(p, rect(), true);
    }
}

QPoint TMenuBarButton::DropDownAnchor() const {
    // Opens to the right on a side dock. It also does when floating, the button is not in the
    // bottom row (its bottom plus 25 pixels is above the bar's bottom) and no further button fits
    // to its right. For example, bar 100×60 with button at (60,0) sized 40×22: 47 < 60 and 100 <
    // 140, so right. Otherwise it opens below.
    TDock* dock = bar_->DockedTo();
    const bool sideDock = dock && dock->Vertical();
    const bool floatingNotLastRow =
        !dock && y() + height() + 25 < bar_->height() && bar_->width() < x() + 2 * width();
    if (sideDock || floatingNotLastRow)
        return mapToGlobal(QPoint(width(), 0));
    return mapToGlobal(QPoint(0, height()));
}

void TMenuBarButton::Click() {
    // Closing menus and running the item's click may each destroy the button, so self is checked
    // after both.
    QPointer<TMenuBarButton> self(this);
    bar_->SetHold(false);
    // A second click on a button whose menu is open closes the menu and leaves the button hot.
    if (menuDown_ && dropDown_ && dropDown_->IsOpen()) {
        TDecoPopupMenu::CloseAll(true);
        if (self) {
            menuDown_ = false;
            SetHover(true);
        }
        return;
    }
    TDecoPopupMenu::CloseAll(true);
    if (!self)
        return;
    if (hotButton)
        hotButton->SetHover(false);
    TMenuBar::SetLastButton(this);
    if (item_)
        item_->Click();
    if (!self)
        return;
    if (!dropDown_) {
        // A plain button drops its hot look while the command sound plays, and gets it back if the
        // pointer is still over it.
        SetHover(false);
        playMenuSound(MenuSound::MenuCommand);
        if (underMouse())
            SetHover(true);
        return;
    }
    // The pressed look is painted synchronously before the menu opens.
    menuDown_ = true;
    imageValid_ = false;
    repaint();
    SetHover(false);
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    dropDown_->SetPopupComponent(this);
    bar_->CopySettings(dropDown_);
    // The anchor gives the menu window the button's screen left edge, width, height and
    // orientation.
    PopupAnchor anchor;
    anchor.buttonLeft = mapToGlobal(QPoint(0, 0)).x();
    anchor.buttonWidth = width();
    anchor.controlHeight = height();
    anchor.verticalButton = IsVertical();
    dropDown_->Form()->SetAnchor(anchor);
    dropDown_->Popup(DropDownAnchor());
    // If the menu did not open and is not marked open, the button resets itself as though Closed
    // had arrived.
    if (self && !dropDown_->IsOpen() && TDecoPopupMenu::OpenMenu() != dropDown_)
        menuClosed();
}

void TMenuBarButton::menuClosed() {
    TMenuBar::SetLastButton(this);
    SetHover(false);
    if (!menuDown_)
        return;
    menuDown_ = false;
    imageValid_ = false;
    update();
}

void TMenuBarButton::mousePressEvent(QMouseEvent* event) {
    // Every press is accepted so it does not reach the bar. With a drop-down, a press clears any
    // selected row and toggles the menu at once.
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    if (dropDown_) {
        dropDown_->Form()->SelectRow(-1, false);
        Click();
        return;
    }
    // A plain button acts on release, over itself.
    menuDown_ = true;
    imageValid_ = false;
    update();
}

// The open window of this button's drop-down (or of one of its submenus)
// under a point of the screen, the innermost first.
TDecoPopupForm* TMenuBarButton::dropDownWindowAt(const QPoint& global) const {
    // Later windows in the chain overwrite earlier ones, so the deepest visible window containing
    // the point wins. Null unless this button's menu is the open one.
    if (!dropDown_ || TDecoPopupMenu::OpenMenu() != dropDown_)
        return nullptr;
    TDecoPopupForm* found = nullptr;
    for (TDecoPopupForm* f = dropDown_->Form(); f; f = f->ChildPopup())
        if (f->isVisible() && f->geometry().contains(global))
            found = f;
    return found;
}

// A press on the button that is dragged into its open drop-down: the button
// holds the pointer, so it hands the moves and the release to the menu
// window under the pointer, which selects rows and chooses the released one.
bool TMenuBarButton::forwardToDropDown(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    TDecoPopupForm* form = dropDownWindowAt(global);
    if (!form)
        return false;
    // Same button state and global point, but position made local to the target window.
    QMouseEvent forwarded(event->type(), QPointF(form->mapFromGlobal(global)), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(form, &forwarded);
    return true;
}

void TMenuBarButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release outside the button ends a drag into the drop-down, and the window under the
    // pointer chooses the row. A release over no menu window is dropped.
    if (event->button() == Qt::LeftButton && dropDown_ && !rect().contains(event->position().toPoint())) {
        forwardToDropDown(event);
        return;
    }
    // A plain button clicks only when released over itself after its own press.
    if (event->button() != Qt::LeftButton || dropDown_ || !menuDown_)
        return;
    menuDown_ = false;
    imageValid_ = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Click();
}

void TMenuBarButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is another press.
    mousePressEvent(event);
}

void TMenuBarButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    // While the left button is held, moves over the open menu go to that menu.
    if ((event->buttons() & Qt::LeftButton) && forwardToDropDown(event))
        return;
    // While a button holds the pointer, the move belongs to the button under it.
    TMenuBarButton* over = this;
    if (!rect().contains(event->position().toPoint())) {
        over = nullptr;
        // The bar's child under the pointer. A child that is not a button gives null, and the move
        // is ignored.
        if (QWidget* w = bar_->childAt(bar_->mapFromGlobal(global)))
            over = qobject_cast<TMenuBarButton*>(w);
    }
    if (over)
        bar_->pointerOver(over, global);
}

void TMenuBarButton::enterEvent(QEnterEvent* event) {
    bar_->pointerOver(this, event->globalPosition().toPoint());
}

void TMenuBarButton::leaveEvent(QEvent*) {
    // In hold or keyboard mode the button stays hot after the pointer leaves.
    if (!bar_->Holds() && !bar_->KeyboardMode())
        SetHover(false);
}

// ---- TMenuBar ----

TMenuBar::TMenuBar(QWidget* parent) : TToolbar(parent) {
    SetCaption(QStringLiteral("Menu Bar"));
    SetFullSize(true);
    options_.Timeout = 10;
    bars().append(this);
    installBarKeys();
}

TMenuBar::~TMenuBar() {
    // Deleting the buttons also deletes their drop-downs. Buttons still waiting for deferred
    // deletion are deleted now if they are alive.
    bars().removeAll(this);
    bars().removeIf([](const QPointer<TMenuBar>& b) { return !b; });
    // The buttons release their drop-downs, which belong to the form.
    for (TMenuBarButton* b : Buttons())
        delete b;
    for (const QPointer<TMenuBarButton>& b : std::as_const(discarded_))
        delete b.data();
}

void TMenuBar::SetSystemFont(bool on) {
    systemFont_ = on;
    if (on)
        SetParentFont(false);
}

TForm* TMenuBar::Form() const {
    // Searched in order: widget ancestors, then QObject parents, then the chain of parent windows.
    // The last resort is the application's main form when it is a TForm.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
    // Floating: the float window stands beside the form that made it.
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* form = qobject_cast<TForm*>(o))
            return form;
    for (QWidget* w = window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
    return TApplication::MainForm() ? qobject_cast<TForm*>(TApplication::MainForm()) : nullptr;
}

QList<TMenuBarButton*> TMenuBar::Buttons() const {
    // In the toolbar's arrangement order; children that are not buttons are skipped.
    QList<TMenuBarButton*> list;
    for (QWidget* w : OrderList())
        if (auto* b = qobject_cast<TMenuBarButton*>(w))
            list.append(b);
    return list;
}

TMenuBarButton* TMenuBar::ButtonFor(const TMenuItem* item) const {
    for (TMenuBarButton* b : Buttons())
        if (b->Item() == item)
            return b;
    return nullptr;
}

void TMenuBar::SetMainMenu(TMainMenu* menu) {
    if (!menu)
        throw EInvalidOperation(QStringLiteral("Value cannot be empty"));
    if (menu == menu_)
        return;
    // Only the current menu's change connection is kept.
    disconnect(changes_);
    menu_ = menu;
    changes_ = connect(menu, &TMenu::Changed, this, &TMenuBar::itemChanged);
    // While loading, the rebuild waits for AfterLoad.
    if (!IsLoading())
        Rebuild();
}

void TMenuBar::AfterLoad() {
    TToolbar::AfterLoad();
    loadSubmenus();
    Rebuild();
}

void TMenuBar::loadSubmenus() {
    if (submenusJson_.isEmpty())
        return;
    // The popup menu reads the same list; a scratch one does it for the bar.
    TDecoPopupMenu reader(Form() ? static_cast<QObject*>(Form()) : static_cast<QObject*>(this));
    reader.setObjectName(objectName());
    reader.SetSubmenusJson(submenusJson_);
    reader.Loaded();
    submenus_ = reader.Submenus();
}

void TMenuBar::CopySettings(TDecoPopupMenu* menu) const {
    menu->SetOptions(options_);
    menu->Submenus() = submenus_;
    menu->SetFont(Font());
    menu->SetStatusBar(statusBar_);
    menu->SetStatusBarIndex(statusBarIndex_);
    menu->SetParentFont(ParentFont());
    menu->SetSystemFont(systemFont_);
    // A bar that follows its parent's hint setting passes that on. Otherwise SetShowHint also
    // stops the menu from following its parent.
    if (ParentShowHint())
        menu->SetParentShowHint(true);
    else
        menu->SetShowHint(ShowHint());
}

void TMenuBar::BeginUpdate() {
    updating_ = true;
}

void TMenuBar::EndUpdate(bool rebuild) {
    // Without BeginUpdate first, EndUpdate does nothing.
    if (!updating_)
        return;
    if (rebuild) {
        TDecoPopupMenu::CloseAll(false);
        TMenuItemBitmaps::ApplyAll(Form());
        // Buttons go at once from the bar; one that is handling an event of its own is deleted later.
        for (TMenuBarButton* b : Buttons()) {
            // The shared pointers are cleared now, so a hidden button waiting for deletion is
            // never hot or last.
            if (lastButton == b)
                lastButton = nullptr;
            if (hotButton == b)
                hotButton = nullptr;
            b->hide();
            // Unparenting removes the button from the bar at once, though deletion waits for the
            // event loop. discarded_ lets the destructor delete any still pending.
            b->setParent(nullptr);
            b->deleteLater();
            discarded_.append(b);
        }
        discarded_.removeIf([](const QPointer<TMenuBarButton>& b) { return !b; });
        if (menu_) {
            // Buttons are created group by group, 0 to 255, in item order within a group. Items
            // with groups 1, 0, 1 give buttons second, first, third. Invisible items and groups
            // outside 0 to 255 get no button.
            for (int group = 0; group <= 255; ++group)
                for (TMenuItem* item : menu_->Items())
                    if (item->Visible() && item->GroupIndex() == group)
                        new TMenuBarButton(this, item);
        }
    }
    updating_ = false;
    // Arrange runs after every update, rebuilt or not.
    Arrange();
}

void TMenuBar::Rebuild() {
    if (updating_)
        return;
    BeginUpdate();
    EndUpdate(true);
}

void TMenuBar::itemChanged(TMenuItem* item, bool rebuild) {
    // Only the top-level items show on the bar; the drop-downs read the others when they open.
    if (item && item->parent() != menu_)
        return;
    if (updating_)
        return;
    // A change that needs no rebuild updates only that item's button.
    TMenuBarButton* button = item ? ButtonFor(item) : nullptr;
    if (!rebuild && !button)
        return; // a hidden item: nothing shows it
    BeginUpdate();
    if (rebuild) {
        EndUpdate(true);
        return;
    }
    button->UpdateFromItem();
    EndUpdate(false);
}

void TMenuBar::StatusText(const QString& hint) {
    if (statusBar_ && statusBarIndex_ >= 0 && statusBarIndex_ < statusBar_->PanelCount())
        statusBar_->SetPanelText(statusBarIndex_, statusTextOf(hint));
}

void TMenuBar::pointerOver(TMenuBarButton* button, const QPoint& global) {
    // Moves of at most 2 pixels across and under 3 down from the last handled point are ignored.
    // From (100,10), a move to (102,12) does nothing, while (103,10) counts.
    if (std::abs(global.x() - lastBarPointer.x()) <= 2 && std::abs(global.y() - lastBarPointer.y()) < 3)
        return;
    lastBarPointer = global;
    // The next counted move over a button marked for reopening opens its drop-down, with no row
    // selected.
    if (button->reopen_) {
        button->reopen_ = false;
        if (button->dropDown_)
            button->dropDown_->Form()->SelectRow(-1, false);
        if (button->isEnabled())
            button->Click();
        return;
    }
    TMenuBarButton* opener = buttonOfMenu(TDecoPopupMenu::OpenMenu());
    // Moving from the open menu's button onto another drop-down button of this bar closes the menu
    // and marks the new button to open on its next move.
    if (opener && opener != button && opener->Bar() == this && !button->menuDown_ && button->dropDown_) {
        // The open menu follows the pointer along the bar.
        TDecoPopupMenu::CloseAll(true);
        button->reopen_ = true;
        return;
    }
    // Hot only while no menu is open and the program is active. The hint goes to the active bar's
    // status bar, which may not be this bar's.
    if (!opener && button->isEnabled() && applicationActive())
        button->SetHover(true);
    if (TMenuBar* active = ActiveBar(); active && active->StatusBar())
        active->StatusText(button->Hint());
    SetLastButton(button);
}

TMenuBarButton* TMenuBar::neighbour(TMenuBarButton* from, int step) const {
    const QList<TMenuBarButton*> list = Buttons();
    const int n = int(list.size());
    const int at = int(list.indexOf(from));
    if (n == 0 || at < 0)
        return nullptr;
    for (int i = 1; i <= n; ++i) {
        // With 4 buttons, stepping -1 from index 0 gives ((0-1)%4+4)%4 = 3, the last. After n
        // steps it reaches the start button, which is returned if usable.
        TMenuBarButton* b = list[((at + step * i) % n + n) % n];
        if (b->isEnabled() && !b->isHidden())
            return b;
    }
    return nullptr;
}

void TMenuBar::openNeighbour(TMenuBarButton* from, int step) {
    TMenuBarButton* next = neighbour(from, step);
    // No neighbour, or only the start button itself, leaves things as they are.
    if (!next || next == from)
        return;
    next->Click();
    preselectFirstRow(next);
}

TMenuBar* TMenuBar::ActiveBar() {
    QList<QPointer<TMenuBar>>& list = bars();
    list.removeIf([](const QPointer<TMenuBar>& b) { return !b; });
    // Returns the newest bar whose form is the active window. Otherwise it returns the first
    // surviving bar, even when that bar's form is inactive.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if ((*it)->Form() && (*it)->Form() == QApplication::activeWindow())
            return *it;
    return list.isEmpty() ? nullptr : list.first().data();
}

TMenuBarButton* TMenuBar::LastButton() {
    return lastButton;
}

void TMenuBar::SetLastButton(TMenuBarButton* button) {
    lastButton = button;
}
