/*
 * Implements the preview's edit, check box and scroll box, each pairing a Qt widget with TControl
 * and turning the widget's own signals into the OnChange, OnKeyUp and OnClick signals the form
 * handles. The scroll box picks its content from its children once loading is over and sizes it
 * from SetRanges. registerPreviewControls makes all four control types known to the component
 * registry under their class names, so layouts can create them by name.
 */
#include "preview/previewcontrols.h"

#include "platform/components.h"

#include <QKeyEvent>
#include <QScrollBar>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TControl(this) {
    // textChanged fires for program and user edits alike, so OnChange follows SetText as well as
    // typing.
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    // The base class handles the release first; OnKeyUp then carries the Qt key code.
    emit OnKeyUp(event->key());
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent), TControl(this) {
    setClickOnRelease(false);
    // clicked comes only from the user's click, not from setChecked, so program changes raise
    // OnClick through SetChecked instead.
    connect(this, &QCheckBox::clicked, this, [this] { emit OnClick(); });
}

void TCheckBox::SetChecked(bool on) {
    // An unchanged state raises nothing.
    if (on == isChecked())
        return;
    setChecked(on);
    // While IsLoading() is true, properties set from the layout change the state silently.
    if (!IsLoading())
        emit OnClick();
}

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), TControl(this) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
}

void TScrollBox::AfterLoad() {
    // The first child recognised by TControl::of becomes the scrolled content, and the rest stay
    // as they are.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && TControl::of(w)) {
            setWidget(w);
            break;
        }
    }
}

void TScrollBox::SetRanges(int horizontal, int vertical) {
    if (QWidget* w = QScrollArea::widget()) {
        // A range of zero or less on either axis turns both bars off and moves the content back to
        // the origin, keeping its size.
        if (horizontal <= 0 || vertical <= 0) {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w->move(0, 0);
        } else {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // With widgetResizable off, the content keeps this size, and the bars appear only when
            // it exceeds the viewport.
            w->resize(horizontal, vertical);
        }
    }
}

void registerPreviewControls() {
    auto& r = ComponentRegistry::instance();
    r.add<TEdit>("TEdit");
    r.add<TMaskEdit>("TMaskEdit");
    r.add<TCheckBox>("TCheckBox");
    r.add<TScrollBox>("TScrollBox");
}
