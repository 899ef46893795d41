/*
 * Lets any number of TWindowHook clients watch one window's events. THookList, a single instance
 * parented to the application, keeps one TControlHook per window. That hook installs itself as the
 * window's event filter, runs the clients' BeforeMessage handlers, delivers the event to the
 * window itself, runs AfterMessage, and consumes the event. Releasing a hook that has lost its
 * last client, and reinstalling it after its native window is destroyed, are both deferred through
 * posted HookRequest events. Each such request is checked against the list before the hook pointer
 * is used.
 */
#include "controls/windowhook.h"

#include "platform/application.h"
#include "platform/control.h"
#include "platform/tform.h"

#include <QCoreApplication>

namespace {
// A request to the hook list about one control hook, handled when the event loop gets to it.
class HookRequest : public QEvent {
public:
    HookRequest(QEvent::Type type, TControlHook* hook) : QEvent(type), hook(hook) {}
    TControlHook* hook;
};

QEvent::Type reHookType() {
    // Each function registers its event type once, through a function-local static, so the two
    // request types differ and stay fixed for the program's run.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type releaseType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Held as a QPointer, so it reads null once the list has been deleted along with the application.
QPointer<THookList>& hookList() {
    static QPointer<THookList> list;
    return list;
}
} // namespace

// ---- TWindowHook ----

TWindowHook::TWindowHook(QObject* owner) : QObject(owner) {}

TWindowHook::~TWindowHook() {
    // The hook is saved first because deactivate, through UnregisterClient, clears controlHook_.
    TControlHook* hook = controlHook_;
    deactivate();
    QObject::disconnect(destroyedConnection_);
    // The hook is released only if no other client still uses it and it is not already in its own
    // destructor. The release is posted rather than done at once.
    if (hook && hook->Clients().isEmpty() && !hook->Destroying())
        if (THookList* list = THookList::Existing())
            list->PostRelease(hook);
}

void TWindowHook::SetActive(bool on) {
    if (on)
        activate();
    else
        deactivate();
}

void TWindowHook::activate() {
    if (winControl_ && !controlHook_)
        if (THookList* list = THookList::Instance())
            list->HookOf(winControl_)->RegisterClient(this);
    // active_ is set even with no window; SetWinControl later reactivates any hook that was
    // active.
    active_ = true;
}

void TWindowHook::deactivate() {
    if (controlHook_)
        controlHook_->UnregisterClient(this);
    active_ = false;
}

void TWindowHook::SetWinControl(QWidget* window) {
    if (window == winControl_)
        return;
    // Both values are captured before deactivate clears them.
    const bool wasActive = active_;
    TControlHook* oldHook = controlHook_;
    deactivate();
    QObject::disconnect(destroyedConnection_);
    winControl_ = window;
    if (window)
        destroyedConnection_ = connect(window, &QObject::destroyed, this, &TWindowHook::windowDestroyed);
    // The old hook follows the same release rule as in the destructor.
    if (oldHook && oldHook->Clients().isEmpty() && !oldHook->Destroying())
        if (THookList* list = THookList::Existing())
            list->PostRelease(oldHook);
    if (wasActive)
        activate();
    else
        active_ = false;
}

bool TWindowHook::IsForm() const {
    // True only when the hooked window is the owner itself.
    return winControl_ && winControl_ == parent();
}

// Passing false does nothing; it does not unhook the owner.
void TWindowHook::SetIsForm(bool on) {
    if (on)
        SetWinControl(qobject_cast<QWidget*>(parent()));
}

void TWindowHook::windowDestroyed() {
    // Connected to the window's destroyed signal, so a deleted window is unhooked and its hook
    // released.
    SetWinControl(nullptr);
}

// ---- TControlHook ----

TControlHook::TControlHook(QWidget* window) : window_(window) {}

TControlHook::~TControlHook() {
    // destroying_ is set before anything else so that Install and callClients stop working, and so
    // that clients' destructors do not post a release for this hook.
    destroying_ = true;
    Remove();
    // Clients lose their pointer here, so none of them later calls UnregisterClient on a deleted
    // hook.
    for (TWindowHook* client : std::as_const(clients_))
        client->controlHook_ = nullptr;
    // Taking the hook off the list makes any posted request still holding this pointer a no-op.
    if (THookList* list = THookList::Existing())
        list->hooks_.removeAll(this);
}

void TControlHook::RegisterClient(TWindowHook* client) {
    if (!clients_.contains(client))
        clients_.append(client);
    client->controlHook_ = this;
    // The watched window is taken from the most recently registered client.
    window_ = client->WinControl();
    Install();
}

void TControlHook::UnregisterClient(TWindowHook* client) {
    client->controlHook_ = nullptr;
    clients_.removeAll(client);
    if (clients_.isEmpty())
        Remove();
}

void TControlHook::Install() {
    if (!window_ || destroying_ || windowDestroying_ || installed_)
        return;
    if (window_->isWindow())
        window_->winId(); // the native window exists from the hooking on
    window_->installEventFilter(this);
    installed_ = true;
}

void TControlHook::Remove() {
    if (installed_ && window_)
        window_->removeEventFilter(this);
    installed_ = false;
}

void TControlHook::callClients(bool before, QEvent* event, bool* handled) {
    if (clients_.isEmpty() || !window_ || destroying_ || windowDestroying_)
        return;
    const QList<TWindowHook*> clients = clients_; // a handler may unregister a client
    // The loop runs backwards, so the last client registered is called first.
    for (qsizetype i = clients.size() - 1; i >= 0; --i) {
        TWindowHook* client = clients[i];
        // This skips a client that an earlier handler in the same pass unregistered.
        if (!clients_.contains(client))
            continue;
        TApplication::guarded([&] {
            if (before)
                emit client->BeforeMessage(client, event, handled);
            else
                emit client->AfterMessage(client, event, handled);
        });
        // The first handler that sets *handled stops the rest.
        if (*handled)
            break;
    }
}

bool TControlHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !window_)
        return false;
    const bool destroying = event->type() == TDestroyWindowEvent::Type();
    bool handled = false;
    // Quit events skip the before pass.
    if (event->type() != QEvent::Quit)
        callClients(true, event, &handled);
    // A native-window destroy is always delivered, even when a client handled it, so the window
    // still releases its native window.
    if (!handled || destroying) {
        // The window's own handling, between the clients' before and after.
        try {
            TControl::Deliver(window_.data(), event);
        } catch (...) {
            // If delivery throws, the after handlers still run, and then the exception goes on.
            bool afterHandled = false;
            callClients(false, event, &afterHandled);
            throw;
        }
        bool afterHandled = false;
        callClients(false, event, &afterHandled);
    }
    if (destroying) {
        // The native window goes; unless the window itself goes with it, it
        // gets a new one: hook it again then.
        Remove();
        // After a final destroy, windowDestroying_ keeps Install and callClients off for good.
        if (static_cast<TDestroyWindowEvent*>(event)->Final())
            windowDestroying_ = true;
        THookList* list = THookList::Existing();
        if (list && !destroying_ && !windowDestroying_)
            list->PostReHook(this);
    }
    // Delivered here: the filters after this one and the window must not see it again.
    return true;
}

