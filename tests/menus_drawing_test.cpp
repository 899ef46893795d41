// How decorated menus measure and paint: rows, separators, marks, pictures
// found by name, disabled pictures, highlight styles, the title band, and
// the option objects that drive them.
#include "menus/menudrawing.h"
#include "menus/menuitembitmaps.h"
#include "menus/menuoptions.h"
#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/menuitems.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns the raw system colour, which some paints write as is, so pixels can be compared with it
// directly.
QColor sys(int index) {
    return systemColor(index);
}
// The resolved menu background colour; pixels that nothing paints over are expected to show it.
QColor menuColour() {
    return resolveColor(sysColor(SysColor::Menu));
}

// A menu whose children are made from captions; "-" is a separator.
struct Items {
    TMenu menu;
    // The object name defaults to "Item" plus the menu's child count, taken after the item has
    // been created with the menu as its parent.
    TMenuItem* add(const QString& caption, const QString& name = {}) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        item->setObjectName(name.isEmpty() ? QStringLiteral("Item%1").arg(menu.children().size()) : name);
        return item;
    }
};

// Keeps the layout alive next to its image, so a test can ask for rows, widths and hits of the
// same drawing it inspects.
struct Drawn {
    std::unique_ptr<MenuLayout> layout;
    QImage image;
};

QFont popupFont() {
    return makeFont(FontSpec{});
}

// Builds a layout from the menu's entries, makes an RGB32 image of exactly the layout's size and
// paints every row into it. A selected value of -1 selects no row, keyboard says the selection
// came from the keyboard, and firstLevel false draws the menu as a submenu.
Drawn draw(const TMenu& menu, const TBaseOptions& options = {}, int selected = -1, bool keyboard = false,
           bool firstLevel = true, QFont font = popupFont()) {
    Drawn d;
    d.layout = std::make_unique<MenuLayout>(options, font, menuEntries(&menu), firstLevel);
    d.image = QImage(d.layout->Size(), QImage::Format_RGB32);
    d.layout->PaintAll(d.image, selected, keyboard);
    return d;
}

QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Converting to RGB32 makes its pixel values comparable with the RGB32 image the layout paints.
QImage pictureImage(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

// Every pixel of `picture` except its key colour shows at (x, y) of `image`.
void expectPictureAt(const QImage& image, int x, int y, const QPixmap& picture) {
    const QImage pic = pictureImage(picture);
    ASSERT_FALSE(pic.isNull());
    // The lower-left pixel is taken as the key colour, the one a picture leaves transparent when
    // drawn.
    const QRgb key = pic.pixel(0, 15);
    int shown = 0;
    // Only a 16×16 area is compared, so pictures are expected to be 16 pixels square.
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            if (pic.pixel(px, py) != key) {
                ++shown;
                EXPECT_EQ(image.pixel(x + px, y + py), pic.pixel(px, py)) << px << "," << py;
            }
    // Fails a picture made entirely of key colour, which would otherwise pass without checking
    // anything.
    EXPECT_GT(shown, 0);
}

} // namespace

TEST(MenuOptions, DefaultsAndAssign) {
    TOptions o;
    EXPECT_EQ(o.ItemHeight, 19);
    EXPECT_EQ(o.SeparatorHeight, 11);
    EXPECT_EQ(o.Indent, 27);
    EXPECT_EQ(o.Timeout, 20);
    EXPECT_EQ(o.OpenAnimation, TOptions::anSmart);
    EXPECT_EQ(o.Title.Width, 50);
    EXPECT_EQ(o.Title.ColorEnd, clNavy);
    EXPECT_EQ(o.Title.Font.name, "Arial");
    EXPECT_TRUE(o.Title.Font.bold);
    EXPECT_EQ(o.Colors.Highlight, sysColor(SysColor::Highlight));

    TOptions other;
    other.ItemHeight = 25;
    other.Title.Text = "band";
    other.Colors.Line = clRed;
    other.Timeout = 7;
    other.TireAwayable = true;
    // Assign copies every field set above except TireAwayable, which keeps the target's false.
    o.Assign(other);
    EXPECT_EQ(o.ItemHeight, 25);
    EXPECT_EQ(o.Title.Text, "band");
    EXPECT_EQ(o.Colors.Line, clRed);
    EXPECT_EQ(o.Timeout, 7);
    EXPECT_FALSE(o.TireAwayable) << "TireAwayable is not copied";
}

