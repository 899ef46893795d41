/*
 * Draws decorated popup menus into a QImage. menuEntries turns a menu's visible child items into
 * MenuEntry records whose text is the caption, a tab and the shortcut. MenuLayout measures those
 * entries once in its constructor to fix the column widths and the content size. PaintAll then
 * paints the whole menu: the raised frame, the optional title band, the background picture and
 * every row. PaintRows repaints chosen rows at RowTop, and ItemAt maps a point back to a row using
 * the same ItemSpace/height arithmetic. Row pictures come from the entry, else from a bitmap
 * resource named after the item.
 */
#include "menus/menudrawing.h"

#include "layouts/resources.h"
#include "menus/menuitembitmaps.h"
#include "platform/graphics.h"
#include "platform/menuitems.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <cmath>

namespace {

// std::nearbyint follows the current rounding mode; under the default round-to-nearest that is
// half-to-even, so 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double v) {
    return int(std::nearbyint(v));
}

QColor colour(uint c) {
    return resolveColor(TColor(c));
}

// A 3-D border of one pixel: top-left in one colour, bottom-right in another,
// inside the rectangle's right and bottom edge (which are exclusive).
void edgePass(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // An empty rectangle draws nothing. The top and left lines stop one pixel short of the far
    // corners, so those corners take the bottom-right colour. For QRect(0,0,10,5), the top-left
    // colour covers (0,0)-(8,0) and (0,0)-(0,3), and the bottom-right colour covers (9,0)-(9,4)
    // and (0,4)-(9,4).
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

enum class Edge { RaisedOuter, RaisedInner, SunkenOuter, SunkenInner };

// System colours are read on every call, so a theme change shows on the next paint. The sunken
// kinds use the raised kinds' colour pairs with light and dark swapped.
void edge(QPainter& p, const QRect& r, Edge kind) {
    const QColor light = systemColor(SysColor::BtnHighlight), shadow = systemColor(SysColor::BtnShadow),
                 dark = systemColor(SysColor::DkShadow3D), light3d = systemColor(SysColor::Light3D);
    switch (kind) {
    case Edge::RaisedOuter:
        return edgePass(p, r, light3d, dark);
    case Edge::RaisedInner:
        return edgePass(p, r, light, shadow);
    case Edge::SunkenOuter:
        return edgePass(p, r, shadow, light);
    case Edge::SunkenInner:
        return edgePass(p, r, dark, light3d);
    }
}

// Two passes: the outer one on the rectangle, the inner one a pixel inside.
void doubleEdge(QPainter& p, const QRect& r, bool raised) {
    // For r = (0,0,10,10), the inner pass runs on (1,1,8,8), so together the passes form a
    // two-pixel bevel.
    edge(p, r, raised ? Edge::RaisedOuter : Edge::SunkenOuter);
    edge(p, r.adjusted(1, 1, -1, -1), raised ? Edge::RaisedInner : Edge::SunkenInner);
}

QImage sixteen(const QPixmap& picture) {
    // Converting to ARGB32 makes pixel() return QRgb values with alpha, which the key-colour and
    // transparency checks below compare.
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The application's icon at the small-icon size, for the "About" items.
QPixmap applicationIconPicture() {
    // The 16×16 pixmap is filled black before the icon is painted. Wherever the icon is
    // transparent, black remains, including the bottom-left pixel that drawTransparentPicture
    // takes as its key colour.
    QPixmap result(16, 16);
    result.fill(Qt::black);
    QIcon icon = QApplication::windowIcon();
    // When the application has no window icon, the style's desktop icon is used instead.
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
    QPainter p(&result);
    icon.paint(&p, QRect(0, 0, 16, 16));
    return result;
}

QString textUpToTab(const QString& text) {
    // This is the text before the first tab, i.e. the caption without its shortcut; text with no
    // tab is returned whole.
    return text.section(QLatin1Char('\t'), 0, 0);
}

} // namespace

// Only direct children that are TMenuItem and Visible are kept, in child order; a null root gives
// an empty list.
QList<TMenuItem*> visibleChildren(const QObject* root) {
    QList<TMenuItem*> result;
    if (!root)
        return result;
    for (QObject* o : root->children())
        if (auto* item = qobject_cast<TMenuItem*>(o); item && item->Visible())
            result << item;
    return result;
}

// One entry is made per visible item. The shortcut is appended after a tab in native text, and the
// whole text is then cut to 256 characters, so a very long caption can lose the tab and shortcut.
QList<MenuEntry> menuEntries(const QObject* root) {
    QList<MenuEntry> entries;
    for (TMenuItem* item : visibleChildren(root)) {
        MenuEntry e;
        e.item = item;
        e.name = item->objectName();
        e.separator = item->IsSeparator();
        QString text = item->Caption();
        const QString shortcut = item->ShortCut().toString(QKeySequence::NativeText);
        if (!shortcut.isEmpty())
            text += QLatin1Char('\t') + shortcut;
        e.text = text.left(256);
        e.checked = item->Checked();
        e.isDefault = item->Default();
        e.enabled = item->Enabled();
        e.radio = item->RadioItem();
        e.hasSubmenu = !item->Items().isEmpty();
        const EntryPictures pictures = entryPictures(item);
        e.checkedPicture = pictures.checked;
        e.uncheckedPicture = pictures.unchecked;
        entries << e;
    }
    return entries;
}

// Only ASCII letters are kept, in upper case. For example, "Save &As..." becomes "MNU_SAVEAS";
// digits, spaces, ampersands and other characters are dropped.
QString pictureResourceName(const QString& text) {
    QString letters;
    for (QChar c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            letters += c.toUpper();
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters += c;
    }
    return QStringLiteral("MNU_") + letters;
}

QPixmap pictureByName(const QString& text) {
    // Resources are registered before loading. paintRow treats a null result as no picture found.
    initLayoutResources();
    return loadBitmapResource(pictureResourceName(text));
}

// Loaded when drawn: pixmaps must not outlive the application object.
QPixmap checkMarkPicture() {
    initLayoutResources();
    return loadBitmapResource(QStringLiteral("CHECKMARK"));
}

QPixmap radioItemPicture() {
    initLayoutResources();
    return loadBitmapResource(QStringLiteral("RADIOITEM"));
}

// This 8×8 pattern alternates highlight and face colours: (0,0) is light, (1,0) is face, (1,1) is
// light again.
QBrush checkerBrush() {
    // Built from the current system colours each time, so a colour change shows at once.
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QRgb light = systemColor(SysColor::BtnHighlight).rgb(), face = systemColor(SysColor::BtnFace).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, (x % 2) == (y % 2) ? light : face);
    return QBrush(pattern);
}

