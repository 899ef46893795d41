/*
 * Builds a form's system menu as a decorated popup and routes the form's title-bar input to it.
 * TDecoForm records where the menu should open and shows it either at once or when a 250 ms
 * single-shot timer fires. ShowSystemMenu rebuilds the items from the form's present system
 * commands before opening. A handler registered once with the shared menu event filter adds
 * Alt+Space, and closes an open system menu on a second left press on the icon. Each item's click
 * posts the form's system command, so the menu closes before the window acts.
 */
#include "menus/decosystemmenu.h"

#include "menus/decopopupform.h"
#include "platform/exceptions.h"
#include "platform/menuitems.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Known commands get item names; any other command gives an item with no name.
QString systemItemName(int command) {
    switch (command) {
    case TForm::scRestore:
        return QStringLiteral("SYSTEMRESTORE");
    case TForm::scMove:
        return QStringLiteral("SYSTEMMOVE");
    case TForm::scSize:
        return QStringLiteral("SYSTEMSIZE");
    case TForm::scMinimize:
        return QStringLiteral("SYSTEMMINIMIZE");
    case TForm::scMaximize:
        return QStringLiteral("SYSTEMMAXIMIZE");
    case TForm::scClose:
        return QStringLiteral("SYSTEMCLOSE");
    default:
        return {};
    }
}

// Alt+Space opens the system menu of the active window, as a click on its
// icon would; a click on the icon while its menu shows only closes the menu.
bool systemMenuInput(QObject* watched, QEvent* event) {
    // The press is swallowed so the form's own press handling does not start a new delayed request
    // for the menu it just closed.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* form = qobject_cast<TDecoForm*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!form || mouse->button() != Qt::LeftButton ||
            form->HitTest(mouse->position().toPoint()) != TForm::htSysMenu)
            return false;
        TDecoSystemMenu* menu = form->findChild<TDecoSystemMenu*>(QString(), Qt::FindDirectChildrenOnly);
        if (!menu || TDecoPopupMenu::OpenMenu() != menu || !menu->Enabled())
            return false;
        TDecoPopupMenu::CloseAll(true);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored. Any modifier besides Alt means this is not Alt+Space.
    if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    auto* form = qobject_cast<TDecoForm*>(QApplication::activeWindow());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    // The filter sees the event at every object it passes through. Acting only at the focused
    // widget, or the active window when nothing has focus, handles each press once.
    if (!form || watched != target || !form->isEnabled())
        return false;
    // Auto-repeats of a held Alt+Space are swallowed without asking again. The request is placed
    // as for the icon and waits the usual delay.
    if (!key->isAutoRepeat())
        form->RequestSystemMenu(QPoint(), true, true);
    return true;
}

} // namespace

TDecoSystemMenu::TDecoSystemMenu(QObject* parent) : TDecoPopupMenu(parent) {
    // The check runs after the base class is built, so a refused parent throws out of the
    // constructor.
    if (!qobject_cast<TDecoForm*>(parent))
        throw EInvalidOperation(QStringLiteral(
            "Error: Owner of TDecoSystemMenu component is not a form of the decorated-menus TForm class."));
}

TDecoForm* TDecoSystemMenu::OwnerForm() const {
    return qobject_cast<TDecoForm*>(parent());
}

void TDecoSystemMenu::RebuildItems() {
    // Old items are deleted first. Without an owner form the menu stays empty.
    for (TMenuItem* old : Items())
        delete old;
    TDecoForm* form = OwnerForm();
    if (!form)
        return;
    bool haveDefault = false;
    for (const TForm::TSystemMenuEntry& entry : form->SystemMenuEntries()) {
        auto* item = new TMenuItem(this);
        // A command of 0 becomes a separator.
        if (entry.command == 0) {
            item->SetCaption(QStringLiteral("-"));
            continue;
        }
        item->setObjectName(systemItemName(entry.command));
        // Text before a tab is the caption and text after it the shortcut text: "Close\tAlt+F4"
        // gives "Close" and "Alt+F4".
        item->SetCaption(entry.text.section(QLatin1Char('\t'), 0, 0));
        if (entry.text.contains(QLatin1Char('\t')))
            item->SetShortCutText(entry.text.section(QLatin1Char('\t'), 1));
        item->SetTag(entry.command);
        item->SetEnabled(entry.enabled);
        // Only one item becomes the default: the first that is marked default or is Close,
        // whichever comes first.
        if (!haveDefault && (entry.isDefault || entry.command == TForm::scClose)) {
            item->SetDefault(true);
            haveDefault = true;
        }
        const int command = entry.command;
        // A guarded pointer: if the form is destroyed before the posted call runs, nothing
        // happens.
        QPointer<TDecoForm> target(form);
        // Posted: the menu closes first, then the window acts.
        connect(item, &TMenuItem::OnClick, form, [target, command] {
            QTimer::singleShot(0, target, [target, command] {
                if (target)
                    target->PerformSystemCommand(command);
            });
        });
    }
}

