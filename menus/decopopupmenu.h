// TDecoPopupMenu: a popup menu shown in windows of the program's own
// (TDecoPopupForm) with title bands, pictures and animation, sending item
// hints to a status bar. At most one decorated menu is open at a time.
#pragma once

#include "menus/menuoptions.h"
#include "platform/components.h"
#include "platform/menuitems.h"
#include "platform/statusbar.h"

#include <QJsonArray>
#include <QPointer>
#include <functional>

class TDecoPopupForm;
class QKeyEvent;
class QEvent;

class TDecoPopupMenu : public TPopupMenu, public LoadedNotify {
    Q_OBJECT
    Q_PROPERTY(TStatusBar* StatusBar READ StatusBar WRITE SetStatusBar)
    Q_PROPERTY(int StatusBarIndex READ StatusBarIndex WRITE SetStatusBarIndex)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    // Layouts give the per-submenu options as a list of objects naming their "MenuItem".
    Q_PROPERTY(QJsonArray Submenus READ SubmenusJson WRITE SetSubmenusJson)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool SystemFont READ SystemFont WRITE SetSystemFont)
public:
    explicit TDecoPopupMenu(QObject* parent = nullptr);
    ~TDecoPopupMenu() override;

    TStatusBar* StatusBar() const { return statusBar_; }
    void SetStatusBar(TStatusBar* bar) { statusBar_ = bar; }
    int StatusBarIndex() const { return statusBarIndex_; }
    void SetStatusBarIndex(int index) { statusBarIndex_ = index; }
    const TOptions& Options() const { return options_; }
    TOptions& Options() { return options_; }
    void SetOptions(const TOptions& options) { options_.Assign(options); }
    TSubMenus& Submenus() { return submenus_; }
    QJsonArray SubmenusJson() const { return submenusJson_; }
    void SetSubmenusJson(const QJsonArray& json) { submenusJson_ = json; }
    // Builds Submenus from the layout's list once every item exists.
    void Loaded() override;
    const TSubMenus& Submenus() const { return submenus_; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool on) { parentShowHint_ = on; }
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& font) { font_ = font; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    bool SystemFont() const { return systemFont_; }
    void SetSystemFont(bool on);

    // Opens the menu at a screen point; returns while the menu stays open.
    void Popup(const QPoint& screenPoint) override;
    // The item whose children the first window shows: the menu itself unless set.
    QObject* RootItem() const { return root_ ? root_.data() : const_cast<TDecoPopupMenu*>(this); }
    void SetRootItem(QObject* root) { root_ = root; }
    // The control or button the menu was invoked for.
    QObject* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(QObject* component) { popupComponent_ = component; }
    TDecoPopupForm* Form() const { return form_; }
    // The window the menu belongs to (its owner form).
    QWidget* OwnerWidget() const;
    QFont PopupFont() const;
    bool IsOpen() const;

    // The effective drawing options for the children of `item`.
    const TBaseOptions& OptionsFor(const QObject* item) const;

    // Writes an item's hint into the status bar.
    void StatusText(const QString& hint);
    // The hint of `item`: status text and, when asked, the hint window.
    void ItemHint(TMenuItem* item, bool withWindow);

    // Keys the menu windows do not handle (Left/Right at a first window):
    // the owner (a menu bar) may take them; true when taken.
    std::function<bool(int key)> UnhandledKey;

    // The open menu of the program, or none; closes it with or without animation.
    static TDecoPopupMenu* OpenMenu();
    static void CloseAll(bool animated);

    // Sees the program's key and pointer events before the open menu does (the
    // menu bar's keyboard, Alt+Space for the system menu); true swallows the event.
    using EventHandler = std::function<bool(QObject* watched, QEvent* event)>;
    static void AddEventHandler(QObject* owner, EventHandler handler);

signals:
    void OnMenuCommand(TMenuItem* Sender);
    void OnMenuClose(TMenuItem* Sender);
    // The menu closed as a whole (all its windows are gone).
    void Closed();

private:
    TOptions options_;
    TSubMenus submenus_;
    QJsonArray submenusJson_;
    QPointer<TStatusBar> statusBar_;
    int statusBarIndex_ = 0;
    bool showHint_ = false, parentShowHint_ = true, parentFont_ = true, systemFont_ = false;
    FontSpec font_;
    QPointer<QObject> root_, popupComponent_;
    TDecoPopupForm* form_ = nullptr;
};

// The status-bar form of a hint: its long part, trimmed, each "&#" and the
// three characters after it turned into one space.
QString statusTextOf(const QString& hint);
