// Dock areas on a window's edges, and the dockable windows that live in them:
// tool windows, which host any controls, and toolbars, which line up small
// controls. A docked window sits in a row of its dock with a frame and a grip;
// dragged out it floats in a small captioned window of its own.
#pragma once

#include "platform/control.h"
#include "platform/menuitems.h"

#include <QPixmap>
#include <QPointer>
#include <QVector>

class TCustomToolWindow;
class TFloatParent;
class TForm;
class DockDrag;

class TDock : public TCustomControl {
    Q_OBJECT
public:
    enum TDockPosition { dpTop, dpBottom, dpLeft, dpRight };
    Q_ENUM(TDockPosition)
    enum TDockBoundLinesValues { blTop = 1, blBottom = 2, blLeft = 4, blRight = 8 };
    Q_DECLARE_FLAGS(TDockBoundLines, TDockBoundLinesValues)
    Q_FLAG(TDockBoundLines)

    Q_PROPERTY(bool AllowDrag READ AllowDrag WRITE SetAllowDrag)
    Q_PROPERTY(QPixmap Background READ Background WRITE SetBackground)
    Q_PROPERTY(bool BackgroundOnToolbars READ BackgroundOnToolbars WRITE SetBackgroundOnToolbars)
    Q_PROPERTY(bool BackgroundTransparent READ BackgroundTransparent WRITE SetBackgroundTransparent)
    Q_PROPERTY(TDockBoundLines BoundLines READ BoundLines WRITE SetBoundLines)
    Q_PROPERTY(bool FixAlign READ FixAlign WRITE SetFixAlign)
    Q_PROPERTY(bool LimitToOneRow READ LimitToOneRow WRITE SetLimitToOneRow)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(TDockPosition Position READ Position WRITE SetPosition)

public:
    explicit TDock(QWidget* parent = nullptr);
    ~TDock() override;

    bool AllowDrag() const { return allowDrag_; }
    void SetAllowDrag(bool on);
    QPixmap Background() const { return background_; }
    void SetBackground(const QPixmap& picture);
    bool BackgroundOnToolbars() const { return backgroundOnToolbars_; }
    void SetBackgroundOnToolbars(bool on);
    bool BackgroundTransparent() const { return backgroundTransparent_; }
    void SetBackgroundTransparent(bool on);
    TDockBoundLines BoundLines() const { return boundLines_; }
    void SetBoundLines(TDockBoundLines lines);
    bool FixAlign() const { return fixAlign_; }
    void SetFixAlign(bool on);
    bool LimitToOneRow() const { return limitToOneRow_; }
    void SetLimitToOneRow(bool on);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
    TDockPosition Position() const { return position_; }
    // Puts the dock on that edge of its form; refused once it holds windows.
    void SetPosition(TDockPosition p);

    bool Vertical() const { return position_ == dpLeft || position_ == dpRight; }
    // The docked windows, in the order they were docked.
    QVector<TCustomToolWindow*> DockList() const;
    // The largest docked size of each row, as the last layout pass found them.
    QVector<int> RowSizes() const { return rowSizes_; }
    // The area inside the bound lines, in dock coordinates.
    QRect DockClientRect() const;
    // The layout pass: rows, positions and the dock's own thickness.
    void ArrangeBars();
    // While positive, layout passes wait.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    // The picture tiled behind the rows (the transparent colour already replaced).
    QPixmap PreparedBackground() const;

    // A dock never hides.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void OnInsertRemoveBar(TDock* sender, bool inserting, TCustomToolWindow* window);
    void OnRequestDock(TDock* sender, TCustomToolWindow* window, bool* accept);
    void OnResize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void AfterLoad() override { ArrangeBars(); }

private:
    friend class TCustomToolWindow;
    friend class TToolWindow;
    friend class TCustomToolbar;
    void insertBar(TCustomToolWindow* window);
    void removeBar(TCustomToolWindow* window);
    QMargins boundMargins() const;

