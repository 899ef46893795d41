// TControlStatusBar: a status bar that carries other controls as children and
// aligns them again whenever it is resized; unaligned ones keep their place.
#pragma once

#include "platform/statusbar.h"

class TControlStatusBar : public TStatusBar {
    Q_OBJECT
public:
    explicit TControlStatusBar(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
