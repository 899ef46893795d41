// The gradient title bar: its colour bands, its pieces in their colours and
// in the inactive colour, the pieces that give way when the bar is narrow,
// the cut marker, the plain title bar when it is switched off, the popup menu,
// and the window hooks it is built on (their order, Handled, re-hooking).
#include "controls/gradientcaption.h"
#include "controls/registration.h"
#include "controls/windowhook.h"
#include "platform/graphics.h"
#include "platform/layoutloader.h"
#include "platform/panel.h"
#include "platform/registration.h"
#include "platform/tform.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QColor kRed(255, 0, 0), kLime(0, 255, 0), kYellow(255, 255, 0), kFuchsia(255, 0, 255),
    kAqua(0, 255, 255);

// Pixels of exactly this colour in columns [from, to) of the image.
int countColour(const QImage& image, const QColor& colour, int from = 0, int to = -1) {
    if (to < 0)
        to = image.width();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
            n += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return n;
}

// The band colour of a gradient at offset `offset` of an extent filled with `steps` bands.
QColor bandColour(QColor a, QColor b, int extent, int steps, int offset) {
    const int k = std::max(2, std::min(steps, extent));
    const int band = extent / k;
    if (offset >= band * k)
        return b;
    const int i = offset / band;
    auto ch = [&](int from, int to) { return int(std::lround(from + double(i) * (to - from) / (k - 1))); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

struct Caption : ::testing::Test {
    void SetUp() override {
        registerPlatformComponents();
        registerControlsComponents();
    }
    // A sizeable form without title bar buttons (the bar is the whole width
    // less the frame) with a caption of the given pieces.
    std::unique_ptr<TForm> makeForm(const QString& pieces, int clientWidth = 400,
                                    const QString& extra = QString()) {
        auto form = std::make_unique<TForm>();
        const QString json = QStringLiteral(R"({"properties":{"BorderIcons":[],"ClientWidth":%1,"ClientHeight":50},
            "children":[{"class":"TGradientCaption","name":"GradientCaption1",
            "properties":{"StartColor":"clBlack",%3 "Captions":%2}}]})")
                                 .arg(clientWidth)
                                 .arg(pieces, extra);
        LayoutLoader::loadJson(form.get(), json.toUtf8(), "caption.json");
        caption = form->findChild<TGradientCaption*>("GradientCaption1");
        return form;
    }
    void setWindowActive(TForm* form, bool active) {
        TNcActivateEvent e(active);
        QCoreApplication::sendEvent(form, &e);
    }
    TGradientCaption* caption = nullptr;
};

TEST_F(Caption, BandsRunFromTheStartColourAQuarterOutsideTheBarToTheCaptionColour) {
    auto form = makeForm("[]", 400);
    setWindowActive(form.get(), true);
    const QImage bar = caption->ComposeTitleBar();
    ASSERT_EQ(bar.size(), QSize(400, 18));
    const QColor end = systemColor(SysColor::GradientActiveCaption);
    // 500 pixels of gradient in 64 bands of 7, the first 100 to the left of the bar.
    EXPECT_EQ(QColor(bar.pixel(0, 9)), QColor(4, 29, 46)); // band 14 of 64
    for (int x : {0, 6, 7, 199, 200, 250, 347, 348, 399})
        EXPECT_EQ(QColor(bar.pixel(x, 9)), bandColour(Qt::black, end, 500, 64, x + 100)) << x;
    EXPECT_EQ(QColor(bar.pixel(399, 0)), end); // the leftover strip
    // The form shows the same bar inside its frame.
    const QImage shot = form->grab().toImage();
    const QRect r = caption->CaptionRect();
    EXPECT_EQ(r.topLeft(), QPoint(4, 4));
    EXPECT_EQ(QColor(shot.pixel(r.left() + 200, r.top() + 9)), QColor(bar.pixel(200, 9)));
}

TEST_F(Caption, MoreStepsThanPixelsGiveOneBandPerPixel) {
    auto form = makeForm("[]", 40, R"("GradientSteps":200,)");
    setWindowActive(form.get(), true);
    const QImage bar = caption->ComposeTitleBar();
    ASSERT_EQ(bar.width(), 40);
    const QColor end = systemColor(SysColor::GradientActiveCaption);
    // 50 pixels of gradient, 50 bands.
    for (int x : {0, 1, 20, 38, 39})
        EXPECT_EQ(QColor(bar.pixel(x, 5)), bandColour(Qt::black, end, 50, 50, x + 10)) << x;
    EXPECT_NE(QColor(bar.pixel(20, 5)), QColor(bar.pixel(21, 5)));
    // Values past a byte mean the most bands, not a wrapped-around count.
    caption->SetGradientSteps(256 + 1);
    EXPECT_EQ(caption->GradientSteps(), 255);
    setWindowActive(form.get(), true); // a hidden window counts as inactive again after the change
    EXPECT_EQ(QColor(caption->ComposeTitleBar().pixel(20, 5)), bandColour(Qt::black, end, 50, 50, 30));
}

TEST_F(Caption, InactiveBarIsPlainOrAGradientAsGradientInactiveSays) {
    const QColor end = systemColor(SysColor::GradientInactiveCaption);
    for (bool gradient : {false, true}) {
        auto form = makeForm("[]", 400, gradient ? R"("GradientInactive":true,)" : "");
        setWindowActive(form.get(), false);
        const QImage bar = caption->ComposeTitleBar();
        for (int x : {0, 200, 399}) {
            const QColor want = gradient ? bandColour(Qt::black, end, 500, 64, x + 100) : end;
            EXPECT_EQ(QColor(bar.pixel(x, 9)), want) << gradient << " " << x;
        }
    }
    // GradientActive False: an active window's bar is plain too.
    auto form = makeForm("[]", 400, R"("GradientActive":false,)");
    setWindowActive(form.get(), true);
    EXPECT_EQ(QColor(caption->ComposeTitleBar().pixel(0, 9)), systemColor(SysColor::GradientActiveCaption));
}

const char* kColouredPieces = R"([
    {"Caption":"WWW","Font":{"Name":"MS Sans Serif","Height":-11,"Style":["fsBold"],"Color":"clRed"}},
    {"Caption":"WWW","Font":{"Name":"MS Sans Serif","Height":-11,"Style":["fsBold"],"Color":"clLime"}},
    {"Caption":"WWW","Font":{"Name":"MS Sans Serif","Height":-11,"Style":["fsBold"],"Color":"clFuchsia"}},
    {"Caption":"WWW","Font":{"Name":"MS Sans Serif","Height":-11,"Style":["fsBold"],"Color":"clYellow"}},
    {"Caption":"WWW","Font":{"Name":"MS Sans Serif","Height":-11,"Style":["fsBold"],"Color":"clAqua"},
     "InactiveColor":"clRed"}])";