    TDockPosition position_ = dpTop;
    bool allowDrag_ = true, backgroundOnToolbars_ = true, backgroundTransparent_ = false;
    bool fixAlign_ = false, limitToOneRow_ = false;
    TDockBoundLines boundLines_;
    QPixmap background_;
    mutable QPixmap preparedBackground_;
    TPopupMenu* popupMenu_ = nullptr;
    QVector<QPointer<TCustomToolWindow>> bars_;
    QVector<int> rowSizes_;
    int updating_ = 0;
    bool arranging_ = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TDock::TDockBoundLines)

// What tool windows and toolbars share: docking, the frame and grip when
// docked, the floating frame with its caption and close button, the drag.
class TCustomToolWindow : public TCustomControl {
    Q_OBJECT
public:
    enum TDockableToValue { dpTop = 1, dpBottom = 2, dpLeft = 4, dpRight = 8 };
    Q_DECLARE_FLAGS(TDockableTo, TDockableToValue)
    Q_FLAG(TDockableTo)
    Q_PROPERTY(bool ActivateParent READ ActivateParent WRITE SetActivateParent)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool CloseButton READ CloseButton WRITE SetCloseButton)
    Q_PROPERTY(TDock* DefaultDock READ DefaultDock WRITE SetDefaultDock)
    Q_PROPERTY(TDockableTo DockableTo READ DockableTo WRITE SetDockableTo)
    Q_PROPERTY(TDock* DockedTo READ DockedTo WRITE SetDockedTo)
    Q_PROPERTY(int DockPos READ DockPos WRITE SetDockPos)
    Q_PROPERTY(int DockRow READ DockRow WRITE SetDockRow)
    Q_PROPERTY(bool DragHandle READ DragHandle WRITE SetDragHandle)
    Q_PROPERTY(bool FullSize READ FullSize WRITE SetFullSize)
    Q_PROPERTY(bool HideWhenInactive READ HideWhenInactive WRITE SetHideWhenInactive)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)