void drawTransparentPicture(QPainter& p, int x, int y, const QPixmap& picture) {
    // A null picture draws nothing.
    if (picture.isNull())
        return;
    const QImage img = sixteen(picture);
    // The key is the bottom-left pixel, or the first pixel of the last row for images shorter than
    // 16. Every pixel equal to it, or fully transparent, is skipped. At most the 16×16 top-left
    // area is drawn, one point at a time.
    const QRgb key = img.pixel(0, std::min(15, img.height() - 1));
    for (int py = 0; py < std::min(16, img.height()); ++py)
        for (int px = 0; px < std::min(16, img.width()); ++px) {
            const QRgb c = img.pixel(px, py);
            if (c != key && qAlpha(c) != 0) {
                p.setPen(QColor::fromRgb(c));
                p.drawPoint(x + px, y + py);
            }
        }
}

// This is the disabled look. Only "dark" pixels are drawn: red at most 132, green at most 128,
// blue at most 132, not the key and not transparent. The first pass draws them in highlight
// shifted by (1,1), then the second draws them in shadow in place. The shadow overlaps the
// highlight, leaving a light edge down and to the right; swapping the passes would bury the
// shadow.
void drawEmbossedPicture(QPainter& p, int x, int y, const QPixmap& picture) {
    if (picture.isNull())
        return;
    const QImage img = sixteen(picture);
    const QRgb key = img.pixel(0, std::min(15, img.height() - 1));
    auto dark = [&](int px, int py) {
        const QRgb c = img.pixel(px, py);
        return c != key && qAlpha(c) != 0 && qRed(c) <= 132 && qGreen(c) <= 128 && qBlue(c) <= 132;
    };
    const int w = std::min(16, img.width()), h = std::min(16, img.height());
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(systemColor(pass == 0 ? SysColor::BtnHighlight : SysColor::BtnShadow));
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (dark(px, py))
                    p.drawPoint(x + px + (pass == 0 ? 1 : 0), y + py + (pass == 0 ? 1 : 0));
    }
}

