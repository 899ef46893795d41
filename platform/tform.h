// Base of the program's windows. Outer size (Width, Height) is kept apart
// from the client size, so that painting the frame ourselves later changes
// no caller. Components are built from a layout by LayoutLoader.
#pragma once

#include "platform/exceptions.h"
#include "platform/types.h"

#include <QPixmap>
#include <QWidget>

class TForm : public QWidget {
    Q_OBJECT
public:
    enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
    Q_ENUM(TPosition)
    enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
    Q_ENUM(TFormBorderStyle)
    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(FontSpec Font READ Font WRITE SetFont)
    Q_PROPERTY(QPixmap Icon READ Icon WRITE SetIcon)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(TPosition Position READ Position WRITE SetPosition)

    explicit TForm(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    int Left() const { return x(); }
    void SetLeft(int v) { move(v, y()); }
    int Top() const { return y(); }
    void SetTop(int v) { move(x(), v); }
    int Width() const { return width() + frameExtra().width(); }
    void SetWidth(int v);
    int Height() const { return height() + frameExtra().height(); }
    void SetHeight(int v);
    int ClientWidth() const { return width(); }
    void SetClientWidth(int v);
    int ClientHeight() const { return height(); }
    void SetClientHeight(int v);
    uint Color() const { return color_; }
    void SetColor(uint color);
    FontSpec Font() const { return font_; }
    void SetFont(const FontSpec& font);
    QPixmap Icon() const { return icon_; }
    void SetIcon(const QPixmap& icon);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }

    // Shows the form modally and returns its modal result.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Raises OnCreate; the loader's caller calls it once the layout is applied.
    void Created() { emit OnCreate(); }

signals:
    void OnCreate();
    void OnShow();
    void OnHide();
    void OnClose(int* action);
    void OnKeyPress(QChar* key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // With key preview on, typed characters reach OnKeyPress before the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The size the window frame adds around the client area.
    QSize frameExtra() const;
    // Once the frame is known, gives the window the outer size it was asked for.
    void applyOuterSize();

private:
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    uint color_ = 0x80000000u + 15;
    FontSpec font_;
    QPixmap icon_;
    bool keyPreview_ = false;
    bool placed_ = false;
    int modalResult_ = mrNone;
    QSize outerSize_; // the asked-for outer size; invalid when the client size was asked for
};

// Looks up a component of `form` by name, failing loudly when the layout lacks it.
template <class T> T* componentOf(QObject* form, const char* name) {
    T* component = form->findChild<T*>(QString::fromLatin1(name));
    if (!component)
        throw ELayoutError(QStringLiteral("Layout of %1: no component %2").arg(form->objectName(), QString::fromLatin1(name)));
    return component;
}
