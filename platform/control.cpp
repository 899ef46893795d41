/*
 * Bridges a Qt widget and the control model. Events, a filter on the widget (and on a scroll
 * area's viewport), turns Qt mouse and tooltip events into the control's emit hooks and Click.
 * Font, colour and ShowHint are resolved by walking up the parent widgets to the nearest control.
 * A change is pushed down by parentChanged to the children that follow their parent. Deliver runs
 * the same event handling for window hooks that take events over.
 */
#include "platform/control.h"

#include "platform/alignlayout.h"
#include "platform/graphics.h"

#include <QAbstractScrollArea>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

// Turns the widget's mouse and hint events into the control's events.
class TControl::Events : public QObject {
public:
    // The filter is a child of the widget, so it goes away with it. A scroll area receives its
    // mouse events on the viewport, so both are filtered.
    explicit Events(TControl* control) : QObject(control->self_), control_(control) {
        control->self_->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control->self_))
            area->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            const bool dbl = event->type() == QEvent::MouseButtonDblClick;
            // A double click adds ssDouble to the state built from the modifiers and the buttons
            // held.
            kdl::TShiftState shift = shiftStateOf(me->modifiers(), me->buttons());
            if (dbl)
                shift |= kdl::ssDouble;
            // Remembers that a left press started on this control, so a later release clicks only
            // after a press here.
            if (me->button() == Qt::LeftButton)
                leftPressed_ = true;
            // On a double click, OnDblClick comes before the OnMouseDown of the second press.
            if (dbl && me->button() == Qt::LeftButton)
                control_->emitDblClick();
            if (auto b = buttonOf(me->button()))
                control_->emitMouseDown(*b, shift, point(me).x(), point(me).y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint at = point(me);
            if (auto b = buttonOf(me->button()))
                control_->emitMouseUp(*b, shiftStateOf(me->modifiers(), me->buttons()), at.x(), at.y());
            // Buttons that click themselves turn clickOnRelease_ off. Otherwise a release counts
            // as a click only if the pointer is still inside the widget's rect. For example, a
            // release dragged 10 px past the right edge raises no OnClick.
            if (me->button() == Qt::LeftButton && leftPressed_ && control_->clickOnRelease_) {
                leftPressed_ = false;
                if (control_->self_->rect().contains(
                        control_->self_->mapFromGlobal(me->globalPosition().toPoint())))
                    control_->Click();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            control_->emitMouseMove(shiftStateOf(me->modifiers(), me->buttons()), point(me).x(),
                                    point(me).y());
            break;
        }
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            // The control's own hint, such as a cut-off caption, comes first and ignores ShowHint.
            if (control_->ShowOwnHint(help->globalPos(), qobject_cast<QWidget*>(watched)))
                return true;
            // A control without a hint lets its container's hint show; one with
            // hints off shows none, not even its container's.
            if (!control_->ShowHint()) {
                QToolTip::hideText();
                return true;
            }
            // Returning false lets the tooltip event go on to the widget and then to its parents.
            if (control_->hint_.isEmpty())
                return false;
            auto* he = static_cast<QHelpEvent*>(event);
            // Only the part of the hint before "|" is shown.
            QToolTip::showText(he->globalPos(), control_->ShortHint(), control_->self_);
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    static std::optional<kdl::TMouseButton> buttonOf(Qt::MouseButton b) {
        switch (b) {
        case Qt::LeftButton:
            return kdl::mbLeft;
        case Qt::RightButton:
            return kdl::mbRight;
        case Qt::MiddleButton:
            return kdl::mbMiddle;
        default:
            return std::nullopt;
        }
    }
    // Maps from the global position, not the event's local one, so events from a viewport also get
    // coordinates relative to the control's widget.
    QPoint point(const QMouseEvent* me) const {
        return control_->self_->mapFromGlobal(me->globalPosition().toPoint());
    }

    TControl* control_;
    bool leftPressed_ = false;
};

// The qualified call runs the base applyFont directly; a derived override is not active during
// construction anyway.
TControl::TControl(QWidget* self) : self_(self), events_(new Events(this)) {
    ownFont_ = fontAt(self->parentWidget());
    ownColor_ = colorAt(self->parentWidget());
    TControl::applyFont(ownFont_);
}

TControl::~TControl() = default;

// If the control's filter takes the event (a shown or suppressed hint), the widget never sees it.
// Mouse events return false, so the widget's own handler still runs after the control's events.
bool TControl::Deliver(QWidget* widget, QEvent* event) {
    if (TControl* control = of(widget); control && control->events_ &&
                                        control->events_->eventFilter(widget, event))
        return true;
    return static_cast<QObject*>(widget)->event(event);
}

TControl* TControl::of(const QObject* object) {
    return dynamic_cast<TControl*>(const_cast<QObject*>(object));
}

