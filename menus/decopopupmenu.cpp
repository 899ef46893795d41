/*
 * Runs the decorated popup menus. One application-wide event filter is installed on first use. It
 * offers key and press events first to registered handlers, then sends keys to the deepest visible
 * menu window and closes the menu on a press outside it. Popup prepares the menu's TDecoPopupForm
 * and records the menu in a shared pointer. CloseAll hides every window from the deepest up, then
 * clears that pointer. Layout JSON for submenus becomes option objects through Qt's property
 * system.
 */
#include "menus/decopopupmenu.h"

#include "menus/decohintwindow.h"
#include "menus/decopopupform.h"
#include "docking/toolbarbutton.h"
#include "menus/menuitembitmaps.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/layoutloader.h"
#include "platform/statusbar.h"
#include "platform/tform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>

namespace {

// The one open menu, shared by the filter, Popup, CloseAll and IsOpen. The guarded pointer turns
// null when that menu is destroyed.
QPointer<TDecoPopupMenu> openMenu;

// An entry counts only while its owner object lives. Once the owner is gone, the entry is dropped
// on the next event.
struct OwnedHandler {
    QPointer<QObject> owner;
    TDecoPopupMenu::EventHandler handler;
};
// A function-local static, so the list exists before any handler registers, whatever the order of
// static start-up.
QList<OwnedHandler>& eventHandlers() {
    static QList<OwnedHandler> handlers;
    return handlers;
}

// Handlers are asked in registration order. The first that returns true swallows the event, and
// later ones are not asked.
bool runEventHandlers(QObject* watched, QEvent* event) {
    QList<OwnedHandler>& handlers = eventHandlers();
    handlers.removeIf([](const OwnedHandler& h) { return !h.owner; });
    // The loop walks a copy, so a handler that registers another handler or destroys an owner does
    // not disturb the iteration. The owner is checked again for that reason.
    const QList<OwnedHandler> current = handlers;
    for (const OwnedHandler& h : current)
        if (h.owner && h.handler(watched, event))
            return true;
    return false;
}

// Sees every key and pointer message of the program while a menu is open:
// keys go to the deepest menu window, a press elsewhere closes the menu.
class MenuHook : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Handlers also see key releases, but below only presses and double clicks reach the
            // menu's own handling; releases pass on.
            if (runEventHandlers(watched, event))
                return true;
            break;
        default:
            break;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // With no open menu the override passes, so shortcuts work normally.
            if (!openMenu)
                return false;
            // The menu takes every key while it is open, shortcuts included.
            event->accept();
            return true;
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        // Presses on a window's frame or title bar count as presses outside the menu too.
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            buttonPress(watched, static_cast<QMouseEvent*>(event));
            // The press is never swallowed: after the menu closes, the clicked widget still
            // receives it.
            return false;
        default:
            return false;
        }
    }

private:
    // Submenu windows count as inside, since each is its own TDecoPopupForm window.
    static bool insidePopup(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (qobject_cast<TDecoPopupForm*>(widget->window()))
            return true;
        // A press on the menu's own bar button is the button's to handle.
        return openMenu && openMenu->PopupComponent() == widget &&
               (qobject_cast<QAbstractButton*>(widget) || qobject_cast<TToolbarButton*>(widget));
    }

    void buttonPress(QObject* watched, QMouseEvent*) {
        // Releases are left alone: here a context menu opens on the press, and
        // the release that follows must not close it again.
        if (!openMenu || !qobject_cast<QWidget*>(watched) || insidePopup(watched))
            return;
        TDecoPopupMenu::CloseAll(true);
    }

    // Keys pass on only when no menu or menu window exists. Otherwise every key press is
    // swallowed, whether the window used it or not.
    bool keyPress(QKeyEvent* event) {
        if (!openMenu || !openMenu->Form())
            return false;
        TDecoPopupForm* deepest = openMenu->Form();
        // Follows the child windows while they are visible. The first hidden child ends the walk.
        while (deepest->ChildPopup() && deepest->ChildPopup()->isVisible())
            deepest = deepest->ChildPopup();
        // Also while the window still slides open: Esc then stops the opening.
        deepest->HandleKey(event->key(), event->text(), event->modifiers());
        return true;
    }
};

// Created once by installHook and deleted by the post routine when the application object goes
// away.
MenuHook* hook = nullptr;

void removeHook() {
    delete hook;
    hook = nullptr;
}

void installHook() {
    // Calling it again does nothing. Before a QApplication exists nothing is installed, and a
    // later call installs the filter.
    if (hook || !qApp)
        return;
    hook = new MenuHook;
    qApp->installEventFilter(hook);
    // A program that loses the activation closes its menu.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, hook, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && openMenu)
            TDecoPopupMenu::CloseAll(false);
    });
    qAddPostRoutine(removeHook);
}

} // namespace

