// Dragging a dockable window: where the outline goes and which dock it would
// land in, as a state machine fed with pointer positions and the Ctrl key
// (DragController, no widgets), and the outline itself: a see-through window
// showing a halftone frame, moved over the screen without repainting the
// windows beneath (DragOutline).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <functional>

class DragController {
public:
    // A dock the window may land in: its client area on the screen and the
    // window's outer size docked there.
    struct Target {
        QRect dockRect;
        bool vertical = false;
        QSize size;
    };
    enum class State { Dragging, Accepted, Cancelled };

    // `windowRect` is the window's outer rectangle on the screen when grabbed.
    DragController(const QPoint& cursor, const QRect& windowRect, const QSize& floatingSize,
                   QVector<Target> targets, const QRect& workArea, int floatingFrame, int captionHeight,
                   bool noDock);

    // Asked before a dock becomes the target; false refuses it.
    std::function<bool(int target)> requestDock;

    void move(const QPoint& cursor);
    void setNoDock(bool on);
    void accept() { state_ = State::Accepted; }
    void cancel() { state_ = State::Cancelled; }

    State state() const { return state_; }
    bool noDock() const { return noDock_; }
    // The chosen dock (index into the targets), or -1 for floating.
    int target() const { return target_; }
    QRect outline() const { return outline_; }
    // The outline's frame thickness: 1 over a dock, the floating frame otherwise.
    int outlineThickness() const { return target_ >= 0 ? 1 : frame_; }
    QPoint grabPoint() const { return grab_; }

private:
    void update();

    QPoint cursor_, grab_;
    QSize oldSize_, floatingSize_;
    QVector<Target> targets_;
    QRect workArea_;
    int frame_, caption_;
    bool noDock_;
    int target_ = -1;
    QRect outline_;
    State state_ = State::Dragging;
};

// The outline shown while dragging or resizing: a top-level window without
// input or focus whose shape is the frame, filled with the 8 × 8 halftone
// pattern.
class DragOutline : public QWidget {
public:
    // `owner`: the window the outline belongs to (its position is relative to
    // that window where the window system places popups so, as under Wayland).
    explicit DragOutline(QWidget* owner = nullptr);
    void showFrame(const QRect& rect, int thickness);
    QRect frameRect() const { return rect_; }
    int thickness() const { return thickness_; }
    // The pattern: alternate rows 0x55 and 0xAA, set bits black.
    static QImage halftone();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect rect_;
    int thickness_ = 0;
};
