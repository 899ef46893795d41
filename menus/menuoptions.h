// The option groups of the decorated menus: title band, colours, row layout,
// animation, and per-submenu option sets. Value objects, so that the layout
// loader can set them property by property and Assign is a copy.
#pragma once

#include "platform/types.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class TMenuItem;

class TTitle {
    Q_GADGET
public:
    enum TTitleAlign { alLeft, alRight };
    Q_ENUM(TTitleAlign)
    enum TTitleBitmapAlign { baUp, baDown, baCenter };
    Q_ENUM(TTitleBitmapAlign)

    Q_PROPERTY(TTitleAlign Align MEMBER Align)
    Q_PROPERTY(kdl::TAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(TTitleBitmapAlign BitmapAlignment MEMBER BitmapAlignment)
    Q_PROPERTY(int Space MEMBER Space)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(FontSpec Font MEMBER Font)
    Q_PROPERTY(uint ColorBegin MEMBER ColorBegin)
    Q_PROPERTY(uint ColorEnd MEMBER ColorEnd)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(bool Direction MEMBER Direction)
    Q_PROPERTY(bool Visible MEMBER Visible)
    Q_PROPERTY(QPixmap Bitmap READ bitmap WRITE setBitmap)

    TTitle();
    void Assign(const TTitle& other) { *this = other; }
    QPixmap bitmap() const { return Bitmap; }
    void setBitmap(const QPixmap& p) { Bitmap = p; }

    TTitleAlign Align = alLeft;
    kdl::TAlignment Alignment = kdl::taLeftJustify;
    TTitleBitmapAlign BitmapAlignment = baDown;
    int Space = 0; // a byte's range; kept within 0..255 when drawn
    QString Text;
    FontSpec Font;
    uint ColorBegin = clBlack;
    uint ColorEnd = clNavy;
    int Width = 50;
    bool Direction = true;
    bool Visible = false;
    QPixmap Bitmap;
};

class TColors {
    Q_GADGET
    Q_PROPERTY(uint Border MEMBER Border)
    Q_PROPERTY(uint Menu MEMBER Menu)
    Q_PROPERTY(uint MenuText MEMBER MenuText)
    Q_PROPERTY(uint MenuShadow MEMBER MenuShadow)
    Q_PROPERTY(uint Highlight MEMBER Highlight)
    Q_PROPERTY(uint HighlightText MEMBER HighlightText)
    Q_PROPERTY(uint DisabledText MEMBER DisabledText)
    Q_PROPERTY(uint DisabledShadow MEMBER DisabledShadow)
    Q_PROPERTY(uint Line MEMBER Line)
    Q_PROPERTY(uint LineShadow MEMBER LineShadow)
public:
    void Assign(const TColors& other) { *this = other; }
    bool operator==(const TColors&) const = default;

    uint Border = sysColor(SysColor::BtnShadow);
    uint Menu = sysColor(SysColor::Menu);
    uint MenuText = sysColor(SysColor::MenuText);
    uint MenuShadow = sysColor(SysColor::BtnShadow);
    uint Highlight = sysColor(SysColor::Highlight);
    uint HighlightText = sysColor(SysColor::HighlightText);
    uint DisabledText = sysColor(SysColor::BtnShadow);
    uint DisabledShadow = sysColor(SysColor::BtnHighlight);
    uint Line = sysColor(SysColor::BtnShadow);
    uint LineShadow = sysColor(SysColor::BtnHighlight);
};

class TBaseOptions {
    Q_GADGET
public:
    enum THighlight { hiDefault, hiRectangle, hiBevelLowered, hiBevelRaised, hiHyperlink };
    Q_ENUM(THighlight)

