// The decorative controls: the RTF label, the status bar that carries it, the
// advanced panel's border, bevels and wallpaper, and the hover label.
#include "controls/advancedpanel.h"
#include "controls/controlstatusbar.h"
#include "controls/mflabel.h"
#include "controls/registration.h"
#include "controls/rtflabel.h"
#include "platform/graphics.h"
#include "platform/layoutloader.h"
#include "platform/panel.h"
#include "platform/registration.h"
#include "platform/tform.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both component sets are registered before each test; the status-bar test loads its layout by
// class name.
struct Decorations : ::testing::Test {
    void SetUp() override {
        registerPlatformComponents();
        registerControlsComponents();
    }
};

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// At 96 dpi a pixel is 1440/96 = 15 twips, and at 120 dpi it is 12. The target starts one pixel in
// and is one pixel smaller per axis. For 165 x 17 at 96 dpi that gives 15, 15 and (165-1)*15 =
// 2460 by (17-1)*15 = 240. For 10 x 10 at 120 dpi it gives 12, 12 and 9*12 = 108.
TEST_F(Decorations, RtfLabelTargetRectangleIsInsetOnePixelInTwips) {
    const struct {
        QRect r;
        int dpi;
        QRect twips;
    } cases[] = {{QRect(0, 0, 165, 17), 96, QRect(15, 15, 2460, 240)},
                 {QRect(0, 0, 10, 10), 120, QRect(12, 12, 108, 108)},
                 {QRect(0, 0, 3, 2), 96, QRect(15, 15, 30, 15)}};
    for (const auto& c : cases)
        EXPECT_EQ(TRTFLabel::twipsRect(c.r, c.dpi, c.dpi), c.twips) << c.dpi;
}

TEST_F(Decorations, RtfLabelShowsRunsPlainTextAndNewTextAtTheNextPaint) {
    TCustomControl parent;
    parent.SetColor(clWhite);
    parent.resize(200, 30);
    auto* label = new TRTFLabel(&parent);
    label->setGeometry(10, 5, 165, 17);
    label->SetTransparent(true);
    label->SetRichText(
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f4\\fswiss Arial;}}{\\colortbl ;\\red0\\green0\\blue0;"
        "\\red255\\green0\\blue0;}\\f4\\fs16\\cf2\\b REEWARE\\b0\\cf1 ! ž\\par}");
    const QImage shot = parent.grab().toImage();
    EXPECT_EQ(label->PlainText(), QString::fromUtf8("REEWARE! ž"));
    // Red text, one pixel in from the label's corner at the earliest; the parent shows around it.
    bool red = false;
    // The scan covers the label's area in parent coordinates, x 10..174 and y 5..21. The smallest
    // non-white position must be at least one pixel in from the label's corner.
    int firstInkX = 1000, firstInkY = 1000;
    for (int y = 5; y < 22; ++y)
        for (int x = 10; x < 175; ++x) {
            const QColor c = at(shot, x, y);
            if (c != QColor(Qt::white)) {
                firstInkX = std::min(firstInkX, x);
                firstInkY = std::min(firstInkY, y);
            }
            red = red || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
        }
    EXPECT_TRUE(red);
    EXPECT_GE(firstInkX, 11);
    EXPECT_GE(firstInkY, 6);
    // The label is transparent, so its corner shows the parent's white.
    EXPECT_EQ(at(shot, 10, 5), QColor(Qt::white));

    // Not RTF: shown as plain text. A new text shows at the next paint only.
    label->SetRichText("just words");
    EXPECT_EQ(label->PlainText(), QString::fromUtf8("REEWARE! ž"));
    label->grab();
    EXPECT_EQ(label->PlainText(), "just words");
}