TEST(MenuOptions, SubmenuOptionsNeedAnItemWithChildren) {
    Items items;
    TMenuItem* leaf = items.add("Leaf", "Leaf1");
    TMenuItem* parent = items.add("&Parent", "Parent1");
    // Giving the parent a child is what lets SetMenuItem accept it.
    new TMenuItem(parent);
    TSubmenuOptions o;
    o.SetMenuItem(parent);
    // The & accelerator marker is dropped, so "&Parent" shows as "Parent".
    EXPECT_EQ(o.DisplayName(), "Parent");
    try {
        // The rejection is thrown as an Exception whose message names the item by its object name,
        // "Leaf1".
        o.SetMenuItem(leaf);
        FAIL() << "an item without children was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Leaf1 doesn't contains any submenu items");
    }
    EXPECT_EQ(o.MenuItem(), parent) << "the previous item stays";

    // A taller font raises the rows; a smaller one leaves them.
    FontSpec big;
    // The font's height is a negative number, as the pixel height of a FontSpec. A 15-pixel font
    // raises ItemHeight from 19 to 23, and the later 8-pixel font leaves it at 23 rather than
    // lowering it.
    big.height = -15;
    o.SetFont(big);
    EXPECT_EQ(o.ItemHeight, 23);
    FontSpec small;
    small.height = -8;
    o.SetFont(small);
    EXPECT_EQ(o.ItemHeight, 23);
}

TEST(MenuOptions, EffectiveOptionsAreTheLastEntryForTheItem) {
    Items items;
    TMenuItem* parent = items.add("Parent");
    new TMenuItem(parent);
    TOptions options;
    TSubMenus subs;
    // With no submenu entries, or for a null item, the shared options object itself is returned.
    EXPECT_EQ(&effectiveOptions(options, subs, parent), &options);
    subs.Add().SetMenuItem(parent);
    subs[0].ItemHeight = 30;
    subs.Add().SetMenuItem(parent);
    subs[1].ItemHeight = 40;
    // Two entries name the same parent, and the later one (40) wins over the earlier (30).
    EXPECT_EQ(effectiveOptions(options, subs, parent).ItemHeight, 40);
    EXPECT_EQ(&effectiveOptions(options, subs, nullptr), &options);
}

TEST(MenuDrawing, MeasuresRowsAndTheWindow) {
    Items items;
    items.add("Alpha");
    items.add("-");
    items.add("Beta");
    TBaseOptions o;
    const Drawn d = draw(items.menu, o);
    // Default rows are 19 high and the separator is 11 (SeparatorHeight).
    EXPECT_EQ(d.layout->RowHeight(0), 19);
    EXPECT_EQ(d.layout->RowHeight(1), 11);
    EXPECT_EQ(d.layout->ContentHeight(), 19 + 11 + 19);
    // The window adds 3 pixels above and 3 below the 49 pixels of rows; other tests find the first
    // row at y = 3.
    EXPECT_EQ(d.image.height(), 49 + 6);
    // Indent 27 is added on both sides, plus 10 more.
    EXPECT_EQ(d.image.width(), d.layout->ContentWidth() + 27 * 2 + 10);

    o.ItemSpace = 2;
    o.Title.Visible = true;
    o.Title.Width = 20;
    const Drawn spaced = draw(items.menu, o);
    // ItemSpace is added once above the first row and once after each row: 2 + 21 + 13 + 21 = 57.
    EXPECT_EQ(spaced.layout->ContentHeight(), 2 + (19 + 2) + (11 + 2) + (19 + 2));
    // A visible band adds its Width (20) to the content width.
    EXPECT_EQ(spaced.layout->ContentWidth(), d.layout->ContentWidth() + 20) << "the band makes room";
    const Drawn submenu = draw(items.menu, o, -1, false, false);
    EXPECT_EQ(submenu.layout->ContentWidth(), d.layout->ContentWidth() + 20) << "also in a submenu";
    // In ItemAt's coordinates the band covers x up to 20, so the point (20, 10) hits no row.
    EXPECT_EQ(submenu.layout->ItemAt({20, 10}), -1) << "the band is no row";
}