// The new size also goes to the alignment code so that aligned layout keeps it.
void TControl::SetWidth(int v) {
    self_->resize(v, self_->height());
    setAlignedExtent(self_, self_->size());
}

void TControl::SetHeight(int v) {
    self_->resize(self_->width(), v);
    setAlignedExtent(self_, self_->size());
}

kdl::TAlign TControl::Align() const {
    return alignOf(self_);
}

void TControl::SetAlign(kdl::TAlign align) {
    setAlign(self_, align);
}

// While ParentShowHint is on, the nearest control above decides, recursively. For example, a
// control in a panel whose ShowHint is false gets false. With no control above, its own flag
// counts.
bool TControl::ShowHint() const {
    if (!parentShowHint_)
        return showHint_;
    for (QWidget* p = self_->parentWidget(); p; p = p->parentWidget())
        if (TControl* c = of(p))
            return c->ShowHint();
    return showHint_;
}

// Setting the flag explicitly stops following the parent.
void TControl::SetShowHint(bool on) {
    showHint_ = on;
    parentShowHint_ = false;
}

void TControl::SetCursor(kdl::TCursor cursor) {
    cursor_ = cursor;
    // The table is indexed by the cursor's enum value, so its order follows kdl::TCursor.
    // crDefault unsets the cursor so the widget takes its parent's.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,   Qt::ArrowCursor,    Qt::PointingHandCursor,
                                             Qt::IBeamCursor,   Qt::CrossCursor,    Qt::WaitCursor,
                                             Qt::SizeAllCursor, Qt::ForbiddenCursor};
    if (cursor == kdl::crDefault)
        self_->unsetCursor();
    else
        self_->setCursor(shapes[cursor]);
}

// While following the parent, the font is resolved on each call, so it always reflects the current
// parent.
FontSpec TControl::Font() const {
    return parentFont_ ? fontAt(self_->parentWidget()) : ownFont_;
}

void TControl::SetFont(const FontSpec& font) {
    ownFont_ = font;
    parentFont_ = false;
    refreshFont();
}

// Turning following off changes nothing shown; Font then reports ownFont_.
void TControl::SetParentFont(bool on) {
    parentFont_ = on;
    if (on)
        refreshFont();
}

uint TControl::Color() const {
    return parentColor_ ? colorAt(self_->parentWidget()) : ownColor_;
}

void TControl::SetColor(uint color) {
    ownColor_ = color;
    parentColor_ = false;
    refreshColor();
}

void TControl::SetParentColor(bool on) {
    parentColor_ = on;
    if (on)
        refreshColor();
}

// Applies the font to this widget, then pushes it to the children that follow it.
void TControl::refreshFont() {
    applyFont(Font());
    parentChanged(self_);
}

void TControl::refreshColor() {
    applyColor(resolveColor(Color()));
    parentChanged(self_);
}

// The font's colour becomes the text colour in all three text roles.
void TControl::applyFont(const FontSpec& font) {
    self_->setFont(makeFont(font));
    QPalette pal = self_->palette();
    const QColor text = resolveColor(font.color);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    self_->setPalette(pal);
}

// The colour fills the three background roles: window, editable base and button.
void TControl::applyColor(const QColor& color) {
    QPalette pal = self_->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Button, color);
    self_->setPalette(pal);
}

// The walk includes `widget` itself. With no control anywhere above, it falls back to a default
// FontSpec.
FontSpec TControl::fontAt(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (TControl* c = of(w))
            return c->Font();
    return FontSpec{};
}

uint TControl::colorAt(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (TControl* c = of(w))
            return c->Color();
    return clBtnFace;
}

// Top-level windows are skipped. Plain widgets are passed through to reach the controls inside
// them. The descent stops at a control that follows neither font nor colour, because its children
// resolve from it and so see no change.
void TControl::parentChanged(QWidget* container) {
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        TControl* c = of(w);
        if (!c) {
            parentChanged(w); // a plain widget between controls, e.g. a form's client area
            continue;
        }
        if (c->parentFont_)
            c->applyFont(c->Font());
        if (c->parentColor_)
            c->applyColor(resolveColor(c->Color()));
        if (c->parentFont_ || c->parentColor_)
            parentChanged(w);
    }
}

// Only left, right and middle buttons map to shift flags; other buttons are ignored.
kdl::TShiftState TControl::shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    kdl::TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s |= kdl::ssShift;
    if (modifiers & Qt::AltModifier)
        s |= kdl::ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= kdl::ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= kdl::ssLeft;
    if (buttons & Qt::RightButton)
        s |= kdl::ssRight;
    if (buttons & Qt::MiddleButton)
        s |= kdl::ssMiddle;
    return s;
}