// As the form width changes, the unaligned RTF label keeps its loaded geometry, the right-aligned
// panel stays 30 wide against the right edge, and the last status panel stretches to the bar's
// right edge.
TEST_F(Decorations, ControlStatusBarKeepsUnalignedChildrenAndRealignsAlignedOnes) {
    TForm form;
    LayoutLoader::loadJson(&form, R"({"properties":{"ClientWidth":640,"ClientHeight":100},"children":[
        {"class":"TControlStatusBar","name":"S","properties":{"Height":19,"Align":"alBottom",
          "Panels":[{"Width":250},{"Width":165,"Bevel":"pbRaised"},{"Width":50,"Bevel":"pbNone"}]},
         "children":[{"class":"TRTFLabel","name":"L","properties":{"Left":256,"Top":2,"Width":165,"Height":17}},
                     {"class":"TPanel","name":"R","properties":{"Width":30,"Align":"alRight"}}]}]})",
                           "statusbar.json");
    form.show();
    auto* bar = form.findChild<TControlStatusBar*>("S");
    auto* label = form.findChild<TRTFLabel*>("L");
    auto* right = form.findChild<TPanel*>("R");
    for (int width : {640, 900, 500}) {
        form.SetClientWidth(width);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->width(), width);
        EXPECT_EQ(label->geometry(), QRect(256, 2, 165, 17));
        EXPECT_EQ(right->geometry(), QRect(width - 30, 0, 30, 19));
        EXPECT_EQ(bar->PanelRect(2).right(), width - 1); // the last panel reaches the right edge
    }
    // Panel 1's rectangle starts at 252 with panel 0 being 250 wide, and is reported as 163 x 17
    // for a declared width of 165.
    EXPECT_EQ(bar->PanelRect(1), QRect(252, 2, 163, 17));
}

// Alignment-relative sides resolve against Align. psAlignOpposite on a bottom-aligned panel means
// the top. The non-aligned sides of a left-aligned panel are top and bottom. alNone and alClient
// turn psAlignOpposite and psAlign into all sides. Explicit sides pass through unchanged.
TEST_F(Decorations, PanelSidesFollowTheAlignment) {
    using namespace Panel;
    const struct {
        kdl::TAlign align;
        TPanelSides sides;
        TPanelSides real;
    } cases[] = {
        {kdl::alBottom, psAlignOpposite, psTop},
        {kdl::alNone, psAlignOpposite, kAllSides},
        {kdl::alClient, psAlign, kAllSides},
        {kdl::alLeft, psNonAlignFirst | psNonAlignLast, psTop | psBottom},
        {kdl::alTop, psNonAlignPrev | psRight, psLeft | psRight},
        {kdl::alRight, psNonAlignNext, psBottom},
        {kdl::alTop, psLeft | psBottom, psLeft | psBottom},
    };
    for (const auto& c : cases) {
        TCustomControl parent;
        auto* panel = new TAdvancedPanel(&parent);
        panel->SetAlign(c.align);
        EXPECT_EQ(panel->EffectiveSides(c.sides), c.real) << int(c.align) << " " << int(c.sides);
    }
}

