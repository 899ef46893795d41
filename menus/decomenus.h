// The menu bar of the main window and the decorated menus. For now the bar
// shows its menu as a plain menu bar and sends item hints to a status panel.
#pragma once

#include "platform/components.h"
#include "platform/menuitems.h"
#include "platform/stdctrls.h"
#include "platform/types.h"

#include <QWidget>

class QMenuBar;

class TMenuBar : public QWidget, public LoadedNotify {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool CloseButton MEMBER closeButton_)
    Q_PROPERTY(QStringList DockableTo MEMBER dockableTo_)
    Q_PROPERTY(bool FullSize MEMBER fullSize_)
    Q_PROPERTY(TMainMenu* Menu READ Menu WRITE SetMenu)
    Q_PROPERTY(TStatusBar* StatusBar MEMBER statusBar_)
    Q_PROPERTY(int StatusBarIndex MEMBER statusBarIndex_)

public:
    explicit TMenuBar(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    QMenuBar* Bar() const { return bar_; }
    // Builds the bar's menus from the menu's items (again).
    void Rebuild();
    void Loaded() override { Rebuild(); }
    // Writes a hint into the status panel, when there is a status bar.
    void ShowHint(const QString& hint);

private:
    QString caption_;
    bool closeButton_ = true, fullSize_ = false;
    QStringList dockableTo_;
    TMainMenu* menu_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    int statusBarIndex_ = 0;
    QMenuBar* bar_ = nullptr;
};

class TDecoPopupMenu : public TPopupMenu {
    Q_OBJECT
public:
    using TPopupMenu::TPopupMenu;
};

class TDecoSystemMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(FontSpec TitleFont MEMBER titleFont_)
    Q_PROPERTY(int TitleWidth MEMBER titleWidth_)
    Q_PROPERTY(bool TitleVisible MEMBER titleVisible_)
public:
    explicit TDecoSystemMenu(QObject* parent = nullptr) : QObject(parent) {}

private:
    FontSpec titleFont_;
    int titleWidth_ = 5;
    bool titleVisible_ = true;
};

// One picture attached to a menu item.
class TMenuItemBitmaps : public QObject {
    Q_OBJECT
    Q_PROPERTY(TMenuItem* MenuItem READ MenuItem WRITE SetMenuItem)
    Q_PROPERTY(QPixmap Bitmap READ BitmapPixmap WRITE SetBitmap)
    Q_PROPERTY(bool SingleBitmap MEMBER singleBitmap_)
public:
    QPixmap BitmapPixmap() const { return bitmap_; }
    void SetBitmap(const QPixmap& p) { bitmap_ = p; }
    explicit TMenuItemBitmaps(QObject* parent = nullptr) : QObject(parent) {}
    TMenuItem* MenuItem() const { return item_; }
    void SetMenuItem(TMenuItem* item);
    QPixmap Bitmap() const { return bitmap_; }

private:
    TMenuItem* item_ = nullptr;
    QPixmap bitmap_;
    bool singleBitmap_ = true;
};

void registerMenuBarComponents();
