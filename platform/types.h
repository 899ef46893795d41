// Value types shared by components: colours, fonts, alignment.
#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>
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

// Font description as layouts store it: height < 0 is a pixel height, > 0 points.
struct FontSpec {
    QString name = QStringLiteral("MS Sans Serif");
    int height = -11;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    TColor color = 0x80000000 + 8; // clWindowText
    int charset = 1;               // default charset

    bool operator==(const FontSpec&) const = default;
};
Q_DECLARE_METATYPE(FontSpec)

// Where a control sits in its parent; the order of the enumeration is the
// order in which the align layout places them.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
