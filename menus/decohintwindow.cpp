/*
 * Shows the short part of a menu hint in a frameless tool-tip window near the pointer and hides it
 * again after kHideDelayMs. ActivateHintAt cuts the hint at its first '|', splits the result into
 * lines, sizes the window from the font metrics, moves it away from the screen's right and bottom
 * edges and starts the single-shot timer. paintEvent draws the stored lines, and the timer's
 * timeout calls HideHint. Shared hands every caller one window, created the first time it is asked
 * for.
 */
#include "menus/decohintwindow.h"

#include "platform/graphics.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>

TDecoHintWindow::TDecoHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("DecoHintWindow"));
    // Each ActivateHintAt restarts this timer, so every new hint stays up for the full delay.
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kHideDelayMs);
    connect(&hideTimer_, &QTimer::timeout, this, &TDecoHintWindow::HideHint);
}

namespace {
// The QPointer turns null if the window is deleted elsewhere, and Shared then creates a new one.
QPointer<TDecoHintWindow> shared;
void freeShared() {
    delete shared.data();
}
} // namespace

TDecoHintWindow* TDecoHintWindow::Shared() {
    if (!shared) {
        shared = new TDecoHintWindow;
        // Freed while the application still stands.
        qAddPostRoutine(freeShared);
    }
    return shared;
}

void TDecoHintWindow::ActivateHint(const QRect&, const QString& hint) {
    ActivateHintAt(QCursor::pos(), hint);
}

void TDecoHintWindow::ActivateHintAt(const QPoint& pointer, const QString& hint) {
    // For "Open|Opens a file" only "Open" is shown; an empty short part returns early and leaves
    // any hint already showing untouched.
    const QString text = hint.section(QLatin1Char('|'), 0, 0).trimmed();
    if (text.isEmpty())
        return;
    static const QRegularExpression breaks(QStringLiteral("&#13;|\r"));
    lines_ = text.split(breaks);
    const QFontMetrics fm(font());
    // The height starts at 5 and adds the font height plus 1 for each line. Two lines at font
    // height 13 give 5 + 14 + 14 = 33; the width is the widest line plus 6.
    int height = 5, width = 0;
    for (const QString& line : lines_) {
        height += fm.height() + 1;
        width = std::max(width, fm.horizontalAdvance(line));
    }
    width += 6;
    QScreen* screen = QGuiApplication::screenAt(pointer);
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    // The window sits 25 pixels below the pointer. Past the right edge it moves to the pointer's
    // left with a 10-pixel gap; past the bottom it ends 10 pixels above the pointer (y + 25 -
    // height - 35).
    int x = pointer.x(), y = pointer.y() + 25;
    if (x + width > area.x() + area.width())
        x = pointer.x() - width - 10;
    if (y + height > area.y() + area.height())
        y = pointer.y() + 25 - height - 35;
    // These clamps run after the flips, so the window always stays at least one pixel inside the
    // area's top-left corner.
    x = std::max(x, area.left() + 1);
    y = std::max(y, area.top() + 1);
    setGeometry(x, y, width, height);
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    update();
    hideTimer_.start();
}

void TDecoHintWindow::HideHint() {
    hideTimer_.stop();
    hide();
}

void TDecoHintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), resolveColor(sysColor(SysColor::InfoBk)));
    p.setPen(resolveColor(sysColor(SysColor::InfoText)));
    // The line height matches the one used for measuring, so the lines fit the size computed in
    // ActivateHintAt.
    const int lineHeight = fontMetrics().height() + 1;
    int y = 2;
    for (const QString& line : lines_) {
        p.drawText(QRect(2, y, width() - 2, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   line);
        y += lineHeight;
    }
}
