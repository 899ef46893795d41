/*
 * Runs one drag of a tool window. The constructor gathers the owner form's docks that the window
 * may dock to and that allow dragging, hands them as targets to a DragController, then filters
 * every application event until the drag ends. Mouse moves feed the controller and redraw the
 * outline; a left release accepts, while a left press, Escape or the application losing activation
 * cancels, and Ctrl switches docking off while held. finish passes the result to the window.
 */
#include "docking/dockdrag.h"

#include "docking/dock.h"
#include "docking/floatparent.h"
#include "platform/tform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

DockDrag::DockDrag(TCustomToolWindow* window, const QPoint& cursor, bool ctrl)
    : QObject(window), window_(window), outline_(new DragOutline(window)) {
    QVector<DragController::Target> targets;
    if (TForm* form = window->OwnerForm()) {
        const QList<TDock*> docks = form->findChildren<TDock*>();
        // Targets are gathered edge by edge in this order, so target index i always matches
        // docks_[i]; 1 << position gives the TDockableTo bit, e.g. dpLeft (2) gives 4.
        static const TDock::TDockPosition order[] = {TDock::dpTop, TDock::dpBottom, TDock::dpLeft,
                                                     TDock::dpRight};
        for (TDock::TDockPosition position : order) {
            if (!window->DockableTo().testFlag(TCustomToolWindow::TDockableToValue(1 << position)))
                continue;
            for (TDock* dock : docks) {
                if (dock->Position() != position || !dock->AllowDrag())
                    continue;
                const QRect client = dock->DockClientRect();
                // Each target is the dock's client area in global coordinates, with its
                // orientation and the outer size the window would take docked there.
                targets.append({QRect(dock->mapToGlobal(client.topLeft()), client.size()), dock->Vertical(),
                                window->OuterSizeFor(dock)});
                docks_.append(dock);
            }
        }
    }
    // A docked window starts from its own global rectangle, a floating one from its float parent's
    // geometry.
    const QRect windowRect = window->Docked() ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                                              : window->FloatParent()->geometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The offset after the border is the floating frame's top minus the border, e.g. a top of 20
    // with a border of 4 gives 16.
    controller_ = std::make_unique<DragController>(
        cursor, windowRect, window->OuterSizeFor(nullptr), targets,
        screen ? screen->availableGeometry() : QRect(), window->FloatingBorder(),
        window->FloatingFrame().top() - window->FloatingBorder(), ctrl);
    // A dock can refuse through OnRequestDock; an index with no dock in docks_ yields null and is
    // refused.
    controller_->requestDock = [this](int i) {
        bool accept = true;
        if (TDock* dock = docks_.value(i))
            emit dock->OnRequestDock(dock, window_, &accept);
        else
            accept = false;
        return accept;
    };
    // One move to the press point sets the first outline before any event arrives.
    controller_->move(cursor);
    qApp->installEventFilter(this);
    refresh();
}

DockDrag::~DockDrag() {
    qApp->removeEventFilter(this);
    delete outline_;
}

TDock* DockDrag::TargetDock() const {
    // A negative target means no dock is aimed at.
    return controller_->target() >= 0 ? docks_.value(controller_->target()).data() : nullptr;
}

void DockDrag::refresh() {
    outline_->showFrame(controller_->outline(), controller_->outlineThickness());
}

void DockDrag::finish(bool accept) {
    // Removing the filter first stops events reaching this object while finishDrag runs.
    qApp->removeEventFilter(this);
    // The window deletes this drag.
    window_->finishDrag(accept);
}

bool DockDrag::eventFilter(QObject* watched, QEvent* event) {
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        controller_->move(e->globalPosition().toPoint());
        refresh();
        // Consuming moves keeps the widgets under the pointer from reacting during the drag.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // Moving to the release point first makes acceptance use the final position; other
            // buttons are swallowed without ending the drag.
            controller_->move(e->globalPosition().toPoint());
            controller_->accept();
            finish(true);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            controller_->cancel();
            finish(false);
        }
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Pressing Ctrl turns docking off and releasing it turns docking back on; other keys are
        // swallowed.
        if (e->key() == Qt::Key_Control) {
            controller_->setNoDock(event->type() == QEvent::KeyPress);
            refresh();
        } else if (e->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
            controller_->cancel();
            finish(false);
        }
        return true;
    }
    case QEvent::ApplicationDeactivate:
        // The pointer is gone to another program: as losing the capture.
        controller_->cancel();
        finish(false);
        // Returning false lets the deactivation still reach the rest of the application.
        return false;
    // Wheel, context menu and shortcut events are blocked for the whole drag.
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}