// ---- TDecoForm ----

TDecoForm::TDecoForm(QWidget* parent) : TForm(parent) {
    // A second click within the delay, arriving as a double click, stops the timer before the menu
    // shows.
    requestTimer_.setSingleShot(true);
    requestTimer_.setInterval(250);
    connect(&requestTimer_, &QTimer::timeout, this, &TDecoForm::ShowSystemMenu);
    // A static owner registers the Alt+Space handler once for the whole program, however many
    // forms exist. The owner is deleted at application shutdown.
    static QObject* altSpaceOwner = nullptr;
    if (!altSpaceOwner) {
        altSpaceOwner = new QObject;
        TDecoPopupMenu::AddEventHandler(altSpaceOwner, systemMenuInput);
        qAddPostRoutine([] {
            delete altSpaceOwner;
            altSpaceOwner = nullptr;
        });
    }
}

TDecoSystemMenu* TDecoForm::SystemMenu() {
    // Only a direct child counts; otherwise a new one is made with the form as parent.
    if (auto* menu = findChild<TDecoSystemMenu*>(QString(), Qt::FindDirectChildrenOnly))
        return menu;
    return new TDecoSystemMenu(this);
}

void TDecoForm::RequestSystemMenu(const QPoint& at, bool delayed, bool fromIcon) {
    // Any open menu blocks the request.
    if (TDecoPopupMenu::OpenMenu())
        return;
    fromIcon_ = fromIcon;
    // From the icon, the point is 20 pixels into the frame for a minimised window. Otherwise it is
    // one pixel above the client area's top-left corner, so the menu hangs below the title bar.
    if (fromIcon)
        requestPoint_ = isMinimized() ? mapToGlobal(QPoint(0, 20)) : ClientWidget()->mapToGlobal(QPoint(0, -1));
    else
        requestPoint_ = at;
    // A repeated delayed request restarts the timer.
    if (delayed)
        requestTimer_.start();
    else
        ShowSystemMenu();
}

void TDecoForm::ShowSystemMenu() {
    // Runs directly or on timeout; stopping the timer keeps a direct call from being followed by a
    // second show. A menu opened in the meantime drops the request.
    requestTimer_.stop();
    TDecoSystemMenu* menu = SystemMenu();
    if (TDecoPopupMenu::OpenMenu())
        return;
    menu->RebuildItems();
    menu->SetPopupComponent(fromIcon_ ? this : nullptr);
    emit menu->OnShow(this);
    // With AllowAdjust, the animation follows where the request came from on every show,
    // overwriting the option.
    if (menu->AllowAdjust())
        menu->Options().OpenAnimation = fromIcon_ ? TOptions::anSmart : TOptions::anPopup;
    // An empty anchor places the menu by the point alone.
    menu->Form()->SetAnchor({});
    menu->Popup(requestPoint_);
}

bool TDecoForm::routesTitleBar() {
    // Asking creates the system menu if the form has none.
    return SystemMenu()->Enabled();
}

void TDecoForm::mousePressEvent(QMouseEvent* event) {
    const THitTest hit = HitTest(event->position().toPoint());
    // Only the icon and caption areas go to the menu, and only while the system menu is enabled;
    // everything else gets the form's normal handling.
    if ((hit != htSysMenu && hit != htCaption) || !routesTitleBar()) {
        TForm::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        event->accept(); // opens on the release
        return;
    }
    if (event->button() != Qt::LeftButton) {
        TForm::mousePressEvent(event);
        return;
    }
    // A left press closes an open system menu before the icon asks again or the caption starts a
    // move.
    if (TDecoPopupMenu::OpenMenu() == SystemMenu())
        TDecoPopupMenu::CloseAll(true);
    if (hit == htSysMenu) {
        event->accept();
        RequestSystemMenu(QPoint(), true, true);
        return;
    }
    TForm::mousePressEvent(event); // the title bar moves the window
}

void TDecoForm::mouseReleaseEvent(QMouseEvent* event) {
    const THitTest hit = HitTest(event->position().toPoint());
    if (event->button() == Qt::RightButton && (hit == htSysMenu || hit == htCaption) && routesTitleBar()) {
        event->accept();
        RequestSystemMenu(event->globalPosition().toPoint(), false, false);
        return;
    }
    TForm::mouseReleaseEvent(event);
}

void TDecoForm::mouseDoubleClickEvent(QMouseEvent* event) {
    // A left double click also closes any open menu at once, without animation.
    if (event->button() == Qt::LeftButton) {
        // The double click's own meaning wins over the menu the first click asked for.
        requestTimer_.stop();
        TDecoPopupMenu::CloseAll(false);
    }
    TForm::mouseDoubleClickEvent(event);
}
