// TLabel: a line (or wrapped lines) of text in the control's font, on its
// colour or transparent over its parent. The base of the program's labels.
#pragma once

#include "platform/control.h"

class TLabel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(kdl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(kdl::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
public:
    explicit TLabel(QWidget* parent = nullptr);

    kdl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(kdl::TAlignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    QString Caption() const { return caption_; }
    // The caption as drawn: in the symbol character set its letters are Greek.
    QString ShownCaption() const;
    void SetCaption(const QString& caption);
    kdl::TTextLayout Layout() const { return layout_; }
    void SetLayout(kdl::TTextLayout layout);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyFont(const FontSpec& font) override;
    void AfterLoad() override { adjustSize(); }
    // The colour the caption is drawn in; hover labels change it.
    virtual QColor textColor() const;
    int textFlags() const;
    void adjustSize();

private:
    kdl::TAlignment alignment_ = kdl::taLeftJustify;
    kdl::TTextLayout layout_ = kdl::tlTop;
    bool autoSize_ = true, showAccelChar_ = true, transparent_ = false, wordWrap_ = false;
    QString caption_;
};
