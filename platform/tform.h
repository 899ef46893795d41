// TForm: base of the program's windows. A form has a client area, the widget
// its components are placed on, inside a frame; Width and Height are the
// outer size, ClientWidth and ClientHeight the client area's. The form paints
// its own frame and title bar (a frameless window) unless told to leave them
// to the window manager (SetOwnFrame(false)). The frame's painting and the
// activation changes reach the form as events (TNcPaintEvent,
// TNcActivateEvent), so event filters on the form see them before and after
// the form handles them. Components come from a layout (LayoutLoader).
#pragma once

#include "platform/control.h"
#include "platform/exceptions.h"
#include "platform/types.h"

#include <QEvent>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class TForm;
class QAbstractButton;
class QKeyEvent;

// The form's frame needs painting: `Update()` is the part of the frame to
// paint, in form coordinates; a filter may take parts out of it (and paint
// them itself with `Painter()` once the form has painted the rest).
class TNcPaintEvent : public QEvent {
public:
    TNcPaintEvent(QPainter* painter, const QRegion& update);
    static QEvent::Type Type();
    QPainter* Painter() const { return painter_; }
    QRegion& Update() { return update_; }

private:
    QPainter* painter_;
    QRegion update_;
};

// The form becomes the active window or stops being it.
class TNcActivateEvent : public QEvent {
public:
    explicit TNcActivateEvent(bool active);
    static QEvent::Type Type();
    bool Active() const { return active_; }

private:
    bool active_;
};

// The form's native window is about to be destroyed: for good when the form
// itself goes (Final), else to be created again (RecreateWnd, new window flags).
class TDestroyWindowEvent : public QEvent {
public:
    explicit TDestroyWindowEvent(bool final = false);
    static QEvent::Type Type();
    bool Final() const { return final_; }

private:
    bool final_;
};

class TForm : public QWidget, public TControl {
    Q_OBJECT
public:
    enum TPosition {
        poDesigned,
        poDefault,
        poDefaultPosOnly,
        poDefaultSizeOnly,
        poScreenCenter,
        poDesktopCenter,
        poMainFormCenter,
        poOwnerFormCenter
    };
    Q_ENUM(TPosition)
    enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
    Q_ENUM(TFormBorderStyle)
    enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)
    enum TCloseAction { caNone, caHide, caFree, caMinimize };
    Q_ENUM(TCloseAction)
    enum TModalResult {
        mrNone = 0,
        mrOk = 1,
        mrCancel = 2,
        mrAbort = 3,
        mrRetry = 4,
        mrIgnore = 5,
        mrYes = 6,
        mrNo = 7,
        mrAll = 8
    };
    Q_ENUM(TModalResult)
    // What lies under a point of the form.
    enum THitTest {
        htNowhere,
        htClient,
        htCaption,
        htSysMenu,
        htMinButton,
        htMaxButton,
        htClose,
        htHelp,
        htBorder,
        htLeft,
        htRight,
        htTop,
        htTopLeft,
        htTopRight,
        htBottom,
        htBottomLeft,
        htBottomRight
    };
    Q_ENUM(THitTest)

    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ BorderIcons WRITE SetBorderIcons)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)
    Q_PROPERTY(QPixmap Icon READ Icon WRITE SetIcon)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The widget the form's controls are placed on.
    QWidget* ClientWidget() const { return client_; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    int Left() const { return x(); }
    void SetLeft(int v) { move(v, y()); }
    int Top() const { return y(); }
    void SetTop(int v) { move(x(), v); }
    int Width() const { return width() + frameExtra().width(); }
    void SetWidth(int v);
    int Height() const { return height() + frameExtra().height(); }
    void SetHeight(int v);
    int ClientWidth() const { return client_->width(); }
    void SetClientWidth(int v);
    int ClientHeight() const { return client_->height(); }
    void SetClientHeight(int v);
    QPixmap Icon() const { return icon_; }
    void SetIcon(const QPixmap& icon);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }

    // Whether the form paints its frame and title bar itself (a frameless window).
    bool OwnFrame() const { return ownFrame_; }
    void SetOwnFrame(bool on);
    // The frame around the client area that the form paints: empty while the
    // window manager draws the frame.
    QMargins FrameMargins() const;
    // The title bar within the frame, buttons included, in form coordinates
    // (empty without one).
    QRect CaptionRect() const;
    // Tool windows have the small title bar.
    bool SmallCaption() const { return borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin; }
    // The border icons the title bar shows, after the rules of the border
    // style: dialogs keep only the system menu and help, tool windows only
    // the system menu; otherwise minimise and maximise need the system menu
    // and push help out.
    TBorderIcons EffectiveBorderIcons() const;
    // How many button places the title bar gives its buttons: one per shown
    // icon, and a second when only one of minimise and maximise is allowed
    // (both are shown, the other one disabled).
    int CaptionButtonCount() const;
    // The width of one button place (the small one in tool windows).
    int CaptionButtonWidth() const;
    // The button of the title bar for htMinButton, htMaxButton, htClose or
    // htHelp; null when the title bar does not show it.
    QAbstractButton* CaptionButton(THitTest which) const;
    // The small icon of the title bar: the form's own, else the program's,
    // else the desktop's default.
    QPixmap SmallIcon() const;
    // Where the title bar shows the icon (empty when it shows none).
    QRect IconRect() const;
    THitTest HitTest(const QPoint& pos) const;
    bool IsActive() const { return active_; }
    // Asks for the frame to be painted again.
    void RepaintFrame();
    // Destroys the form's native window and creates it again (showing it
    // again when it was shown); the form and its components live on.
    void RecreateWnd();
    bool IsMaximized() const { return maximized_; }
    // Maximises the window to the screen's work area, or restores it.
    void ToggleMaximized();

    // The window's system commands, as the system menu offers them.
    enum TSystemCommand {
        scSize = 0xF000,
        scMove = 0xF010,
        scMinimize = 0xF020,
        scMaximize = 0xF030,
        scClose = 0xF060,
        scRestore = 0xF120
    };
    Q_ENUM(TSystemCommand)
    struct TSystemMenuEntry {
        int command = 0;      // 0 for a separator
        QString text;         // caption, then a TAB and the shortcut text, if any
        bool enabled = true;
        bool isDefault = false;
    };
    // The window's system menu as the window system would offer it in the
    // current window state: Restore, Move, Size, Minimise, Maximise, a
    // separator and Close; entries the border icons do not allow are left out.
    QList<TSystemMenuEntry> SystemMenuEntries() const;
    // Carries out a system command. Move and Size follow the pointer (or the
    // arrow keys) until a click or Enter; Esc puts the window back.
    void PerformSystemCommand(int command);

    // Shows the form modally and returns its modal result.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Raises OnCreate; the loader's caller calls it once the layout is applied.
    void Created() { emit OnCreate(); }

    // Runs the enabled menu item whose shortcut this key is, in the form's
    // main menus first, then its popup menus; true when one ran.
    bool IsShortCut(const QKeyEvent* event);

