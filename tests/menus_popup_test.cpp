// The decorated popup window driven as a user drives it: opening with its
// animation (on a recorded clock), placement at the screen's edges, keys,
// pointer, submenus after the hover delay, choosing items, hints.
#include "menus/decohintwindow.h"
#include "menus/decopopupform.h"
#include "menus/decopopupmenu.h"
#include "menus/menusound.h"
#include "menus/registration.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/layoutloader.h"
#include "platform/registration.h"
#include "platform/statusbar.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Time that passes only when the menu sleeps, or when a window paints.
class RecordingClock : public MenuClock {
public:
    // Returns the recorded time without touching it; the value moves only through Sleep or through
    // code that writes `now` directly, as SlowPainting does.
    qint64 Now() override { return now; }
    // Logs each requested sleep in order and advances the clock by exactly that amount. Opening
    // time is then the sum of the sleeps plus whatever the paint filters added.
    void Sleep(int ms) override {
        sleeps << ms;
        now += ms;
    }
    // Public so that tests can reset it between cases and SlowPainting can charge paint time to
    // it.
    qint64 now = 0;
    QList<int> sleeps;
};

// Paint events of a window cost time on the recording clock.
class SlowPainting : public QObject {
public:
    SlowPainting(RecordingClock* clock, QList<int> costs) : clock_(clock), costs_(std::move(costs)) {}
    // Runs before the window's own handling of each event it watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // An empty list costs nothing. A single entry is charged for every paint and never
            // removed. A longer list is consumed in order until one entry is left, which then
            // repeats. For {0, 30, 0} the paints cost 0, then 30, then 0 for every later paint.
            const int cost = costs_.isEmpty() ? 0 : costs_.size() == 1 ? costs_.first() : costs_.takeFirst();
            clock_->now += cost;
        }
        // Returning false lets the paint reach the window, so the filter only adds time and never
        // changes what is drawn.
        return false;
    }

private:
    RecordingClock* clock_;
    QList<int> costs_;
};

// A global, because the recorder is a plain function pointer; SetUp clears it so each test sees
// only its own sounds.
QList<MenuSound> sounds;
// Appends each sound in the order the menu plays it.
void recordSound(MenuSound s) {
    sounds << s;
}

struct Popup : ::testing::Test {
    void SetUp() override {
        // The clock is installed before any menu is made, so every opening step reads the recorded
        // time. TearDown removes it only after CloseAll.
        TDecoPopupForm::SetClock(&clock);
        setMenuSoundRecorder(recordSound);
        sounds.clear();
        owner = new QWidget;
        // The owner is shown and exposed because key() sends clicks to it, and the tests expect
        // the open menu to catch them there.
        owner->setGeometry(100, 100, 300, 200);
        owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner));
        menu = new TDecoPopupMenu(owner);
        // Both animations are off unless a test turns them on, so most tests open and close at
        // once and leave the clock at 0.
        menu->Options().OpenAnimation = TOptions::anNone;
        menu->Options().CloseAnimation = TOptions::anNone;
    }
    void TearDown() override {
        // Closes any menu a test left open before its owner is deleted.
        TDecoPopupMenu::CloseAll(false);
        delete owner;
        TDecoPopupForm::SetClock(nullptr);
        setMenuSoundRecorder(nullptr);
    }
    TMenuItem* add(const QString& caption, QObject* parent = nullptr) {
        // Items belong to the menu by default; passing another item as parent makes the new item
        // an entry of that item's submenu.
        auto* item = new TMenuItem(parent ? parent : menu);
        item->SetCaption(caption);
        // Names run Zz1, Zz2, … across the fixture, so no two items share an object name.
        item->setObjectName(QStringLiteral("Zz%1").arg(++names));
        return item;
    }
    TDecoPopupForm* form() const { return menu->Form(); }
    // The window point of the middle of a row as it is drawn.
    QPoint rowCentre(TDecoPopupForm* f, int row) const {
        // The point follows the layout's own row geometry, not an assumed row height. A row with
        // top 3 and height 19 gives y = 3 + 19 / 2 = 12.
        return QPoint(f->width() / 2, f->Layout()->RowTop(row) + f->Layout()->RowHeight(row) / 2);
    }
    // Keys go to the owner window, never to the popup itself.
    void key(Qt::Key k) { QTest::keyClick(owner, k); }

    RecordingClock clock;
    QWidget* owner = nullptr;
    TDecoPopupMenu* menu = nullptr;
    int names = 0;
};

} // namespace