    Q_PROPERTY(int ItemHeight MEMBER ItemHeight)
    Q_PROPERTY(int SeparatorHeight MEMBER SeparatorHeight)
    Q_PROPERTY(bool SeparatorVisible MEMBER SeparatorVisible)
    Q_PROPERTY(int Indent MEMBER Indent)
    Q_PROPERTY(kdl::TAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(TTitle Title READ title WRITE setTitle)
    Q_PROPERTY(QPixmap Background READ background WRITE setBackground)
    Q_PROPERTY(THighlight Highlight MEMBER Highlight)
    Q_PROPERTY(TColors Colors MEMBER Colors)
    Q_PROPERTY(bool Ctl3D MEMBER Ctl3D)
    Q_PROPERTY(bool FitToBackground MEMBER FitToBackground)
    Q_PROPERTY(int ItemSpace MEMBER ItemSpace)
    Q_PROPERTY(bool TireAwayable MEMBER TireAwayable)

    // Copies every setting but TireAwayable, which stays this object's own.
    void Assign(const TBaseOptions& other);
    TTitle title() const { return Title; }
    void setTitle(const TTitle& t) { Title = t; }
    QPixmap background() const { return Background; }
    void setBackground(const QPixmap& p) { Background = p; }

    int ItemHeight = 19;
    int SeparatorHeight = 11;
    bool SeparatorVisible = true;
    int Indent = 27;
    kdl::TAlignment Alignment = kdl::taLeftJustify;
    TTitle Title;
    QPixmap Background;
    THighlight Highlight = hiDefault;
    TColors Colors;
    bool Ctl3D = true;
    bool FitToBackground = false;
    int ItemSpace = 0;
    bool TireAwayable = false;
};

class TOptions : public TBaseOptions {
    Q_GADGET
public:
    enum TAnimation { anNone, anVSlide, anHSlide, anSmart, anUnfold, anPopup, anRandom };
    Q_ENUM(TAnimation)

    Q_PROPERTY(TAnimation OpenAnimation MEMBER OpenAnimation)
    Q_PROPERTY(TAnimation CloseAnimation MEMBER CloseAnimation)
    Q_PROPERTY(int Timeout MEMBER Timeout)
    Q_PROPERTY(bool DoubleSpeed MEMBER DoubleSpeed)

    void Assign(const TOptions& other);

    TAnimation OpenAnimation = anSmart;
    TAnimation CloseAnimation = anSmart;
    int Timeout = 20;
    bool DoubleSpeed = false;
};

// The options for the children of one menu item.
class TSubmenuOptions : public TBaseOptions {
    Q_GADGET
    Q_PROPERTY(bool ShowHint MEMBER ShowHint)
    Q_PROPERTY(bool ParentFont MEMBER ParentFont)
public:
    void Assign(const TSubmenuOptions& other);

    bool ShowHint = false;
    bool ParentFont = true;

    FontSpec Font() const { return font_; }
    // A font taller than the rows makes the rows tall enough for it.
    void SetFont(const FontSpec& font);
    TMenuItem* MenuItem() const { return item_; }
    // Only an item with children can be decorated; otherwise throws and keeps the old item.
    void SetMenuItem(TMenuItem* item);
    // The entry's name in an editor: the item's caption without "&".
    QString DisplayName() const;

private:
    FontSpec font_;
    QPointer<TMenuItem> item_;
};

class TSubMenus {
public:
    TSubmenuOptions& Add() { return items_.emplaceBack(); }
    int Count() const { return int(items_.size()); }
    TSubmenuOptions& operator[](int i) { return items_[i]; }
    const TSubmenuOptions& operator[](int i) const { return items_[i]; }
    void Clear() { items_.clear(); }
    // The options for the children of `item`: the last entry for it, else none.
    const TSubmenuOptions* Find(const TMenuItem* item) const;

private:
    QList<TSubmenuOptions> items_;
};

// The drawing options of a popup that shows the children of `item`.
const TBaseOptions& effectiveOptions(const TOptions& options, const TSubMenus& submenus,
                                     const TMenuItem* item);

Q_DECLARE_METATYPE(TTitle)
Q_DECLARE_METATYPE(TColors)
Q_DECLARE_METATYPE(TBaseOptions)
Q_DECLARE_METATYPE(TOptions)