signals:
    void OnCreate();
    void OnShow();
    void OnHide();
    void OnClose(TForm::TCloseAction* action);
    void OnKeyPress(QChar* key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Key preview and menu shortcuts see keys before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Paints the frame and title bar into the area left in `update`.
    virtual void PaintFrame(QPainter& painter, const QRegion& update);
    void applyColor(const QColor& color) override;
    // The size the window manager's frame adds around the form.
    QSize frameExtra() const;
    // Once the frame is known, gives the window the outer size it was asked for.
    void applyOuterSize();

private:
    class TitleButton;
    enum class Drag { None, Pressed, Move, Resize };
    void applyWindowFlags();
    void placeClient();
    void placeCaptionButtons();
    void updateCursor(THitTest hit);
    QSize minimumFrameSize() const;

    QWidget* client_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = TBorderIcons(biSystemMenu | biMinimize | biMaximize);
    TPosition position_ = poDesigned;
    QPixmap icon_;
    bool keyPreview_ = false;
    bool ownFrame_ = true;
    bool active_ = false;
    bool placed_ = false;
    bool maximized_ = false;
    int modalResult_ = mrNone;
    QSize outerSize_; // the asked-for outer size; invalid when the client size was asked for
    QRect normalGeometry_; // where a maximised window returns to
    QList<TitleButton*> buttons_;
    // A press on the title bar (a move once the pointer goes far enough), or a
    // move or resize the form does itself, where the window system cannot.
    Drag drag_ = Drag::None;
    THitTest dragEdge_ = htNowhere;
    QPoint dragStart_;
    QRect dragGeometry_;
    // Move or Size chosen from the system menu: the pointer drives the drag
    // without a button held, until a click, Enter or Esc.
    bool dragByCommand_ = false;
    void endCommandDrag(bool keep);
    // Moves or sizes the window by `delta` from where the drag started.
    void applyDrag(const QPoint& delta);
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TBorderIcons)

// Looks up a component of `form` by name, failing loudly when the layout lacks it.
template <class T> T* componentOf(QObject* form, const char* name) {
    T* component = form->findChild<T*>(QString::fromLatin1(name));
    if (!component)
        throw ELayoutError(QStringLiteral("Layout of %1: no component %2")
                               .arg(form->objectName(), QString::fromLatin1(name)));
    return component;
}
