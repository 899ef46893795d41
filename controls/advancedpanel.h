// TAdvancedPanel: a container panel with a border, an outer and an inner
// bevel and a wallpaper picture filling what they leave; child controls are
// aligned inside that inner area.
#pragma once

#include "platform/control.h"

#include <QJsonObject>
#include <QPixmap>

class TAdvancedPanel : public TCustomControl {
    Q_OBJECT
public:
    enum TPanelBevelStyle {
        bvNone,
        bvLowered,
        bvRaised,
        bvGroove,
        bvBump,
        bvFlatHiLight,
        bvFlatShadow,
        bvFlatDkShadow
    };
    Q_ENUM(TPanelBevelStyle)
    enum TPanelWallpaperStyle { wpNone, wpCenter, wpStretch, wpTile };
    Q_ENUM(TPanelWallpaperStyle)

    // The sub-objects as layouts store them: {"Style": …, "Depth": …} and
    // {"Bitmap": NAME, "Style": …}.
    Q_PROPERTY(QJsonObject Border READ Border WRITE SetBorder)
    Q_PROPERTY(QJsonObject BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(QJsonObject BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(QJsonObject Wallpaper READ Wallpaper WRITE SetWallpaper)

    explicit TAdvancedPanel(QWidget* parent = nullptr);

    QJsonObject Border() const { return border_; }
    void SetBorder(const QJsonObject& border);
    QJsonObject BevelOuter() const;
    void SetBevelOuter(const QJsonObject& bevel);
    QJsonObject BevelInner() const;
    void SetBevelInner(const QJsonObject& bevel);
    QJsonObject Wallpaper() const;
    void SetWallpaper(const QJsonObject& wallpaper);

    // The area inside border and bevels, where children and wallpaper go.
    QRect InnerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Bevel {
        TPanelBevelStyle style = bvNone;
        int depth = 1;
    };
    static Bevel parseBevel(const QJsonObject& o);
    static QJsonObject bevelJson(const Bevel& b);
    void relayout();

    QJsonObject border_;
    Bevel outer_{bvRaised, 1}, inner_;
    QPixmap wallpaper_;
    QString wallpaperName_;
    TPanelWallpaperStyle wallpaperStyle_ = wpTile;
};
