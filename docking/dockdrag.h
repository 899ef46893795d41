// A drag of a dockable window in progress: watches the application's input
// while it lasts (pointer moves, Ctrl, Escape, buttons), shows the outline and
// hands the result to the window when the button comes up.
#pragma once

#include "docking/dragcontroller.h"

#include <QObject>
#include <QPointer>

#include <memory>

class TCustomToolWindow;
class TDock;

class DockDrag : public QObject {
    Q_OBJECT
public:
    DockDrag(TCustomToolWindow* window, const QPoint& cursor, bool ctrl);
    ~DockDrag() override;

    const DragController& Controller() const { return *controller_; }
    // The dock the window would land in now, or null for floating.
    TDock* TargetDock() const;
    DragOutline* Outline() const { return outline_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void finish(bool accept);

    TCustomToolWindow* window_;
    std::unique_ptr<DragController> controller_;
    QVector<QPointer<TDock>> docks_;
    DragOutline* outline_;
};
