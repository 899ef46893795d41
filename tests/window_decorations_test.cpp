// The title bars of the program's two windows: the main window's twenty
// pieces over a gradient from black, in their colours while the window is
// active and all in the inactive caption text colour while it is not, the
// maker's letters giving way first as the window narrows; the About window's
// nine pieces in the small title bar without buttons or icon.
#include "app/aboutform.h"
#include "app/mainform.h"
#include "app/registration.h"
#include "controls/gradientcaption.h"
#include "platform/graphics.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QColor kRed(255, 0, 0), kLime(0, 255, 0), kYellow(255, 255, 0), kFuchsia(255, 0, 255),
    kAqua(0, 255, 255);

int countColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return n;
}

struct Decorations : ::testing::Test {
    void SetUp() override { registerAllComponents(); }
    static TGradientCaption* captionOf(TForm* form) {
        return form->findChild<TGradientCaption*>("GradientCaption1");
    }
    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

TEST_F(Decorations, MainWindowShowsItsPiecesActiveAndInactive) {
    TForm1 form;
    TGradientCaption* caption = captionOf(&form);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Captions()->Count(), 20);
    EXPECT_EQ(caption->StartColor(), clBlack);
    EXPECT_TRUE(caption->GradientInactive());
    EXPECT_EQ(form.accessibleName(), QString::fromUtf8("Tolar-dev projekt KOLEM DOKOLA LÁTEK - program engine by Oto Tolar"));
    EXPECT_TRUE(form.windowTitle().isEmpty());

    activate(&form);
    ASSERT_TRUE(caption->WindowActive());
    QImage bar = form.grab().toImage().copy(caption->CaptionRect());
    ASSERT_EQ(bar.height(), 18);
    // The icon comes first, then the pieces two pixels further.
    EXPECT_EQ(caption->LastRuns().size(), 20);
    EXPECT_EQ(caption->LastRuns()[0].x, 18 + 2);
    for (const QColor& c : {kRed, kLime, kYellow, kFuchsia, kAqua})
        EXPECT_GT(countColour(bar, c), 0) << c.name().toStdString();

    QWidget other;
    activate(&other);
    EXPECT_FALSE(caption->WindowActive());
    bar = form.grab().toImage().copy(caption->CaptionRect());
    for (const QColor& c : {kRed, kLime, kYellow, kFuchsia, kAqua})
        EXPECT_EQ(countColour(bar, c), 0) << c.name().toStdString();
    const QColor inactiveText = systemColor(SysColor::InactiveCaptionText);
    for (const TCaptionRun& run : caption->LastRuns())
        EXPECT_EQ(run.color, inactiveText) << run.text.toStdString();
    EXPECT_GT(countColour(bar, inactiveText), 0);
    // From black at the left (a fifth into the gradient) to the inactive caption colour at the right.
    const QColor right = bar.pixel(bar.width() - 1, 9), left = bar.pixel(0, 9);
    EXPECT_EQ(right, systemColor(SysColor::GradientInactiveCaption));
    EXPECT_LT(left.red(), 60);

    activate(&form);
    bar = form.grab().toImage().copy(caption->CaptionRect());
    EXPECT_GT(countColour(bar, kYellow), 0);
}

TEST_F(Decorations, NarrowingTheMainWindowDropsTheMakersLettersFirst) {
    TForm1 form;
    TGradientCaption* caption = captionOf(&form);
    const TCaptionPieceList* pieces = caption->Captions();
    int needed = 2;
    for (int i = 0; i < pieces->Count(); ++i)
        needed += pieces->Items(i)->TextWidth();
    const int outside = form.width() - (caption->CaptionRect().width() - 18 - 2); // frame, buttons, icon, margin
    int dropped = 0;
    for (int k : {0, 1, 2, 8, 9, 10, 11, 12}) {
        for (; dropped < k; ++dropped)
            needed -= pieces->Items(dropped)->TextWidth();
        form.resize(outside + needed, form.height());
        caption->ComposeTitleBar();
        ASSERT_EQ(caption->LastRuns().size(), 20 - k) << k;
        EXPECT_EQ(caption->LastRuns()[0].text, pieces->Items(k)->Caption()) << k;
        // One pixel less and the next piece goes too.
        form.resize(outside + needed - 1, form.height());
        caption->ComposeTitleBar();
        EXPECT_EQ(caption->LastRuns().size(), 20 - k - 1) << k;
    }
}

TEST_F(Decorations, AboutWindowHasNinePiecesInTheSmallTitleBar) {
    TForm1 main;
    TForm2 about;
    TGradientCaption* caption = captionOf(&about);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Captions()->Count(), 9);
    EXPECT_EQ(about.accessibleName(), "Tolar-dev");
    // The component's font is the small caption font; the fourth piece uses it.
    EXPECT_EQ(caption->Font(), captionFont(true));
    EXPECT_TRUE(caption->Captions()->Items(3)->ParentFont());
    // No buttons, no icon: the pieces use the whole bar.
    EXPECT_EQ(caption->CaptionRect(), about.CaptionRect());
    EXPECT_EQ(caption->CaptionRect().height(), 15);
    EXPECT_EQ(about.ClientWidth(), 286);
    EXPECT_EQ(about.ClientHeight(), 407);
    activate(&about);
    const QImage bar = about.grab().toImage().copy(caption->CaptionRect());
    EXPECT_EQ(caption->LastRuns().size(), 9);
    EXPECT_EQ(caption->LastRuns()[0].x, 2);
    for (const QColor& c : {kRed, kLime, kFuchsia, kAqua})
        EXPECT_GT(countColour(bar, c), 0) << c.name().toStdString();
    about.hide();
}

TEST_F(Decorations, MainWindowIsActiveAgainOnceTheAboutWindowCloses) {
    TForm1 main;
    TForm2 about;
    activate(&main);
    bool aboutWasActive = false;
    QTimer::singleShot(0, &about, [&] {
        aboutWasActive = QTest::qWaitForWindowActive(&about);
        EXPECT_FALSE(captionOf(&main)->WindowActive());
        about.close();
    });
    about.ShowAbout();
    EXPECT_TRUE(aboutWasActive);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_TRUE(captionOf(&main)->WindowActive());
}

} // namespace