TEST_F(Popup, OpeningSlidesInStepsOfTheTimeout) {
    // Seven items and a separator: 7 × 19 + 11 = 144 of content, 150 pixels high.
    for (int i = 0; i < 7; ++i)
        add(QStringLiteral("Item %1").arg(i));
    add("-");
    menu->Options().OpenAnimation = TOptions::anVSlide;
    menu->Options().Timeout = 10;
    menu->Popup(QPoint(20, 20));
    ASSERT_TRUE(menu->IsOpen());
    // 144 of content plus the window's edges gives the 150 that each slide step divides.
    EXPECT_EQ(form()->height(), 150);
    QList<int> heights;
    QList<qint64> times;
    for (const auto& step : form()->OpeningSteps()) {
        heights << step.bounds.height();
        times << step.time;
    }
    // Each step adds a tenth of 150, so 15 pixels. The list stops at 135, nine steps, one short of
    // the full height.
    EXPECT_EQ(heights, (QList<int>{15, 30, 45, 60, 75, 90, 105, 120, 135}));
    // Each step is stamped with the clock as it starts. With nothing to paint for, the steps are
    // exactly Timeout (10) apart.
    EXPECT_EQ(times, (QList<qint64>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(clock.now, 90) << "9 steps of 10 ms";
    EXPECT_EQ(sounds, QList<MenuSound>{MenuSound::MenuPopup});
    EXPECT_EQ(form()->geometry().top(), 20) << "the top edge stays, the bottom slides";
}

TEST_F(Popup, SlowPaintingIsPaidBackByTheNextSteps) {
    for (int i = 0; i < 7; ++i)
        add(QStringLiteral("Item %1").arg(i));
    add("-");
    menu->Options().OpenAnimation = TOptions::anVSlide;
    menu->Options().Timeout = 10;
    const struct {
        const char* name;
        QList<int> paintCosts;
        qint64 total;
    } cases[] = {
        {"one slow frame", {0, 30, 0}, 90},      // 30 ms once: two steps pay it back
        {"every frame slow", {25}, 9 * 25 + 25}, // never sleeps; nine steps and the last paint
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's clock is shared across cases, so each case starts from 0 with no logged
        // sleeps.
        clock.now = 0;
        clock.sleeps.clear();
        SlowPainting slow(&clock, c.paintCosts);
        // Installed before Popup so that every paint of the opening is charged.
        form()->installEventFilter(&slow);
        menu->Popup(QPoint(20, 20));
        form()->removeEventFilter(&slow);
        // Slow painting never drops steps; all nine are still taken and only the sleeping shrinks.
        ASSERT_EQ(form()->OpeningSteps().size(), 9);
        // Upper bounds. In the first case the 30 ms frame is absorbed by the next steps' sleeps,
        // so the total stays at 90. In the second every paint costs 25, more than the 10 ms
        // timeout, so no step sleeps: 9 × 25 for the steps and 25 for the final paint gives 250.
        EXPECT_LE(form()->OpeningSteps().last().time, c.total);
        EXPECT_LE(clock.now, c.total);
        // Closes the menu so the next case's Popup runs a full opening again.
        TDecoPopupMenu::CloseAll(false);
    }
}

// Posts an event to a receiver when the window paints its n-th frame.
class PostOnFrame : public QObject {
public:
    PostOnFrame(int frame, QObject* receiver, std::function<QEvent*()> make)
        : frame_(frame), receiver_(receiver), make_(std::move(make)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Counts every paint while installed and posts exactly once, when the count reaches
        // frame_. Posting rather than sending means the event arrives only when events are next
        // processed during the opening.
        if (event->type() == QEvent::Paint && ++painted_ == frame_)
            QCoreApplication::postEvent(receiver_, make_());
        return false;
    }

private:
    // painted_ starts at 0, so frame 3 is the third paint seen after installation.
    int frame_, painted_ = 0;
    QObject* receiver_;
    std::function<QEvent*()> make_;
};

TEST_F(Popup, EscOrAClickElsewhereStopsAnOpeningMenu) {
    for (int i = 0; i < 7; ++i)
        add(QStringLiteral("Item %1").arg(i));
    menu->Options().OpenAnimation = TOptions::anVSlide;
    menu->Options().Timeout = 10;
    // Shared by both cases; it lies inside the owner, away from the popup, and receives the
    // click-elsewhere press.
    QWidget* other = new QWidget(owner);
    other->setGeometry(0, 0, 50, 50);
    other->show();
    const struct {
        const char* name;
        QObject* receiver;
        std::function<QEvent*()> make;
    } cases[] = {
        {"Esc", owner, [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); }},
        {"click elsewhere", other,
         [] {
             return new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fires on the third paint, well before the nine slide steps are done.
        PostOnFrame post(3, c.receiver, c.make);
        form()->installEventFilter(&post);
        menu->Popup(QPoint(20, 20));
        form()->removeEventFilter(&post);
        EXPECT_FALSE(menu->IsOpen());
        EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
        // The opening stopped early, so fewer than five of the nine steps were recorded.
        EXPECT_LT(form()->OpeningSteps().size(), 5);
        EXPECT_FALSE(form()->isVisible());
    }
}

TEST_F(Popup, WithoutAnimationItOpensAndClosesAtOnce) {
    add("Alpha");
    add("Beta");
    menu->Popup(QPoint(20, 20));
    ASSERT_TRUE(menu->IsOpen());
    // With no animation there are no steps and nothing sleeps, so the clock stays at 0 and the
    // window takes the layout's size at once.
    EXPECT_TRUE(form()->OpeningSteps().isEmpty());
    EXPECT_EQ(clock.now, 0);
    EXPECT_EQ(form()->size(), form()->Layout()->Size());
    EXPECT_EQ(sounds, QList<MenuSound>{MenuSound::MenuPopup});
    TDecoPopupMenu::CloseAll(true);
    EXPECT_FALSE(menu->IsOpen());
    // No closing animation means no closing steps, even with CloseAll(true).
    EXPECT_EQ(form()->ClosingStepCount(), 0);
    EXPECT_FALSE(form()->isVisible());
}

TEST_F(Popup, ClosingSlidesWithoutDelay) {
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("Item %1").arg(i));
    menu->Options().OpenAnimation = TOptions::anVSlide;
    menu->Options().CloseAnimation = TOptions::anVSlide;
    menu->Popup(QPoint(20, 20));
    // Taken after the opening's sleeps, so only the closing's time is measured against it.
    const qint64 opened = clock.now;
    QSignalSpy closed(menu, &TDecoPopupMenu::OnMenuClose);
    TDecoPopupMenu::CloseAll(true);
    EXPECT_GT(form()->ClosingStepCount(), 1);
    EXPECT_EQ(clock.now, opened) << "no sleeping while closing";
    EXPECT_FALSE(menu->IsOpen());
    ASSERT_FALSE(closed.isEmpty());
    // A null item in the close signal stands for the whole menu closing rather than one submenu.
    EXPECT_EQ(closed.last().at(0).value<TMenuItem*>(), nullptr) << "the whole menu closed";
}

TEST_F(Popup, PlacementAtTheScreensEdges) {
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("Item %1").arg(i));
    // The cases are placed relative to the usable screen area, so they hold whatever its size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        TOptions::TAnimation animation;
        QPoint at;
        bool upwards;
    } cases[] = {
        {"room below and right", TOptions::anNone, {50, 60}, false},
        {"at the right edge", TOptions::anNone, {screen.right() - 5, 60}, false},
        {"at the bottom grows upwards", TOptions::anVSlide, {50, screen.bottom() - 5}, true},
        {"at the bottom without animation", TOptions::anNone, {50, screen.bottom() - 5}, true},
        {"horizontal slides never grow upwards", TOptions::anHSlide, {50, screen.bottom() - 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the open animation changes per case; CloseAll at the end of each case resets the
        // menu.
        menu->Options().OpenAnimation = c.animation;
        menu->Popup(c.at);
        ASSERT_TRUE(menu->IsOpen());
        const QRect g = form()->geometry();
        const QSize size = form()->Layout()->Size();
        EXPECT_EQ(g.size(), size);
        EXPECT_EQ(form()->GrowsUpwards(), c.upwards);
        // Every case must lie fully on the screen, whatever its animation.
        EXPECT_LE(g.right(), screen.right());
        EXPECT_LE(g.bottom(), screen.bottom());
        EXPECT_GE(g.top(), screen.top());
        // QRect::right() is left + width − 1, so the menu fits when x + width ≤ right + 1.
        // Otherwise it sits flush against the right edge. With right 1919, x 1914 and width 100:
        // 2014 > 1920, so right is 1919 and left is 1820.
        if (c.at.x() + size.width() > screen.right() + 1)
            EXPECT_EQ(g.right(), screen.right());
        else
            EXPECT_EQ(g.left(), c.at.x());
        // An upward menu ends one pixel above the point. A menu that neither grows upwards nor
        // fits below, the horizontal slide at the bottom, gets only the screen-bounds checks
        // above.
        if (c.upwards)
            EXPECT_EQ(g.bottom(), c.at.y() - 1) << "the menu ends above the point";
        else if (c.at.y() + size.height() <= screen.bottom() + 1)
            EXPECT_EQ(g.top(), c.at.y());
        TDecoPopupMenu::CloseAll(false);
    }
}

TEST_F(Popup, ArrowKeysSkipSeparatorsAndWrap) {
    add("-");
    add("A");
    add("B")->SetEnabled(false);
    add("-");
    add("C");
    menu->Popup(QPoint(20, 20));
    ASSERT_TRUE(menu->IsOpen());
    // Rows are 0 "-", 1 A, 2 B (disabled), 3 "-", 4 C. Down from nothing goes to 1, stops on the
    // disabled 2, and skips the separator at 3 to reach 4. One more Down clears the selection (−1)
    // before wrapping to 1. Up from 1 wraps straight to 4 without passing through −1, then goes to
    // 2 and 1.
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 4}, {Qt::Key_Down, -1}, {Qt::Key_Down, 1},
        {Qt::Key_Up, 4},   {Qt::Key_Up, 2},   {Qt::Key_Up, 1},   {Qt::Key_Up, 4},
    };
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(form()->Selected(), s.selected) << "after " << QKeySequence(s.key).toString().toStdString();
    }
    EXPECT_TRUE(menu->IsOpen());
}

