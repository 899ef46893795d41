// TBitBtn: a push button with a picture (glyph) beside its caption. Its kind
// gives it a standard caption, glyph and modal result; clicking a button with
// a modal result sets it on its form before OnClick runs.
#pragma once

#include "platform/control.h"

#include <QPixmap>
#include <QPushButton>

class TBitBtn : public QPushButton, public TControl {
    Q_OBJECT
    KDL_CONTROL
public:
    enum TBitBtnKind {
        bkCustom,
        bkOK,
        bkCancel,
        bkHelp,
        bkYes,
        bkNo,
        bkClose,
        bkAbort,
        bkRetry,
        bkIgnore,
        bkAll
    };
    Q_ENUM(TBitBtnKind)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)

    explicit TBitBtn(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool on) { setDefault(on); }
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    TBitBtnKind Kind() const { return kind_; }
    // A standard kind brings its caption (unless one is set), glyph and modal result.
    void SetKind(TBitBtnKind kind);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);

    // The standard glyph of a kind (null for bkCustom).
    static QPixmap KindGlyph(TBitBtnKind kind);
    static QString KindCaption(TBitBtnKind kind);
    static int KindModalResult(TBitBtnKind kind);

    void Click() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glyph_;
    TBitBtnKind kind_ = bkCustom;
    int modalResult_ = 0, spacing_ = 4, tabOrder_ = -1;
    bool cancel_ = false, captionSet_ = false;
};
