/*
 * Keeps the find settings in a component and shows them in a modeless dialog that is built on
 * first use. While the dialog is closed, text, options and position live in fields. While it is
 * open, the getters read the widgets. Execute builds, places and shows the window. Find-next
 * raises OnFind, and every way of closing ends in FindWindow::reject, which copies the text and
 * position back and raises OnClose.
 */
#include "platform/finddialog.h"

#include "platform/components.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// Closing by Esc or the frame's button only hides the dialog: it keeps
// its text and position for the next opening.
class FindWindow : public QDialog {
public:
    using QDialog::QDialog;
    // Set by build to save the field's text and the position and to raise OnClose.
    std::function<void()> onClosed;

    // Esc, "Zrušit" and the frame's close button all end here.
    void reject() override {
        // Read before hide(), which ends the activation.
        const bool wasActive = isActiveWindow();
        hide();
        // The owner takes the keyboard back, also where no window manager
        // hands the activation on.
        if (wasActive && parentWidget() && parentWidget()->isVisible())
            parentWidget()->activateWindow();
        if (onClosed)
            onClosed();
    }
};
} // namespace

TFindDialog::TFindDialog(QObject* parent) : QObject(parent) {}

TFindDialog::~TFindDialog() {
    // The window is parented to the owner's top-level window, not to this object, so it is deleted
    // here explicitly.
    delete window_.data();
}

QString TFindDialog::FindText() const {
    // The text is cut to MaxFindText either way.
    return IsOpen() ? edit_->text().left(MaxFindText) : text_;
}

// An open dialog keeps showing what its field holds; the new text is used
// at the next opening.
void TFindDialog::SetFindText(const QString& text) {
    text_ = text.left(MaxFindText);
    if (edit_ && !IsOpen())
        edit_->setText(text_);
}

TFindDialog::TFindOptions TFindDialog::Options() const {
    // Keeps the flags that have no widget. Before the window exists, the stored options are
    // returned unchanged.
    TFindOptions o = options_ & ~TFindOptions(frDown | frMatchCase | frWholeWord);
    if (!window_)
        return options_;
    if (down_->isChecked())
        o |= frDown;
    if (matchCase_->isChecked())
        o |= frMatchCase;
    if (wholeWord_->isChecked())
        o |= frWholeWord;
    return o;
}

void TFindDialog::SetOptions(TFindOptions options) {
    options_ = options;
    if (window_) {
        // Both radio buttons are set, so exactly one is checked whichever flag is given.
        down_->setChecked(options & frDown);
        up_->setChecked(!(options & frDown));
        matchCase_->setChecked(options & frMatchCase);
        wholeWord_->setChecked(options & frWholeWord);
    }
}

QPoint TFindDialog::Position() const {
    return IsOpen() ? window_->pos() : position_;
}

void TFindDialog::SetPosition(const QPoint& screenPos) {
    position_ = screenPos;
    hasPosition_ = true;
    // While the dialog is hidden the position is only stored; Execute applies it.
    if (window_ && window_->isVisible())
        window_->move(onScreen(screenPos));
}

// The asked-for corner, moved only as far as needed to keep the whole dialog
// on the screen it would open on.
QPoint TFindDialog::onScreen(const QPoint& corner) {
    QDialog* w = Window();
    // Uses the screen under the corner, else the dialog's own screen, else the primary screen.
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return corner;
    const QRect area = screen->availableGeometry();
    // Before the first show the frame may not yet have its size, so the size hint is the lower
    // bound. Example: an area 1920 wide, a dialog 400 wide and x 1700 gives at most 1920 − 400 =
    // 1520, so x becomes 1520.
    const QSize size = w->frameGeometry().size().expandedTo(w->sizeHint());
    return {std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
            std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))};
}

bool TFindDialog::IsOpen() const {
    return window_ && window_->isVisible();
}

QDialog* TFindDialog::Window() {
    if (!window_)
        build();
    return window_;
}

void TFindDialog::build() {
    QWidget* owner = qobject_cast<QWidget*>(parent());
    // If the parent is not a widget, the dialog has no owner window.
    auto* w = new FindWindow(owner ? owner->window() : nullptr);
    w->onClosed = [this] {
        text_ = edit_->text();
        position_ = window_->pos();
        emit OnClose();
    };
    w->setWindowTitle(QStringLiteral("Najít"));
    w->setModal(false);
    w->setObjectName(QStringLiteral("FindDialogWindow"));

    auto* label = new QLabel(QStringLiteral("Na&jít:"), w);
    edit_ = new QLineEdit(w);
    edit_->setMaxLength(MaxFindText);
    edit_->setObjectName(QStringLiteral("FindEdit"));
    label->setBuddy(edit_);
    wholeWord_ = new QCheckBox(QStringLiteral("&Pouze celá slova"), w);
    matchCase_ = new QCheckBox(QStringLiteral("&Rozlišovat velká a malá písmena"), w);
    auto* direction = new QGroupBox(QStringLiteral("Směr"), w);
    up_ = new QRadioButton(QStringLiteral("&Nahoru"), direction);
    down_ = new QRadioButton(QStringLiteral("&Dolů"), direction);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(up_);
    dirLayout->addWidget(down_);
    findNext_ = new QPushButton(QStringLiteral("Najít další"), w);
    findNext_->setObjectName(QStringLiteral("FindNextButton"));
    findNext_->setDefault(true);
    // Stays disabled until the field has text; the textChanged handler turns it on.
    findNext_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Zrušit"), w);
    cancel->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout(w);
    // The window keeps the size of its layout and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_, 1);
    grid->addLayout(row, 0, 0, 1, 2);
    grid->addWidget(findNext_, 0, 2);
    auto* checks = new QVBoxLayout;
    checks->addWidget(wholeWord_);
    checks->addWidget(matchCase_);
    checks->addStretch();
    grid->addLayout(checks, 1, 0);
    grid->addWidget(direction, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 2);
    edit_->setMinimumWidth(180);

    connect(edit_, &QLineEdit::textChanged, findNext_,
            [this](const QString& t) { findNext_->setEnabled(!t.isEmpty()); });
    connect(findNext_, &QPushButton::clicked, this, [this] { emit OnFind(); });
    connect(cancel, &QPushButton::clicked, w, &QDialog::reject);
    window_ = w;
    edit_->setText(text_);
    // Runs after window_ is assigned, so the options reach the widgets and are not only stored.
    SetOptions(options_);
    w->adjustSize();
}

void TFindDialog::Execute() {
    QDialog* w = Window();
    // A second Execute only brings the open dialog forward and keeps what the user typed.
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
        return;
    }
    // Takes any text given by SetFindText while the dialog was closed.
    edit_->setText(text_);
    if (hasPosition_)
        w->move(onScreen(position_));
    w->show();
    if (hasPosition_) // the frame's real size is known only now
        w->move(onScreen(position_));
    w->raise();
    w->activateWindow();
    // Selecting all lets the first keystroke replace the old search text.
    edit_->selectAll();
    edit_->setFocus();
}

void TFindDialog::CloseDialog() {
    // Closing a visible QDialog goes through reject, so the text and position are saved and
    // OnClose is raised as for Esc.
    if (window_ && window_->isVisible())
        window_->close();
}
