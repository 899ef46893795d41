// TASLink: a label whose caption is a link. Under the pointer the caption
// turns to the link colour; a click hands the caption, after its URL scheme,
// to the desktop to open. The caption can carry a one-colour shadow.
#pragma once

#include "platform/control.h"

#include <QPointer>

class QShortcut;

class TASLink : public TCustomControl {
    Q_OBJECT
public:
    enum TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
    Q_ENUM(TShadowPosition)
    enum TURLType { utFile, utFtp, utGopher, utHttp, utHttps, utMailto, utNews, utTelnet, utWais };
    Q_ENUM(TURLType)

    Q_PROPERTY(kdl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QWidget* FocusControl READ FocusControl WRITE SetFocusControl)
    Q_PROPERTY(kdl::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(uint ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int ShadowSize READ ShadowSize WRITE SetShadowSize)
    Q_PROPERTY(TShadowPosition ShadowPos READ ShadowPos WRITE SetShadowPos)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool ShowFocus READ ShowFocus WRITE SetShowFocus)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(uint LinkColor READ LinkColor WRITE SetLinkColor)
    Q_PROPERTY(bool URLEnabled READ URLEnabled WRITE SetURLEnabled)
    Q_PROPERTY(bool URLTypeAdd READ URLTypeAdd WRITE SetURLTypeAdd)
    Q_PROPERTY(TURLType URLType READ URLType WRITE SetURLType)

public:
    explicit TASLink(QWidget* parent = nullptr);

    kdl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(kdl::TAlignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control);
    kdl::TTextLayout Layout() const { return layout_; }
    void SetLayout(kdl::TTextLayout l);
    uint ShadowColor() const { return shadowColor_; }
    void SetShadowColor(uint c);
    int ShadowSize() const { return shadowSize_; }
    void SetShadowSize(int size);
    TShadowPosition ShadowPos() const { return shadowPos_; }
    void SetShadowPos(TShadowPosition p);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool on) { showFocus_ = on; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    uint LinkColor() const { return linkColor_; }
    void SetLinkColor(uint c) { linkColor_ = c; }
    bool URLEnabled() const { return urlEnabled_; }
    void SetURLEnabled(bool on) { urlEnabled_ = on; }
    bool URLTypeAdd() const { return urlTypeAdd_; }
    void SetURLTypeAdd(bool on) { urlTypeAdd_ = on; }
    TURLType URLType() const { return urlType_; }
    void SetURLType(TURLType t) { urlType_ = t; }

    // The link a click opens: the scheme's prefix and the caption (or the caption alone).
    QString URL() const;
    static QString SchemePrefix(TURLType type);
    // The click event first, then the link is opened (when there is one).
    void Click() override;
    // The area the text and its shadow take, laid out in `r`.
    QRect MeasureText(const QRect& r) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void applyFont(const FontSpec& font) override;
    void AfterLoad() override { adjustSize(); }

private:
    int textFlags() const;
    void adjustSize();
    void refreshShortcut();
    // Draws (or only measures) the caption with its shadow; returns the area taken.
    QRect drawText(QPainter* p, QRect r, bool measure) const;

    kdl::TAlignment alignment_ = kdl::taLeftJustify;
    kdl::TTextLayout layout_ = kdl::tlTop;
    bool autoSize_ = true, showAccelChar_ = true, showFocus_ = false, transparent_ = true, wordWrap_ = false;
    bool urlEnabled_ = true, urlTypeAdd_ = true;
    QString caption_;
    QPointer<QWidget> focusControl_;
    QShortcut* shortcut_ = nullptr;
    uint shadowColor_ = sysColor(SysColor::BtnHighlight);
    int shadowSize_ = 1;
    TShadowPosition shadowPos_ = spLeftTop;
    uint linkColor_ = clBlue;
    TURLType urlType_ = utMailto;
    bool hot_ = false;
    uint savedColor_ = clWindowText;
};
