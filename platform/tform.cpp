#include "platform/tform.h"

#include "platform/application.h"
#include "platform/graphics.h"
#include "platform/menuitems.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window), TControl(this), client_(new QWidget(this)) {
    client_->setObjectName(QStringLiteral("ClientArea"));
    SetFont(FontSpec{});
    SetColor(clBtnFace);
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
}

TForm::~TForm() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    applyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    applyWindowFlags();
}

void TForm::SetOwnFrame(bool on) {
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
    if (flags == windowFlags())
        return;
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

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
    return {m.left(), m.left(), width() - m.left() - m.right(), m.top() - m.left() - 1};
}

void TForm::placeClient() {
    const QMargins m = FrameMargins();
    client_->setGeometry(rect().marginsRemoved(m));
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeClient();
}

void TForm::AddHook(TFormHook* hook) {
    if (!hooks_.contains(hook))
        hooks_.append(hook);
}

void TForm::RemoveHook(TFormHook* hook) {
    hooks_.removeAll(hook);
}

void TForm::paintEvent(QPaintEvent* event) {
    if (FrameMargins().isNull())
        return;
    QRegion update = event->region() - QRegion(client_->geometry());
    for (qsizetype i = hooks_.size() - 1; i >= 0; --i)
        hooks_[i]->BeforeFramePaint(this, update);
    QPainter p(this);
    p.setClipRegion(update);
    PaintFrame(p, update);
    p.setClipping(false);
    for (qsizetype i = hooks_.size() - 1; i >= 0; --i)
        hooks_[i]->AfterFramePaint(this, p);
}

void TForm::PaintFrame(QPainter& p, const QRegion&) {
    const QRect outer = rect();
    p.fillRect(outer, systemColor(SysColor::BtnFace));
    drawBevel(p, outer, true);
    const QRect caption = CaptionRect();
    p.fillRect(caption, systemColor(active_ ? SysColor::ActiveCaption : SysColor::InactiveCaption));
    p.setPen(systemColor(active_ ? SysColor::CaptionText : SysColor::InactiveCaptionText));
    const bool small = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    p.setFont(makeFont(captionFont(small)));
    p.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               windowTitle());
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        for (qsizetype i = hooks_.size() - 1; i >= 0; --i)
            hooks_[i]->BeforeActivation(this, active);
        active_ = active;
        QWidget::changeEvent(event);
        update(QRegion(rect()) - QRegion(client_->geometry()));
        for (qsizetype i = hooks_.size() - 1; i >= 0; --i)
            hooks_[i]->AfterActivation(this, active);
        return;
    }
    QWidget::changeEvent(event);
}

void TForm::applyColor(const QColor& color) {
    TControl::applyColor(color);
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
    outerSize_ = QSize(v, Height());
    resize(std::max(0, v - frameExtra().width()), height());
}

void TForm::SetHeight(int v) {
    outerSize_ = QSize(outerSize_.isValid() ? outerSize_.width() : Width(), v);
    resize(width(), std::max(0, v - frameExtra().height()));
}

void TForm::SetClientWidth(int v) {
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
    if (!isVisible())
        return {0, 0};
    const QRect frame = frameGeometry(), inner = geometry();
    return {frame.width() - inner.width(), frame.height() - inner.height()};
}

void TForm::showEvent(QShowEvent* event) {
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
    applyOuterSize();
    emit OnShow();
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit OnHide();
}

void TForm::closeEvent(QCloseEvent* event) {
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
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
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
    if (keyPreview_ && !ke->text().isEmpty() &&
        !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar key = ke->text()[0];
        emit OnKeyPress(&key);
        if (key.isNull())
            return true; // a cleared character never reaches the control
    }
    bool handled = false;
    TApplication::guarded([&] { handled = IsShortCut(ke); });
    return handled;
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (result != mrNone && isVisible())
        close();
}

int TForm::ShowModal() {
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    QMetaObject::Connection c = connect(this, &TForm::OnHide, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    disconnect(c);
    setWindowModality(Qt::NonModal);
    return modalResult_ == mrNone ? int(mrCancel) : modalResult_;
}