// The text is drawn rotated, so x centres its line height across the band. Rotating by -90 (up)
// makes the line box extend right of x, and rotating by 90 makes it extend left. With bw=20 and
// th=14, up gives x=1 (box 1..15) and down gives x=19 (box 5..19). y is where the text starts: for
// up it is the bottom end, for down the top end. B is the bitmap height, or 0 when there is none.
QPoint titleTextOrigin(const TTitle& title, const QSize& band, int T, int textHeight, int B) {
    const int h = band.height(), bw = band.width();
    const int S = std::clamp(title.Space, 0, 255);
    const bool up = title.Direction;
    const int x = up ? (bw - textHeight) / 2 - 2 : (textHeight + bw) / 2 + 2;
    const auto bitmapAlign = title.BitmapAlignment;
    int y = 0;
    switch (title.Alignment) {
    case taLeftJustify:
        if (up)
            y = bitmapAlign == TTitle::baDown ? h - S - B : h - S;
        else
            y = bitmapAlign == TTitle::baDown ? h - T - B - S : h - T - S;
        break;
    case taRightJustify:
        if (up)
            y = bitmapAlign == TTitle::baDown ? T + S : B + T + S;
        else
            y = bitmapAlign == TTitle::baUp     ? B + S
                : bitmapAlign == TTitle::baDown ? h - B - T - S
                                                : h - T - S;
        break;
    case taCenter:
        // For example, with h=200, T=80 and S=4: up gives y=144, so the text runs up to 64; down
        // gives y=64, so it runs down to 144. Either way the text is centred and shifted 4 pixels.
        y = up ? (T + h) / 2 + S : (h - T) / 2 + S;
        break;
    }
    return {x, y};
}

