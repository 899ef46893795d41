// Value types shared by components: colours, fonts, alignment, cursors and
// the mouse and keyboard state that control events carry.
#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QObject>
#include <QString>

// A colour: 0x00BBGGRR, or 0x80000000 + n for system colour n (resolved when drawing).
using TColor = quint32;

constexpr TColor rgbColor(int r, int g, int b) {
    return TColor(r & 0xff) | (TColor(g & 0xff) << 8) | (TColor(b & 0xff) << 16);
}
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
// No colour: whatever lies below shows.
constexpr TColor clNone = 0x1FFFFFFF;

// System colour indexes, as stored in a TColor as 0x80000000 + index.
namespace SysColor {
enum : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28
};
}
constexpr TColor sysColor(int index) {
    return 0x80000000u + TColor(index);
}
constexpr TColor clBtnFace = sysColor(SysColor::BtnFace), clWindow = sysColor(SysColor::Window),
                 clWindowText = sysColor(SysColor::WindowText), clBtnText = sysColor(SysColor::BtnText),
                 clCaptionText = sysColor(SysColor::CaptionText),
                 clInactiveCaptionText = sysColor(SysColor::InactiveCaptionText);

// Font description as layouts store it: height < 0 is a pixel height, > 0 points.
struct FontSpec {
    QString name = QStringLiteral("MS Sans Serif");
    int height = -11;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    TColor color = clWindowText;
    int charset = 1; // default charset

    bool operator==(const FontSpec&) const = default;
};
Q_DECLARE_METATYPE(FontSpec)

namespace kdl {
Q_NAMESPACE

// Where a control sits in its parent; the order of the enumeration is the
// order in which the align layout places them.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

enum TCursor { crDefault, crArrow, crHandPoint, crIBeam, crCross, crHourGlass, crSizeAll, crNo };
Q_ENUM_NS(TCursor)

enum TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)

// Keys and mouse buttons held during a mouse event; ssDouble marks the
// second press of a double click.
enum TShiftStateValue {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateValue)
Q_FLAG_NS(TShiftState)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)
} // namespace kdl
Q_DECLARE_OPERATORS_FOR_FLAGS(kdl::TShiftState)

using namespace kdl;
