// TAdvancedPanel: a container panel with a border, an outer and an inner
// bevel, each on chosen sides, and a wallpaper picture filling what they
// leave; child controls are aligned inside that inner area.
#pragma once

#include "platform/control.h"
#include "platform/picture.h"

namespace Panel {
Q_NAMESPACE

// Sides as a set: real sides, and sides relative to the panel's alignment.
enum TPanelSide {
    psLeft = 1,
    psRight = 2,
    psTop = 4,
    psBottom = 8,
    psAlign = 16,
    psAlignOpposite = 32,
    psNonAlignFirst = 64,
    psNonAlignLast = 128,
    psNonAlignPrev = 256,
    psNonAlignNext = 512
};
Q_DECLARE_FLAGS(TPanelSides, TPanelSide)
Q_FLAG_NS(TPanelSides)

enum TPanelBorderStyle { bsNone, bsLowered, bsRaised, bsRound, bsFlat };
Q_ENUM_NS(TPanelBorderStyle)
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
Q_ENUM_NS(TPanelBevelStyle)
enum TPanelWallpaperStyle { wpNone, wpCenter, wpStretch, wpTile };
Q_ENUM_NS(TPanelWallpaperStyle)

constexpr TPanelSides kAllSides = TPanelSides(psLeft | psRight | psTop | psBottom);
} // namespace Panel
Q_DECLARE_OPERATORS_FOR_FLAGS(Panel::TPanelSides)

struct TPanelBorder {
    Q_GADGET
    Q_PROPERTY(Panel::TPanelSides Sides MEMBER Sides)
    Q_PROPERTY(Panel::TPanelBorderStyle Style MEMBER Style)
public:
    Panel::TPanelSides Sides = Panel::kAllSides;
    Panel::TPanelBorderStyle Style = Panel::bsNone;
    bool operator==(const TPanelBorder&) const = default;
};

struct TPanelBevel {
    Q_GADGET
    Q_PROPERTY(Panel::TPanelSides Sides MEMBER Sides)
    Q_PROPERTY(Panel::TPanelBevelStyle Style MEMBER Style)
    Q_PROPERTY(int Depth MEMBER Depth)
    Q_PROPERTY(int SpaceOuter MEMBER SpaceOuter)
    Q_PROPERTY(int SpaceInner MEMBER SpaceInner)
public:
    Panel::TPanelSides Sides = Panel::kAllSides;
    Panel::TPanelBevelStyle Style = Panel::bvNone;
    int Depth = 1, SpaceOuter = 0, SpaceInner = 0;
    bool operator==(const TPanelBevel&) const = default;
};

struct TPanelWallpaper {
    Q_GADGET
    Q_PROPERTY(TPicture Bitmap MEMBER Bitmap)
    Q_PROPERTY(Panel::TPanelWallpaperStyle Style MEMBER Style)
public:
    TPicture Bitmap;
    Panel::TPanelWallpaperStyle Style = Panel::wpTile;
};

class TAdvancedPanel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TPanelBorder Border READ Border WRITE SetBorder)
    Q_PROPERTY(TPanelBevel BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TPanelBevel BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(TPanelWallpaper Wallpaper READ Wallpaper WRITE SetWallpaper)
public:
    explicit TAdvancedPanel(QWidget* parent = nullptr);

    TPanelBorder Border() const { return border_; }
    void SetBorder(const TPanelBorder& border);
    TPanelBevel BevelOuter() const { return outer_; }
    void SetBevelOuter(const TPanelBevel& bevel);
    TPanelBevel BevelInner() const { return inner_; }
    void SetBevelInner(const TPanelBevel& bevel);
    TPanelWallpaper Wallpaper() const { return wallpaper_; }
    void SetWallpaper(const TPanelWallpaper& wallpaper);

    // The real sides a set stands for at the panel's alignment.
    Panel::TPanelSides EffectiveSides(Panel::TPanelSides sides) const;
    static int BorderWidth(Panel::TPanelBorderStyle style);
    static int BevelWidth(const TPanelBevel& bevel);
    // The area inside border and bevels, where children and wallpaper go.
    QRect InnerRect() const;

signals:
    void OnResize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changed();

    TPanelBorder border_;
    TPanelBevel outer_{Panel::kAllSides, Panel::bvRaised, 1, 0, 0}, inner_;
    TPanelWallpaper wallpaper_;
};