TEST_F(Popup, DisabledItemsAreSelectableByKeyboardButEnterDoesNothing) {
    TMenuItem* a = add("A");
    a->SetEnabled(false);
    TMenuItem* b = add("B");
    QSignalSpy aClicks(a, &TMenuItem::OnClick), bClicks(b, &TMenuItem::OnClick);
    QSignalSpy commands(menu, &TDecoPopupMenu::OnMenuCommand);
    menu->Popup(QPoint(20, 20));
    key(Qt::Key_Down);
    ASSERT_EQ(form()->Selected(), 0);
    // Sampled 2 pixels below the top of row 0, inside the drawn selection.
    const QColor highlight = resolveColor(sysColor(SysColor::Highlight));
    EXPECT_EQ(form()->grab().toImage().pixelColor(10, form()->Layout()->RowTop(0) + 2), highlight)
        << "drawn selected";
    // Enter on the disabled row neither clicks it nor closes the menu.
    key(Qt::Key_Return);
    EXPECT_EQ(aClicks.count(), 0);
    EXPECT_TRUE(menu->IsOpen());

    // Down moves on to B; Enter clicks it, reports it once as the menu command, closes the menu
    // and plays the command sound.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(bClicks.count(), 1);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands[0].at(0).value<TMenuItem*>(), b);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(sounds.last(), MenuSound::MenuCommand);
}

