// TBevel: a box, frame or single line drawn as a lowered or raised 3-D edge.
#pragma once

#include "platform/control.h"

class TBevel : public TCustomControl {
    Q_OBJECT
public:
    // The line shapes draw two one-pixel lines along one edge; bsSpacer draws nothing and only
    // takes up room.
    enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    Q_ENUM(TBevelShape)
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)
    Q_PROPERTY(TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TBevelStyle Style READ Style WRITE SetStyle)

    explicit TBevel(QWidget* parent = nullptr);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A new bevel is a lowered box.
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};
