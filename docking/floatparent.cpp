/*
 * Implements TFloatParent, the frameless tool window that holds a floating dockable window and
 * draws its frame, caption and close button itself. Mouse presses are hit-tested into close,
 * caption, client and edge zones. Caption and client start a drag through the dockable window. The
 * close button and the edges start small loops that grab the mouse, and for resizing the keyboard
 * and a DragOutline, until a release, Escape, a double click or another left press ends them.
 * Activation and hiding hand the title-bar look, the focus and the active window back to the owner
 * form, using a per-form FocusRecord.
 */
#include "docking/floatparent.h"

#include "docking/dock.h"
#include "docking/dragcontroller.h"
#include "platform/graphics.h"
#include "platform/tform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Remembers, per form, the last of its controls that took the focus outside
// its floating windows, so that the focus can go back there.
class FocusRecord : public QObject {
public:
    // Parented to the form, so it lives and dies with it. Only widgets whose top-level window is
    // the form are recorded; controls inside floating windows belong to other top-level windows
    // and are skipped.
    explicit FocusRecord(QWidget* form) : QObject(form), form_(form) {
        setObjectName(QStringLiteral("FloatingFocusRecord"));
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now->window() == form_)
                last_ = now;
        });
    }
    // One record per form: it is found again by object name among the form's direct children, or
    // created on first use.
    static FocusRecord* of(QWidget* form) {
        if (auto* r = form->findChild<FocusRecord*>(QStringLiteral("FloatingFocusRecord"),
                                                    Qt::FindDirectChildrenOnly))
            return r;
        return new FocusRecord(form);
    }
    // The recorded control, else the first one in tab order outside dockable windows.
    QWidget* target() const {
        // QPointer makes a deleted control read as null; a disabled or hidden control is passed
        // over too.
        if (last_ && last_->isEnabled() && last_->isVisible())
            return last_;
        // Walks the focus chain once around from the form. It skips controls without tab focus,
        // disabled or hidden ones, and any that have a TCustomToolWindow among their ancestors.
        // Returns null when no control qualifies.
        for (QWidget* w = form_->nextInFocusChain(); w && w != form_; w = w->nextInFocusChain()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible())
                continue;
            bool inDockable = false;
            for (QWidget* p = w; p && !inDockable; p = p->parentWidget())
                inDockable = qobject_cast<TCustomToolWindow*>(p) != nullptr;
            if (!inDockable)
                return w;
        }
        return nullptr;
    }

private:
    QWidget* form_;
    QPointer<QWidget> last_;
};

} // namespace

// Qt::Tool with the owner as parent ties the floating window to its form. The form's FocusRecord
// is created here so it records focus changes before the first deactivation. Mouse tracking
// delivers moves with no button held, which mouseMoveEvent uses to set the cursor shape.
TFloatParent::TFloatParent(TCustomToolWindow* window, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), window_(window) {
    setObjectName(QStringLiteral("FloatParent"));
    setMouseTracking(true);
    if (owner)
        FocusRecord::of(owner);
    hide();
}

void TFloatParent::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only activation changes of a floating window that has a parent form go further.
    if (event->type() != QEvent::ActivationChange || !parentWidget())
        return;
    // While the floating window is active its form's title bar looks active too.
    // (After the form has handled its own activation change, which comes in either order.)
    QTimer::singleShot(0, this, [this] {
        if (auto* form = qobject_cast<TForm*>(parentWidget())) {
            // The form is told to look active when either the form or the floating window is
            // active.
            TNcActivateEvent look(isActiveWindow() || form->isActiveWindow());
            QCoreApplication::sendEvent(form, &look);
        }
    });
    if (isActiveWindow())
        return;
    // Leaving the floating window gives the focus back to the form's own controls.
    if (QWidget* target = FocusRecord::of(parentWidget())->target())
        target->setFocus(Qt::OtherFocusReason);
}