// Sets the settings of `json` on a value object of type `type` (options, title, colours).
void applyGadget(const QMetaObject* type, void* gadget, const QJsonObject& json, const QString& path) {
    // Each JSON key must name a property of the type, or loading fails with an ELayoutError naming
    // the dotted path. For example, key "Options" under path "PopupMenu1.Submenus" is reported as
    // "PopupMenu1.Submenus.Options".
    for (auto it = json.begin(); it != json.end(); ++it) {
        const int index = type->indexOfProperty(it.key().toLatin1());
        if (index < 0)
            throw ELayoutError(QStringLiteral("%1: unknown property '%2'").arg(path, it.key()));
        const QMetaProperty prop = type->property(index);
        const QJsonValue v = it.value();
        const QString where = path + "." + it.key();
        QVariant value;
        // An enum property takes the enumerator's key name as a string. A name not in the enum
        // fails.
        if (prop.isEnumType()) {
            bool ok = false;
            const int n = prop.enumerator().keyToValue(v.toString().toLatin1(), &ok);
            if (!ok)
                throw ELayoutError(QStringLiteral("%1: bad value").arg(where));
            value = n;
        } else if (prop.metaType() == QMetaType::fromType<FontSpec>()) {
            FontSpec font;
            QString error;
            if (!LayoutLoader::parseFont(v.toObject(), &font, &error))
                throw ELayoutError(where + ": " + error);
            value = QVariant::fromValue(font);
        } else if (prop.metaType() == QMetaType::fromType<QPixmap>()) {
            value = loadBitmapResource(v.toString());
        } else if (prop.metaType().id() == QMetaType::UInt && v.isString()) {
            TColor c = 0;
            if (!parseColor(v.toString(), &c))
                throw ELayoutError(QStringLiteral("%1: bad colour '%2'").arg(where, v.toString()));
            value = uint(c);
        } else if (prop.metaType().flags().testFlag(QMetaType::IsGadget)) {
            value = prop.readOnGadget(gadget);
            applyGadget(prop.metaType().metaObject(), value.data(), v.toObject(), where);
        } else {
            // Anything else uses QVariant conversion, e.g. a JSON number into an int property. A
            // failed conversion throws.
            value = v.toVariant();
            if (!value.convert(prop.metaType()))
                throw ELayoutError(QStringLiteral("%1: bad value").arg(where));
        }
        if (!prop.writeOnGadget(gadget, value))
            throw ELayoutError(QStringLiteral("%1: cannot be set").arg(where));
    }
}

QString statusTextOf(const QString& hint) {
    // Everything after the first '|' is kept, later bars included. For example, "Open|Loads&#abcx"
    // gives "Loads&#abcx", then "Loads x".
    QString text = hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
    text = text.trimmed();
    QString result;
    for (int i = 0; i < text.size();) {
        if (text.mid(i, 2) == QLatin1String("&#")) {
            result += QLatin1Char(' ');
            // A trailing "&#" with fewer than three characters after it still becomes one space,
            // and the loop ends.
            i += 5;
        } else {
            result += text[i++];
        }
    }
    return result;
}

void TDecoPopupMenu::AddEventHandler(QObject* owner, EventHandler handler) {
    // Registering installs the shared filter as well, so handlers work before any menu exists.
    installHook();
    eventHandlers().append({owner, std::move(handler)});
}

TDecoPopupMenu::TDecoPopupMenu(QObject* parent) : TPopupMenu(parent) {
    installHook();
    // The menu window is made at once, with no parent widget. The destructor deletes it.
    form_ = new TDecoPopupForm(this, nullptr);
}

TDecoPopupMenu::~TDecoPopupMenu() {
    // The shared pointer still points here while this destructor runs, so it is cleared first to
    // keep CloseAll and the filter away from a dying menu.
    if (openMenu == this)
        openMenu = nullptr;
    delete form_;
}

void TDecoPopupMenu::Loaded() {
    // Items are looked up by name among all descendants of the menu's parent, so they must exist
    // first. A missing or unnamed item fails. Entries are rebuilt from scratch on each call.
    // "MenuItem" and "Font" are taken out before the rest goes to applyGadget, so they are never
    // looked up as plain properties.
    if (submenusJson_.isEmpty())
        return;
    QObject* owner = parent();
    submenus_.Clear();
    for (const QJsonValue& v : std::as_const(submenusJson_)) {
        QJsonObject json = v.toObject();
        const QString path = objectName() + ".Submenus";
        const QString itemName = json.take(QStringLiteral("MenuItem")).toString();
        auto* item = owner ? owner->findChild<TMenuItem*>(itemName) : nullptr;
        if (!item)
            throw ELayoutError(QStringLiteral("%1: no menu item '%2'").arg(path, itemName));
        TSubmenuOptions& options = submenus_.Add();
        options.SetMenuItem(item);
        if (json.contains(QStringLiteral("Font"))) {
            FontSpec font;
            QString error;
            if (!LayoutLoader::parseFont(json.take(QStringLiteral("Font")).toObject(), &font, &error))
                throw ELayoutError(path + ": " + error);
            options.SetFont(font);
        }
        applyGadget(&TSubmenuOptions::staticMetaObject, &options, json, path);
    }
}