// The italic font is passed to draw, yet the widths match a non-italic font: bold for the default
// item and plain otherwise.
TEST(MenuDrawing, DefaultItemsAreMeasuredBoldOthersPlain) {
    QFont italic = popupFont();
    italic.setItalic(true);
    QFont bold = italic, plain = italic;
    bold.setItalic(false);
    bold.setBold(true);
    plain.setItalic(false);
    const QString caption = "Wwwwww wwwwwwww";
    const struct {
        const char* name;
        bool firstDefault;
        QFont expected;
    } cases[] = {{"default item measured bold", true, bold}, {"plain item measured plain", false, plain}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Items items;
        items.add(caption)->SetDefault(c.firstDefault);
        items.add("x");
        const Drawn d = draw(items.menu, {}, -1, false, true, italic);
        // CaptionWidth follows the widest caption, so the short "x" row does not change it.
        EXPECT_EQ(d.layout->CaptionWidth(), QFontMetrics(c.expected).horizontalAdvance(caption));
    }
}

// Rows are hit from y = 1. With plain options Alpha spans 1–19, the separator 20–30 and Beta
// 31–49, so 0 and 50 miss. With ItemSpace 2 the leading space takes 1–2, Alpha 3–21, the gap after
// it 22–23 and the separator starts at 24.
TEST(MenuDrawing, ItemAtCountsFromTheTopWithoutTheBorder) {
    Items items;
    items.add("Alpha");
    items.add("-");
    items.add("Beta");
    TBaseOptions plain, spaced, banded;
    spaced.ItemSpace = 2;
    banded.Title.Visible = true;
    banded.Title.Width = 20;
    const struct {
        const char* name;
        const TBaseOptions& options;
        QPoint point;
        int row;
    } cases[] = {
        {"top edge", plain, {40, 0}, -1},          {"first row", plain, {40, 1}, 0},
        {"first row's end", plain, {40, 19}, 0},   {"separator", plain, {40, 20}, 1},
        {"last row", plain, {40, 49}, 2},          {"below the rows", plain, {40, 50}, -1},
        {"inside the space", spaced, {40, 2}, -1}, {"first spaced row", spaced, {40, 21}, 0},
        {"gap after a row", spaced, {40, 22}, -1}, {"separator after the gap", spaced, {40, 24}, 1},
        {"over the band", banded, {20, 10}, -1},   {"beside the band", banded, {21, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d = draw(items.menu, c.options);
        EXPECT_EQ(d.layout->ItemAt(c.point), c.row);
    }
    Items none;
    // An empty menu has no row to hit at any point.
    EXPECT_EQ(draw(none.menu).layout->ItemAt({40, 10}), -1);
}

TEST(MenuDrawing, SeparatorLinesAndTheirAbsence) {
    Items items;
    items.add("Alpha");
    items.add("-");
    items.add("Beta");
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        TBaseOptions o;
        o.SeparatorVisible = visible;
        // The separator row is passed as the keyboard selection, to show that selecting it changes
        // nothing.
        const Drawn d = draw(items.menu, o, 1, true);
        // The separator row starts below the 3-pixel border and the 19-pixel first row, at 22. Its
        // two-pixel line lies 3 and 4 pixels further down.
        const int y = 3 + 19, W = d.image.width();
        // Samples the line at its left end, middle and right end; it runs from x = 4 to W − 5.
        for (int x : {4, W / 2, W - 5}) {
            EXPECT_EQ(at(d.image, x, y + 3), visible ? sys(SysColor::BtnShadow) : menuColour()) << x;
            EXPECT_EQ(at(d.image, x, y + 4), visible ? sys(SysColor::BtnHighlight) : menuColour()) << x;
        }
        EXPECT_EQ(at(d.image, W - 4, y + 3), menuColour()) << "the line stops 4 pixels from the edge";
        EXPECT_EQ(at(d.image, 3, y + 3), menuColour());
        // Never drawn selected, even when asked to.
        EXPECT_EQ(at(d.image, 10, y + 7), menuColour());
    }
}

TEST(MenuDrawing, HighlightStylesOfTheSelectedRow) {
    Items items;
    items.add("Alpha");
    items.add("Beta");
    const QColor highlight = resolveColor(sysColor(SysColor::Highlight));
    // Row 0 starts below the 3-pixel border.
    const int y = 3;
    const struct {
        TBaseOptions::THighlight style;
        QPoint point;
        QColor expected;
    } cases[] = {
        {TBaseOptions::hiDefault, {3, y}, highlight},
        {TBaseOptions::hiDefault, {10, y + 10}, highlight},
        {TBaseOptions::hiHyperlink, {10, y + 10}, highlight},
        {TBaseOptions::hiRectangle, {4, y + 10}, highlight},
        {TBaseOptions::hiRectangle, {10, y + 10}, menuColour()},
        {TBaseOptions::hiBevelLowered, {4, y + 10}, sys(SysColor::BtnShadow)},
        {TBaseOptions::hiBevelLowered, {5, y + 10}, sys(SysColor::DkShadow3D)},
        {TBaseOptions::hiBevelRaised, {4, y + 10}, sys(SysColor::Light3D)},
        {TBaseOptions::hiBevelRaised, {5, y + 10}, sys(SysColor::BtnHighlight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString("style %1 at %2,%3").arg(c.style).arg(c.point.x()).arg(c.point.y()).toStdString());
        TBaseOptions o;
        o.Highlight = c.style;
        const Drawn d = draw(items.menu, o, 0);
        EXPECT_EQ(at(d.image, c.point.x(), c.point.y()), c.expected);
        EXPECT_EQ(at(d.image, 10, y + 19 + 10), menuColour()) << "the other row is plain";
    }
}

TEST(MenuDrawing, DisabledRowsLookSelectedOnlyWhenChosenByKeyboard) {
    Items items;
    items.add("Alpha")->SetEnabled(false);
    const QColor highlight = resolveColor(sysColor(SysColor::Highlight));
    // A disabled row is highlighted when the keyboard selects it, but a mouse selection of the
    // same row leaves the menu colour.
    EXPECT_EQ(at(draw(items.menu, {}, 0, true).image, 10, 10), highlight);
    EXPECT_EQ(at(draw(items.menu, {}, 0, false).image, 10, 10), menuColour());
}

TEST(MenuDrawing, CheckedItemsShowTheirMarkInASunkenBoxOnTheChecker) {
    const struct {
        bool radio;
        QPixmap mark;
    } cases[] = {{false, checkMarkPicture()}, {true, radioItemPicture()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio ? "radio" : "check");
        Items items;
        TMenuItem* item = items.add("Zz", "Zz1");
        item->SetRadioItem(c.radio);
        item->SetChecked(true);
        const Drawn d = draw(items.menu);
        // The sunken box is a square as wide as the 19-pixel row, starting at (3, 3) and ending at
        // x = 21 and y = 21.
        const int y = 3, h = 19;
        EXPECT_EQ(at(d.image, 3, y), sys(SysColor::BtnShadow)) << "sunken: dark top-left";
        EXPECT_EQ(at(d.image, 3 + h - 1, y + 5), sys(SysColor::BtnHighlight)) << "light right edge";
        EXPECT_EQ(at(d.image, 8, y + h - 1), sys(SysColor::BtnHighlight)) << "light bottom edge";
        // The checker: light where x and y have the same parity.
        EXPECT_EQ(at(d.image, 4, 4), sys(SysColor::BtnHighlight));
        EXPECT_EQ(at(d.image, 4, 5), sys(SysColor::BtnFace));
        EXPECT_EQ(at(d.image, 7, 4), sys(SysColor::BtnFace));
        EXPECT_EQ(at(d.image, 20, 4), sys(SysColor::BtnHighlight));
        // The mark itself is drawn at x = 5, two pixels below the row top.
        expectPictureAt(d.image, 5, y + 2, c.mark);
    }
}

TEST(MenuDrawing, PicturesAreFoundByNameOrCaption) {
    const struct {
        const char* text;
        const char* resource;
        bool exists;
    } cases[] = {
        {"Copy1", "MNU_COPY", true},
        {"&Copy", "MNU_COPY", true},
        {"Print Preview", "MNU_PRINTPREVIEW", true},
        {"Kopírovat", "MNU_KOPROVAT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // In these cases the resource name is "MNU_" followed by the upper-cased text with the &
        // marker, spaces, the trailing digit and the non-ASCII letter left out.
        EXPECT_EQ(pictureResourceName(QString::fromUtf8(c.text)), c.resource);
        // Only the first three names have a picture; "MNU_KOPROVAT" finds none.
        EXPECT_EQ(!pictureByName(QString::fromUtf8(c.text)).isNull(), c.exists);
    }
    Items items;
    // The first item is matched through its object name (its caption is "Kopie"), the second
    // through its caption (its name is "Xyz1").
    items.add("Kopie", "Copy1");
    items.add("&Print Preview", "Xyz1");
    const Drawn d = draw(items.menu);
    expectPictureAt(d.image, 5, 3 + 2, pictureByName("COPY"));
    // The second picture sits in the next row, 19 pixels lower.
    expectPictureAt(d.image, 5, 3 + 19 + 2, pictureByName("PRINTPREVIEW"));
}

TEST(MenuDrawing, AboutItemsShowTheApplicationIcon) {
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    // Blackening the lower-left pixel makes black the icon's key colour.
    icon.setPixel(0, 15, qRgb(0, 0, 0));
    const QIcon before = QApplication::windowIcon();
    // The icon is put back right after drawing, so later tests see the previous window icon.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    Items items;
    // An item named "About1" shows the application's window icon, whatever its caption.
    items.add("O programu...", "About1");
    const Drawn d = draw(items.menu);
    QApplication::setWindowIcon(before);
    // The icon is drawn at (5, 5), so its centre is at (13, 13) and its lower-right pixel at (20,
    // 20).
    EXPECT_EQ(at(d.image, 5 + 8, 5 + 8), QColor(Qt::red));
    EXPECT_EQ(at(d.image, 5 + 15, 5 + 15), QColor(Qt::red));
    EXPECT_EQ(at(d.image, 5, 5 + 15), menuColour()) << "the lower-left colour is transparent";
}

TEST(MenuDrawing, DisabledPicturesShowOnlyTheirDarkPixelsEmbossed) {
    QImage pic(16, 16, QImage::Format_RGB32);
    // Magenta fills the lower-left pixel too, so it is this picture's key colour.
    pic.fill(qRgb(255, 0, 255));
    pic.setPixel(3, 3, qRgb(0, 0, 0));        // dark
    pic.setPixel(8, 8, qRgb(255, 255, 0));    // light: left out
    pic.setPixel(12, 2, qRgb(132, 128, 132)); // the darkest light limit: still dark
    Items items;
    TMenuItem* item = items.add("Zz", "Zz1");
    // The pictures are set directly on the entry; the item is not checked.
    setEntryPictures(item, {QPixmap(), QPixmap::fromImage(pic)});
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        item->SetEnabled(enabled);
        const Drawn d = draw(items.menu);
        const int x = 5, y = 5;
        if (enabled) {
            EXPECT_EQ(at(d.image, x + 8, y + 8), QColor(255, 255, 0));
            EXPECT_EQ(at(d.image, x + 3, y + 3), QColor(0, 0, 0));
            EXPECT_EQ(at(d.image, x, y), menuColour()) << "the key colour is transparent";
        } else {
            // A dark pixel becomes a shadow pixel with a light pixel one step down and right,
            // giving the embossed look. Light pixels and the key colour are both left out.
            EXPECT_EQ(at(d.image, x + 3, y + 3), sys(SysColor::BtnShadow));
            EXPECT_EQ(at(d.image, x + 4, y + 4), sys(SysColor::BtnHighlight));
            // (132, 128, 132) still counts as dark, so it is embossed as well.
            EXPECT_EQ(at(d.image, x + 12, y + 2), sys(SysColor::BtnShadow));
            EXPECT_EQ(at(d.image, x + 8, y + 8), menuColour());
            EXPECT_EQ(at(d.image, x, y), menuColour());
        }
    }
}

TEST(MenuDrawing, ShortcutTextIsClippedToTheCaptionColumnWidth) {
    Items items;
    TMenuItem* item = items.add("A");
    item->SetShortCutText("Ctrl+Shift+F12");
    const Drawn d = draw(items.menu);
    const int cw = d.layout->CaptionWidth();
    // The shortcut column starts after the caption column, Indent 27 and a further 10 pixels.
    const int shortcutX = cw + 27 + 10;
    // Checks that the image reaches past the clipped column, so any ink drawn beyond the column's
    // width would be seen.
    ASSERT_GT(d.image.width() - 4, shortcutX + cw + 5) << "the shortcut is wider than the caption";
    bool inkInside = false;
    for (int y = 3; y < 3 + 19; ++y) {
        // Right of the column up to the 4-pixel right border, every pixel of the row must keep the
        // menu colour.
        for (int x = shortcutX + cw; x < d.image.width() - 4; ++x)
            ASSERT_EQ(at(d.image, x, y), menuColour()) << x << "," << y;
        for (int x = shortcutX; x < shortcutX + cw; ++x)
            inkInside |= at(d.image, x, y) != menuColour();
    }
    EXPECT_TRUE(inkInside) << "the shortcut is drawn in its column";
}

TEST(TitleBand, FlatWhenBothColoursAreEqual) {
    QImage image(40, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TTitle t;
    t.Visible = true;
    t.Width = 20;
    t.ColorBegin = t.ColorEnd = clRed;
    drawTitleBand(image, t);
    // The band is drawn 2 pixels in from the left, top and bottom: Width 20 covers x 2–21 and y
    // 2–97 of the 100-pixel image.
    for (int y = 2; y < 98; ++y)
        for (int x = 2; x < 22; ++x)
            ASSERT_EQ(at(image, x, y), QColor(255, 0, 0)) << x << "," << y;
    EXPECT_EQ(at(image, 22, 50), QColor(Qt::white));
    EXPECT_EQ(at(image, 1, 50), QColor(Qt::white));
    EXPECT_EQ(at(image, 10, 98), QColor(Qt::white));
}

TEST(TitleBand, BlackToRedRunsFromRedAtTheTopToNearBlack) {
    // A band 256 pixels high: one strip per row.
    QImage image(40, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    TTitle t;
    t.Visible = true;
    t.Width = 30;
    t.ColorBegin = clBlack;
    t.ColorEnd = clRed;
    drawTitleBand(image, t);
    // Each channel: End + round(i × (Begin − End + 1) / 256), so green and blue creep up to 1.
    const struct {
        int strip, red, other;
    } rows[] = {{0, 255, 0}, {1, 254, 0}, {128, 128, 0}, {129, 127, 1}, {254, 3, 1}, {255, 2, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.strip);
        // The band is 30 wide, so x = 2 and x = 31 are its first and last columns.
        EXPECT_EQ(at(image, 2, 2 + r.strip), QColor(r.red, r.other, r.other));
        EXPECT_EQ(at(image, 31, 2 + r.strip), QColor(r.red, r.other, r.other));
    }
    // Right-aligned band at the other edge.
    t.Align = TTitle::alRight;
    image.fill(Qt::white);
    drawTitleBand(image, t);
    // Right-aligned, the band ends 2 pixels from the right edge. It covers x 8–37, so x = 8 is red
    // and x = 7 is still white.
    EXPECT_EQ(at(image, 40 - 32, 2), QColor(255, 0, 0));
    EXPECT_EQ(at(image, 40 - 33, 2), QColor(Qt::white));
}

TEST(TitleBand, TextPositionFollowsAlignmentDirectionAndPicture) {
    // Band 30 × 200, text 40 wide and 20 high, picture 10 high, space 3.
    const int h = 200, T = 40, B = 10, S = 3;
    const struct {
        bool up;
        kdl::TAlignment alignment;
        TTitle::TTitleBitmapAlign picture;
        int y;
    } cases[] = {
        {true, taLeftJustify, TTitle::baUp, h - S},
        {true, taLeftJustify, TTitle::baDown, h - S - B},
        {true, taRightJustify, TTitle::baUp, B + T + S},
        {true, taRightJustify, TTitle::baDown, T + S},
        {true, taCenter, TTitle::baCenter, (T + h) / 2 + S},
        {false, taLeftJustify, TTitle::baDown, h - T - B - S},
        {false, taLeftJustify, TTitle::baCenter, h - T - S},
        {false, taRightJustify, TTitle::baUp, B + S},
        {false, taRightJustify, TTitle::baDown, h - B - T - S},
        {false, taRightJustify, TTitle::baCenter, h - T - S},
        {false, taCenter, TTitle::baUp, (h - T) / 2 + S},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString("up %1 alignment %2 picture %3").arg(c.up).arg(c.alignment).arg(c.picture).toStdString());
        TTitle t;
        t.Direction = c.up;
        t.Alignment = c.alignment;
        t.BitmapAlignment = c.picture;
        t.Space = S;
        // Arguments: band size 30 × h, text width T, text height 20 and picture height B. With
        // Direction up and left justification the text starts S above the bottom (197), and 10
        // higher (187) when the picture sits at the bottom.
        const QPoint origin = titleTextOrigin(t, QSize(30, h), T, 20, B);
        EXPECT_EQ(origin.y(), c.y);
        // Upward text is placed at (30 − 20) / 2 − 2 = 3, downward text at (20 + 30) / 2 + 2 = 27.
        EXPECT_EQ(origin.x(), c.up ? (30 - 20) / 2 - 2 : (20 + 30) / 2 + 2);
    }
}

TEST(MenuItemBitmaps, PicturesFromBitmapsAndResources) {
    Items items;
    TMenuItem* item = items.add("Zz");
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    TMenuItemBitmaps b;
    b.SetMenuItem(item);
    b.SetUncheckedBitmap(red);
    EXPECT_EQ(entryPictures(item).unchecked.toImage(), red.toImage());
    EXPECT_TRUE(entryPictures(item).checked.isNull());
    // In single-bitmap mode the checked state shows the unchecked picture.
    b.SetSingleBitmap(true);
    EXPECT_EQ(entryPictures(item).checked.toImage(), red.toImage()) << "one picture for both states";
    // In single-bitmap mode a checked bitmap also becomes the unchecked picture.
    b.SetCheckedBitmap(blue);
    EXPECT_EQ(entryPictures(item).unchecked.toImage(), blue.toImage());

    // Disabling clears both entry pictures; enabling again puts the checked bitmap back.
    b.SetEnabled(false);
    EXPECT_TRUE(entryPictures(item).checked.isNull());
    EXPECT_TRUE(entryPictures(item).unchecked.isNull());
    b.SetEnabled(true);
    EXPECT_EQ(entryPictures(item).checked.toImage(), blue.toImage());

    b.SetSingleBitmap(false);
    // A resource name loads its picture; "CHECKMARK" gives the check-mark picture.
    b.SetCheckedBmpResource("CHECKMARK");
    EXPECT_EQ(entryPictures(item).checked.toImage(), checkMarkPicture().toImage());
    EXPECT_EQ(b.CheckedBmpResource(), "CHECKMARK");
    b.SetCheckedBitmap(red);
    EXPECT_TRUE(b.CheckedBmpResource().isEmpty()) << "a bitmap replaces the resource name";

    QStringList shown;
    // The messenger is swapped for one that records messages, and the previous one is put back
    // after the call.
    const auto previous = TApplication::setMessenger(
        [&](const QString& title, const QString& message) { shown << title + ": " + message; });
    // The bad name is reported as an error message, and the item ends with no unchecked picture.
    b.SetUncheckedBmpResource("#12x");
    TApplication::setMessenger(previous);
    EXPECT_EQ(shown, QStringList{"Error: '#12x' is not a valid resource name"});
    EXPECT_TRUE(entryPictures(item).unchecked.isNull());
}

TEST(MenuDrawing, BackgroundPictureShowsBehindUnselectedRows) {
    QImage bg(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            bg.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    Items items;
    items.add("Alpha");
    items.add("Beta");
    TBaseOptions o;
    o.Background = QPixmap::fromImage(bg);
    const Drawn d = draw(items.menu, o, 0);
    const int y1 = d.layout->RowTop(1);
    // Image x 10 shows background x 7 at the same y, so the picture is shifted 3 pixels right but
    // not down.
    EXPECT_EQ(at(d.image, 10, y1 + 5), QColor(bg.pixel(7, y1 + 5))) << "copied from the background's (0, y)";
    EXPECT_EQ(at(d.image, 10, 3 + 5), resolveColor(sysColor(SysColor::Highlight)))
        << "the selected row is filled";

    o.FitToBackground = true;
    const Drawn fitted = draw(items.menu, o);
    // With FitToBackground the layout takes its size from the picture. The content is 300 − (27 ×
    // 2 + 4) = 242 wide and 297 high, and the image is 306 × 303.
    EXPECT_EQ(fitted.layout->ContentWidth(), 300 - (27 * 2 + 4));
    EXPECT_EQ(fitted.layout->ContentHeight(), 300 - 3);
    EXPECT_EQ(fitted.image.size(), QSize(300 + 6, 300 + 3));
}

TEST(MenuDrawing, ASelectedRowRaisesItsPictureCell) {
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(qRgb(255, 0, 255));
    Items items;
    setEntryPictures(items.add("Zz", "Zz1"), {QPixmap(), QPixmap::fromImage(pic)});
    items.add("Other");
    const Drawn d = draw(items.menu, {}, 0);
    const int y = 3, h = 19;
    // On the selected row the picture cell is raised: a light left edge at x = 3, and dark right
    // (x = 21) and bottom (y = 21) edges.
    EXPECT_EQ(at(d.image, 3, y + 5), sys(SysColor::BtnHighlight));
    EXPECT_EQ(at(d.image, 3 + h - 1, y + 5), sys(SysColor::BtnShadow));
    EXPECT_EQ(at(d.image, 10, y + h - 1), sys(SysColor::BtnShadow));
    EXPECT_EQ(at(d.image, 3 + h, y + 5), menuColour()) << "the cell stays in the menu colour";
    // The row's highlight starts only after the cell.
    EXPECT_EQ(at(d.image, 3 + h + 2, y + 5), resolveColor(sysColor(SysColor::Highlight)));
    const Drawn plain = draw(items.menu, {}, 1);
    EXPECT_EQ(at(plain.image, 3, y + 5), menuColour()) << "unselected: no border";
}