TEST_F(Popup, KeysNeverReachTheWindowBehindWhileOpen) {
    QWidget* edit = new QWidget(owner);
    edit->setFocusPolicy(Qt::StrongFocus);
    // The edit holds the focus, so every key below is aimed at it rather than at the menu.
    edit->setFocus();
    int ran = 0;
    auto* shortcutItem = add("Copy");
    // Copy has a shortcut text; `ran` shows whether any key below ever ran it.
    shortcutItem->SetShortCutText("Ctrl+C");
    QObject::connect(shortcutItem, &TMenuItem::OnClick, [&] { ++ran; });
    // The & marks F as Find's accelerator.
    add("&Find");
    menu->Popup(QPoint(20, 20));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(menu->IsOpen()) << "Esc closes the menu";

    menu->Popup(QPoint(20, 20));
    // Q matches no accelerator and no shortcut, so the menu stays open.
    QTest::keyClick(edit, Qt::Key_Q);
    EXPECT_TRUE(menu->IsOpen()) << "no accelerator: only a beep";
    QTest::keyClick(edit, Qt::Key_F);
    EXPECT_FALSE(menu->IsOpen()) << "the accelerator of Find chose it";
    // None of Esc, Q or F triggered Copy's shortcut while the menu was open.
    EXPECT_EQ(ran, 0);
}

