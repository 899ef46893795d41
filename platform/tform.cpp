/*
 * Implements a top-level window that can draw its own title bar and border in place of the window
 * system's. A child client widget fills the area inside FrameMargins, and four TitleButton
 * children sit in the caption. HitTest maps a point to the client, a button, a sizing edge or
 * corner, the icon, the caption or the plain border, and this drives the cursor, moving, resizing
 * and double clicks. Frame painting and activation go through registered event types that the form
 * sends to itself, and a destroy event is sent before the native window is replaced or the form
 * dies. The form also runs system menu commands, shortcuts, close actions and a modal loop.
 */
#include "platform/tform.h"

#include "platform/application.h"
#include "platform/graphics.h"
#include "platform/menuitems.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWhatsThis>
#include <QWindow>

TNcPaintEvent::TNcPaintEvent(QPainter* painter, const QRegion& update)
    : QEvent(Type()), painter_(painter), update_(update) {}

// The type is registered once, on the first call, through a static local, so the same number is
// reused for the rest of the run.
QEvent::Type TNcPaintEvent::Type() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TNcActivateEvent::TNcActivateEvent(bool active) : QEvent(Type()), active_(active) {}

QEvent::Type TNcActivateEvent::Type() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TDestroyWindowEvent::TDestroyWindowEvent(bool final) : QEvent(Type()), final_(final) {}

