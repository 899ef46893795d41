// Colours, system colours and metrics, fonts and bitmap resources.
#pragma once

#include "platform/types.h"

#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

// System metrics: sizes the desktop's window frames and controls use. Classic
// desktop values; the screen size comes from the primary screen.
enum class Metric {
    ScreenWidth,
    ScreenHeight,
    CaptionHeight,
    SmallCaptionHeight,
    MenuHeight,
    FrameWidth,
    FrameHeight,
    DialogFrameWidth,
    DialogFrameHeight,
    BorderWidth,
    BorderHeight,
    EdgeWidth,
    EdgeHeight,
    IconWidth,
    IconHeight,
    SmallIconWidth,
    SmallIconHeight,
    CaptionButtonWidth,
    CaptionButtonHeight,
    SmallCaptionButtonWidth,
    SmallCaptionButtonHeight,
    VScrollWidth,
    HScrollHeight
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

// Fills `r` with `steps` bands of colour from `from` to `to` in the given
// direction, the last band's leftover strip in the end colour. Fewer than two
// steps fill with `from`; the band count never exceeds the extent in pixels.
enum class GradientDirection { TopToBottom, BottomToTop, LeftToRight, RightToLeft };
void fillGradient(QPainter& p, const QRect& r, const QColor& from, const QColor& to, GradientDirection direction,
                  int steps);

// Paints a one-pixel 3-D edge: raised (light top-left) or lowered (dark top-left).
void drawBevel(QPainter& p, const QRect& r, bool raised);
// The dotted focus rectangle, drawn by inverting every other pixel of its outline.
void drawFocusRect(QPainter& p, const QRect& r);
// A picture as disabled controls show it: its dark pixels embossed, in the
// shadow colour over the highlight colour one pixel down and right.
QPixmap embossedPicture(const QPixmap& picture);
