// TImage: shows a picture at its top-left corner, centred or stretched to the
// control; a transparent image leaves out a bitmap's pixels of the colour of
// its lower-left pixel, so the parent shows through them.
#pragma once

#include "platform/control.h"
#include "platform/picture.h"

#include <QPixmap>

class TImage : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(TPicture Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    explicit TImage(QWidget* parent = nullptr);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    TPicture Picture() const { return picture_; }
    void SetPicture(const TPicture& picture);
    void SetPicture(const QPixmap& bitmap) { SetPicture(TPicture{bitmap, true, {}}); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    // Where the picture is drawn, in the control's coordinates.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void AfterLoad() override { refresh(); }

private:
    void refresh();

    TPicture picture_;
    QPixmap shown_;
    bool autoSize_ = false, center_ = false, stretch_ = false, transparent_ = false;
};