TEST_F(Caption, PiecesShowTheirColoursAndTheInactiveColourWhileInactive) {
    auto form = makeForm(kColouredPieces);
    setWindowActive(form.get(), true);
    QImage bar = caption->ComposeTitleBar();
    const auto& runs = caption->LastRuns();
    ASSERT_EQ(runs.size(), 5);
    const QColor colours[] = {kRed, kLime, kFuchsia, kYellow, kAqua};
    for (int i = 0; i < 5; ++i) {
        const int to = i + 1 < 5 ? runs[i + 1].x : bar.width();
        EXPECT_GT(countColour(bar, colours[i], runs[i].x, to), 0) << i;
    }
    EXPECT_EQ(runs[0].x, 2); // two pixels in from the bar's left end (no icon)
    setWindowActive(form.get(), false);
    bar = caption->ComposeTitleBar();
    const QColor inactive = systemColor(SysColor::InactiveCaptionText);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(caption->LastRuns()[i].color, inactive) << i;
    EXPECT_EQ(countColour(bar, kLime) + countColour(bar, kYellow) + countColour(bar, kAqua), 0);
    EXPECT_GT(countColour(bar, inactive), 0);
    // The last piece has an inactive colour of its own.
    EXPECT_GT(countColour(bar, kRed, caption->LastRuns()[4].x), 0);
}

