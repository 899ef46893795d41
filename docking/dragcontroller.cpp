/*
 * Implements the drag state machine and the outline window. DragController keeps the cursor, the
 * grab offset and the candidate docks, and every accepted move or noDock change reruns update().
 * update() picks the first acceptable dock and the outline rectangle through the docklayout
 * functions. accept() and cancel() freeze the controller, since move and setNoDock then do
 * nothing. DragOutline shows a given rectangle as a masked frame with a halftone pattern.
 */
#include "docking/dragcontroller.h"

#include "docking/docklayout.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWindow>

// The grab point is the cursor's offset inside the window at grab time. update() runs here so that
// outline() and target() hold values at once. requestDock cannot be assigned before this first
// pass, so the pass takes any dock that qualifies.
DragController::DragController(const QPoint& cursor, const QRect& windowRect, const QSize& floatingSize,
                               QVector<Target> targets, const QRect& workArea, int floatingFrame,
                               int captionHeight, bool noDock)
    : cursor_(cursor), grab_(cursor - windowRect.topLeft()), oldSize_(windowRect.size()),
      floatingSize_(floatingSize), targets_(std::move(targets)), workArea_(workArea), frame_(floatingFrame),
      caption_(captionHeight), noDock_(noDock) {
    update();
}

void DragController::move(const QPoint& cursor) {
    if (state_ != State::Dragging)
        return;
    cursor_ = cursor;
    update();
}

void DragController::setNoDock(bool on) {
    if (state_ != State::Dragging || noDock_ == on)
        return;
    noDock_ = on;
    update();
}

void DragController::update() {
    // grab is the fraction of (extent - 1): an offset of 50 in a width of 101 gives 0.5, and
    // extents of 0 or 1 give 0.
    const QPointF grab(oldSize_.width() > 1 ? qreal(grab_.x()) / (oldSize_.width() - 1) : 0.0,
                       oldSize_.height() > 1 ? qreal(grab_.y()) / (oldSize_.height() - 1) : 0.0);
    target_ = -1;
    if (!noDock_) {
        // Targets are tried in order, and the first one that passes all three tests wins: the
        // pointer is in its zone, the outline at the docked size overlaps the dock (made at least
        // 1 pixel thick), and requestDock, when set, agrees.
        for (int i = 0; i < targets_.size(); ++i) {
            const Target& t = targets_[i];
            if (!docklayout::inDockZone(t.dockRect, t.vertical, cursor_, grab))
                continue;
            QRect dock = t.dockRect;
            if (t.vertical && dock.width() < 1)
                dock.setWidth(1);
            if (!t.vertical && dock.height() < 1)
                dock.setHeight(1);
            if (!docklayout::placeOutline(cursor_, grab_, oldSize_, t.size).intersects(dock))
                continue;
            if (requestDock && !requestDock(i))
                continue;
            target_ = i;
            break;
        }
    }
    if (target_ >= 0) {
        outline_ = docklayout::placeOutline(cursor_, grab_, oldSize_, targets_[target_].size);
        return;
    }
    // When floating, the cursor is first clamped into the work area, so the outline cannot follow
    // the pointer off it, and keepFloatingOutline then holds the result inside. An invalid work
    // area skips both steps.
    QPoint cursor = cursor_;
    if (workArea_.isValid()) {
        cursor.setX(qBound(workArea_.left(), cursor.x(), workArea_.right()));
        cursor.setY(qBound(workArea_.top(), cursor.y(), workArea_.bottom()));
    }
    outline_ = docklayout::placeOutline(cursor, grab_, oldSize_, floatingSize_);
    if (workArea_.isValid())
        outline_ = docklayout::keepFloatingOutline(outline_, workArea_, frame_, caption_);
}

DragOutline::DragOutline(QWidget* owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("DragOutline"));
    // create() gives this widget its native window so that windowHandle() exists for the transient
    // parent; an owner without a native window skips this step.
    if (owner && owner->window()->windowHandle()) {
        create();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
}

QImage DragOutline::halftone() {
    QImage image(8, 8, QImage::Format_RGB32);
    // A checkerboard: pixels whose x + y is even are black, the others white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, ((x + y) % 2 == 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

void DragOutline::showFrame(const QRect& rect, int thickness) {
    // Nothing to do when the same frame is already showing.
    if (rect == rect_ && thickness == thickness_ && isVisible())
        return;
    const bool reshape = rect.size() != rect_.size() || thickness != thickness_;
    rect_ = rect;
    thickness_ = thickness;
    // Only the frame belongs to the window, so what lies inside it stays visible
    // and a move leaves the windows beneath untouched.
    if (reshape) {
        const QRect all(QPoint(0, 0), rect.size());
        setMask(QRegion(all).subtracted(QRegion(all.adjusted(thickness, thickness, -thickness, -thickness))));
    }
    setGeometry(rect);
    if (!isVisible())
        show();
}

void DragOutline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QBrush brush(halftone());
    // The pattern stays put on the screen while the outline moves.
    brush.setTransform(QTransform::fromTranslate(-rect_.x(), -rect_.y()));
    p.fillRect(rect(), brush);
}
