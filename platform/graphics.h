// Colours, system colours and metrics, fonts and bitmap resources.
#pragma once

#include "platform/types.h"

#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace SysColor {
// System colour indexes, as stored in a TColor as 0x80000000 + index.
enum : int {
    ScrollBar = 0, Background = 1, ActiveCaption = 2, InactiveCaption = 3, Menu = 4, Window = 5,
    WindowFrame = 6, MenuText = 7, WindowText = 8, CaptionText = 9, ActiveBorder = 10, InactiveBorder = 11,
    AppWorkSpace = 12, Highlight = 13, HighlightText = 14, BtnFace = 15, BtnShadow = 16, GrayText = 17,
    BtnText = 18, InactiveCaptionText = 19, BtnHighlight = 20, DkShadow3D = 21, Light3D = 22, InfoText = 23,
    InfoBk = 24, HotLight = 26, GradientActiveCaption = 27, GradientInactiveCaption = 28
};
}

// System metrics: sizes the desktop's window frames and controls use. Classic
// desktop values; the screen size comes from the primary screen.
enum class Metric {
    ScreenWidth, ScreenHeight, CaptionHeight, SmallCaptionHeight, MenuHeight, FrameWidth, FrameHeight,
    DialogFrameWidth, DialogFrameHeight, BorderWidth, BorderHeight, EdgeWidth, EdgeHeight, IconWidth, IconHeight,
    SmallIconWidth, SmallIconHeight, CaptionButtonWidth, CaptionButtonHeight, SmallCaptionButtonWidth,
    SmallCaptionButtonHeight, VScrollWidth, HScrollHeight
};
int systemMetric(Metric metric);
// The title bar fonts: the caption font, or the small caption font of tool windows.
FontSpec captionFont(bool small);

// Resolves a TColor (RGB or system colour) to a QColor.
QColor resolveColor(TColor color);
// The colour of system colour index `index`.
QColor systemColor(int index);
// Parses "clRed", "clBtnFace", "#rrggbb", or a decimal/hex number; false when unknown.
bool parseColor(const QString& text, TColor* color);

// The QFont for a layout font; pixel heights are kept exactly, point sizes
// are converted at 96 pixels per inch.
QFont makeFont(const FontSpec& spec);
// Registers the substitutions for the font names the layouts use.
void registerFontSubstitutions();

// A bitmap resource by name (":/bitmaps/NAME"); a null pixmap when none exists.
QPixmap loadBitmapResource(const QString& name);
bool bitmapResourceExists(const QString& name);
// The picture with every pixel of its lower-left pixel's colour made transparent.
QPixmap keyedByLowerLeft(const QPixmap& picture);
