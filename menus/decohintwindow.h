// TDecoHintWindow: the small window that shows a menu item's short hint at
// the pointer, in several lines, and hides itself after a pause.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

class TDecoHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TDecoHintWindow(QWidget* parent = nullptr);
    // Shows `hint` (its short part) below the pointer; the rectangle is ignored.
    void ActivateHint(const QRect& rect, const QString& hint);
    void ActivateHintAt(const QPoint& pointer, const QString& hint);
    void HideHint();
    const QStringList& Lines() const { return lines_; }
    bool HideTimerActive() const { return hideTimer_.isActive(); }

    // The one hint window the menus share.
    static TDecoHintWindow* Shared();
    static constexpr int kHideDelayMs = 2500;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    QTimer hideTimer_;
};