// A raised bevel of width 1 takes 1 pixel. No bevel with space 3 takes 3. A groove of width 2
// takes 4. In the last case, a lowered border on the top only and a flat-shadow bevel on the left
// only give 2 at the top and 1 at the left.
TEST_F(Decorations, PanelBorderBevelsAndSpacesTakeTheirWidths) {
    using namespace Panel;
    const struct {
        TPanelBorder border;
        TPanelBevel outer, inner;
        QMargins taken;
    } cases[] = {
        {{kAllSides, bsNone}, {kAllSides, bvRaised, 1, 0, 0}, {}, {1, 1, 1, 1}},
        {{kAllSides, bsNone}, {kAllSides, bvNone, 1, 3, 0}, {}, {3, 3, 3, 3}},
        {{kAllSides, bsNone}, {kAllSides, bvGroove, 2, 0, 0}, {}, {4, 4, 4, 4}},
        {{kAllSides, bsRound},
         {kAllSides, bvBump, 1, 1, 2},
         {kAllSides, bvLowered, 2, 0, 0},
         {13, 13, 13, 13}},
        {{psTop, bsLowered}, {psLeft, bvFlatShadow, 1, 0, 0}, {}, {1, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        TAdvancedPanel panel;
        panel.resize(60, 40);
        panel.SetBorder(c.border);
        panel.SetBevelOuter(c.outer);
        panel.SetBevelInner(c.inner);
        const QRect inner = panel.InnerRect();
        // Margins are measured from InnerRect inside a 60 x 40 panel, so the right margin is 59
        // minus the inner right edge.
        EXPECT_EQ(QMargins(inner.left(), inner.top(), 59 - inner.right(), 39 - inner.bottom()), c.taken);
    }
}

TEST_F(Decorations, PanelPixelsBorderOnTopOnlyBevelLinesSpacesAndWallpaper) {
    using namespace Panel;
    TCustomControl parent;
    parent.resize(80, 60);
    auto* panel = new TAdvancedPanel(&parent);
    panel->resize(80, 26);
    panel->SetAlign(kdl::alBottom);
    panel->SetColor(rgbColor(10, 20, 30));
    // On a bottom-aligned panel, psAlignOpposite resolves to the top side only, so only the top
    // row should show the border colour.
    panel->SetBorder({psAlignOpposite, bsFlat});
    panel->SetBevelOuter({kAllSides, bvNone, 1, 0, 0});
    parent.show();
    QCoreApplication::processEvents();
    QImage shot = panel->grab().toImage();
    const QColor dark = systemColor(SysColor::DkShadow3D), colour(10, 20, 30);
    EXPECT_EQ(at(shot, 40, 0), dark);   // top border
    EXPECT_EQ(at(shot, 0, 10), colour); // no border on the other sides
    EXPECT_EQ(at(shot, 79, 10), colour);
    EXPECT_EQ(at(shot, 40, 25), colour);

    // A raised bevel of depth 1: highlight on the left and top, shadow on the right and bottom;
    // a space outside it painted in the button face.
    panel->SetBorder({kAllSides, bsNone});
    // A space of 2 puts the bevel's highlight at x 2 and its shadow at 79 - 2 = 77, with button
    // face in the two outer pixels.
    panel->SetBevelOuter({kAllSides, bvRaised, 1, 2, 0});
    shot = panel->grab().toImage();
    const QColor face = systemColor(SysColor::BtnFace);
    EXPECT_EQ(at(shot, 0, 10), face);
    EXPECT_EQ(at(shot, 1, 10), face);
    EXPECT_EQ(at(shot, 2, 10), systemColor(SysColor::BtnHighlight));
    EXPECT_EQ(at(shot, 40, 2), systemColor(SysColor::BtnHighlight));
    EXPECT_EQ(at(shot, 77, 10), systemColor(SysColor::BtnShadow));
    EXPECT_EQ(at(shot, 40, 23), systemColor(SysColor::BtnShadow));
    EXPECT_EQ(at(shot, 40, 12), colour); // no wallpaper: the colour

    // A tiled 3 x 2 wallpaper repeats from the inner rectangle's corner.
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(qRgb(200, 0, 0));
    tile.setPixel(0, 0, qRgb(0, 200, 0));
    TPanelWallpaper wallpaper;
    wallpaper.Bitmap = TPicture{QPixmap::fromImage(tile), true, {}};
    wallpaper.Style = wpTile;
    panel->SetWallpaper(wallpaper);
    shot = panel->grab().toImage();
    const QPoint origin = panel->InnerRect().topLeft();
    // Stepping 3 right and 2 down lands on the tile's green corner in each repeat, counted from
    // the inner rectangle's top-left. The next pixel to the right is red.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(at(shot, origin.x() + 3 * k, origin.y() + 2 * k), QColor(0, 200, 0)) << k;
        EXPECT_EQ(at(shot, origin.x() + 3 * k + 1, origin.y() + 2 * k), QColor(200, 0, 0)) << k;
    }
}

// On entering, the hover font and colour replace the normal ones; on leaving, the originals come
// back, and each event fires once.
TEST_F(Decorations, HoverLabelSwapsFontAndColourAndPutsThemBack) {
    TCustomControl parent;
    auto* label = new TMFLabel(&parent);
    FontSpec yellow;
    yellow.height = -19;
    yellow.color = clYellow;
    FontSpec red = yellow;
    red.color = clRed;
    label->SetFont(yellow);
    label->SetColor(clBlue);
    label->SetFontOnMouse(red);
    label->SetColorOnMouse(clLime);
    int entered = 0, left = 0;
    QObject::connect(label, &TMFLabel::OnMouseEnter, [&](TMFLabel*) { ++entered; });
    QObject::connect(label, &TMFLabel::OnMouseExit, [&](TMFLabel*) { ++left; });
    auto enter = [&] {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(label, &e);
    };
    auto leave = [&] {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(label, &e);
    };
    enter();
    EXPECT_EQ(label->Font(), red);
    EXPECT_EQ(label->Color(), clLime);
    leave();
    EXPECT_EQ(label->Font(), yellow);
    EXPECT_EQ(label->Color(), clBlue);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
    // Turned off while the pointer is over it: the hover look stays.
    enter();
    // With hover handling turned off while the pointer is inside, the later leave no longer
    // restores the normal font and colour.
    label->SetEnabledMouseFriendy(false);
    leave();
    EXPECT_EQ(label->Font(), red);
    EXPECT_EQ(label->Color(), clLime);
}

} // namespace