TEST_F(Popup, PointerSelectsAndClicksChoose) {
    add("-");
    TMenuItem* a = add("A");
    TMenuItem* disabled = add("Off");
    disabled->SetEnabled(false);
    QSignalSpy clicks(a, &TMenuItem::OnClick), offClicks(disabled, &TMenuItem::OnClick);
    menu->Popup(QPoint(20, 20));
    TDecoPopupForm* f = form();
    // Hovering selects the row as a pointer selection and starts the hover timer.
    QTest::mouseMove(f, rowCentre(f, 1));
    EXPECT_EQ(f->Selected(), 1);
    EXPECT_FALSE(f->KeyboardSelection());
    EXPECT_TRUE(f->HoverTimerActive());

    // A move of a pixel or two changes nothing, even onto another row.
    const QPoint edge(f->width() / 2, f->Layout()->RowTop(2) - 1);
    QTest::mouseMove(f, edge);
    QTest::mouseMove(f, edge + QPoint(0, 2));
    EXPECT_EQ(f->Selected(), 1);

    // Clicking the disabled row neither clicks it nor closes the menu.
    QTest::mouseClick(f, Qt::LeftButton, {}, rowCentre(f, 2));
    EXPECT_EQ(offClicks.count(), 0);
    EXPECT_TRUE(menu->IsOpen()) << "a disabled item is not chosen";
    QTest::mouseClick(f, Qt::LeftButton, {}, rowCentre(f, 1));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(Popup, AClickOutsideClosesTheMenu) {
    add("A");
    QWidget* other = new QWidget(owner);
    other->setGeometry(0, 0, 100, 100);
    other->show();
    menu->Popup(QPoint(20, 20));
    ASSERT_TRUE(menu->IsOpen());
    // A right press inside the rows does not close the menu.
    QTest::mousePress(form(), Qt::RightButton, {}, rowCentre(form(), 0));
    EXPECT_TRUE(menu->IsOpen()) << "a press inside stays with the menu";
    // (−5, −5) is outside the window in its own coordinates, so the release falls on no row.
    QTest::mouseRelease(form(), Qt::RightButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(menu->IsOpen()) << "released off the rows: nothing chosen";
    // A press on another window of the application closes the menu.
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(Popup, SubmenusOpenAfterTheHoverDelay) {
    // Rows of the first window are 0 More (with X and Y beneath it) and 1 Plain.
    TMenuItem* parent = add("More");
    add("X", parent);
    TMenuItem* y = add("Y", parent);
    add("Plain");
    QSignalSpy yClicks(y, &TMenuItem::OnClick), parentClicks(parent, &TMenuItem::OnClick);
    menu->Popup(QPoint(20, 20));
    TDecoPopupForm* f = form();
    QTest::mouseMove(f, rowCentre(f, 0));
    ASSERT_EQ(f->Selected(), 0);
    EXPECT_EQ(f->ChildPopup(), nullptr) << "nothing before the delay";
    ASSERT_TRUE(f->HoverTimerActive());
    // Called directly so the test does not wait for the real hover delay.
    f->HoverTimerFired();
    TDecoPopupForm* child = f->ChildPopup();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->Layout()->Count(), 2);
    // Opening a submenu clicks its parent item once.
    EXPECT_EQ(parentClicks.count(), 1) << "the parent item hears of the opening";
    // The submenu overlaps its parent by 7 pixels. A parent at left 20 with width 100 puts the
    // submenu's left at 113, with the same top.
    EXPECT_EQ(child->geometry().left(), f->geometry().left() + f->width() - 7);
    EXPECT_EQ(child->geometry().top(), f->geometry().top());

    // Keys go to the deepest window; Esc closes only the submenu.
    key(Qt::Key_Down);
    // Both Downs go to the submenu: from nothing to X (0), then to Y (1).
    key(Qt::Key_Down);
    EXPECT_EQ(child->Selected(), 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(f->ChildPopup(), nullptr);
    EXPECT_TRUE(menu->IsOpen());

    // Right opens it from the keyboard with its first row selected; Enter chooses.
    key(Qt::Key_Right);
    ASSERT_NE(f->ChildPopup(), nullptr);
    EXPECT_EQ(f->ChildPopup()->Selected(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(yClicks.count(), 1);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(Popup, HintsGoToTheStatusPanelAndTheHintWindow) {
    TStatusBar bar;
    // Three panels of width 50, indices 0 to 2.
    bar.SetPanels(
        QJsonArray{QJsonObject{{"Width", 50}}, QJsonObject{{"Width", 50}}, QJsonObject{{"Width", 50}}});
    for (int i = 0; i < 3; ++i)
        bar.SetPanelText(i, "before");
    menu->SetStatusBar(&bar);
    TMenuItem* a = add("A");
    // The part before | is the short hint and the part after it is the long one; &#13; separates
    // lines.
    a->SetHint("Short&#13;two|Long&#13;text");
    add("B");
    const struct {
        int index;
        QStringList panels;
    } cases[] = {
        {2, {"before", "before", "Long text"}},
        {3, {"before", "before", "before"}},
        {-1, {"before", "before", "before"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Panels are reset for each case so that one case's text cannot pass for another's.
        for (int i = 0; i < 3; ++i)
            bar.SetPanelText(i, "before");
        menu->SetStatusBarIndex(c.index);
        menu->Popup(QPoint(20, 20));
        // Down selects A, whose hint goes to the chosen panel.
        key(Qt::Key_Down);
        EXPECT_EQ((QStringList{bar.PanelText(0), bar.PanelText(1), bar.PanelText(2)}), c.panels);
        TDecoPopupMenu::CloseAll(false);
    }

    menu->SetStatusBarIndex(2);
    // ShowHint adds the floating hint window, shown when the hover timer fires.
    menu->SetShowHint(true);
    menu->Popup(QPoint(20, 20));
    QTest::mouseMove(form(), rowCentre(form(), 0));
    form()->HoverTimerFired();
    TDecoHintWindow* hint = TDecoHintWindow::Shared();
    EXPECT_TRUE(hint->isVisible());
    // The window shows the short part, split into its two lines.
    EXPECT_EQ(hint->Lines(), (QStringList{"Short", "two"}));
    EXPECT_TRUE(hint->HideTimerActive());
    // At least 5 pixels of edges plus two lines, each one font height plus 1.
    EXPECT_GE(hint->height(), 5 + 2 * (hint->fontMetrics().height() + 1));
    QTest::mouseMove(form(), rowCentre(form(), 1));
    EXPECT_FALSE(hint->isVisible()) << "moving on hides it";
    // statusTextOf keeps the part after |, turns &#13; into a space and drops trailing spaces.
    EXPECT_EQ(statusTextOf("a&#10;b|c&#13;d  "), "c d");
}

TEST_F(Popup, TheTitleBandIsDrawnBesideTheRows) {
    add("A");
    add("B");
    // A 30-pixel band shading from black to green is drawn at the window's left.
    menu->Options().Title.Visible = true;
    menu->Options().Title.Width = 30;
    menu->Options().Title.ColorBegin = clBlack;
    menu->Options().Title.ColorEnd = clGreen;
    menu->Popup(QPoint(20, 20));
    const QImage shot = form()->grab().toImage();
    // A short band starts a few strips in: nearly the end colour at the top.
    const QColor top = shot.pixelColor(10, 2);
    EXPECT_EQ(top.red(), 0);
    EXPECT_EQ(top.blue(), 0);
    EXPECT_GE(top.green(), 124) << "green at the top";
    const QColor bottom = shot.pixelColor(10, shot.height() - 3);
    EXPECT_LT(bottom.green(), 128) << "darker at the bottom";
    // The top-left pixel belongs to the raised outer edge, not to the band.
    EXPECT_EQ(shot.pixelColor(0, 0), resolveColor(sysColor(SysColor::Light3D))) << "raised outer edge";
    // The rows start right of the band.
    key(Qt::Key_Down);
    const QImage selected = form()->grab().toImage();
    // The highlight starts 3 pixels after the band's 30 columns: column 33 is highlighted and
    // column 32 is not.
    EXPECT_EQ(selected.pixelColor(30 + 3, 5), resolveColor(sysColor(SysColor::Highlight)));
    EXPECT_NE(selected.pixelColor(30 + 2, 5), resolveColor(sysColor(SysColor::Highlight)));
}

TEST_F(Popup, AssistiveTechnologySeesTheRowsAsAMenu) {
    add("-");
    TMenuItem* a = add("&Alpha");
    a->SetShortCutText("Ctrl+A");
    add("Beta")->SetEnabled(false);
    menu->Popup(QPoint(20, 20));
    QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(form());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    // The separator counts as a child, so the three rows give three children.
    ASSERT_EQ(popup->childCount(), 3);
    EXPECT_EQ(popup->child(0)->role(), QAccessible::Separator);
    QAccessibleInterface* alpha = popup->child(1);
    EXPECT_EQ(alpha->role(), QAccessible::MenuItem);
    // The accelerator & is stripped from the name; the shortcut text is reported as the
    // accelerator.
    EXPECT_EQ(alpha->text(QAccessible::Name), "Alpha");
    EXPECT_EQ(alpha->text(QAccessible::Accelerator), "Ctrl+A");
    EXPECT_TRUE(popup->child(2)->state().disabled);
    EXPECT_FALSE(alpha->state().focused);
    key(Qt::Key_Down);
    // Accessible focus follows the keyboard selection; it was off before the Down.
    EXPECT_TRUE(alpha->state().focused);
    EXPECT_EQ(popup->focusChild(), alpha);
    EXPECT_EQ(popup->indexOfChild(alpha), 1);
    // rect() and childAt both use screen coordinates, so a row's own centre finds that same row.
    EXPECT_EQ(popup->childAt(alpha->rect().center().x(), alpha->rect().center().y()), alpha);
}

TEST(PopupLayout, SubmenuOptionsComeFromTheLayout) {
    // Both registrations are needed before loading, so that the loader knows every class named in
    // the layout.
    registerPlatformComponents();
    registerMenusComponents();
    // Builds one layout whose Submenus value is spliced in, so the good case and each bad one
    // differ only there.
    const auto layout = [](const char* submenus) {
        return QByteArray(R"({"class":"QWidget","name":"Root","children":[
            {"class":"TDecoPopupMenu","name":"Menu1","properties":{"Submenus":)") +
               submenus + R"(},"children":[
                {"class":"TMenuItem","name":"Parent1","properties":{"Caption":"Parent"},"children":[
                    {"class":"TMenuItem","name":"Child1","properties":{"Caption":"Child"}}]}]}]})";
    };
    QWidget root;
    // Options given for Parent1 apply to the submenu opened from that item.
    LayoutLoader::loadJson(&root, layout(R"([{"MenuItem":"Parent1","ItemHeight":30,
        "Title":{"Visible":true,"Width":12,"ColorEnd":"clRed","Text":"band"},"Highlight":"hiRectangle"}])"),
                           "test");
    auto* menu = root.findChild<TDecoPopupMenu*>("Menu1");
    ASSERT_NE(menu, nullptr);
    const TBaseOptions& own = menu->OptionsFor(root.findChild<TMenuItem*>("Parent1"));
    EXPECT_EQ(own.ItemHeight, 30);
    EXPECT_TRUE(own.Title.Visible);
    EXPECT_EQ(own.Title.Width, 12);
    EXPECT_EQ(own.Title.ColorEnd, clRed);
    EXPECT_EQ(own.Title.Text, "band");
    EXPECT_EQ(own.Highlight, TBaseOptions::hiRectangle);
    // The menu itself keeps the default row height of 19; the submenu's 30 does not leak into it.
    EXPECT_EQ(menu->OptionsFor(menu).ItemHeight, 19) << "the first window keeps the menu's options";

    const struct {
        const char* submenus;
        const char* message;
    } bad[] = {
        {R"([{"MenuItem":"Child1"}])", "Child1 doesn't contains any submenu items"},
        {R"([{"MenuItem":"Nobody"}])", "no menu item 'Nobody'"},
        {R"([{"MenuItem":"Parent1","Sparkle":1}])", "unknown property 'Sparkle'"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.submenus);
        // A fresh root for each attempt, so no earlier load's children remain.
        QWidget other;
        try {
            LayoutLoader::loadJson(&other, layout(b.submenus), "test");
            // Reached only if the load did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(b.message)) << e.message().toStdString();
        }
    }
}

TEST_F(Popup, SubmenusAtTheRightEdgeOpenToTheLeft) {
    TMenuItem* parent = add("More");
    add("A rather long submenu entry", parent);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        TOptions::TAnimation animation;
    } cases[] = {{"sliding sideways", TOptions::anSmart},
                 {"sliding down", TOptions::anVSlide},
                 {"at once", TOptions::anNone},
                 {"at random", TOptions::anRandom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->Options().OpenAnimation = c.animation;
        // Placed 60 pixels from the right edge, too close for the long submenu to fit to the right
        // of its parent.
        menu->Popup(QPoint(screen.right() - 60, 40));
        TDecoPopupForm* f = form();
        ASSERT_TRUE(menu->IsOpen());
        // Down selects More; Right opens its submenu from the keyboard.
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        TDecoPopupForm* child = f->ChildPopup();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->GrowsLeftwards());
        // The leftward submenu's right edge is 5 pixels into the parent, covering its first 6
        // columns.
        EXPECT_EQ(child->geometry().right(), f->geometry().left() + 6 - 1);
        // After opening, the width equals the layout's width for every animation, including the
        // random one.
        EXPECT_EQ(child->width(), child->Layout()->Size().width());
        TDecoPopupMenu::CloseAll(false);
    }
}

TEST(HintWindow, PlacedBelowThePointerAndKeptOnTheScreen) {
    TDecoHintWindow hint;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString text = "First line&#13;second line";
    hint.ActivateHintAt(QPoint(100, 100), text);
    ASSERT_TRUE(hint.isVisible());
    const QSize size = hint.size();
    // Two lines: 5 pixels of edges plus two lines, each one font height plus 1.
    EXPECT_EQ(size.height(), 5 + 2 * (hint.fontMetrics().height() + 1));
    const struct {
        const char* name;
        QPoint pointer;
        QPoint expected;
    } cases[] = {
        {"below the pointer", {100, 100}, {100, 125}},
        {"at the right edge", {screen.right() - 5, 100}, {screen.right() - 5 - size.width() - 10, 125}},
        {"at the bottom", {100, screen.bottom() - 5}, {100, screen.bottom() - 5 + 25 - size.height() - 35}},
        {"at the top-left corner", {-50, -100}, {screen.left() + 1, screen.top() + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hint.ActivateHintAt(c.pointer, text);
        EXPECT_EQ(hint.pos(), c.expected);
    }
    // A whitespace-only hint keeps the previous lines.
    hint.ActivateHintAt(QPoint(100, 100), "   ");
    EXPECT_EQ(hint.Lines(), (QStringList{"First line", "second line"})) << "an empty hint changes nothing";
    hint.HideHint();
    EXPECT_FALSE(hint.isVisible());
}

TEST_F(Popup, LeavingTheWindowDropsASelectionWithoutSubmenu) {
    TMenuItem* more = add("More");
    add("X", more);
    add("Plain");
    menu->Popup(QPoint(20, 20));
    TDecoPopupForm* f = form();
    const struct {
        int row;
        int afterLeaving;
    } cases[] = {{1, -1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QTest::mouseMove(f, rowCentre(f, c.row));
        ASSERT_EQ(f->Selected(), c.row);
        // Sent directly, so it arrives whatever the real pointer is doing.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(f, &leave);
        EXPECT_EQ(f->Selected(), c.afterLeaving);
    }
}
