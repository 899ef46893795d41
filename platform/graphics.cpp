/*
 * Turns colour values, system colours and metrics into Qt objects, and provides small painting
 * helpers for controls. A TColor is either a packed colour with red in the low byte, or, with its
 * top bit set, a system-colour index in the low byte; resolveColor takes that index to
 * systemColor, which reads six indices from the application palette and the rest from a fixed
 * table. parseColor accepts names from a table built on first use, "#rrggbb" and plain numbers.
 * Fonts are described by FontSpec and built by makeFont. Bitmaps come from the ":/bitmaps/"
 * resources and can be keyed transparent or embossed; the drawing helpers paint with the caller's
 * QPainter.
 */
#include "platform/graphics.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// Classic desktop defaults, used where the application palette has no match.
constexpr QRgb kClassic[] = {0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
                             0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
                             0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000,
                             0xFFFFE1, 0xB5B5B5, 0x0000FF, 0x1084D0, 0xB5B5B5};

// The table is a function-local static, so it is built on the first parseColor call and shared
// afterwards. System names store what sysColor returns rather than a QColor, so the actual colour
// is only chosen later, when resolveColor runs against the palette of that moment.
const QHash<QString, TColor>& namedColors() {
    static const QHash<QString, TColor> names{
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clNone", clNone},
        {"clScrollBar", sysColor(SysColor::ScrollBar)},
        {"clBackground", sysColor(SysColor::Background)},
        {"clActiveCaption", sysColor(SysColor::ActiveCaption)},
        {"clInactiveCaption", sysColor(SysColor::InactiveCaption)},
        {"clMenu", sysColor(SysColor::Menu)},
        {"clWindow", sysColor(SysColor::Window)},
        {"clWindowFrame", sysColor(SysColor::WindowFrame)},
        {"clMenuText", sysColor(SysColor::MenuText)},
        {"clWindowText", sysColor(SysColor::WindowText)},
        {"clCaptionText", sysColor(SysColor::CaptionText)},
        {"clActiveBorder", sysColor(SysColor::ActiveBorder)},
        {"clInactiveBorder", sysColor(SysColor::InactiveBorder)},
        {"clAppWorkSpace", sysColor(SysColor::AppWorkSpace)},
        {"clHighlight", sysColor(SysColor::Highlight)},
        {"clHighlightText", sysColor(SysColor::HighlightText)},
        {"clBtnFace", sysColor(SysColor::BtnFace)},
        {"clBtnShadow", sysColor(SysColor::BtnShadow)},
        {"clGrayText", sysColor(SysColor::GrayText)},
        {"clBtnText", sysColor(SysColor::BtnText)},
        {"clInactiveCaptionText", sysColor(SysColor::InactiveCaptionText)},
        {"clBtnHighlight", sysColor(SysColor::BtnHighlight)},
        {"cl3DDkShadow", sysColor(SysColor::DkShadow3D)},
        {"cl3DLight", sysColor(SysColor::Light3D)},
        {"clInfoText", sysColor(SysColor::InfoText)},
        {"clInfoBk", sysColor(SysColor::InfoBk)},
        {"clHotLight", sysColor(SysColor::HotLight)},
        {"clGradientActiveCaption", sysColor(SysColor::GradientActiveCaption)},
        {"clGradientInactiveCaption", sysColor(SysColor::GradientInactiveCaption)}};
    return names;
}
} // namespace

// An index outside the table gives black. The palette is consulted only when the running
// application is a QApplication; with a bare QGuiApplication, or before any application exists,
// every index comes from the table. Palette colours are read from the Active group, so an inactive
// window still gets the active colours.
QColor systemColor(int index) {
    if (index < 0 || index >= int(std::size(kClassic)))
        return Qt::black;
    // Only these six indices follow the palette; every other index keeps its table value even when
    // a palette is available.
    if (qApp && qobject_cast<QApplication*>(qApp)) {
        const QPalette pal = QApplication::palette();
        switch (index) {
        case SysColor::Window:
            return pal.color(QPalette::Active, QPalette::Base);
        case SysColor::WindowText:
            return pal.color(QPalette::Active, QPalette::Text);
        case SysColor::Highlight:
            return pal.color(QPalette::Active, QPalette::Highlight);
        case SysColor::HighlightText:
            return pal.color(QPalette::Active, QPalette::HighlightedText);
        case SysColor::BtnFace:
            return pal.color(QPalette::Active, QPalette::Button);
        case SysColor::BtnText:
            return pal.color(QPalette::Active, QPalette::ButtonText);
        default:
            break;
        }
    }
    return QColor::fromRgb(kClassic[index]);
}

