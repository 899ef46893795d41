// TPanel: a plain container panel with an outer and inner bevel and an optional centred caption.
#pragma once

#include "platform/control.h"

// Each setter stores its value and schedules a repaint without comparing to the old one, so
// setting the same value still repaints. All geometry comes from paintFrame at paint time.
class TPanel : public TCustomControl {
    Q_OBJECT
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

    explicit TPanel(QWidget* parent = nullptr);
    TBevelCut BevelOuter() const { return outer_; }
    void SetBevelOuter(TBevelCut b) {
        outer_ = b;
        update();
    }
    TBevelCut BevelInner() const { return inner_; }
    void SetBevelInner(TBevelCut b) {
        inner_ = b;
        update();
    }
    // BevelWidth is the number of one-pixel rings each bevel draws; with bvSpace the rings take
    // room but are not drawn.
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w) {
        bevelWidth_ = w;
        update();
    }
    // BorderWidth is the gap in pixels between the outer and the inner bevel, filled with the
    // panel colour.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w) {
        borderWidth_ = w;
        update();
    }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) {
        caption_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints background and bevels, and returns the rectangle inside them.
    QRect paintFrame(class QPainter& p);

private:
    // By default a panel shows one raised pixel ring, no inner bevel and no gap.
    TBevelCut outer_ = bvRaised, inner_ = bvNone;
    int bevelWidth_ = 1, borderWidth_ = 0;
    QString caption_;
};
