// The preview on a screen wide enough for two windows: the next-page window
// beside the preview, paging in pairs and groups of eight, the rulers.
#include "preview_fixture.h"

#include "controls/arrowbutton.h"
#include "platform/image.h"
#include "platform/label.h"
#include "preview/previewcontrols.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace previewtest;

namespace {

bool allWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

struct WidePreview : PreviewFixture {
    void SetUp() override {
        PreviewFixture::SetUp();
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().width(), 1920) << "needs the wide screen";
    }
    static QImage imageOf(TImage* image) { return image->Picture().pixmap.toImage(); }
};

TEST_F(WidePreview, TwoPagesOpenTheSecondWindowBesideWithPageTwoAndNoPaging) {
    TRichPreviewForm* f = preview(pagesOfText(2));
    ASSERT_TRUE(f);
    TPreview2* second = f->SecondWindow();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->Left(), f->Left() + f->Width());
    EXPECT_EQ(second->Caption(), "next page(s)");
    EXPECT_EQ(second->Label2->Caption(), "2");
    EXPECT_FALSE(f->ArrowButton1->Enabled());
    EXPECT_FALSE(f->ArrowButton2->Enabled());
    EXPECT_FALSE(allWhite(imageOf(second->Image1), second->Image1->rect()));
    // It has no close command; a close from outside leaves it in place.
    second->close();
    EXPECT_TRUE(second->isVisible());
    // A key in the second window hands the focus back.
    second->activateWindow();
    QTest::keyClick(second, Qt::Key_A);
    EXPECT_TRUE(QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }, 1000));
    QPointer<TPreview2> beside = second;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pageFiles().isEmpty());
    EXPECT_FALSE(beside); // gone with the preview
}

TEST_F(WidePreview, PagingInPairsShowsOddPagesHereAndEvenOnesBeside) {
    TRichPreviewForm* f = preview(pagesOfText(5));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->SecondWindow());
    QTest::keyClick(f, Qt::Key_PageUp);
    EXPECT_EQ(f->CurrentPageIndex(), 2);
    EXPECT_EQ(f->Edit1->Text().trimmed(), "3");
    EXPECT_EQ(f->SecondWindow()->Label2->Caption(), "4");
    QTest::keyClick(f, Qt::Key_End);
    EXPECT_EQ(f->CurrentPageIndex(), 4);
    EXPECT_FALSE(f->SecondWindow()->Label2->isVisibleTo(f->SecondWindow()));
}

TEST_F(WidePreview, CompactWithNinePagesEndShowsPageNineAloneTopLeft) {
    TRichPreviewForm* f = preview(pagesOfText(9));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->SecondWindow());
    f->CheckBox1->click();
    ASSERT_TRUE(f->Compact());
    EXPECT_EQ(f->SecondWindow()->Label2->Caption(), "5-8");
    QTest::keyClick(f, Qt::Key_End);
    EXPECT_EQ(f->CurrentPageIndex(), 8);
    EXPECT_EQ(f->Edit1->Text().trimmed(), "9");
    const QImage here = imageOf(f->Image1);
    const int w2 = qRound(here.width() * 0.5), h2 = qRound(here.height() * 0.5);
    EXPECT_FALSE(allWhite(here, QRect(0, 0, w2, h2)));
    EXPECT_TRUE(allWhite(here, QRect(w2, 0, here.width() - w2, here.height())));
    EXPECT_TRUE(allWhite(here, QRect(0, h2, w2, here.height() - h2)));
    const QImage beside = imageOf(f->SecondWindow()->Image1);
    EXPECT_TRUE(allWhite(beside, beside.rect()));
    EXPECT_FALSE(f->SecondWindow()->Label2->isVisibleTo(f->SecondWindow()));
}

TEST_F(WidePreview, TheA4RulerHasTwentyOneDivisionsOfTenMillimetres) {
    TRichPreviewForm* f = preview(pagesOfText(1));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->Caption(), QString::fromUtf8("Náhled"));
    EXPECT_EQ(f->Label5->Caption(), "mm");
    const QImage shot = f->ClientWidget()->grab().toImage();
    const int left = f->ScrollBox1->x(), width = f->Image1->width();
    // Ticks cross row 7 (between 5 and 16) in black; count them along the ruler.
    int ticks = 0;
    QList<int> at;
    for (int x = left; x < std::min(shot.width(), left + width + 60); ++x)
        if (shot.pixel(x, 7) == qRgb(0, 0, 0))
            ++ticks, at << x;
    const TRichPreviewForm::RulerScale s = TRichPreviewForm::rulerScale(210, 0, width);
    EXPECT_EQ(s.divisions, 21);
    EXPECT_EQ(s.value, 10);
    // Ticks 0 .. 21 lie on the window, evenly spaced from the page area's left edge
    // (the one after the last division falls past the window's edge).
    ASSERT_EQ(ticks, 22);
    for (int i = 0; i < ticks; ++i)
        EXPECT_EQ(at[i], left + i * s.spacing);
}

} // namespace