void drawTitleBand(QImage& image, const TTitle& title) {
    const int W = image.width(), H = image.height();
    // The band sits 2 pixels inside the outer frame on the chosen side. It is painted into a
    // separate strip and copied, so the gradient, bitmap and rotated text cannot spill outside it.
    const QRect band = title.Align == TTitle::alLeft ? QRect(2, 2, title.Width, H - 4)
                                                     : QRect(W - title.Width - 2, 2, title.Width, H - 4);
    if (band.width() <= 0 || band.height() <= 0)
        return;
    QImage strip(band.size(), QImage::Format_RGB32);
    QPainter p(&strip);
    const int h = band.height(), bw = band.width();
    const QColor begin = colour(title.ColorBegin), end = colour(title.ColorEnd);
    if (title.ColorBegin == title.ColorEnd) {
        p.fillRect(strip.rect(), end);
    } else {
        // Each of the 256 stripes gets end + round(i × (begin − end + 1) / 256) per channel. So
        // the top stripe is ColorEnd and the bottom one reaches ColorBegin. With end red 0 and
        // begin red 255, stripe 128 gets red 128 and stripe 255 gets 255.
        auto channel = [](int e, int b, int i) { return e + roundHalfEven(i * double(b - e + 1) / 256.0); };
        for (int i = 0; i < 256; ++i) {
            const int top = roundHalfEven(i * double(h) / 256.0),
                      bottom = roundHalfEven((i + 1) * double(h) / 256.0);
            // When the band is shorter than 256 pixels, some stripes round to zero height and are
            // skipped. With h=128, every other stripe vanishes.
            if (bottom <= top)
                continue;
            const QColor c(std::clamp(channel(end.red(), begin.red(), i), 0, 255),
                           std::clamp(channel(end.green(), begin.green(), i), 0, 255),
                           std::clamp(channel(end.blue(), begin.blue(), i), 0, 255));
            p.fillRect(QRect(0, top, bw, bottom - top), c);
        }
    }
    int B = 0;
    if (!title.Bitmap.isNull()) {
        QImage pic = title.Bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
        B = pic.height();
        // Pixels matching the top-left pixel are set to fully transparent, so the gradient shows
        // through the bitmap's background.
        const QRgb key = pic.pixel(0, 0);
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if (pic.pixel(x, y) == key)
                    pic.setPixel(x, y, 0);
        // The bitmap is centred across the band; vertically it goes top, bottom or middle
        // according to BitmapAlignment.
        const int x = (bw - pic.width()) / 2;
        const int y = title.BitmapAlignment == TTitle::baUp     ? 0
                      : title.BitmapAlignment == TTitle::baDown ? h - B
                                                                : (h - B) / 2;
        p.drawImage(x, y, pic);
    }
    if (!title.Text.isEmpty()) {
        FontSpec spec = title.Font;
        QFont font = makeFont(spec);
        const QFontMetrics fm(font);
        const int T = fm.horizontalAdvance(title.Text), th = fm.height();
        const bool up = title.Direction;
        const QPoint origin = titleTextOrigin(title, band.size(), T, th, title.Bitmap.isNull() ? 0 : B);
        const int x = origin.x(), y = origin.y();
        p.save();
        p.setFont(font);
        p.setPen(colour(spec.color));
        p.translate(x, y);
        p.rotate(up ? -90 : 90);
        p.drawText(QRect(0, 0, T + 1, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title.Text);
        p.restore();
    }
    // The strip painter must finish before the strip is copied, and only then is a painter opened
    // on the image.
    p.end();
    QPainter target(&image);
    target.drawImage(band.topLeft(), strip);
}

// ---- MenuLayout

MenuLayout::MenuLayout(const TBaseOptions& options, const QFont& font, QList<MenuEntry> entries,
                       bool firstLevel)
    : options_(options), font_(font), entries_(std::move(entries)), firstLevel_(firstLevel) {
    // Each non-separator caption is measured with ampersands removed, bold only for the default
    // item. The shortcut column is as wide as the widest shortcut, measured only where the text
    // holds a tab.
    QFont measuring = font_;
    for (const MenuEntry& e : entries_) {
        if (e.separator)
            continue;
        // Each caption in its own style: bold for the default item, plain otherwise.
        measuring.setBold(e.isDefault);
        measuring.setItalic(false);
        measuring.setUnderline(false);
        measuring.setStrikeOut(false);
        const QFontMetrics fm(measuring);
        captionWidth_ =
            std::max(captionWidth_, fm.horizontalAdvance(QString(e.caption()).remove(QLatin1Char('&'))));
        if (e.text.contains(QLatin1Char('\t')))
            shortcutWidth_ = std::max(shortcutWidth_, fm.horizontalAdvance(e.shortcut()));
    }
    contentWidth_ = captionWidth_ + shortcutWidth_;
    if (BandMakesRoom())
        contentWidth_ += options_.Title.Width;
    // FitToBackground grows the content so that the finished Size() is at least as large as the
    // background picture.
    if (options_.FitToBackground && !options_.Background.isNull())
        contentWidth_ = std::max(contentWidth_, options_.Background.width() - (options_.Indent * 2 + 4));
    // The height is ItemSpace above each row plus ItemSpace below the last. For example, three
    // items with ItemHeight 20 and ItemSpace 2 give 2 + 3×22 = 68, and Size() adds 6 for a height
    // of 74.
    contentHeight_ = options_.ItemSpace;
    for (int i = 0; i < Count(); ++i)
        contentHeight_ += RowHeight(i) + options_.ItemSpace;
    if (options_.FitToBackground && !options_.Background.isNull())
        contentHeight_ = std::max(contentHeight_, options_.Background.height() - 3);
}

QSize MenuLayout::Size() const {
    // Indent is added on both sides, plus 10 for the frame and margins. For example, content 100
    // with Indent 20 gives a width of 150.
    return QSize(contentWidth_ + options_.Indent * 2 + 10, contentHeight_ + 6);
}

int MenuLayout::RowHeight(int row) const {
    return entries_[row].separator ? options_.SeparatorHeight : options_.ItemHeight;
}

int MenuLayout::RowTop(int row) const {
    // Rows start 3 pixels in, below the frame. With ItemSpace 2 and ItemHeight 20, row 2 starts at
    // 5 + 2×22 = 49. The loop walks every earlier row, so separators of a different height are
    // accounted for.
    int y = options_.ItemSpace + 3;
    for (int i = 0; i < row; ++i)
        y += RowHeight(i) + options_.ItemSpace;
    return y;
}

int MenuLayout::leftOffset() const {
    return BandMakesRoom() && options_.Title.Align == TTitle::alLeft ? options_.Title.Width : 0;
}

int MenuLayout::rightLimit(int width) const {
    return BandMakesRoom() && options_.Title.Align == TTitle::alRight ? width - options_.Title.Width : width;
}

// A point over the title band, past the last row, or in the ItemSpace gap after a row gives -1.
// With ItemSpace 2 and ItemHeight 20, Y from 3 to 22 is row 0, Y 23–24 is -1, and Y from 25 to 44
// is row 1.
int MenuLayout::ItemAt(const QPoint& point) const {
    const int X = point.x(), Y = point.y();
    if (entries_.isEmpty() || Y <= options_.ItemSpace)
        return -1;
    if (BandMakesRoom()) {
        if (options_.Title.Align == TTitle::alLeft && X <= options_.Title.Width)
            return -1;
        if (options_.Title.Align == TTitle::alRight && X >= Size().width() - options_.Title.Width)
            return -1;
    }
    int bottom = options_.ItemSpace;
    for (int i = 0; i < Count(); ++i) {
        bottom += RowHeight(i);
        if (bottom >= Y)
            return i;
        bottom += options_.ItemSpace;
        if (bottom >= Y)
            return -1;
    }
    return -1;
}

void MenuLayout::PaintAll(QImage& image, int selected, bool keyboardSelection) const {
    const int W = image.width(), H = image.height();
    {
        QPainter p(&image);
        p.setFont(font_);
        p.fillRect(image.rect(), colour(options_.Colors.Menu));
        doubleEdge(p, QRect(0, 0, W, H), true);
    }
    if (options_.Title.Visible)
        drawTitleBand(image, options_.Title);
    QPainter p(&image);
    p.setFont(font_);
    const int s = leftOffset(), R = rightLimit(W);
    const QPixmap& bg = options_.Background;
    // The background slice behind the top ItemSpace gap is drawn first, then each row, and then
    // the leftover strip below the last row.
    if (options_.ItemSpace > 0 && !bg.isNull())
        p.drawPixmap(QPoint(s + 3, 3), bg, QRect(0, 0, R - s - 5, options_.ItemSpace));
    int y = options_.ItemSpace + 3;
    for (int i = 0; i < Count(); ++i) {
        paintRow(p, i, y, W, i == selected, keyboardSelection);
        y += RowHeight(i) + options_.ItemSpace;
    }
    // The inner outline, through (s+2, 2) and (R-3, H-3).
    p.setPen(colour(options_.Colors.Menu));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(s + 2, 2), QPoint(R - 3, H - 3)));
    if (y < H && !bg.isNull())
        p.drawPixmap(QPoint(s + 3, y), bg, QRect(0, y, R - s - 6, H - y - 3));
}