void TFloatParent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Docked, closed or hidden while the user works in the program: the form
    // takes the keyboard (again), also where no window manager would hand the
    // activation on from a window that is gone.
    QWidget* form = parentWidget();
    const QWidget* active = QApplication::activeWindow();
    // The floating window held the keyboard if it was the focus window when hidden. In that case,
    // or when it or the form is the active window, a visible form is activated.
    const bool hadKeyboard = QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == windowHandle();
    if (form && form->isVisible() && (hadKeyboard || active == this || active == form))
        form->activateWindow();
}

TFloatParent::~TFloatParent() {
    // outline_ is set only while a resize loop runs, and deleting a null pointer does nothing.
    delete outline_;
    window_->floatParentDestroyed();
}

QRect TFloatParent::CaptionRect() const {
    // The caption strip lies inside the floating border at the left, top and right and is one
    // small-caption height tall.
    const int b = window_->FloatingBorder();
    return {b, b, width() - 2 * b, systemMetric(Metric::SmallCaptionHeight)};
}

QRect TFloatParent::CloseButtonRect() const {
    // A square of caption height at the caption's right end. Example: width 200, border 3, caption
    // 14 give a caption of (3, 3, 194, 14) and a button of (183, 3, 14, 14). Without a close
    // button the empty rectangle contains no point, so HitTest never returns HitClose.
    if (!window_->CloseButton())
        return {};
    const QRect bar = CaptionRect();
    return {bar.right() - bar.height() + 1, bar.top(), bar.height(), bar.height()};
}

TFloatParent::Hit TFloatParent::HitTest(const QPoint& pos) const {
    // Checks run from most to least specific: close button, caption, then edges. A window that is
    // not a TToolWindow counts as resizable.
    if (!rect().contains(pos))
        return HitNone;
    if (CloseButtonRect().contains(pos))
        return HitClose;
    if (CaptionRect().contains(pos))
        return HitCaption;
    const auto* toolWindow = qobject_cast<const TToolWindow*>(window_);
    const bool resizable = !toolWindow || toolWindow->Resizable();
    if (!resizable)
        return HitClient;
    const int fw = window_->FloatingBorder(), fh = fw;
    const int w = width(), h = height();
    // The right and bottom bands are one pixel wider than the left and top: with border 3 and
    // width 200, x < 3 is left and x >= 196 is right.
    const bool left = pos.x() < fw, right = pos.x() >= w - fw - 1;
    const bool top = pos.y() < fh, bottom = pos.y() >= h - fh - 1;
    if (toolWindow) {
        // Tool windows have corner zones along each edge.
        const int corner = CaptionRect().height() + fw - 1;
        const bool nearTop = pos.y() < corner, nearBottom = pos.y() >= h - corner;
        const bool nearLeft = pos.x() < corner, nearRight = pos.x() >= w - corner;
        if ((left && nearTop) || (top && nearLeft))
            return HitTopLeft;
        if ((right && nearTop) || (top && nearRight))
            return HitTopRight;
        if ((left && nearBottom) || (bottom && nearLeft))
            return HitBottomLeft;
        if ((right && nearBottom) || (bottom && nearRight))
            return HitBottomRight;
    }
    // Without corner zones, the top and bottom bands win over left and right at the corners.
    if (top)
        return HitTop;
    if (bottom)
        return HitBottom;
    if (left)
        return HitLeft;
    if (right)
        return HitRight;
    return HitClient;
}

