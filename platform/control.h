// The control base: what every control of a window has. Bounds and alignment
// in the parent, hint, cursor, a font and colour that follow the parent's
// until set, visibility, enabled state, and mouse events that carry the
// shift state. TControl holds the state and behaviour; KDL_CONTROL, placed
// right after Q_OBJECT of the first control class over a Qt widget, declares
// them as published properties and events (so they come first in the
// declaration order, before the control's own settings).
#pragma once

#include "platform/components.h"
#include "platform/types.h"

#include <QWidget>

class TControl : public LoadedNotify {
public:
    explicit TControl(QWidget* self);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The control of a widget, or null when it is none.
    static TControl* of(const QObject* object);

    QWidget* widget() const { return self_; }

    int Left() const { return self_->x(); }
    void SetLeft(int v) { self_->move(v, self_->y()); }
    int Top() const { return self_->y(); }
    void SetTop(int v) { self_->move(self_->x(), v); }
    int Width() const { return self_->width(); }
    void SetWidth(int v);
    int Height() const { return self_->height(); }
    void SetHeight(int v);
    kdl::TAlign Align() const;
    void SetAlign(kdl::TAlign align);

    QString Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }
    bool ShowHint() const;
    void SetShowHint(bool on);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool on) { parentShowHint_ = on; }
    kdl::TCursor Cursor() const { return cursor_; }
    void SetCursor(kdl::TCursor cursor);

    FontSpec Font() const;
    void SetFont(const FontSpec& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    uint Color() const;
    void SetColor(uint color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);

    bool Visible() const { return !self_->isHidden(); }
    void SetVisible(bool on) { self_->setVisible(on); }
    bool Enabled() const { return self_->isEnabled(); }
    void SetEnabled(bool on) { self_->setEnabled(on); }

    // The part of the hint before "|", as the pointer's hint shows it.
    QString ShortHint() const { return hint_.section(QLatin1Char('|'), 0, 0); }
    // While a layout is applied to the control, sizing to content waits for the end.
    void Loading() override { loading_ = true; }
    void Loaded() override {
        loading_ = false;
        AfterLoad();
    }
    bool IsLoading() const { return loading_; }

    // Raises OnClick; buttons override it to act before the handler runs.
    virtual void Click() { emitClick(); }

    // Font and colour of the control or form nearest above `widget` (itself included).
    static FontSpec fontAt(const QWidget* widget);
    static uint colorAt(const QWidget* widget);
    // Tells the controls inside `container` that their parent's font or colour changed.
    static void parentChanged(QWidget* container);

    // Hands an event to a widget's own handling, as a filter that takes the
    // event over does (the window hooks): the control's events (mouse events,
    // hints) when the widget is a control, then the widget's handler.
    static bool Deliver(QWidget* widget, QEvent* event);

    // The shift state of a mouse or key event.
    static kdl::TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

protected:
    // Apply the effective font or colour to the widget; the defaults set the
    // widget's font and text colour, or its background colour.
    virtual void applyFont(const FontSpec& font);
    virtual void applyColor(const QColor& color);

    // Controls that raise OnClick themselves (buttons, from the keyboard too) turn this off.
    void setClickOnRelease(bool on) { clickOnRelease_ = on; }

    virtual void AfterLoad() {}
    // A hint of the control's own at this point (e.g. a cut-off caption),
    // shown whatever ShowHint says; true when it showed one.
    virtual bool ShowOwnHint(const QPoint& globalPos, QWidget* at) {
        Q_UNUSED(globalPos);
        Q_UNUSED(at);
        return false;
    }

    virtual void emitClick() {}
    virtual void emitDblClick() {}
    virtual void emitMouseDown(kdl::TMouseButton, kdl::TShiftState, int, int) {}
    virtual void emitMouseUp(kdl::TMouseButton, kdl::TShiftState, int, int) {}
    virtual void emitMouseMove(kdl::TShiftState, int, int) {}

    // Gives a control a colour of its own from the start (no parent colour), as
    // the viewer's and the tree's window colour; the widget already shows it.
    void setDefaultColor(uint color) {
        ownColor_ = color;
        parentColor_ = false;
    }

private:
    class Events;
    friend class Events;
    void refreshFont();
    void refreshColor();

    QWidget* self_;
    Events* events_;
    FontSpec ownFont_;
    uint ownColor_ = clBtnFace;
    QString hint_;
    bool showHint_ = false, parentShowHint_ = true;
    kdl::TCursor cursor_ = kdl::crDefault;
    bool parentFont_ = true, parentColor_ = true;
    bool clickOnRelease_ = true;
    bool loading_ = false;
};

#define KDL_CONTROL                                                                                          \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                             \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                                \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                          \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                                       \
    Q_PROPERTY(kdl::TAlign Align READ Align WRITE SetAlign)                                                  \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                                         \
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)                                                \
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)                              \
    Q_PROPERTY(kdl::TCursor Cursor READ Cursor WRITE SetCursor)                                              \
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)                                                        \
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)                                          \
    Q_PROPERTY(uint Color READ Color WRITE SetColor)                                                         \
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)                                       \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                                                   \
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)                                                   \
                                                                                                             \
Q_SIGNALS:                                                                                                   \
    void OnClick();                                                                                          \
    void OnDblClick();                                                                                       \
    void OnMouseDown(kdl::TMouseButton button, kdl::TShiftState shift, int x, int y);                        \
    void OnMouseUp(kdl::TMouseButton button, kdl::TShiftState shift, int x, int y);                          \
    void OnMouseMove(kdl::TShiftState shift, int x, int y);                                                  \
                                                                                                             \
protected:                                                                                                   \
    void emitClick() override {                                                                              \
        Q_EMIT OnClick();                                                                                    \
    }                                                                                                        \
    void emitDblClick() override {                                                                           \
        Q_EMIT OnDblClick();                                                                                 \
    }                                                                                                        \
    void emitMouseDown(kdl::TMouseButton b, kdl::TShiftState s, int x, int y) override {                     \
        Q_EMIT OnMouseDown(b, s, x, y);                                                                      \
    }                                                                                                        \
    void emitMouseUp(kdl::TMouseButton b, kdl::TShiftState s, int x, int y) override {                       \
        Q_EMIT OnMouseUp(b, s, x, y);                                                                        \
    }                                                                                                        \
    void emitMouseMove(kdl::TShiftState s, int x, int y) override {                                          \
        Q_EMIT OnMouseMove(s, x, y);                                                                         \
    }                                                                                                        \
                                                                                                             \
private:

// A control that paints itself on a plain widget: the base of the program's own controls.
class TCustomControl : public QWidget, public TControl {
    Q_OBJECT
    KDL_CONTROL
public:
    explicit TCustomControl(QWidget* parent = nullptr) : QWidget(parent), TControl(this) {}
};
