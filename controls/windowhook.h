// Hooking a window's events: TWindowHook is a client component that sees the
// events of one window (WinControl) before and after the window handles them
// (BeforeMessage, AfterMessage; a handler that sets Handled stops the others
// and, before, keeps the event from the window). One TControlHook per hooked
// window filters its events and calls its clients, the last registered first;
// THookList keeps the control hooks of the program and puts a hook back when
// the hooked window's native window was re-created.
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TControlHook;

class TWindowHook : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QWidget* WinControl READ WinControl WRITE SetWinControl)
    // True when the hooked window is the hook's owner form; set by a layout, it
    // hooks the owner once the layout is loaded.
    Q_PROPERTY(bool IsForm READ IsForm WRITE SetIsForm)
public:
    explicit TWindowHook(QObject* owner = nullptr);
    ~TWindowHook() override;

    bool Active() const { return active_; }
    void SetActive(bool on);
    QWidget* WinControl() const { return winControl_; }
    void SetWinControl(QWidget* window);
    bool IsForm() const;
    void SetIsForm(bool on);
    TControlHook* ControlHook() const { return controlHook_; }

signals:
    void BeforeMessage(TWindowHook* sender, QEvent* message, bool* handled);
    void AfterMessage(TWindowHook* sender, QEvent* message, bool* handled);

private:
    friend class TControlHook;
    void activate();
    void deactivate();
    void windowDestroyed();

    bool active_ = true;
    QWidget* winControl_ = nullptr;
    TControlHook* controlHook_ = nullptr;
    QMetaObject::Connection destroyedConnection_;
};

class TControlHook : public QObject {
    Q_OBJECT
public:
    explicit TControlHook(QWidget* window);
    ~TControlHook() override;

    QWidget* Window() const { return window_; }
    const QList<TWindowHook*>& Clients() const { return clients_; }
    bool Installed() const { return installed_; }
    bool Destroying() const { return destroying_; }

    void RegisterClient(TWindowHook* client);
    void UnregisterClient(TWindowHook* client);
    void Install();
    void Remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void callClients(bool before, QEvent* event, bool* handled);

    QPointer<QWidget> window_;
    QList<TWindowHook*> clients_;
    bool installed_ = false;
    bool destroying_ = false;
    bool windowDestroying_ = false;
};

class THookList : public QObject {
    Q_OBJECT
public:
    // The program's list, created on first use; null once the application is gone.
    static THookList* Instance();
    static THookList* Existing();

    // The control hook of `window`, created (not yet installed) when there is none.
    TControlHook* HookOf(QWidget* window);
    bool Contains(TControlHook* hook) const { return hooks_.contains(hook); }
    // Asks, by a posted event, for the hook to be installed again, or released
    // when it has no clients left.
    void PostReHook(TControlHook* hook);
    void PostRelease(TControlHook* hook);

protected:
    bool event(QEvent* event) override;

private:
    explicit THookList(QObject* parent);
    ~THookList() override;
    friend class TControlHook;
    QList<TControlHook*> hooks_;
};