// ---- THookList ----

THookList::THookList(QObject* parent) : QObject(parent) {}

THookList::~THookList() {
    // The list is copied and cleared, and the global pointer nulled, before any hook is deleted.
    // Each hook destructor then finds no list and leaves hooks_ alone.
    const QList<TControlHook*> hooks = hooks_;
    hooks_.clear();
    hookList() = nullptr;
    qDeleteAll(hooks);
}

THookList* THookList::Instance() {
    // Without an application object no list is created, and null is returned.
    if (!hookList() && QCoreApplication::instance())
        hookList() = new THookList(QCoreApplication::instance());
    return hookList();
}

THookList* THookList::Existing() {
    return hookList();
}

TControlHook* THookList::HookOf(QWidget* window) {
    // A linear search keeps a single hook per window.
    for (TControlHook* hook : std::as_const(hooks_))
        if (hook->Window() == window)
            return hook;
    auto* hook = new TControlHook(window);
    hooks_.append(hook);
    return hook;
}

void THookList::PostReHook(TControlHook* hook) {
    QCoreApplication::postEvent(this, new HookRequest(reHookType(), hook));
}

void THookList::PostRelease(TControlHook* hook) {
    QCoreApplication::postEvent(this, new HookRequest(releaseType(), hook));
}

bool THookList::event(QEvent* event) {
    if (event->type() == reHookType() || event->type() == releaseType()) {
        TControlHook* hook = static_cast<HookRequest*>(event)->hook;
        TApplication::guarded([&] {
            // The pointer may belong to a hook that has since been deleted; only pointer
            // comparison is done before the membership check.
            if (!hooks_.contains(hook))
                return;
            // A release deletes the hook only if no client has registered on it since the request
            // was posted.
            if (event->type() == reHookType())
                hook->Install();
            else if (hook->Clients().isEmpty())
                delete hook;
        });
        return true;
    }
    return QObject::event(event);
}