// Everything except the screen size is a fixed pixel count. Without a primary screen, for example
// before the GUI application exists, the screen is taken as 800 by 600. The final return of 0 is
// reached only for a value outside the enumerators listed here.
int systemMetric(Metric metric) {
    switch (metric) {
    case Metric::ScreenWidth:
    case Metric::ScreenHeight: {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(800, 600);
        return metric == Metric::ScreenWidth ? size.width() : size.height();
    }
    case Metric::CaptionHeight:
        return 19;
    case Metric::SmallCaptionHeight:
        return 16;
    case Metric::MenuHeight:
        return 19;
    case Metric::FrameWidth:
    case Metric::FrameHeight:
        return 4;
    case Metric::DialogFrameWidth:
    case Metric::DialogFrameHeight:
        return 3;
    case Metric::BorderWidth:
    case Metric::BorderHeight:
        return 1;
    case Metric::EdgeWidth:
    case Metric::EdgeHeight:
        return 2;
    case Metric::IconWidth:
    case Metric::IconHeight:
        return 32;
    case Metric::SmallIconWidth:
    case Metric::SmallIconHeight:
        return 16;
    case Metric::CaptionButtonWidth:
    case Metric::CaptionButtonHeight:
        return 18;
    case Metric::SmallCaptionButtonWidth:
    case Metric::SmallCaptionButtonHeight:
        return 14;
    case Metric::VScrollWidth:
    case Metric::HScrollHeight:
        return 16;
    }
    return 0;
}

// Both fonts differ only in weight: the normal caption is bold and the small one is not. The
// negative height is a pixel height for makeFont, so the caption text is 11 pixels high.
FontSpec captionFont(bool small) {
    FontSpec f;
    f.name = QStringLiteral("MS Sans Serif");
    f.height = -11;
    f.bold = !small;
    f.color = clCaptionText;
    return f;
}