TEST_F(Caption, PiecesGiveWayFromTheLeftWhenTheBarNarrows) {
    auto form = makeForm(kColouredPieces);
    const auto* pieces = caption->Captions();
    int total = 2;
    for (int i = 0; i < pieces->Count(); ++i)
        total += pieces->Items(i)->TextWidth();
    const QColor colours[] = {kRed, kLime, kFuchsia, kYellow};
    // Exactly room for the pieces from `dropped` on, with 2 pixels to spare; one pixel less drops one more.
    for (int dropped = 0; dropped < 4; ++dropped) {
        int needed = total;
        for (int i = 0; i < dropped; ++i)
            needed -= pieces->Items(i)->TextWidth();
        for (int less : {0, 1}) {
            // The text starts 2 pixels into the bar; the frame is 4 on each side.
            form->SetClientWidth(needed + 2 - less);
            setWindowActive(form.get(), true);
            const QImage bar = caption->ComposeTitleBar();
            const int gone = dropped + less;
            EXPECT_EQ(caption->LastRuns().size(), 5 - gone) << dropped << less;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(countColour(bar, colours[i]) > 0, i >= gone) << dropped << less << i;
        }
    }
}

TEST_F(Caption, GluedPiecesAreDroppedTogether) {
    auto form = makeForm(R"([{"Caption":"AAAA","GlueNext":true},{"Caption":"BBBB"},{"Caption":"CCCC"}])");
    const auto* pieces = caption->Captions();
    form->SetClientWidth(2 + pieces->Items(2)->TextWidth() + pieces->Items(1)->TextWidth() + 2);
    caption->ComposeTitleBar();
    ASSERT_EQ(caption->LastRuns().size(), 1);
    EXPECT_EQ(caption->LastRuns()[0].text, "CCCC");
}

TEST_F(Caption, TheCutMarkerFollowsItsRules) {
    // Right to left: the pieces that fit are drawn, the one that does not is cut.
    const QString pieces = R"([
        {"Caption":"ABCDEFGH","Font":{"Name":"MS Sans Serif","Height":-11,"Color":"clRed"}%1},
        {"Caption":"IJKLMNOPQRST","Font":{"Name":"MS Sans Serif","Height":-11,"Color":"clLime"}},
        {"Caption":"UVW"}])";
    struct Case {
        const char* name;
        bool glued;
        int room; // beyond the first piece
        QStringList texts;
    };
    auto form = makeForm(pieces.arg(""), 400, R"("HideDirection":"hdRightToLeft",)");
    const QFontMetrics m = caption->Captions()->Items(1)->Metrics();
    const int first = caption->Captions()->Items(0)->TextWidth();
    const int cut = m.horizontalAdvance("IJK...");
    const Case cases[] = {
        {"second piece cut", false, cut + 1, {"ABCDEFGH", "IJK..."}},
        // Only "..." would be left of the second piece: it is not drawn at all.
        {"marker alone not drawn", false, m.horizontalAdvance("...") + 1, {"ABCDEFGH"}},
        // Glued to the first, the second piece may show the marker alone, in the first one's colour.
        {"marker alone after glued piece", true, m.horizontalAdvance("...") + 1, {"ABCDEFGH", "..."}},
    };
    for (const Case& c : cases) {
        form = makeForm(pieces.arg(c.glued ? R"(,"GlueNext":true)" : ""), 400,
                        R"("HideDirection":"hdRightToLeft",)");
        setWindowActive(form.get(), true);
        // Room in the bar: 2 pixels of margin, the first piece and then `room`.
        form->SetClientWidth(2 + first + c.room);
        caption->ComposeTitleBar();
        QStringList texts;
        for (const TCaptionRun& r : caption->LastRuns())
            texts << r.text;
        EXPECT_EQ(texts, c.texts) << c.name;
        if (c.texts.size() > 1 && c.texts.last() == "...")
            EXPECT_EQ(caption->LastRuns().last().color, kRed) << c.name;
    }
    // Left to right: a FormCaption too long for the bar is cut, in the caption's font colour.
    form = makeForm("[]", 60, R"("FormCaption":"Kolem dokola látek - a title far too long",)");
    setWindowActive(form.get(), true);
    caption->ComposeTitleBar();
    ASSERT_EQ(caption->LastRuns().size(), 1);
    EXPECT_TRUE(caption->LastRuns()[0].text.endsWith("...")) << caption->LastRuns()[0].text.toStdString();
    EXPECT_TRUE(caption->LastRuns()[0].text.startsWith("Kolem"));
    EXPECT_EQ(caption->LastRuns()[0].color, systemColor(SysColor::CaptionText));
}

