// TDecoSystemMenu: the window's system menu (Restore, Move, Size, Minimise,
// Maximise, Close) as a decorated popup, built afresh from the window's system
// commands each time it shows. TDecoForm is the form that routes its title
// bar's clicks to it: the icon opens it after a short wait (a double click
// closes the window instead), a right click on the title bar opens it at the
// pointer, and Alt+Space opens it from the keyboard.
#pragma once

#include "menus/decopopupmenu.h"
#include "platform/tform.h"

#include <QTimer>

class TDecoForm;

class TDecoSystemMenu : public TDecoPopupMenu {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool AllowAdjust READ AllowAdjust WRITE SetAllowAdjust)
public:
    // `parent` must be a TDecoForm; anything else is refused.
    explicit TDecoSystemMenu(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool AllowAdjust() const { return allowAdjust_; }
    void SetAllowAdjust(bool on) { allowAdjust_ = on; }
    TDecoForm* OwnerForm() const;

    // Makes the items again from the form's system commands in its present state.
    void RebuildItems();

signals:
    void OnShow(QObject* Sender);

private:
    bool enabled_ = true, allowAdjust_ = true;
};

class TDecoForm : public TForm {
    Q_OBJECT
public:
    explicit TDecoForm(QWidget* parent = nullptr);

    // The form's system menu; a form without one makes one for itself.
    TDecoSystemMenu* SystemMenu();
    // Asks for the system menu at a screen point (below the title bar when
    // from the icon), after 250 ms when `delayed`; nothing while a menu is open.
    void RequestSystemMenu(const QPoint& at, bool delayed, bool fromIcon);
    bool SystemMenuPending() const { return requestTimer_.isActive(); }
    // Shows the requested system menu now (the delay's end).
    void ShowSystemMenu();
    bool OpenedFromIcon() const { return fromIcon_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool routesTitleBar();
    QPoint requestPoint_;
    bool fromIcon_ = false;
    QTimer requestTimer_;
};