void TDecoPopupMenu::SetShowHint(bool on) {
    showHint_ = on;
    // An explicit ShowHint setting stops the menu from following its parent's setting.
    parentShowHint_ = false;
}

void TDecoPopupMenu::SetParentFont(bool on) {
    // ParentFont and SystemFont exclude each other. Switching one on switches the other off;
    // switching one off leaves the other alone.
    parentFont_ = on;
    if (on)
        systemFont_ = false;
}

void TDecoPopupMenu::SetSystemFont(bool on) {
    systemFont_ = on;
    if (on)
        parentFont_ = false;
}

QWidget* TDecoPopupMenu::OwnerWidget() const {
    // Returns the top-level window of the nearest QObject ancestor that is a widget, or null when
    // none is.
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
    return nullptr;
}

QFont TDecoPopupMenu::PopupFont() const {
    // The order is: system font first; then, with ParentFont, the owner TForm's FontSpec, else the
    // owner widget's font, else a default FontSpec; otherwise the menu's own Font.
    if (systemFont_)
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (parentFont_) {
        if (auto* form = qobject_cast<TForm*>(OwnerWidget()))
            return makeFont(form->Font());
        if (QWidget* owner = OwnerWidget())
            return owner->font();
        return makeFont(FontSpec{});
    }
    return makeFont(font_);
}

bool TDecoPopupMenu::IsOpen() const {
    // True only for the menu recorded as open whose window is visible with non-zero width and
    // height.
    return openMenu == this && form_ && form_->isVisible() && form_->width() > 0 && form_->height() > 0;
}

TDecoPopupMenu* TDecoPopupMenu::OpenMenu() {
    return openMenu;
}

const TBaseOptions& TDecoPopupMenu::OptionsFor(const QObject* item) const {
    return effectiveOptions(options_, submenus_, qobject_cast<const TMenuItem*>(item));
}

void TDecoPopupMenu::Popup(const QPoint& screenPoint) {
    // Any other open menu closes first. This menu is marked open before OnPopup; if a handler
    // closes it or opens another, nothing more happens.
    CloseAll(false);
    openMenu = this;
    emit OnPopup();
    if (openMenu != this)
        return;
    // The owner window is raised except on the offscreen platform.
    if (QWidget* owner = OwnerWidget();
        owner && QGuiApplication::platformName() != QLatin1String("offscreen"))
        owner->raise();
    form_->Prepare(RootItem(), PopupFont(), options_.OpenAnimation, options_.CloseAnimation);
    TMenuItemBitmaps::ApplyAll(parent());
    form_->setEnabled(true);
    QPointer<TDecoPopupMenu> self(this);
    // If the window cannot open, it is hidden, the open mark is dropped and Closed is emitted. The
    // guarded self pointer skips all this when Open destroyed the menu.
    if (!form_->Open(screenPoint) && self) {
        form_->HideMenu();
        if (openMenu == this) {
            openMenu = nullptr;
            emit Closed();
        }
    }
}

void TDecoPopupMenu::CloseAll(bool animated) {
    // Closing can destroy the menu or its windows, so both are held through guarded pointers and
    // checked after each step.
    QPointer<TDecoPopupMenu> menu = openMenu;
    if (!menu)
        return;
    TDecoPopupForm* first = menu->Form();
    // The status bar text is cleared before any window closes.
    menu->StatusText(QString());
    first->StopHoverTimer();
    QList<QPointer<TDecoPopupForm>> chain;
    for (TDecoPopupForm* f = first; f; f = f->ChildPopup())
        chain.prepend(f);
    for (const QPointer<TDecoPopupForm>& f : chain) {
        if (!f)
            continue;
        if (animated && f->isVisible())
            f->CloseAnimated();
        else
            f->hide();
    }
    if (menu)
        first->HideMenu();
    if (menu)
        emit menu->OnMenuClose(nullptr);
    // After OnMenuClose (sent with no item), the first window is flagged as closing and hidden.
    if (menu) {
        menu->Form()->SetClosing(true);
        menu->Form()->hide();
    }
    TDecoHintWindow::Shared()->HideHint();
    // The mark is cleared only if no other menu took its place during the signals. Closed is sent
    // last.
    if (openMenu == menu)
        openMenu = nullptr;
    if (menu)
        emit menu->Closed();
}

void TDecoPopupMenu::StatusText(const QString& hint) {
    if (!statusBar_)
        return;
    const QString text = statusTextOf(hint);
    // An index outside the status bar's panels writes nothing.
    if (statusBarIndex_ >= 0 && statusBarIndex_ < statusBar_->PanelCount())
        statusBar_->SetPanelText(statusBarIndex_, text);
}

void TDecoPopupMenu::ItemHint(TMenuItem* item, bool withWindow) {
    // Null and disabled items show nothing. The hint window is hidden and shown again at the
    // pointer, so it follows the selection.
    if (!item || !item->Enabled())
        return;
    StatusText(item->Hint());
    if (withWindow && showHint_) {
        TDecoHintWindow::Shared()->HideHint();
        TDecoHintWindow::Shared()->ActivateHintAt(QCursor::pos(), item->Hint());
    }
}
