// TMenuBar: the main menu shown as a dockable toolbar, sending the hints of
// its items to a status bar panel. For now the toolbar holds a plain menu
// bar built from the menu's items, rebuilt whenever the items change.
#pragma once

#include "docking/dock.h"
#include "platform/menuitems.h"
#include "platform/statusbar.h"

class QMenuBar;

class TMenuBar : public TToolbar {
    Q_OBJECT
    Q_PROPERTY(TMainMenu* MainMenu READ MainMenu WRITE SetMainMenu)
    Q_PROPERTY(TStatusBar* StatusBar READ StatusBar WRITE SetStatusBar)
    Q_PROPERTY(int StatusBarIndex READ StatusBarIndex WRITE SetStatusBarIndex)
public:
    explicit TMenuBar(QWidget* parent = nullptr);
    TMainMenu* MainMenu() const { return menu_; }
    // Shows `menu` on the bar; none is refused with "Value cannot be empty".
    void SetMainMenu(TMainMenu* menu);
    TStatusBar* StatusBar() const { return statusBar_; }
    void SetStatusBar(TStatusBar* bar) { statusBar_ = bar; }
    int StatusBarIndex() const { return statusBarIndex_; }
    void SetStatusBarIndex(int index) { statusBarIndex_ = index; }

    QMenuBar* Bar() const { return bar_; }
    // Builds the bar's menus from the menu's items (again).
    void Rebuild();
    // Writes a hint into the status panel, when there is a status bar.
    void ShowHint(const QString& hint);

private:
    TMainMenu* menu_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    int statusBarIndex_ = 0;
    QMenuBar* bar_ = nullptr;
    QMetaObject::Connection changes_;
};
