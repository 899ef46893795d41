// The small window a dockable window floats in: a frameless top-level window
// owned by the form that paints the frame, the caption with its close button,
// and runs the close-button and resize loops.
#pragma once

#include <QPointer>
#include <QWidget>

class TCustomToolWindow;
class DragOutline;

class TFloatParent : public QWidget {
    Q_OBJECT
public:
    enum Hit {
        HitNone,
        HitClient,
        HitCaption,
        HitClose,
        HitLeft,
        HitRight,
        HitTop,
        HitBottom,
        HitTopLeft,
        HitTopRight,
        HitBottomLeft,
        HitBottomRight
    };

    TFloatParent(TCustomToolWindow* window, QWidget* owner);
    ~TFloatParent() override;

    TCustomToolWindow* Window() const { return window_; }
    // What lies under a point of the window (window coordinates).
    Hit HitTest(const QPoint& pos) const;
    QRect CaptionRect() const;
    QRect CloseButtonRect() const;
    bool ClosePressed() const { return closeDown_ && closeOver_; }
    // The outline of a resize in progress, or null.
    DragOutline* ResizeOutline() const { return outline_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endResize(bool accept);
    QRect resizedRect(const QPoint& cursor) const;

    TCustomToolWindow* window_;
    bool closeDown_ = false, closeOver_ = false;
    Hit sizing_ = HitNone;
    QPoint pressPos_;
    QRect startRect_;
    DragOutline* outline_ = nullptr;
};
