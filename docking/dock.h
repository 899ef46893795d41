// Dock areas on a window's edges, and the dockable windows that live in them:
// tool windows, which host any controls, and toolbars. For now docked windows
// fill their dock; dragging and floating come with the docking work.
#pragma once

#include "platform/control.h"

class TDock : public TCustomControl {
    Q_OBJECT
public:
    enum TDockPosition { dpTop, dpBottom, dpLeft, dpRight };
    Q_ENUM(TDockPosition)
    Q_PROPERTY(TDockPosition Position READ Position WRITE SetPosition)

    explicit TDock(QWidget* parent = nullptr);
    TDockPosition Position() const { return position_; }
    // Puts the dock on that edge of its form.
    void SetPosition(TDockPosition p);

private:
    TDockPosition position_ = dpTop;
};

// What tool windows and toolbars share: the caption of their floating frame,
// the close button, where they may dock.
class TCustomToolWindow : public TCustomControl {
    Q_OBJECT
public:
    enum TDockableToValue { dpTop = 1, dpBottom = 2, dpLeft = 4, dpRight = 8 };
    Q_DECLARE_FLAGS(TDockableTo, TDockableToValue)
    Q_FLAG(TDockableTo)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool CloseButton READ CloseButton WRITE SetCloseButton)
    Q_PROPERTY(TDockableTo DockableTo READ DockableTo WRITE SetDockableTo)
    Q_PROPERTY(bool FullSize READ FullSize WRITE SetFullSize)

    explicit TCustomToolWindow(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool CloseButton() const { return closeButton_; }
    void SetCloseButton(bool on) { closeButton_ = on; }
    TDockableTo DockableTo() const { return dockableTo_; }
    void SetDockableTo(TDockableTo to) { dockableTo_ = to; }
    bool FullSize() const { return fullSize_; }
    void SetFullSize(bool on) { fullSize_ = on; }

private:
    QString caption_;
    bool closeButton_ = true, fullSize_ = false;
    TDockableTo dockableTo_ = TDockableTo(dpTop | dpBottom | dpLeft | dpRight);
};

// A tool window: a 2-pixel frame around its client controls.
class TToolWindow : public TCustomToolWindow {
    Q_OBJECT
    Q_PROPERTY(int MinClientWidth READ MinClientWidth WRITE SetMinClientWidth)
    Q_PROPERTY(int MinClientHeight READ MinClientHeight WRITE SetMinClientHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
public:
    explicit TToolWindow(QWidget* parent = nullptr);
    int MinClientWidth() const { return minClientWidth_; }
    void SetMinClientWidth(int v) { minClientWidth_ = v; }
    int MinClientHeight() const { return minClientHeight_; }
    void SetMinClientHeight(int v) { minClientHeight_ = v; }
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int v) { clientWidth_ = v; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int v) { clientHeight_ = v; }

private:
    int minClientWidth_ = 32, minClientHeight_ = 32, clientWidth_ = 0, clientHeight_ = 0;
};

// A toolbar: a dockable window whose controls are laid out in a row.
class TToolbar : public TCustomToolWindow {
    Q_OBJECT
public:
    explicit TToolbar(QWidget* parent = nullptr);
};

void registerDockingComponents();
