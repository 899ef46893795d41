// TMFLabel: a label that swaps its font and colour for others while the
// pointer is over it, and puts them back when the pointer leaves.
#pragma once

#include "platform/label.h"

class TMFLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(bool EnabledMouseFriendy READ EnabledMouseFriendy WRITE SetEnabledMouseFriendy)
    Q_PROPERTY(uint ColorOnMouse READ ColorOnMouse WRITE SetColorOnMouse)
    Q_PROPERTY(FontSpec FontOnMouse READ FontOnMouse WRITE SetFontOnMouse)
public:
    explicit TMFLabel(QWidget* parent = nullptr);
    bool EnabledMouseFriendy() const { return enabled_; }
    void SetEnabledMouseFriendy(bool on) { enabled_ = on; }
    uint ColorOnMouse() const { return colorOnMouse_; }
    void SetColorOnMouse(uint c) { colorOnMouse_ = c; }
    FontSpec FontOnMouse() const { return fontOnMouse_; }
    void SetFontOnMouse(const FontSpec& f) { fontOnMouse_ = f; }
    bool IsHot() const { return hot_; }

signals:
    void OnMouseEnter(TMFLabel* sender);
    void OnMouseExit(TMFLabel* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool enabled_ = true, hot_ = false;
    uint colorOnMouse_ = clBtnFace;
    FontSpec fontOnMouse_;
    uint savedColor_ = clBtnFace;
    bool savedParentColor_ = true, savedParentFont_ = true;
    FontSpec savedFont_;
};