QEvent::Type TDestroyWindowEvent::Type() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// A button of the title bar: a raised box with its glyph, sunken while
// pressed, the glyph embossed while the button is not allowed.
class TForm::TitleButton : public QAbstractButton {
public:
    // The object name is the hit-test kind's enum key, so each button can be found by the name of
    // its kind.
    TitleButton(TForm* form, THitTest kind) : QAbstractButton(form), form_(form), kind_(kind) {
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QString::fromLatin1(QMetaEnum::fromType<THitTest>().valueToKey(kind)));
        updateName();
        connect(this, &QAbstractButton::clicked, this, &TitleButton::act);
    }
    THitTest kind() const { return kind_; }
    // The maximise button's accessible name depends on whether the form is maximised, so
    // ToggleMaximized calls this again after each switch.
    void updateName() {
        switch (kind_) {
        case htMinButton:
            setAccessibleName(QStringLiteral("Minimalizovat"));
            break;
        case htMaxButton:
            setAccessibleName(form_->IsMaximized() ? QStringLiteral("Obnovit") : QStringLiteral("Maximalizovat"));
            break;
        case htHelp:
            setAccessibleName(QStringLiteral("Nápověda"));
            break;
        default:
            setAccessibleName(QStringLiteral("Zavřít"));
            break;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        const bool down = isDown();
        p.fillRect(r, systemColor(SysColor::BtnFace));
        // Two edges: the outer one dark at the bottom right, the inner one softer.
        p.setPen(systemColor(down ? SysColor::DkShadow3D : SysColor::Light3D));
        p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        p.setPen(systemColor(down ? SysColor::Light3D : SysColor::DkShadow3D));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        drawBevel(p, r.adjusted(1, 1, -1, -1), !down);
        // The glyph area is 3 pixels in from the sides and 2 from the top and bottom, shifted one
        // pixel right and down while the button is pressed.
        const QRect glyph = r.adjusted(3, 2, -3, -2).translated(down ? 1 : 0, down ? 1 : 0);
        if (isEnabled()) {
            drawGlyph(p, glyph, systemColor(SysColor::BtnText));
        } else {
            drawGlyph(p, glyph.translated(1, 1), systemColor(SysColor::BtnHighlight));
            drawGlyph(p, glyph, systemColor(SysColor::BtnShadow));
        }
    }

private:
    void drawGlyph(QPainter& p, const QRect& g, const QColor& c) {
        p.setPen(c);
        switch (kind_) {
        case htClose: {
            // Two diagonals, two pixels thick.
            const int n = std::min(g.width(), g.height()) - 1;
            const int x = g.left() + (g.width() - n) / 2, y = g.top() + (g.height() - n) / 2;
            for (int i = 0; i < n; ++i) {
                p.drawLine(x + i, y + i, x + i + 1, y + i);
                p.drawLine(x + n - i - 1, y + i, x + n - i, y + i);
            }
            break;
        }
        case htMinButton:
            // A bar 2 pixels tall near the bottom of the glyph area, at least 2 pixels wide.
            p.fillRect(QRect(g.left() + 1, g.bottom() - 2, std::max(2, g.width() - 4), 2), c);
            break;
        case htMaxButton:
            // Maximised: two overlapping boxes, each with a doubled top line. The back box is 3
            // pixels to the right, and the front box is 3 pixels lower and filled with the button
            // colour so that it covers the back box's lines.
            if (form_->IsMaximized()) {
                const int w = std::max(4, g.width() - 4), h = std::max(4, g.height() - 4);
                p.drawRect(QRect(g.left() + 3, g.top(), w - 1, h - 1));
                p.drawLine(g.left() + 3, g.top() + 1, g.left() + 3 + w - 1, g.top() + 1);
                const QRect front(g.left(), g.top() + 3, w - 1, h - 1);
                p.fillRect(front, systemColor(SysColor::BtnFace));
                p.drawRect(front);
                p.drawLine(front.left(), front.top() + 1, front.right(), front.top() + 1);
            } else {
                const QRect box(g.left() + 1, g.top(), g.width() - 2, g.height() - 1);
                p.drawRect(box.adjusted(0, 0, -1, -1));
                p.drawLine(box.left(), box.top() + 1, box.right() - 1, box.top() + 1);
            }
            break;
        default: {
            // The help glyph is a question mark in the caption font, sized to the glyph height but
            // never below 8 pixels.
            QFont f = makeFont(captionFont(false));
            f.setPixelSize(std::max(8, g.height()));
            p.setFont(f);
            p.drawText(g, Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        }
    }
    void act() {
        switch (kind_) {
        case htClose:
            // Closing goes through closeEvent, so an OnClose handler can still refuse it.
            form_->close();
            break;
        case htMinButton:
            form_->showMinimized();
            break;
        case htMaxButton:
            form_->ToggleMaximized();
            break;
        case htHelp:
            QWhatsThis::enterWhatsThisMode();
            break;
        default:
            break;
        }
    }

    TForm* form_;
    THitTest kind_;
};

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window), TControl(this), client_(new QWidget(this)) {
    client_->setObjectName(QStringLiteral("ClientArea"));
    SetFont(FontSpec{});
    SetColor(clBtnFace);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // Buttons are created in this order (close, maximise, minimise, help), and placeCaptionButtons
    // lays them out right to left in the same order.
    for (THitTest kind : {htClose, htMaxButton, htMinButton, htHelp})
        buttons_.append(new TitleButton(this, kind));
    applyWindowFlags();
    placeCaptionButtons();
    // The application-wide filter lets eventFilter see a focused child's key presses before the
    // child does.
    qApp->installEventFilter(this);
}

TForm::~TForm() {
    // qApp may already be gone when the form outlives the application object.
    if (qApp)
        qApp->removeEventFilter(this);
    // The last message the form's hooks see: past this point it is no longer a form.
    TDestroyWindowEvent destroying(true);
    QCoreApplication::sendEvent(this, &destroying);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    // The client size is kept and the outer size is worked out again from the new margins, so a
    // changed frame grows or shrinks the form around an unchanged client.
    const QSize clientSize = client_->size();
    borderStyle_ = style;
    applyWindowFlags();
    const QMargins m = FrameMargins();
    resize(clientSize.width() + m.left() + m.right(), clientSize.height() + m.top() + m.bottom());
    placeClient();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    applyWindowFlags();
    placeCaptionButtons();
    RepaintFrame();
}

void TForm::SetOwnFrame(bool on) {
    // As in SetBorderStyle, the client keeps its size and the form is resized around it for the
    // new margins.
    const QSize clientSize = client_->size();
    ownFrame_ = on;
    applyWindowFlags();
    const QMargins m = FrameMargins();
    resize(clientSize.width() + m.left() + m.right(), clientSize.height() + m.top() + m.bottom());
    placeClient();
}

void TForm::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (ownFrame_ || borderStyle_ == bsNone) {
        // The window system still learns the kind of window: tool windows
        // stay off the task bar, dialogs are placed as dialogs.
        if (SmallCaption())
            flags = Qt::Tool;
        else if (borderStyle_ == bsDialog)
            flags = Qt::Dialog;
        flags |= Qt::FramelessWindowHint;
    } else {
        switch (borderStyle_) {
        case bsDialog:
            flags = Qt::Dialog | Qt::WindowTitleHint;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            flags = Qt::Tool | Qt::WindowTitleHint;
            break;
        default:
            flags |= Qt::WindowTitleHint;
            break;
        }
        if (borderIcons_ & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderIcons_ & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (borderIcons_ & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
        flags |= Qt::CustomizeWindowHint;
    }
    // Unchanged flags return early, because setWindowFlags recreates the native window and hides
    // the widget, which is why a visible form is shown again below.
    if (flags == windowFlags())
        return;
    const bool visible = isVisible();
    // The destroy event, not marked final, is sent only when a native window exists to be
    // replaced.
    if (testAttribute(Qt::WA_WState_Created)) {
        TDestroyWindowEvent destroying;
        QCoreApplication::sendEvent(this, &destroying);
    }
    setWindowFlags(flags);
    if (visible)
        show();
}

// Margins exist only with an own frame and a border style other than bsNone. For example, frame
// width 4 and caption height 18 give margins 4, 22, 4, 4.
QMargins TForm::FrameMargins() const {
    if (!ownFrame_ || borderStyle_ == bsNone)
        return {};
    const bool sizing = borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin;
    const int frame = systemMetric(sizing ? Metric::FrameWidth : Metric::DialogFrameWidth);
    const bool small = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    const int caption = systemMetric(small ? Metric::SmallCaptionHeight : Metric::CaptionHeight);
    return {frame, frame + caption, frame, frame};
}

QRect TForm::CaptionRect() const {
    const QMargins m = FrameMargins();
    if (m.isNull())
        return {};
    // The caption sits inside the frame on the left, top and right and ends one pixel above the
    // client. With margins 4, 22, 4, 4 and width 200 it is at (4, 4), 192 wide and 17 tall; the
    // top frame is taken as the left margin's width.
    return {m.left(), m.left(), width() - m.left() - m.right(), m.top() - m.left() - 1};
}

// Dialogs keep only the system menu and help, and tool windows only the system menu. Other styles
// drop minimise and maximise when there is no system menu, and drop help when minimise or maximise
// remains.
TForm::TBorderIcons TForm::EffectiveBorderIcons() const {
    TBorderIcons icons = borderIcons_;
    switch (borderStyle_) {
    case bsDialog:
        return icons & (biSystemMenu | biHelp);
    case bsToolWindow:
    case bsSizeToolWin:
        return icons & biSystemMenu;
    default:
        if (!(icons & biSystemMenu))
            icons &= ~TBorderIcons(biMinimize | biMaximize);
        if (icons & (biMinimize | biMaximize))
            icons &= ~TBorderIcons(biHelp);
        return icons;
    }
}

int TForm::CaptionButtonCount() const {
    const TBorderIcons icons = EffectiveBorderIcons();
    int n = 0;
    for (TBorderIcon icon : {biSystemMenu, biMinimize, biMaximize, biHelp})
        n += icons.testFlag(icon) ? 1 : 0;
    // Minimise and maximise are always shown as a pair, so when only one is allowed the other
    // still takes a disabled slot. Close plus minimise alone counts 3 buttons.
    if (icons.testFlag(biMinimize) != icons.testFlag(biMaximize))
        ++n;
    return n;
}

int TForm::CaptionButtonWidth() const {
    return systemMetric(SmallCaption() ? Metric::SmallCaptionButtonWidth : Metric::CaptionButtonWidth);
}

QAbstractButton* TForm::CaptionButton(THitTest which) const {
    for (TitleButton* b : buttons_)
        if (b->kind() == which && !b->isHidden())
            return b;
    return nullptr;
}

// Falls back from the form's own icon to the application icon, then to the style's title bar menu
// icon, each at the system's small icon size.
QPixmap TForm::SmallIcon() const {
    const int w = systemMetric(Metric::SmallIconWidth), h = systemMetric(Metric::SmallIconHeight);
    if (!icon_.isNull())
        return icon_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QIcon appIcon = QApplication::windowIcon();
    if (!appIcon.isNull())
        return appIcon.pixmap(w, h);
    return style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(w, h);
}

QRect TForm::IconRect() const {
    const QRect bar = CaptionRect();
    // Only single and sizeable borders with a system menu show the icon.
    if (bar.isEmpty() || !EffectiveBorderIcons().testFlag(biSystemMenu) ||
        (borderStyle_ != bsSingle && borderStyle_ != bsSizeable))
        return {};
    const int w = systemMetric(Metric::SmallIconWidth), h = systemMetric(Metric::SmallIconHeight);
    const int height = bar.height();
    // The icon is centred in a square as high as the caption at its left end, plus one pixel to
    // the right. With a caption 17 pixels high and a 16 by 16 icon, the offsets are 1 and 0.
    return {bar.left() + (height - w) / 2 + 1, bar.top() + (height - h) / 2, w, h};
}

void TForm::placeCaptionButtons() {
    const QRect bar = CaptionRect();
    const TBorderIcons icons = EffectiveBorderIcons();
    const bool minMax = icons & (biMinimize | biMaximize);
    // Each button is 2 pixels narrower than the button metric and 4 pixels shorter than the
    // caption, and sits 2 pixels below the caption's top.
    const QSize size(CaptionButtonWidth() - 2, bar.height() - 4);
    // From the right: close, then a gap, then maximise and minimise side by side (or help).
    int right = bar.right() - 2;
    for (TitleButton* b : std::as_const(buttons_)) {
        bool shown = false, enabled = true;
        switch (b->kind()) {
        case htClose:
            shown = icons.testFlag(biSystemMenu);
            break;
        case htMaxButton:
            shown = minMax;
            enabled = icons.testFlag(biMaximize);
            break;
        case htMinButton:
            shown = minMax;
            enabled = icons.testFlag(biMinimize);
            break;
        default:
            shown = icons.testFlag(biHelp);
            break;
        }
        // Without a caption bar (no own frame, or bsNone) every button is hidden.
        shown = shown && !bar.isEmpty();
        b->setVisible(shown);
        b->setEnabled(enabled);
        if (!shown)
            continue;
        b->setGeometry(right - size.width() + 1, bar.top() + 2, size.width(), size.height());
        // Only the close button is followed by an extra 2-pixel gap; the other buttons sit edge to
        // edge.
        right -= size.width() + (b->kind() == htClose ? 2 : 0);
    }
}

// The order of the checks matters: client, then visible buttons, then sizing edges, then the icon,
// the caption and finally the plain border. A point on a button therefore never starts a resize.
TForm::THitTest TForm::HitTest(const QPoint& pos) const {
    if (!rect().contains(pos))
        return htNowhere;
    if (client_->geometry().contains(pos))
        return htClient;
    for (TitleButton* b : buttons_)
        if (!b->isHidden() && b->geometry().contains(pos))
            return b->kind();
    const QMargins m = FrameMargins();
    // A maximised form has no sizing edges.
    const bool sizing = (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin) && !maximized_;
    if (sizing) {
        // Corners reach along the edges as far as a title bar button is wide.
        const int corner = systemMetric(Metric::CaptionButtonWidth);
        // The top edge is as thick as the left margin, not the caption, so the rest of the title
        // bar stays a caption. With frame 4 and corner 18, the point (2, 10) lies on the left edge
        // within 18 pixels of the top, so it is htTopLeft.
        const bool left = pos.x() < m.left(), right = pos.x() >= width() - m.right();
        const bool top = pos.y() < m.left(), bottom = pos.y() >= height() - m.bottom();
        const bool nearLeft = pos.x() < corner, nearRight = pos.x() >= width() - corner;
        const bool nearTop = pos.y() < corner, nearBottom = pos.y() >= height() - corner;
        if ((top && nearLeft) || (left && nearTop))
            return htTopLeft;
        if ((top && nearRight) || (right && nearTop))
            return htTopRight;
        if ((bottom && nearLeft) || (left && nearBottom))
            return htBottomLeft;
        if ((bottom && nearRight) || (right && nearBottom))
            return htBottomRight;
        if (left)
            return htLeft;
        if (right)
            return htRight;
        if (top)
            return htTop;
        if (bottom)
            return htBottom;
    }
    if (IconRect().contains(pos))
        return htSysMenu;
    if (CaptionRect().contains(pos))
        return htCaption;
    return htBorder;
}

namespace {
// Maps a sizing hit to the edges it moves. Any other hit gives no edges.
Qt::Edges edgesOf(TForm::THitTest hit) {
    switch (hit) {
    case TForm::htLeft:
        return Qt::LeftEdge;
    case TForm::htRight:
        return Qt::RightEdge;
    case TForm::htTop:
        return Qt::TopEdge;
    case TForm::htBottom:
        return Qt::BottomEdge;
    case TForm::htTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case TForm::htTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case TForm::htBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case TForm::htBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}
} // namespace

// Sizing hits get the matching resize cursor; any other hit restores the inherited cursor.
void TForm::updateCursor(THitTest hit) {
    switch (hit) {
    case htLeft:
    case htRight:
        setCursor(Qt::SizeHorCursor);
        break;
    case htTop:
    case htBottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case htTopLeft:
    case htBottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case htTopRight:
    case htBottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

// The smallest frame still fits the side margins, every caption button, an icon square as wide as
// the caption is tall, and 4 more pixels. Its least height is the top and bottom margins. The
// widget's own minimum size wins where it is larger.
QSize TForm::minimumFrameSize() const {
    const QMargins m = FrameMargins();
    const int buttons = CaptionButtonCount() * CaptionButtonWidth();
    const QSize frame(m.left() + m.right() + buttons + CaptionRect().height() + 4, m.top() + m.bottom());
    return frame.expandedTo(minimumSize());
}

void TForm::mousePressEvent(QMouseEvent* event) {
    if (dragByCommand_) {
        // A click ends a move or size chosen from the system menu where it is.
        event->accept();
        endCommandDrag(true);
        return;
    }
    const THitTest hit = HitTest(event->position().toPoint());
    // Presses other than a left press on the caption, icon or frame go to QWidget. A press on a
    // button kind is accepted and then ignored in the final branch.
    if (event->button() != Qt::LeftButton || hit == htClient || hit == htNowhere || hit == htBorder) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* window = windowHandle();
    if (hit == htCaption || hit == htSysMenu) {
        // The move starts once the pointer has gone a little way, so that a
        // double click still reaches the form.
        if (maximized_)
            return;
        drag_ = Drag::Pressed;
    } else if (const Qt::Edges edges = edgesOf(hit)) {
        // The window system resizes natively where it can. Otherwise the form follows the drag
        // itself from the pressed edge.
        if (window && window->startSystemResize(edges))
            return;
        drag_ = Drag::Resize;
        dragEdge_ = hit;
    } else {
        return;
    }
    // The start point and geometry are kept, so each move applies the total delta to the original
    // geometry rather than adding step by step.
    dragStart_ = event->globalPosition().toPoint();
    dragGeometry_ = geometry();
}

void TForm::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None) {
        updateCursor(HitTest(event->position().toPoint()));
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - dragStart_;
    if (drag_ == Drag::Pressed) {
        // Movements shorter than the platform's drag distance leave the press pending.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        // The window system moves the window where it can (snapping, Wayland);
        // without a window manager the form moves itself.
        QWindow* window = windowHandle();
        if (window && window->startSystemMove()) {
            // Once the window system has taken the move, the form stops following the pointer.
            drag_ = Drag::None;
            return;
        }
        drag_ = Drag::Move;
    }
    applyDrag(delta);
}

void TForm::applyDrag(const QPoint& delta) {
    if (drag_ == Drag::Move) {
        move(dragGeometry_.topLeft() + delta);
        return;
    }
    if (drag_ != Drag::Resize)
        return;
    const Qt::Edges edges = edgesOf(dragEdge_);
    const QSize least = minimumFrameSize();
    // Each edge moves by the delta but stops where the frame would fall below minimumFrameSize.
    // With left 100, right 399 and least width 120, dragging the left edge by +250 stops it at
    // 280.
    QRect g = dragGeometry_;
    if (edges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + delta.x(), g.right() + 1 - least.width()));
    if (edges & Qt::RightEdge)
        g.setRight(std::max(g.right() + delta.x(), g.left() - 1 + least.width()));
    if (edges & Qt::TopEdge)
        g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1 - least.height()));
    if (edges & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + delta.y(), g.top() - 1 + least.height()));
    setGeometry(g);
}