void MenuLayout::PaintRows(QImage& image, const QList<int>& rows, int selected,
                           bool keyboardSelection) const {
    QPainter p(&image);
    p.setFont(font_);
    for (int row : rows)
        if (row >= 0 && row < Count())
            paintRow(p, row, RowTop(row), image.width(), row == selected, keyboardSelection);
}

void MenuLayout::paintRow(QPainter& p, int row, int y, int width, bool selected,
                          bool keyboardSelection) const {
    const MenuEntry& e = entries_[row];
    const TColors& colors = options_.Colors;
    const int s = leftOffset(), R = rightLimit(width), h = RowHeight(row);
    const bool hasBackground = !options_.Background.isNull();
    const bool placeholder = !e.separator && e.placeholder();
    // Separators and placeholders never look selected. A disabled row looks selected only when the
    // selection came from the keyboard.
    const bool selectedLook = selected && !e.separator && !placeholder && (e.enabled || keyboardSelection);

    QPixmap checkedPicture = e.checkedPicture, uncheckedPicture = e.uncheckedPicture;
    // Without entry pictures, a resource is looked up by the item's name, then by its caption. A
    // name starting with "About" always gets the application icon, replacing any resource found.
    // The same picture serves both the checked and unchecked state.
    if (checkedPicture.isNull() && uncheckedPicture.isNull()) {
        QPixmap found = pictureByName(e.name);
        if (found.isNull())
            found = pictureByName(textUpToTab(e.text));
        if (e.name.startsWith(QLatin1String("About")))
            found = applicationIconPicture();
        checkedPicture = uncheckedPicture = found;
    }

    // Background.
    if ((!hasBackground || selectedLook) && R - 3 != 0) {
        const QColor fill = colour(selectedLook ? colors.Highlight : colors.Menu);
        const int framedLeft = !uncheckedPicture.isNull() && !e.separator ? s + 24 : s + 4;
        int fillLeft = s + 3;
        // Over a background, the fill starts past the 20-pixel picture column, so the background
        // stays visible behind the picture.
        if (!uncheckedPicture.isNull() && hasBackground)
            fillLeft = options_.Highlight == TBaseOptions::hiDefault ? s + 23 : s + 24;
        // Rectangle and bevel highlights draw a frame from framedLeft: s+24 beside a picture, s+4
        // otherwise. The other highlight kinds fill the row.
        const bool framed = selectedLook && (options_.Highlight == TBaseOptions::hiRectangle ||
                                             options_.Highlight == TBaseOptions::hiBevelLowered ||
                                             options_.Highlight == TBaseOptions::hiBevelRaised);
        if (!framed) {
            p.fillRect(QRect(fillLeft, y, R - 3 - fillLeft, h), fill);
        } else {
            // The rest of the row keeps the menu colour beneath the frame.
            if (!hasBackground)
                p.fillRect(QRect(s + 3, y, R - 3 - (s + 3), h), colour(colors.Menu));
            const QRect frame(framedLeft, y, R - 3 - framedLeft, h);
            if (options_.Highlight == TBaseOptions::hiRectangle) {
                p.setPen(colour(colors.Highlight));
                p.setBrush(Qt::NoBrush);
                p.drawRect(frame.adjusted(0, 0, -1, -1));
            } else {
                doubleEdge(p, frame, options_.Highlight == TBaseOptions::hiBevelRaised);
            }
        }
    } else if (hasBackground) {
        p.drawPixmap(QPoint(s + 3, y), options_.Background, QRect(0, y, R - s - 6, h + options_.ItemSpace));
    }

    if (e.separator) {
        // The separator is two one-pixel lines, Line then LineShadow, 3 and 4 pixels below the row
        // top.
        if (options_.SeparatorVisible) {
            p.setPen(colour(colors.Line));
            p.drawLine(s + 4, y + 3, R - 5, y + 3);
            p.setPen(colour(colors.LineShadow));
            p.drawLine(s + 4, y + 4, R - 5, y + 4);
        }
        return;
    }
    if (placeholder)
        return;

    // Caption and shortcut.
    QFont font = p.font();
    // Bold and underline are only added to the painter's current font. Resetting to font_ after
    // the texts keeps them from leaking into the next row that PaintRows draws with the same
    // painter.
    font.setBold(e.isDefault || font.bold());
    font.setUnderline(font.underline() ||
                      (options_.Highlight == TBaseOptions::hiHyperlink && selectedLook && e.enabled));
    p.setFont(font);
    const QColor textColour = colour(!e.enabled     ? colors.DisabledText
                                     : selectedLook ? colors.HighlightText
                                                    : colors.MenuText);
    const int align = options_.Alignment == taRightJustify ? Qt::AlignRight
                      : options_.Alignment == taCenter     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    const QRect captionRect(options_.Indent + s, y + 2, captionWidth_, h);
    const QRect shortcutRect(captionWidth_ + s + options_.Indent + 10, y + 2, captionWidth_, h);
    // The shortcut is read from the live item when it has one, so a shortcut changed after the
    // entries were built still shows; otherwise it comes from the entry text.
    const QString shortcut = e.item && !e.item->ShortCut().isEmpty()
                                 ? e.item->ShortCut().toString(QKeySequence::NativeText)
                                 : e.shortcut();
    // Disabled text not selected by the keyboard is drawn twice: in DisabledShadow at (+1,+1),
    // then in the disabled colour on top.
    const bool embossText = !e.enabled && (!selected || !keyboardSelection);
    auto drawTexts = [&](const QPoint& offset, const QColor& c) {
        p.setPen(c);
        p.drawText(captionRect.translated(offset),
                   align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, e.caption());
        if (!shortcut.isEmpty())
            p.drawText(shortcutRect.translated(offset), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       shortcut);
    };
    if (embossText)
        drawTexts(QPoint(1, 1), colour(colors.DisabledShadow));
    drawTexts(QPoint(0, 0), textColour);
    p.setFont(font_);

    // Submenu arrow.
    if (e.hasSubmenu) {
        auto triangle = [&](int dx, const QColor& c) {
            // This triangle is 3 pixels wide and 6 high, pointing right, 11–14 pixels from the
            // right limit. Disabled, unselected rows get a shadow copy offset by one pixel.
            const QPoint points[3] = {
                {R - 14 + dx, y + 6 + dx}, {R - 14 + dx, y + 12 + dx}, {R - 11 + dx, y + 9 + dx}};
            p.setPen(c);
            p.setBrush(c);
            p.drawPolygon(points, 3);
            p.setBrush(Qt::NoBrush);
        };
        if (!e.enabled && !selected)
            triangle(1, colour(colors.DisabledShadow));
        triangle(0, colour(!e.enabled     ? colors.DisabledText
                           : selectedLook ? colors.HighlightText
                                          : colors.MenuText));
    }

    const QPoint picturePos(s + 5, y + 2);
    auto drawPicture = [&](const QPixmap& picture) {
        if (e.enabled)
            drawTransparentPicture(p, picturePos.x(), picturePos.y(), picture);
        else
            drawEmbossedPicture(p, picturePos.x(), picturePos.y(), picture);
    };
    // A checked row gets a sunken h×h square at s+3, filled with the checker pattern, or plain
    // menu colour when selected. The vertical line just right of it, in highlight or menu colour,
    // closes the gap to the row fill. The mark is the entry's checked picture, else the radio or
    // check-mark resource.
    if (e.checked) {
        p.setPen(colour(selectedLook ? colors.Highlight : colors.Menu));
        p.drawLine(s + h + 3, y, s + h + 3, y + h - 1);
        edge(p, QRect(s + 3, y, h, h), Edge::SunkenOuter);
        const QRect inside(s + 4, y + 1, h - 2, h - 2);
        if (selectedLook)
            p.fillRect(inside, colour(colors.Menu));
        else
            p.fillRect(inside, checkerBrush());
        QPixmap mark = checkedPicture;
        if (mark.isNull())
            mark = e.radio ? radioItemPicture() : checkMarkPicture();
        drawPicture(mark);
    } else if (!uncheckedPicture.isNull()) {
        // An unchecked picture is raised by a one-pixel edge only while its row looks selected.
        if (selectedLook) {
            if (!hasBackground)
                p.fillRect(QRect(s + 3, y, h + 1, h), colour(colors.Menu));
            edge(p, QRect(s + 3, y, h, h), Edge::RaisedInner);
        }
        drawPicture(uncheckedPicture);
    }
}