// clNone is tested before the system bit and becomes fully transparent. Example: 0x80000005 has
// the top bit set, so it gives systemColor(5); 0x00FF0000 has red 0, green 0 and blue 0xFF, so it
// gives pure blue.
QColor resolveColor(TColor color) {
    if (color == clNone)
        return Qt::transparent;
    if (color & 0x80000000u)
        return systemColor(int(color & 0xFF));
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Forms are tried in order: a colour name, "#" followed by exactly six hex digits, then a "0x" hex
// or plain decimal number of at most 32 bits. A number is stored unchanged, so "0x80000005" yields
// a system-colour reference. Example: "#FF8000" gives rgbColor(255, 128, 0). On failure *color is
// left as it was.
bool parseColor(const QString& text, TColor* color) {
    const auto& names = namedColors();
    if (auto it = names.find(text); it != names.end()) {
        *color = *it;
        return true;
    }
    // A "#" string of any other length falls through to the number parsing, which rejects it
    // because of the "#".
    if (text.startsWith('#') && text.size() == 7) {
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (!ok)
            return false;
        *color = rgbColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
        return true;
    }
    bool ok = false;
    const qulonglong value =
        text.startsWith("0x") ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
    if (ok && value <= 0xFFFFFFFFull) {
        *color = TColor(value);
        return true;
    }
    return false;
}

// A negative height is a size in pixels, a positive one a size in points, and zero keeps the
// font's default size. Example: height -11 gives setPixelSize(11).
QFont makeFont(const FontSpec& spec) {
    QFont font(spec.name);
    if (spec.height < 0)
        font.setPixelSize(-spec.height);
    else if (spec.height > 0)
        font.setPointSize(spec.height);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

// Substitutions only affect font matching done after this call, so it has to run before the fonts
// that use these names are resolved.
void registerFontSubstitutions() {
    // Metric-compatible faces for the names the layouts and documents use.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    // Text in the symbol character set is mapped to Unicode Greek; these faces have it.
    QFont::insertSubstitutions("Symbol", {"DejaVu Serif", "Liberation Serif"});
}

// Checking for the resource first turns a missing name into a null pixmap without QPixmap
// attempting to load the file.
QPixmap loadBitmapResource(const QString& name) {
    const QString path = QStringLiteral(":/bitmaps/") + name;
    if (!QFile::exists(path))
        return {};
    return QPixmap(path);
}

bool bitmapResourceExists(const QString& name) {
    return QFile::exists(QStringLiteral(":/bitmaps/") + name);
}

// A null picture is returned as it is. The comparison forces both alphas to opaque, so a pixel
// matches on RGB alone and matching pixels become 0 (fully transparent). Example: if the
// lower-left pixel is 0xFFFF00FF, every pixel whose RGB is FF00FF is cleared, including that
// corner pixel itself.
QPixmap keyedByLowerLeft(const QPixmap& picture) {
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == (key | 0xFF000000u))
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

// For a reversed direction the two colours are swapped, so the bands are always painted from the
// top or left edge. The band count is steps, limited to the extent but at least 2. Each band gets
// base + i·delta/(count−1), rounded and clamped to 0..255. The extent % count pixels left at the
// far edge take the colour at that edge. Example: a 10-pixel-high top-to-bottom fill with 4 steps
// gives four 2-pixel bands with red 0, 85, 170 and 255 (from 0 to 255) and a 2-pixel strip in the
// end colour. With a 1-pixel extent the band width is 0, so the whole strip takes the end colour.
void fillGradient(QPainter& p, const QRect& r, const QColor& from, const QColor& to, GradientDirection direction,
                  int steps) {
    if (r.isEmpty())
        return;
    if (steps < 2) {
        p.fillRect(r, from);
        return;
    }
    // Any direction that is not vertical is treated as horizontal.
    const bool vertical = direction == GradientDirection::TopToBottom || direction == GradientDirection::BottomToTop;
    const bool forward = direction == GradientDirection::TopToBottom || direction == GradientDirection::LeftToRight;
    const QColor& base = forward ? from : to;
    const QColor& other = forward ? to : from;
    const int step[3] = {other.red() - base.red(), other.green() - base.green(), other.blue() - base.blue()};
    const int extent = vertical ? r.height() : r.width();
    const int count = std::max(2, std::min(steps, extent));
    const int band = extent / count;
    auto channel = [&](int start, int delta, int i) {
        const long v = std::lround(start + double(i) * delta / (count - 1));
        return int(std::clamp(v, 0L, 255L));
    };
    if (band > 0) {
        for (int i = 0; i < count; ++i) {
            const QColor c(channel(base.red(), step[0], i), channel(base.green(), step[1], i),
                           channel(base.blue(), step[2], i));
            if (vertical)
                p.fillRect(QRect(r.left(), r.top() + i * band, r.width(), band), c);
            else
                p.fillRect(QRect(r.left() + i * band, r.top(), band, r.height()), c);
        }
    }
    const int rest = extent % count;
    if (rest > 0) {
        const QColor& end = forward ? to : from;
        if (vertical)
            p.fillRect(QRect(r.left(), r.bottom() + 1 - rest, r.width(), rest), end);
        else
            p.fillRect(QRect(r.right() + 1 - rest, r.top(), rest, r.height()), end);
    }
}

// The lines lie on r's own outer pixels, since QRect right() and bottom() are inclusive. The
// painter's pen stays set to the bottom-right colour afterwards.
void drawBevel(QPainter& p, const QRect& r, bool raised) {
    const QColor light = systemColor(SysColor::BtnHighlight), dark = systemColor(SysColor::BtnShadow);
    p.setPen(raised ? light : dark);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(raised ? dark : light);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// The outline is drawn in XOR mode with white, which inverts the pixels beneath it, so drawing the
// same rectangle a second time restores them. save() and restore() keep the caller's composition
// mode and pen.
void drawFocusRect(QPainter& p, const QRect& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    QList<QPoint> points;
    for (int x = r.left(); x <= r.right(); x += 2) {
        points << QPoint(x, r.top());
        if ((x - r.left()) % 2 == (r.height() - 1) % 2)
            points << QPoint(x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        points << QPoint(r.left(), y);
        points << QPoint(r.right(), y + ((r.width() - 1) % 2));
    }
    p.drawPoints(points.constData(), int(points.size()));
    p.restore();
}

// A pixel joins the mask when it is more than half opaque and its grey value is below 192, for
// example grey 128 but not white. The highlight copy goes one pixel down and right, and the shadow
// copy is painted on top at the origin, so the highlight only shows along the lower-right edges.
// The result keeps the source size, so the last column and row of the shifted copy are cut off.
QPixmap embossedPicture(const QPixmap& picture) {
    if (picture.isNull())
        return picture;
    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage mask(source.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = source.pixel(x, y);
            if (qAlpha(c) > 127 && qGray(c) < 192)
                mask.setPixel(x, y, 0xFF000000u);
        }
    auto tinted = [&](const QColor& colour) {
        QImage t = mask;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (qAlpha(t.pixel(x, y)))
                    t.setPixel(x, y, colour.rgb());
        return t;
    };
    QImage result(source.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawImage(1, 1, tinted(systemColor(SysColor::BtnHighlight)));
    p.drawImage(0, 0, tinted(systemColor(SysColor::BtnShadow)));
    p.end();
    return QPixmap::fromImage(result);
}
