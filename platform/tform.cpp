#include "platform/tform.h"

#include "platform/application.h"
#include "platform/graphics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    TApplication::registerForm(this);
    setFont(makeFont(font_));
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    Qt::WindowFlags flags = Qt::Window;
    switch (style) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsDialog: flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    default: break;
    }
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

void TForm::SetColor(uint color) {
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, resolveColor(color));
    setPalette(pal);
}

void TForm::SetFont(const FontSpec& font) {
    font_ = font;
    setFont(makeFont(font));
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
    resize(v, height());
}

void TForm::SetClientHeight(int v) {
    outerSize_ = QSize();
    resize(width(), v);
}

void TForm::applyOuterSize() {
    if (!outerSize_.isValid())
        return;
    const QSize extra = frameExtra();
    resize(std::max(0, outerSize_.width() - extra.width()), std::max(0, outerSize_.height() - extra.height()));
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
                move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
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
    int action = 1; // hide
    emit OnClose(&action);
    if (action == 0) { // none: the window stays
        event->ignore();
        return;
    }
    event->accept();
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    if (this == TApplication::MainForm())
        QCoreApplication::quit();
}

void TForm::SetKeyPreview(bool on) {
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the focused control's own event: a key passed on to parents is not seen twice.
    if (!w || w->window() != this || w != QApplication::focusWidget())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->text().isEmpty() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar key = ke->text()[0];
    emit OnKeyPress(&key);
    return key.isNull(); // a cleared character never reaches the control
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