TEST_F(Caption, ActiveFalseGivesThePlainTitleBarBackAtOnce) {
    auto form = makeForm(kColouredPieces);
    TForm plain;
    plain.SetBorderIcons({});
    plain.SetClientWidth(400);
    plain.SetClientHeight(50);
    const QImage withCaption = form->grab().toImage();
    EXPECT_NE(withCaption, plain.grab().toImage());
    EXPECT_GT(countColour(withCaption, kRed), 0);
    QSignalSpy deactivated(caption, &TGradientCaption::OnDeactivate);
    caption->SetActive(false);
    EXPECT_EQ(deactivated.count(), 1);
    EXPECT_EQ(form->grab().toImage(), plain.grab().toImage());
    caption->SetActive(true);
    EXPECT_EQ(form->grab().toImage(), withCaption);
}

TEST_F(Caption, TheWindowIsNamedAfterThePieces) {
    auto form = makeForm(R"([{"Caption":"Kolem "},{"Caption":"dokola","Visible":false},{"Caption":"látek"}])");
    EXPECT_EQ(form->accessibleName(), "Kolem látek");
    caption->SetFormCaption(" - O programu");
    EXPECT_EQ(form->accessibleName(), "Kolem látek - O programu");
}

TEST_F(Caption, PiecesFollowTheCaptionFontUntilTheyHaveTheirOwn) {
    auto form = makeForm(R"([{"Caption":"a"},{"Caption":"b","Font":{"Name":"Arial","Height":-20}}])");
    EXPECT_TRUE(caption->DefaultFont());
    EXPECT_EQ(caption->Font(), captionFont(false));
    FontSpec big = caption->Font();
    big.height = -16;
    caption->SetFont(big);
    EXPECT_FALSE(caption->DefaultFont());
    EXPECT_EQ(caption->Captions()->Items(0)->Font(), big);
    EXPECT_EQ(caption->Captions()->Items(1)->Font().height, -20);
    caption->Captions()->Items(1)->SetParentFont(true);
    EXPECT_EQ(caption->Captions()->Items(1)->Font(), big);
    caption->Captions()->Items(0)->SetFont(captionFont(true));
    EXPECT_FALSE(caption->Captions()->Items(0)->ParentFont());
    // Back to the system's font: tool windows take the small caption font.
    form->SetBorderStyle(TForm::bsToolWindow);
    caption->SetDefaultFont(true);
    EXPECT_EQ(caption->Font().bold, captionFont(true).bold);
    EXPECT_EQ(caption->Font().color, clCaptionText);
}

// A menu that only records where it was asked to show.
struct RecordingMenu : TPopupMenu {
    QList<QPoint> shown;
    void Popup(const QPoint& p) override { shown << p; }
};

TEST_F(Caption, RightClickInTheFrameShowsThePopupMenu) {
    auto form = makeForm("[]");
    RecordingMenu menu;
    caption->SetPopupMenu(&menu);
    form->move(100, 50);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint inCaption(30, 10);
    QTest::mouseClick(form.get(), Qt::RightButton, {}, inCaption);
    ASSERT_EQ(menu.shown.size(), 1);
    EXPECT_EQ(menu.shown[0], form->mapToGlobal(inCaption));
    // In the client area the click belongs to the controls.
    QTest::mouseClick(form->ClientWidget(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(menu.shown.size(), 1);
    // Pressed in the frame, let go over the controls: no menu, and none at the next release in the frame.
    QTest::mousePress(form.get(), Qt::RightButton, {}, inCaption);
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, QPoint(100, 40));
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, inCaption);
    EXPECT_EQ(menu.shown.size(), 1);
    caption->SetPopupMenu(nullptr);
    QTest::mouseClick(form.get(), Qt::RightButton, {}, inCaption);
    EXPECT_EQ(menu.shown.size(), 1);
}

// ---- window hooks ----

struct CountingWidget : QWidget {
    int seen = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            ++seen;
        return QWidget::event(e);
    }
};