public:
    explicit TCustomToolWindow(QWidget* parent = nullptr);
    ~TCustomToolWindow() override;

    bool ActivateParent() const { return activateParent_; }
    void SetActivateParent(bool on) { activateParent_ = on; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool CloseButton() const { return closeButton_; }
    void SetCloseButton(bool on);
    TDock* DefaultDock() const { return defaultDock_; }
    void SetDefaultDock(TDock* dock) { defaultDock_ = dock; }
    TDockableTo DockableTo() const { return dockableTo_; }
    void SetDockableTo(TDockableTo to) { dockableTo_ = to; }
    TDock* DockedTo() const { return dockedTo_; }
    // Docks the window into `dock` at its row and position, or floats it (none).
    void SetDockedTo(TDock* dock);
    int DockPos() const { return dockPos_; }
    void SetDockPos(int pos);
    int DockRow() const { return dockRow_; }
    void SetDockRow(int row);
    bool DragHandle() const { return dragHandle_; }
    void SetDragHandle(bool on);
    bool FullSize() const { return fullSize_; }
    void SetFullSize(bool on);
    bool HideWhenInactive() const { return hideWhenInactive_; }
    void SetHideWhenInactive(bool on);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    bool Docked() const { return dockedTo_ != nullptr; }
    // The thickness the window asks of a row in a dock of that orientation.
    virtual int DockedSize(bool vertical) const = 0;
    // The client size the window takes docked in `dock` (or floating, for none).
    virtual QSize ClientSizeFor(TDock* dock) const = 0;
    // The frame around the client area in that state: 2 pixels and the grip when docked.
    QMargins DockedFrame(const TDock* dock) const;
    QMargins FloatingFrame() const;
    int FloatingBorder() const;
    // The outer size of the window docked in `dock`, or floating.
    QSize OuterSizeFor(TDock* dock) const;
    // The grip is shown docked in a dock that allows dragging.
    bool ShowsGrip() const;
    // The client area within the window (inside the frame and grip when docked).
    QRect ClientRect() const;

    // Where the window floats, in screen pixels.
    QPoint FloatingPosition() const { return floatingPos_; }
    void SetFloatingPosition(const QPoint& p) {
        floatingPos_ = p;
        floatingPosSet_ = true;
    }
    // The hidden-on-creation window that holds the window while it floats.
    TFloatParent* FloatParent() const { return floatParent_; }
    // The caption text as the floating caption shows it.
    QString ShownCaption() const;

    // Requests to re-arrange wait while an update is in progress.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Re-arranges the window's contents and size (once, later, during an update).
    void Arrange();

    // The drag in progress, if any (for tests and the outline).
    DockDrag* Drag() const { return drag_; }
    // Starts the drag loop as a left press at the global point `cursor` does.
    void BeginDrag(const QPoint& cursor, bool ctrl);
    // Shows or hides a floating window after the application's and form's state.
    void UpdateFloatingVisibility(bool applicationActive);
    bool CaptionInactive() const { return captionInactive_; }
    // A double click: a docked window floats, a floating one goes to its default dock.
    void ToggleDocked();
    // Puts the floating window where it floats, at its floating size.
    void placeFloating();
    // A floating resize accepted: the new client size and the window's place.
    virtual void ResizeFloating(const QSize& client, const QPoint& topLeft);

    // The form that owns the window.
    TForm* OwnerForm() const;

Q_SIGNALS:
    void OnClose();
    void OnDockChanged();
    void OnDockChanging();
    void OnRecreated();
    void OnRecreating();
    void OnResize();
    void OnVisibleChanged();

protected:
    // Sets the window's size and moves its contents for the current state.
    virtual void doArrange() = 0;
    // Whether a press at this point starts a drag (not over a child control).
    bool StartsDrag(const QPoint& pos) const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Showing a floating window shows its floating frame, which a hidden
    // child's show event would never reach.
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void AfterLoad() override;

    void paintDockedFrame(QPainter& p);
    // Called after the window docked or floated (the size may depend on it).
    virtual void dockChanged() {}

private:
    friend class DockDrag;
    friend class TDock;
    void finishDrag(bool accepted);
    void moveTo(TDock* dock);
    bool inDockPass() const;
    friend class TFloatParent;
    void floatParentDestroyed();

    QString caption_;
    bool activateParent_ = true, closeButton_ = true, dragHandle_ = true, fullSize_ = false;
    bool hideWhenInactive_ = true, captionInactive_ = false;
    TDockableTo dockableTo_ = TDockableTo(dpTop | dpBottom | dpLeft | dpRight);
    QPointer<TDock> defaultDock_;
    QPointer<TDock> dockedTo_;
    TPopupMenu* popupMenu_ = nullptr;
    int dockPos_ = -1, dockRow_ = 0;
    QPoint floatingPos_;
    bool floatingPosSet_ = false;
    TFloatParent* floatParent_ = nullptr;
    QPointer<QObject> formWatched_;
    DockDrag* drag_ = nullptr;
    int updateCount_ = 0;
    bool arrangePending_ = false, arranging_ = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomToolWindow::TDockableTo)

// A tool window: any controls, placed by their alignment inside its frame.
class TToolWindow : public TCustomToolWindow {
    Q_OBJECT
    Q_PROPERTY(int MinClientWidth READ MinClientWidth WRITE SetMinClientWidth)
    Q_PROPERTY(int MinClientHeight READ MinClientHeight WRITE SetMinClientHeight)
    Q_PROPERTY(bool Resizable READ Resizable WRITE SetResizable)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
public:
    explicit TToolWindow(QWidget* parent = nullptr);
    int MinClientWidth() const { return minClientWidth_; }
    void SetMinClientWidth(int v) { minClientWidth_ = v; }
    int MinClientHeight() const { return minClientHeight_; }
    void SetMinClientHeight(int v) { minClientHeight_ = v; }
    bool Resizable() const { return resizable_; }
    void SetResizable(bool on);
    // The remembered client size, used docked and floating.
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int v);
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int v);

    int DockedSize(bool vertical) const override { return vertical ? clientWidth_ : clientHeight_; }
    QSize ClientSizeFor(TDock*) const override { return {clientWidth_, clientHeight_}; }
    void ResizeFloating(const QSize& client, const QPoint& topLeft) override;

protected:
    void doArrange() override;

private:
    int minClientWidth_ = 32, minClientHeight_ = 32, clientWidth_ = 0, clientHeight_ = 0;
    bool resizable_ = true;
};

void registerDockingComponents();

#include "docking/toolbar.h"