void TFloatParent::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, systemColor(SysColor::BtnFace));
    // The window frame: a raised outer edge with a lighter inner one.
    p.setPen(systemColor(SysColor::Light3D));
    // The light top and left lines stop one pixel short, so the dark right and bottom lines own
    // the corners. drawBevel then draws the inner edge one pixel further in.
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(systemColor(SysColor::DkShadow3D));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    drawBevel(p, r.adjusted(1, 1, -1, -1), true);

    const QRect bar = CaptionRect();
    const bool active = !window_->CaptionInactive();
    p.fillRect(bar, systemColor(active ? SysColor::ActiveCaption : SysColor::InactiveCaption));
    // The text keeps one pixel clear at each end of the caption and, when there is a close button,
    // stops before it.
    QRect textRect = bar.adjusted(1, 0, -1, 0);
    if (window_->CloseButton())
        textRect.setRight(CloseButtonRect().left() - 1);
    p.setFont(makeFont(FontSpec{QStringLiteral("MS Sans Serif"), -11}));
    p.setPen(systemColor(active ? SysColor::CaptionText : SysColor::InactiveCaptionText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, window_->ShownCaption());

    if (window_->CloseButton()) {
        const QRect button = CloseButtonRect().adjusted(1, 1, -1, -1);
        const bool down = ClosePressed();
        p.fillRect(button, systemColor(SysColor::BtnFace));
        drawBevel(p, button, !down);
        // The cross: two diagonals, 2 pixels wide, shifted when pressed.
        const QRect cross = button.adjusted(4, 3, -4, -4).translated(down ? 1 : 0, down ? 1 : 0);
        p.setPen(systemColor(SysColor::BtnText));
        // Each diagonal is drawn twice, one pixel apart horizontally, to give a 2-pixel stroke.
        for (int d = 0; d < 2; ++d) {
            p.drawLine(cross.left() + d, cross.top(), cross.right() - 1 + d, cross.bottom());
            p.drawLine(cross.right() - 1 + d, cross.top(), cross.left() + d, cross.bottom());
        }
    }
}

void TFloatParent::mousePressEvent(QMouseEvent* event) {
    // Any press raises the floating window and, when ActivateParent is set, activates its owner
    // form.
    raise();
    if (window_->ActivateParent())
        if (TForm* form = window_->OwnerForm(); form && !form->isActiveWindow())
            form->activateWindow();
    // While a close or resize loop runs, no press starts anything new. A left press ends a resize
    // without applying it, or releases the close button without closing.
    if (closeDown_ || sizing_ != HitNone) {
        // Another button during a loop ends it without effect.
        if (sizing_ != HitNone && event->button() == Qt::LeftButton)
            endResize(false);
        else if (closeDown_ && event->button() == Qt::LeftButton) {
            closeDown_ = false;
            releaseMouse();
            update();
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = HitTest(event->position().toPoint());
    switch (hit) {
    case HitClose:
        // closeOver_ starts true because the press lands on the button. The mouse grab delivers
        // moves and the release here even outside the window.
        closeDown_ = closeOver_ = true;
        grabMouse();
        update();
        return;
    case HitCaption:
    case HitClient:
        // Caption and client start a drag of the dockable window at the global position, passing
        // whether Ctrl is held.
        window_->BeginDrag(event->globalPosition().toPoint(),
                           event->modifiers().testFlag(Qt::ControlModifier));
        return;
    case HitNone:
        return;
    default:
        // Any other hit is an edge or corner. The resize loop starts from the press position and
        // the current geometry, with an outline one floating border thick. The keyboard grab lets
        // Escape cancel it.
        sizing_ = hit;
        pressPos_ = event->globalPosition().toPoint();
        startRect_ = geometry();
        outline_ = new DragOutline(this);
        outline_->showFrame(startRect_, window_->FloatingBorder());
        grabMouse();
        grabKeyboard();
        return;
    }
}

QRect TFloatParent::resizedRect(const QPoint& cursor) const {
    QPoint c = cursor;
    // Tool windows clamp the cursor into the primary screen's available area, so the dragged edge
    // cannot leave it.
    if (qobject_cast<TToolWindow*>(window_))
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect work = screen->availableGeometry();
            c = QPoint(qBound(work.left(), c.x(), work.right()), qBound(work.top(), c.y(), work.bottom()));
        }
    const QPoint d = c - pressPos_;
    QRect r = startRect_;
    // sizing_ decides which edges follow the cursor; a corner moves two of them.
    const bool left = sizing_ == HitLeft || sizing_ == HitTopLeft || sizing_ == HitBottomLeft;
    const bool right = sizing_ == HitRight || sizing_ == HitTopRight || sizing_ == HitBottomRight;
    const bool top = sizing_ == HitTop || sizing_ == HitTopLeft || sizing_ == HitTopRight;
    const bool bottom = sizing_ == HitBottom || sizing_ == HitBottomLeft || sizing_ == HitBottomRight;
    if (left)
        r.setLeft(r.left() + d.x());
    if (right)
        r.setRight(r.right() + d.x());
    if (top)
        r.setTop(r.top() + d.y());
    if (bottom)
        r.setBottom(r.bottom() + d.y());
    // The minimum is the floating frame plus a client minimum. For a tool window that is its own
    // minimum client size; for other windows it is ClientSizeFor(nullptr) capped at 16 by 16.
    const QMargins m = window_->FloatingFrame();
    QSize minimum(m.left() + m.right(), m.top() + m.bottom());
    if (auto* tw = qobject_cast<TToolWindow*>(window_))
        minimum += QSize(tw->MinClientWidth(), tw->MinClientHeight());
    else
        minimum += window_->ClientSizeFor(nullptr).boundedTo(QSize(16, 16));
    // Below the minimum, the dragged edge is moved back and the opposite edge stays put. Example:
    // start (100, 100, 200, 150) dragged at the left by +190 gives left 290 and width 10. With a
    // minimum width of 40, left becomes 299 - 40 + 1 = 260.
    if (r.width() < minimum.width()) {
        if (left)
            r.setLeft(r.right() - minimum.width() + 1);
        else
            r.setWidth(minimum.width());
    }
    if (r.height() < minimum.height()) {
        if (top)
            r.setTop(r.bottom() - minimum.height() + 1);
        else
            r.setHeight(minimum.height());
    }
    return r;
}

void TFloatParent::mouseMoveEvent(QMouseEvent* event) {
    if (closeDown_) {
        // While the close button is held, only a change of closeOver_ triggers a repaint.
        const bool over = CloseButtonRect().contains(event->position().toPoint());
        if (over != closeOver_) {
            closeOver_ = over;
            update();
        }
        return;
    }
    if (sizing_ != HitNone && outline_) {
        outline_->showFrame(resizedRect(event->globalPosition().toPoint()), window_->FloatingBorder());
        return;
    }
    // Indexed by the Hit value from HitTest, so the order of this table must follow the Hit
    // enumeration.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,     Qt::ArrowCursor,     Qt::ArrowCursor,
                                             Qt::ArrowCursor,     Qt::SizeHorCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeVerCursor,   Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
    setCursor(shapes[HitTest(event->position().toPoint())]);
}

void TFloatParent::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (closeDown_) {
        const bool over = CloseButtonRect().contains(event->position().toPoint());
        closeDown_ = false;
        releaseMouse();
        update();
        // Closing happens only when the release lands on the button; then the dockable window is
        // hidden and OnClose is emitted.
        if (over) {
            window_->hide();
            emit window_->OnClose();
        }
        return;
    }
    if (sizing_ != HitNone) {
        // The outline is moved to the release position first, because endResize takes its
        // rectangle as the result.
        if (outline_)
            outline_->showFrame(resizedRect(event->globalPosition().toPoint()), window_->FloatingBorder());
        endResize(true);
    }
}