TEST_F(Caption, HooksRunLastRegisteredFirstAndHandledStopsTheRest) {
    CountingWidget window;
    QStringList calls;
    TWindowHook first, second;
    for (TWindowHook* h : {&first, &second}) {
        const QString name = h == &first ? "first" : "second";
        QObject::connect(h, &TWindowHook::BeforeMessage, [&calls, name](TWindowHook*, QEvent* e, bool*) {
            if (e->type() == QEvent::User)
                calls << "before " + name;
        });
        QObject::connect(h, &TWindowHook::AfterMessage, [&calls, name, &window](TWindowHook*, QEvent* e, bool*) {
            if (e->type() == QEvent::User)
                calls << QString("after %1 (window saw %2)").arg(name).arg(window.seen);
        });
        h->SetWinControl(&window);
    }
    ASSERT_EQ(first.ControlHook(), second.ControlHook());
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&window, &e);
    EXPECT_EQ(calls, (QStringList{"before second", "before first", "after second (window saw 1)",
                                  "after first (window saw 1)"}));

    // Handled before: the window and the other hooks never see the event.
    calls.clear();
    auto stop = QObject::connect(&second, &TWindowHook::BeforeMessage, [](TWindowHook*, QEvent* e, bool* handled) {
        if (e->type() == QEvent::User)
            *handled = true;
    });
    QCoreApplication::sendEvent(&window, &e);
    EXPECT_EQ(calls, QStringList{"before second"});
    EXPECT_EQ(window.seen, 1);
    QObject::disconnect(stop);

    // A hook that is not active sees nothing; an error in one handler leaves the others running.
    calls.clear();
    second.SetActive(false);
    QCoreApplication::sendEvent(&window, &e);
    EXPECT_EQ(calls, (QStringList{"before first", "after first (window saw 2)"}));
    first.SetActive(false);
    QCoreApplication::sendEvent(&window, &e);
    EXPECT_EQ(window.seen, 3);
}

TEST_F(Caption, AHookedControlStillRaisesItsEvents) {
    TPanel panel;
    panel.resize(50, 50);
    QStringList calls;
    QObject::connect(&panel, &TPanel::OnMouseDown, [&](TMouseButton, TShiftState, int x, int y) {
        calls << QString("down %1,%2").arg(x).arg(y);
    });
    QObject::connect(&panel, &TPanel::OnClick, [&] { calls << "click"; });
    TWindowHook hook;
    QObject::connect(&hook, &TWindowHook::BeforeMessage, [&](TWindowHook*, QEvent* e, bool*) {
        if (e->type() == QEvent::MouseButtonPress)
            calls << "hook";
    });
    hook.SetWinControl(&panel);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(calls, (QStringList{"hook", "down 5,6", "click"}));
}

TEST_F(Caption, AFormsHooksHearNothingAfterItsLastMessage) {
    auto* form = new TForm;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QList<QEvent::Type> seen;
    TWindowHook hook;
    QObject::connect(&hook, &TWindowHook::BeforeMessage,
                     [&](TWindowHook*, QEvent* e, bool*) { seen << e->type(); });
    hook.SetWinControl(form);
    delete form; // hides the window on the way out, after the form part is gone
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), TDestroyWindowEvent::Type());
    EXPECT_EQ(hook.WinControl(), nullptr);
}

TEST_F(Caption, HookIsReleasedWithTheWindowAndItsLastClient) {
    auto* window = new QWidget;
    TWindowHook hook;
    hook.SetWinControl(window);
    QPointer<TControlHook> control = hook.ControlHook();
    ASSERT_TRUE(control);
    delete window;
    EXPECT_EQ(hook.WinControl(), nullptr);
    EXPECT_TRUE(hook.Active()); // it hooks the next window it is given
    QCoreApplication::sendPostedEvents(THookList::Instance());
    EXPECT_FALSE(control); // released once no client is left
}

TEST_F(Caption, HookComesBackAfterTheWindowIsCreatedAgain) {
    auto form = makeForm(kColouredPieces);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TControlHook* control = nullptr;
    for (TWindowHook* h : caption->findChildren<TWindowHook*>())
        control = h->ControlHook();
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->Installed());
    form->RecreateWnd();
    EXPECT_FALSE(control->Installed()); // until the request to hook it again is handled
    QCoreApplication::sendPostedEvents(THookList::Instance());
    EXPECT_TRUE(control->Installed());
    EXPECT_GT(countColour(form->grab().toImage(), kRed), 0);
}

} // namespace