void TForm::mouseReleaseEvent(QMouseEvent* event) {
    // During a move or size chosen from the menu, releases are swallowed. Only a press, Enter or
    // Escape ends it.
    if (dragByCommand_) {
        event->accept();
        return;
    }
    if (drag_ != Drag::None && event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
        dragEdge_ = htNowhere;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TForm::mouseDoubleClickEvent(QMouseEvent* event) {
    const THitTest hit = HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit == htCaption) {
        // A caption double click maximises or restores only when maximise is allowed, but it is
        // accepted either way.
        if (EffectiveBorderIcons().testFlag(biMaximize))
            ToggleMaximized();
        event->accept();
        return;
    }
    // A double click on the icon closes the form through closeEvent.
    if (event->button() == Qt::LeftButton && hit == htSysMenu) {
        close();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (dragByCommand_) {
        event->accept();
        // The arrow keys move the reference point the opposite way, so the delta grows by 8 pixels
        // in the arrow's direction while the pointer stays where it is.
        const int step = 8;
        switch (event->key()) {
        case Qt::Key_Escape:
            endCommandDrag(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            endCommandDrag(true);
            return;
        case Qt::Key_Left:
            dragStart_.rx() += step;
            break;
        case Qt::Key_Right:
            dragStart_.rx() -= step;
            break;
        case Qt::Key_Up:
            dragStart_.ry() += step;
            break;
        case Qt::Key_Down:
            dragStart_.ry() -= step;
            break;
        // Any other key is swallowed while the drag lasts.
        default:
            return;
        }
        applyDrag(QCursor::pos() - dragStart_);
        return;
    }
    // Alt+F4 on the form itself closes it through closeEvent, where OnClose can refuse.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::placeClient() {
    const QMargins m = FrameMargins();
    // The client fills everything inside the margins, and the buttons are placed again because the
    // caption width follows the form's width.
    client_->setGeometry(rect().marginsRemoved(m));
    placeCaptionButtons();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeClient();
}

void TForm::RepaintFrame() {
    // Only the frame is invalidated, not the client. A form without its own frame has no frame to
    // repaint.
    if (!FrameMargins().isNull())
        update(QRegion(rect()) - QRegion(client_->geometry()));
}

// Replaces the native window while keeping geometry and visibility. Hooks get the destroy event
// first, while the old window still exists.
void TForm::RecreateWnd() {
    if (testAttribute(Qt::WA_WState_Created)) {
        TDestroyWindowEvent destroying;
        QCoreApplication::sendEvent(this, &destroying);
    }
    const bool visible = isVisible();
    const QRect g = geometry();
    hide();
    destroy(true, true);
    setGeometry(g);
    if (visible)
        show();
}

void TForm::ToggleMaximized() {
    // Maximising is done by hand: the normal geometry is saved and the form covers the screen's
    // available area. With no screen the form stays as it is.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (maximized_) {
        maximized_ = false;
        setGeometry(normalGeometry_);
    } else if (s) {
        normalGeometry_ = geometry();
        maximized_ = true;
        setGeometry(s->availableGeometry());
    }
    // The maximise button's name and glyph depend on the new state, so every button is renamed and
    // repainted.
    for (TitleButton* b : std::as_const(buttons_)) {
        b->updateName();
        b->update();
    }
}

QList<TForm::TSystemMenuEntry> TForm::SystemMenuEntries() const {
    const TBorderIcons icons = EffectiveBorderIcons();
    const bool sizeable = borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin;
    const bool minimized = isMinimized();
    const bool normal = !maximized_ && !minimized;
    QList<TSystemMenuEntry> entries;
    const bool canMin = icons.testFlag(biMinimize), canMax = icons.testFlag(biMaximize);
    // Restore is enabled when the form is minimised, or when it is maximised and maximise is
    // allowed.
    if (canMin || canMax)
        entries.append({scRestore, QStringLiteral("&Obnovit"), !normal && (canMax || minimized)});
    entries.append({scMove, QStringLiteral("&Přesunout"), !maximized_ && !minimized});
    if (sizeable)
        entries.append({scSize, QStringLiteral("&Velikost"), normal});
    if (canMin || canMax) {
        entries.append({scMinimize, QStringLiteral("Mi&nimalizovat"), canMin && !minimized});
        entries.append({scMaximize, QStringLiteral("Ma&ximalizovat"), canMax && !maximized_});
    }
    if (!entries.isEmpty())
        entries.append({0, QString(), true});
    entries.append({scClose, QStringLiteral("&Zavřít\tAlt+F4"), true, true});
    return entries;
}

void TForm::PerformSystemCommand(int command) {
    switch (command) {
    case scClose:
        close();
        break;
    case scMinimize:
        showMinimized();
        break;
    case scMaximize:
        if (!maximized_)
            ToggleMaximized();
        break;
    case scRestore:
        if (isMinimized())
            showNormal();
        else if (maximized_)
            ToggleMaximized();
        break;
    case scMove:
    case scSize:
        // Move and size from the menu are refused while the form is maximised or minimised, or
        // while a drag is already running.
        if (maximized_ || isMinimized() || drag_ != Drag::None)
            break;
        drag_ = command == scMove ? Drag::Move : Drag::Resize;
        // Size drags the bottom-right corner. The drag starts from the pointer's current position,
        // and the mouse and keyboard stay grabbed until endCommandDrag.
        dragEdge_ = command == scMove ? htNowhere : htBottomRight;
        dragStart_ = QCursor::pos();
        dragGeometry_ = geometry();
        dragByCommand_ = true;
        grabMouse(QCursor(command == scMove ? Qt::SizeAllCursor : Qt::SizeFDiagCursor));
        grabKeyboard();
        break;
    default:
        break;
    }
}

void TForm::endCommandDrag(bool keep) {
    // When keep is false, as with Escape, the form returns to its geometry from before the drag.
    if (!keep)
        setGeometry(dragGeometry_);
    dragByCommand_ = false;
    drag_ = Drag::None;
    dragEdge_ = htNowhere;
    releaseMouse();
    releaseKeyboard();
}

// Without an own frame there is nothing to paint. Otherwise the frame region, minus the client,
// goes out in a TNcPaintEvent sent to the form, so any handler of that event paints it.
void TForm::paintEvent(QPaintEvent* event) {
    if (FrameMargins().isNull())
        return;
    QPainter p(this);
    TNcPaintEvent frame(&p, event->region() - QRegion(client_->geometry()));
    QCoreApplication::sendEvent(this, &frame);
}

bool TForm::event(QEvent* event) {
    if (event->type() == TNcPaintEvent::Type()) {
        auto* e = static_cast<TNcPaintEvent*>(event);
        // Painting is clipped to the update region, and the painter's state is saved and restored
        // around it.
        if (!e->Update().isEmpty() && e->Painter()) {
            QPainter& p = *e->Painter();
            p.save();
            p.setClipRegion(e->Update());
            PaintFrame(p, e->Update());
            p.restore();
        }
        // Custom events are reported as handled even when nothing was painted, so they never reach
        // QWidget::event.
        return true;
    }
    if (event->type() == TNcActivateEvent::Type()) {
        active_ = static_cast<TNcActivateEvent*>(event)->Active();
        RepaintFrame();
        return true;
    }
    // The destroy event needs no default action and is taken here as handled.
    if (event->type() == TDestroyWindowEvent::Type())
        return true;
    return QWidget::event(event);
}

void TForm::PaintFrame(QPainter& p, const QRegion&) {
    const QRect outer = rect();
    p.fillRect(outer, systemColor(SysColor::BtnFace));
    // The outer edge: light and highlight at the top left, shadow and dark shadow at the bottom right.
    p.setPen(systemColor(SysColor::Light3D));
    p.drawLine(outer.topLeft(), outer.topRight() - QPoint(1, 0));
    p.drawLine(outer.topLeft(), outer.bottomLeft() - QPoint(0, 1));
    p.setPen(systemColor(SysColor::DkShadow3D));
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    drawBevel(p, outer.adjusted(1, 1, -1, -1), true);
    const QRect caption = CaptionRect();
    if (caption.isEmpty())
        return;
    // The title bar's own colour band, as the desktop draws it with gradient captions on.
    fillGradient(p, caption,
                 systemColor(active_ ? SysColor::ActiveCaption : SysColor::InactiveCaption),
                 systemColor(active_ ? SysColor::GradientActiveCaption : SysColor::GradientInactiveCaption),
                 GradientDirection::LeftToRight, 64);
    int textLeft = caption.left() + 2;
    const QRect icon = IconRect();
    if (!icon.isEmpty()) {
        p.drawPixmap(icon, SmallIcon());
        // With an icon, the text starts after a square as wide as the caption is tall.
        textLeft = caption.left() + caption.height() + 2;
    }
    p.setPen(systemColor(active_ ? SysColor::CaptionText : SysColor::InactiveCaptionText));
    p.setFont(makeFont(captionFont(SmallCaption())));
    // The title text stops before the caption buttons' total width.
    const int buttons = CaptionButtonCount() * CaptionButtonWidth();
    p.drawText(QRect(textLeft, caption.top(), caption.right() + 1 - buttons - textLeft, caption.height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, windowTitle());
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // The base class runs first, so isActiveWindow already reflects the change when the
        // activation event is sent.
        QWidget::changeEvent(event);
        TNcActivateEvent activation(isActiveWindow());
        QCoreApplication::sendEvent(this, &activation);
        return;
    }
    QWidget::changeEvent(event);
}

void TForm::applyColor(const QColor& color) {
    TControl::applyColor(color);
    // The colour also goes to the client's palette, since the client covers most of the form.
    QPalette pal = client_ ? client_->palette() : palette();
    pal.setColor(QPalette::Window, color);
    if (client_)
        client_->setPalette(pal);
}

void TForm::SetIcon(const QPixmap& icon) {
    icon_ = icon;
    setWindowIcon(QIcon(icon));
}

void TForm::SetWidth(int v) {
    // Width and Height are outer sizes that include the window system's frame. The requested size
    // is remembered so applyOuterSize can set it again once the frame is known after showing.
    outerSize_ = QSize(v, Height());
    resize(std::max(0, v - frameExtra().width()), height());
}

void TForm::SetHeight(int v) {
    // The remembered width is kept when one was set before.
    outerSize_ = QSize(outerSize_.isValid() ? outerSize_.width() : Width(), v);
    resize(width(), std::max(0, v - frameExtra().height()));
}

void TForm::SetClientWidth(int v) {
    // A client size clears the remembered outer size, so a later show does not override it.
    outerSize_ = QSize();
    const QMargins m = FrameMargins();
    resize(v + m.left() + m.right(), height());
    placeClient();
}

void TForm::SetClientHeight(int v) {
    outerSize_ = QSize();
    const QMargins m = FrameMargins();
    resize(width(), v + m.top() + m.bottom());
    placeClient();
}

void TForm::applyOuterSize() {
    if (!outerSize_.isValid())
        return;
    const QSize extra = frameExtra();
    resize(std::max(0, outerSize_.width() - extra.width()),
           std::max(0, outerSize_.height() - extra.height()));
}

QSize TForm::frameExtra() const {
    // Before the form is shown the window system's frame is unknown and counts as zero.
    if (!isVisible())
        return {0, 0};
    const QRect frame = frameGeometry(), inner = geometry();
    return {frame.width() - inner.width(), frame.height() - inner.height()};
}

void TForm::showEvent(QShowEvent* event) {
    // Placement runs once, on the first show. The remembered outer size is applied, and the
    // centring positions put the outer size in the middle of the available area: an area of 1920
    // by 1040 at the origin with an outer size of 400 by 300 gives 760, 370.
    if (!placed_) {
        placed_ = true;
        applyOuterSize();
        if (position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter) {
            QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
            if (s) {
                const QRect area = s->availableGeometry();
                const QSize outer(Width(), Height());
                move(area.x() + (area.width() - outer.width()) / 2,
                     area.y() + (area.height() - outer.height()) / 2);
            }
        }
    }
    QWidget::showEvent(event);
    // Applied again after the base show, when frameExtra can report the real frame.
    applyOuterSize();
    emit OnShow();
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit OnHide();
}

void TForm::closeEvent(QCloseEvent* event) {
    // OnClose starts with caHide. A handler may set caNone to keep the form open, caMinimize to
    // minimise it instead (except on the main form), or caFree to have it deleted once closed.
    TCloseAction action = caHide;
    emit OnClose(&action);
    if (action == caNone) {
        event->ignore();
        return;
    }
    if (action == caMinimize && this != TApplication::MainForm()) {
        event->ignore();
        showMinimized();
        return;
    }
    event->accept();
    // A close without a modal result counts as cancel.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    // Closing the main form ends the application's event loop.
    if (this == TApplication::MainForm())
        QCoreApplication::quit();
    else if (action == caFree)
        deleteLater();
}

bool TForm::IsShortCut(const QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() < Qt::Key_Escape)
        return false; // a plain character is never a menu shortcut
    const QKeySequence key(event->keyCombination());
    QList<TMenu*> menus = findChildren<TMenu*>();
    // Main menus are tried before the other menus, each group keeping its order.
    std::stable_partition(menus.begin(), menus.end(),
                          [](TMenu* m) { return qobject_cast<TMainMenu*>(m) != nullptr; });
    for (TMenu* menu : std::as_const(menus))
        if (menu->IsShortCut(key))
            return true;
    return false;
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the focused control's own event: a key passed on to parents is not seen twice.
    if (!w || w->window() != this || w != QApplication::focusWidget() || !isEnabled())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_F4 && ke->modifiers() == Qt::AltModifier) {
        close();
        return true;
    }
    // With KeyPreview, a typed character without Control or Alt goes to OnKeyPress before the
    // focused control.
    if (keyPreview_ && !ke->text().isEmpty() &&
        !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar key = ke->text()[0];
        emit OnKeyPress(&key);
        if (key.isNull())
            return true; // a cleared character never reaches the control
    }
    bool handled = false;
    // The shortcut lookup runs inside TApplication::guarded, and a key that matches a shortcut is
    // consumed.
    TApplication::guarded([&] { handled = IsShortCut(ke); });
    return handled;
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // A result other than mrNone closes a visible form, and the hide that follows ends ShowModal's
    // loop.
    if (result != mrNone && isVisible())
        close();
}

int TForm::ShowModal() {
    // Runs a local event loop until the form is hidden; the form is application-modal only for
    // that time.
    modalResult_ = mrNone;
    QPointer<QWidget> previous = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // Hiding ends the loop, not the close request itself, so a close that OnClose refuses with
    // caNone keeps the loop running.
    QMetaObject::Connection c = connect(this, &TForm::OnHide, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    disconnect(c);
    setWindowModality(Qt::NonModal);
    // The window that was active before becomes active again, also where no
    // window manager hands the activation back.
    if (previous && previous != this && previous->isVisible())
        previous->activateWindow();
    // A loop that ends with no result set reports mrCancel.
    return modalResult_ == mrNone ? int(mrCancel) : modalResult_;
}