void TFloatParent::endResize(bool accept) {
    // The rectangle is read before the outline is deleted; without an outline the current geometry
    // is used.
    const QRect r = outline_ ? outline_->frameRect() : geometry();
    delete outline_;
    outline_ = nullptr;
    sizing_ = HitNone;
    releaseMouse();
    releaseKeyboard();
    if (!accept)
        return;
    // The outline is the outer rectangle, so the frame margins are removed to get the client size;
    // the outer top-left is passed unchanged.
    const QMargins m = window_->FloatingFrame();
    window_->ResizeFloating(r.size().shrunkBy(m), r.topLeft());
}

void TFloatParent::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click during a resize cancels it.
    if (sizing_ != HitNone) {
        endResize(false);
        return;
    }
    // Only a left double click on the caption reaches ToggleDocked.
    if (event->button() == Qt::LeftButton && HitTest(event->position().toPoint()) == HitCaption)
        window_->ToggleDocked();
}

void TFloatParent::keyPressEvent(QKeyEvent* event) {
    if (sizing_ != HitNone && event->key() == Qt::Key_Escape)
        endResize(false);
    // Other keys are swallowed while a loop runs.
}

void TFloatParent::closeEvent(QCloseEvent* event) {
    // Closing the small window closes its form.
    event->ignore();
    if (TForm* form = window_->OwnerForm())
        form->close();
}
