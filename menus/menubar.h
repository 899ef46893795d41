// TMenuBar: a main menu shown as a dockable toolbar, one TMenuBarButton per
// visible top-level item; a button with children drops its items down as a
// decorated popup. Operated with the pointer (an open menu follows it along
// the bar) and with the keyboard: Alt or F10 alone, Alt+letter, arrows.
#pragma once


#include "docking/toolbar.h"
#include "docking/toolbarbutton.h"
#include "menus/decopopupmenu.h"
#include "menus/menuoptions.h"
#include "platform/menuitems.h"
#include "platform/statusbar.h"

#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

class TMenuBar;
class TDecoPopupForm;
class TForm;

class TMenuBarButton : public TToolbarButton {
    Q_OBJECT
public:
    enum TButtonOrientation { orAutomatic, orHorizontal, orVertical };
    Q_ENUM(TButtonOrientation)
    Q_PROPERTY(TButtonOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

    // A button for `item` on `bar`; an item with children gets its drop-down menu.
    TMenuBarButton(TMenuBar* bar, TMenuItem* item);
    ~TMenuBarButton() override;

    TButtonOrientation Orientation() const { return orientation_; }
    void SetOrientation(TButtonOrientation o);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    TMenuItem* Item() const { return item_; }
    TDecoPopupMenu* DropDown() const { return dropDown_; }
    TMenuBar* Bar() const { return bar_; }
    bool IsVertical() const;
    // The look of the button: hot (raised), its menu down (sunken).
    bool IsHot() const;
    bool IsMenuDown() const { return menuDown_; }
    // Hover on or off: the raised look; at most one button of the program has it.
    void SetHover(bool on);
    static TMenuBarButton* HotButton();

    // Takes caption, state, hint, picture and font from the item again.
    void UpdateFromItem();
    // The size the caption and picture ask for.
    QSize AutoSizeFor() const;
    // The button's picture as painted (before the border), made again when invalid.
    const QImage& Image();
    void InvalidateImage() { imageValid_ = false; }
    // Where the drop-down opens, in screen coordinates.
    QPoint DropDownAnchor() const;

    // Clicking as the bar does it: a button with a menu opens it (or closes it when open).
    void Click() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TMenuBar;
    void paintImage();
    void menuClosed();
    void applyAutoSize();
    TDecoPopupForm* dropDownWindowAt(const QPoint& global) const;
    bool forwardToDropDown(QMouseEvent* event);

    TMenuBar* bar_;
    QPointer<TMenuItem> item_;
    QPointer<TDecoPopupMenu> dropDown_;
    TButtonOrientation orientation_ = orAutomatic;
    bool autoSize_ = true;
    QImage image_;
    bool imageValid_ = false;
    bool menuDown_ = false, reopen_ = false, hover_ = false;
};

class TMenuBar : public TToolbar {
    Q_OBJECT
    Q_PROPERTY(TMainMenu* MainMenu READ MainMenu WRITE SetMainMenu)
    Q_PROPERTY(TStatusBar* StatusBar READ StatusBar WRITE SetStatusBar)
    Q_PROPERTY(int StatusBarIndex READ StatusBarIndex WRITE SetStatusBarIndex)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    // Layouts give the per-submenu options as a list of objects naming their "MenuItem".
    Q_PROPERTY(QJsonArray Submenus READ SubmenusJson WRITE SetSubmenusJson)
    Q_PROPERTY(bool SystemFont READ SystemFont WRITE SetSystemFont)
    Q_PROPERTY(bool GrayWhenInactive READ GrayWhenInactive WRITE SetGrayWhenInactive)
public:
    explicit TMenuBar(QWidget* parent = nullptr);
    ~TMenuBar() override;

    TMainMenu* MainMenu() const { return menu_; }
    // Shows `menu` on the bar; none is refused with "Value cannot be empty".
    void SetMainMenu(TMainMenu* menu);
    TStatusBar* StatusBar() const { return statusBar_; }
    void SetStatusBar(TStatusBar* bar) { statusBar_ = bar; }
    int StatusBarIndex() const { return statusBarIndex_; }
    void SetStatusBarIndex(int index) { statusBarIndex_ = index; }
    const TOptions& Options() const { return options_; }
    TOptions& Options() { return options_; }
    void SetOptions(const TOptions& options) { options_.Assign(options); }
    const TSubMenus& Submenus() const { return submenus_; }
    void SetSubmenus(const TSubMenus& submenus) { submenus_ = submenus; }
    QJsonArray SubmenusJson() const { return submenusJson_; }
    void SetSubmenusJson(const QJsonArray& json) { submenusJson_ = json; }
    bool SystemFont() const { return systemFont_; }
    void SetSystemFont(bool on);
    bool GrayWhenInactive() const { return grayWhenInactive_; }
    void SetGrayWhenInactive(bool on) { grayWhenInactive_ = on; }

    // The form the bar serves (also while it floats).
    TForm* Form() const;
    QList<TMenuBarButton*> Buttons() const;
    TMenuBarButton* ButtonFor(const TMenuItem* item) const;

    void BeginUpdate();
    // Ends an update, rebuilding the buttons when asked.
    void EndUpdate(bool rebuild);
    bool Updating() const { return updating_; }
    // Makes the buttons again from the menu's visible top-level items.
    void Rebuild();
    // Copies the bar's settings into a drop-down menu.
    void CopySettings(TDecoPopupMenu* menu) const;

    bool KeyboardMode() const { return keyboardMode_; }
    void SetKeyboardMode(bool on) { keyboardMode_ = on; }
    bool Holds() const { return hold_; }
    void SetHold(bool on) { hold_ = on; }
    // The enabled button `step` places from `from`, wrapping round; opening its menu.
    TMenuBarButton* neighbour(TMenuBarButton* from, int step) const;
    void openNeighbour(TMenuBarButton* from, int step);
    // Writes the status form of a hint into the status panel.
    void StatusText(const QString& hint);

    // The last registered bar whose form is the active window, else the first.
    static TMenuBar* ActiveBar();
    // The bar button used last (clicked, or its menu closed), or none.
    static TMenuBarButton* LastButton();
    static void SetLastButton(TMenuBarButton* button);

signals:
    void OnPopup();
    void OnMenuCommand(TMenuItem* Sender);
    void OnMenuClose(TMenuItem* Sender);

protected:
    void AfterLoad() override;

private:
    friend class TMenuBarButton;
    void itemChanged(TMenuItem* item, bool rebuild);
    void loadSubmenus();
    // The pointer moved over `button` (from itself or while another holds the pointer).
    void pointerOver(TMenuBarButton* button, const QPoint& global);

    QPointer<TMainMenu> menu_;
    QPointer<TStatusBar> statusBar_;
    int statusBarIndex_ = 0;
    TOptions options_;
    TSubMenus submenus_;
    QJsonArray submenusJson_;
    bool systemFont_ = false, grayWhenInactive_ = true;
    bool updating_ = false, keyboardMode_ = false, hold_ = false;
    QMetaObject::Connection changes_;
    // Buttons taken off the bar, freed once their events are over (or with the bar).
    QList<QPointer<TMenuBarButton>> discarded_;
};

