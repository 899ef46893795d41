// The frame forms paint themselves: which title bar buttons a border shows,
// moving by the title bar and resizing by an edge (by the form itself where
// the window system does not do it), maximising by a double click, closing
// by the button and by Alt+F4, pressed and disabled buttons, the active and
// inactive title bar, and the buttons' names for screen readers.
#include "platform/graphics.h"
#include "platform/registration.h"
#include "platform/tform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using BI = TForm::TBorderIcons;

void mouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button) {
    // Every event except a release reports the left button as held. A move carries no button of
    // its own, as a real pointer move does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(local), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses the left button at `at` (form coordinates), moves the pointer by `by` and lets go.
void drag(TForm* form, QPoint at, QPoint by) {
    const QPoint global = form->mapToGlobal(at);
    mouse(form, QEvent::MouseButtonPress, at, global, Qt::LeftButton);
    // The pointer first moves halfway, so the form sees the motion in two steps rather than one
    // jump.
    mouse(form, QEvent::MouseMove, at + by / 2, global + by / 2, Qt::LeftButton);
    // The local point is taken after the first move because a title bar drag shifts the form under
    // the pointer. Reusing at + by would then point at the wrong place.
    const QPoint now = form->mapFromGlobal(global + by);
    mouse(form, QEvent::MouseMove, now, global + by, Qt::LeftButton);
    mouse(form, QEvent::MouseButtonRelease, now, global + by, Qt::LeftButton);
}

struct Frame : ::testing::Test {
    void SetUp() override {
        registerPlatformComponents();
        // Each test gets a new form, so border styles and positions set by one test never reach
        // the next.
        form = std::make_unique<TForm>();
        // The 300 by 200 client size is the base for the outer sizes and client sizes checked
        // below.
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        form->move(100, 100);
    }
    void showForm() {
        form->show();
        // Pointer and key tests need the window mapped and exposed, so they call this first. The
        // other tests work on a form that is never shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    std::unique_ptr<TForm> form;
};

TEST_F(Frame, BorderStylesShowTheButtonsTheyAllow) {
    const BI all = TForm::biSystemMenu | TForm::biMinimize | TForm::biMaximize | TForm::biHelp;
    // The rows fix these rules. Help is dropped when minimise or maximise is shown. Asking for
    // only one of the two shows both, with the other disabled. Without the system menu there is no
    // close, minimise or maximise. A dialog frame keeps close and help. Both tool window styles
    // keep only close. No icons means no buttons at all.
    const struct {
        TForm::TFormBorderStyle style;
        BI icons, shown;
        int places;
        QList<TForm::THitTest> buttons, disabled;
    } cases[] = {
        {TForm::bsSizeable, TForm::biSystemMenu | TForm::biMinimize | TForm::biMaximize,
         TForm::biSystemMenu | TForm::biMinimize | TForm::biMaximize, 3,
         {TForm::htClose, TForm::htMaxButton, TForm::htMinButton}, {}},
        // Help gives way to minimise and maximise.
        {TForm::bsSingle, all, TForm::biSystemMenu | TForm::biMinimize | TForm::biMaximize, 3,
         {TForm::htClose, TForm::htMaxButton, TForm::htMinButton}, {}},
        // One of the two: both shown, the other disabled.
        {TForm::bsSizeable, TForm::biSystemMenu | TForm::biMinimize, TForm::biSystemMenu | TForm::biMinimize, 3,
         {TForm::htClose, TForm::htMaxButton, TForm::htMinButton}, {TForm::htMaxButton}},
        // Without the system menu there are no minimise and maximise buttons.
        {TForm::bsSizeable, TForm::biMinimize | TForm::biMaximize | TForm::biHelp, TForm::biHelp, 1,
         {TForm::htHelp}, {}},
        {TForm::bsDialog, all, TForm::biSystemMenu | TForm::biHelp, 2, {TForm::htClose, TForm::htHelp}, {}},
        {TForm::bsToolWindow, all, TForm::biSystemMenu, 1, {TForm::htClose}, {}},
        {TForm::bsSizeToolWin, all, TForm::biSystemMenu, 1, {TForm::htClose}, {}},
        {TForm::bsToolWindow, BI(), BI(), 0, {}, {}},
    };
    for (const auto& c : cases) {
        // A new form per row keeps the settings of one row out of the next.
        TForm f;
        f.SetBorderStyle(c.style);
        f.SetBorderIcons(c.icons);
        f.SetClientWidth(300);
        EXPECT_EQ(f.EffectiveBorderIcons(), c.shown) << c.style << " " << int(c.icons);
        EXPECT_EQ(f.CaptionButtonCount(), c.places) << c.style << " " << int(c.icons);
        for (auto kind : {TForm::htClose, TForm::htMaxButton, TForm::htMinButton, TForm::htHelp}) {
            QAbstractButton* b = f.CaptionButton(kind);
            EXPECT_EQ(b != nullptr, c.buttons.contains(kind)) << c.style << " " << kind;
            if (b) {
                EXPECT_EQ(b->isEnabled(), !c.disabled.contains(kind)) << c.style << " " << kind;
                EXPECT_TRUE(f.CaptionRect().contains(b->geometry())) << c.style << " " << kind;
                // Each button that exists must lie inside the title bar and be enabled unless the
                // row disables it. HitTest at its centre must also name its kind.
                EXPECT_EQ(f.HitTest(b->geometry().center()), kind);
            }
        }
        // The buttons sit at the right end of the bar, the close button rightmost.
        if (QAbstractButton* close = f.CaptionButton(TForm::htClose))
            EXPECT_EQ(close->geometry().right(), f.CaptionRect().right() - 2) << c.style;
    }
}

TEST_F(Frame, TitleBarHeightsAndFramesComeFromTheMetrics) {
    form->SetBorderStyle(TForm::bsSizeable);
    // A sizeable frame is 4 pixels wide with an 18-pixel title bar inside it. A tool window uses 3
    // and 15.
    EXPECT_EQ(form->CaptionRect(), QRect(4, 4, form->width() - 8, 18));
    form->SetBorderStyle(TForm::bsToolWindow);
    EXPECT_EQ(form->CaptionRect(), QRect(3, 3, form->width() - 6, 15));
    // Changing the style keeps the client width at 300, so it is the outer size that changes.
    EXPECT_EQ(form->ClientWidth(), 300);
    form->SetBorderStyle(TForm::bsNone);
    EXPECT_TRUE(form->CaptionRect().isEmpty());
    // Without a border there is no title bar, and the outer size equals the 300 by 200 client.
    EXPECT_EQ(form->size(), QSize(300, 200));
}

TEST_F(Frame, HitTestFindsTheFramesParts) {
    form->SetBorderStyle(TForm::bsSizeable);
    const int w = form->width(), h = form->height();
    const struct {
        QPoint at;
        TForm::THitTest hit;
    } cases[] = {{{1, h / 2}, TForm::htLeft},       {{w - 2, h / 2}, TForm::htRight},
                 {{w / 2, 1}, TForm::htTop},        {{w / 2, h - 1}, TForm::htBottom},
                 {{1, 1}, TForm::htTopLeft},        {{w - 1, h - 5}, TForm::htBottomRight},
                 {{5, h - 1}, TForm::htBottomLeft}, {{w - 10, 2}, TForm::htTopRight},
                 {{w / 2, 10}, TForm::htCaption},   {{8, 10}, TForm::htSysMenu},
                 {{w / 2, h / 2}, TForm::htClient}};
    // The corners reach along the edges, so (1, 1) and (w - 10, 2) count as corners, not as the
    // top edge. The point (8, 10) lies on the system menu icon at the left of the title bar.
    for (const auto& c : cases)
        EXPECT_EQ(form->HitTest(c.at), c.hit) << c.at.x() << "," << c.at.y();
    // A fixed frame cannot be resized.
    form->SetBorderStyle(TForm::bsSingle);
    // A fixed frame still reports its border, but as htBorder, which offers no resizing.
    EXPECT_EQ(form->HitTest({1, form->height() / 2}), TForm::htBorder);
}

TEST_F(Frame, DraggingTheTitleBarMovesTheWindow) {
    showForm();
    const QPoint before = form->pos();
    drag(form.get(), {150, 10}, {40, 25});
    // The window follows the pointer by the full (40, 25).
    EXPECT_EQ(form->pos(), before + QPoint(40, 25));
    // Moving leaves the outer size alone. 308 by 227 is the 300 by 200 client plus the frame and
    // the title bar.
    EXPECT_EQ(form->size(), QSize(308, 227));
    // A shake of the hand on the title bar is a click, not a move.
    drag(form.get(), {150, 10}, {2, 1});
    // A move of (2, 1) stays within the click threshold, so the window stays where the first drag
    // put it.
    EXPECT_EQ(form->pos(), before + QPoint(40, 25));
    // A drag that starts in the client area moves nothing.
    drag(form.get(), {150, 100}, {40, 25});
    EXPECT_EQ(form->pos(), before + QPoint(40, 25));
}

TEST_F(Frame, DraggingAnEdgeResizesTheWindow) {
    showForm();
    const QRect before = form->geometry();
    drag(form.get(), {form->width() - 2, form->height() / 2}, {50, 0});
    // Dragging the right edge 50 pixels moves only that side, so the client becomes 350 wide.
    EXPECT_EQ(form->geometry(), before.adjusted(0, 0, 50, 0));
    EXPECT_EQ(form->ClientWidth(), 350);
    drag(form.get(), {1, 1}, {-20, -10}); // the top left corner
    // The top left corner moves the left and top edges out by (20, 10) while the right and bottom
    // edges stay. The client height therefore grows from 200 to 210.
    EXPECT_EQ(form->geometry(), before.adjusted(-20, -10, 50, 0));
    EXPECT_EQ(form->ClientHeight(), 210);
    // Never smaller than the frame and its title bar.
    drag(form.get(), {form->width() / 2, form->height() - 1}, {0, -1000});
    // Dragging the bottom up by 1000 pixels stops where the outer height equals the top and bottom
    // frame margins. This leaves no client height.
    EXPECT_EQ(form->height(), form->FrameMargins().top() + form->FrameMargins().bottom());
}

TEST_F(Frame, DoubleClickOnTheTitleBarMaximisesAndRestores) {
    showForm();
    const QRect normal = form->geometry();
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, {150, 10});
    EXPECT_TRUE(form->IsMaximized());
    // A maximised form fills the screen's available geometry, and its maximise button takes the
    // restore name.
    EXPECT_EQ(form->geometry(), form->screen()->availableGeometry());
    EXPECT_EQ(form->CaptionButton(TForm::htMaxButton)->accessibleName(), "Obnovit");
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, {150, 10});
    EXPECT_FALSE(form->IsMaximized());
    // The second double click restores exactly the geometry from before.
    EXPECT_EQ(form->geometry(), normal);
    // The maximise button does the same.
    QTest::mouseClick(form->CaptionButton(TForm::htMaxButton), Qt::LeftButton);
    EXPECT_TRUE(form->IsMaximized());
    // Without a maximise button the double click does nothing.
    QTest::mouseClick(form->CaptionButton(TForm::htMaxButton), Qt::LeftButton);
    form->SetBorderIcons(TForm::biSystemMenu);
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, {150, 10});
    EXPECT_FALSE(form->IsMaximized());
}

TEST_F(Frame, CloseButtonAndAltF4CloseTheWindow) {
    showForm();
    QTest::mouseClick(form->CaptionButton(TForm::htClose), Qt::LeftButton);
    // Closing only hides the form, so the same form can be shown again below.
    EXPECT_FALSE(form->isVisible());
    showForm();
    form->activateWindow();
    QTest::keyClick(form.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
    // Also while a control of the window has the focus.
    showForm();
    // The field belongs to the client area and is deleted with the form. Alt+F4 sent to it must
    // still close the window.
    auto* field = new QWidget(form->ClientWidget());
    field->setFocusPolicy(Qt::StrongFocus);
    field->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Frame, ButtonsLookPressedWhileHeldAndEmbossedWhenNotAllowed) {
    // With only minimise requested, the maximise button is shown but disabled, as the border table
    // fixes.
    form->SetBorderIcons(TForm::biSystemMenu | TForm::biMinimize);
    showForm();
    QAbstractButton* close = form->CaptionButton(TForm::htClose);
    const QColor light = systemColor(SysColor::Light3D), dark = systemColor(SysColor::DkShadow3D);
    // The top left pixel shows the bevel: the light colour when the button is raised, the dark
    // shadow when it is pressed.
    EXPECT_EQ(QColor(close->grab().toImage().pixel(0, 0)), light);
    QTest::mousePress(close, Qt::LeftButton);
    EXPECT_TRUE(close->isDown());
    EXPECT_EQ(QColor(close->grab().toImage().pixel(0, 0)), dark);
    // Let go outside: nothing happens.
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QColor(close->grab().toImage().pixel(0, 0)), light);
    // The disabled maximise glyph is drawn in the highlight and shadow colours only.
    const QImage max = form->CaptionButton(TForm::htMaxButton)->grab().toImage();
    const QImage min = form->CaptionButton(TForm::htMinButton)->grab().toImage();
    auto has = [](const QImage& img, const QColor& c) {
        // The scan skips a two-pixel border so that the bevel colours do not count, only the
        // glyph's.
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x)
                if (QColor(img.pixel(x, y)) == c)
                    return true;
        return false;
    };
    // The disabled glyph has no button text colour but does have the shadow colour. The enabled
    // minimise glyph does use the text colour.
    EXPECT_FALSE(has(max, systemColor(SysColor::BtnText)));
    EXPECT_TRUE(has(max, systemColor(SysColor::BtnShadow)));
    EXPECT_TRUE(has(min, systemColor(SysColor::BtnText)));
}

TEST_F(Frame, TitleBarShowsWhetherTheWindowIsActive) {
    showForm();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // This point sits at the left end of the title bar, eight pixels down, where the bar's own
    // colour shows.
    const QPoint left = form->CaptionRect().topLeft() + QPoint(0, 8);
    EXPECT_TRUE(form->IsActive());
    EXPECT_EQ(QColor(form->grab().toImage().pixel(left)), systemColor(SysColor::ActiveCaption));
    TForm other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(form->IsActive());
    // Once another window takes the activation, the same point shows the inactive caption colour.
    EXPECT_EQ(QColor(form->grab().toImage().pixel(left)), systemColor(SysColor::InactiveCaption));
}

TEST_F(Frame, ButtonsCarryNamesForScreenReaders) {
    form->SetBorderIcons(TForm::biSystemMenu | TForm::biMinimize | TForm::biMaximize);
    EXPECT_EQ(form->CaptionButton(TForm::htClose)->accessibleName(), "Zavřít");
    EXPECT_EQ(form->CaptionButton(TForm::htMinButton)->accessibleName(), "Minimalizovat");
    EXPECT_EQ(form->CaptionButton(TForm::htMaxButton)->accessibleName(), "Maximalizovat");
    form->SetBorderStyle(TForm::bsDialog);
    // The help button exists only here, because a dialog frame drops minimise and maximise, which
    // would otherwise push help out.
    form->SetBorderIcons(TForm::biSystemMenu | TForm::biHelp);
    EXPECT_EQ(form->CaptionButton(TForm::htHelp)->accessibleName(), "Nápověda");
}

} // namespace

TEST_F(Frame, SystemMenuOffersWhatTheWindowStateAllows) {
    using TForm::scClose, TForm::scMaximize, TForm::scMinimize, TForm::scMove, TForm::scRestore, TForm::scSize;
    struct Entry {
        int command;
        bool enabled;
    };
    // The entries are reduced to command and enabled state. The comparison below checks them in
    // order, so the menu's order is part of what is tested.
    const auto entries = [&] {
        QList<Entry> out;
        for (const TForm::TSystemMenuEntry& e : form->SystemMenuEntries())
            out.append({e.command, e.enabled});
        return out;
    };
    const auto same = [](const QList<Entry>& a, const QList<Entry>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].command != b[i].command || a[i].enabled != b[i].enabled)
                return false;
        return true;
    };
    showForm();
    // In a normal window Restore is disabled and every other entry is enabled. The entry with
    // command 0 sits between Maximize and Close.
    EXPECT_TRUE(same(entries(), {{scRestore, false},
                                 {scMove, true},
                                 {scSize, true},
                                 {scMinimize, true},
                                 {scMaximize, true},
                                 {0, true},
                                 {scClose, true}}));
    form->PerformSystemCommand(scMaximize);
    EXPECT_TRUE(form->IsMaximized());
    // Once maximised, Restore becomes enabled, while Move, Size and Maximize are disabled.
    // Minimize is still offered.
    EXPECT_TRUE(same(entries(), {{scRestore, true},
                                 {scMove, false},
                                 {scSize, false},
                                 {scMinimize, true},
                                 {scMaximize, false},
                                 {0, true},
                                 {scClose, true}}));
    form->PerformSystemCommand(scRestore);
    EXPECT_FALSE(form->IsMaximized());
    // A dialog frame has neither size nor the window buttons.
    form->SetBorderStyle(TForm::bsDialog);
    // The dialog menu keeps only Move, the command-0 entry and Close.
    EXPECT_TRUE(same(entries(), {{scMove, true}, {0, true}, {scClose, true}}));
    // Close is the default entry, and carries its shortcut after a TAB.
    const TForm::TSystemMenuEntry close = form->SystemMenuEntries().last();
    EXPECT_TRUE(close.isDefault);
    // The & before the first letter marks the mnemonic of the entry.
    EXPECT_EQ(close.text, QString("&Zavřít\tAlt+F4"));
    form->PerformSystemCommand(scClose);
    // The system command closes the form as the close button does, hiding it.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Frame, MoveAndSizeFromTheSystemMenuFollowPointerAndKeys) {
    showForm();
    const QRect start = form->geometry();
    // Arrows move by 8 pixels; Esc puts the window back.
    form->PerformSystemCommand(TForm::scMove);
    QTest::keyClick(form.get(), Qt::Key_Right);
    QTest::keyClick(form.get(), Qt::Key_Down);
    // Right and Down each move the window by 8 pixels, giving (8, 8).
    EXPECT_EQ(form->pos(), start.topLeft() + QPoint(8, 8));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // Esc undoes the whole move and puts back the starting geometry.
    EXPECT_EQ(form->geometry(), start);
    // The pointer drives the move without a button held; a click ends it there.
    QCursor::setPos(400, 300);
    form->PerformSystemCommand(TForm::scMove);
    const QPoint to(430, 320);
    mouse(form.get(), QEvent::MouseMove, form->mapFromGlobal(to), to, Qt::NoButton);
    EXPECT_EQ(form->pos(), start.topLeft() + QPoint(30, 20));
    // A press and release at that point end the move. Later pointer motion to (460, 360) must
    // leave the window where it is.
    mouse(form.get(), QEvent::MouseButtonPress, form->mapFromGlobal(to), to, Qt::LeftButton);
    mouse(form.get(), QEvent::MouseButtonRelease, form->mapFromGlobal(to), to, Qt::LeftButton);
    const QPoint there(460, 360);
    mouse(form.get(), QEvent::MouseMove, form->mapFromGlobal(there), there, Qt::NoButton);
    EXPECT_EQ(form->pos(), start.topLeft() + QPoint(30, 20));
    // Size grows the bottom right corner; Enter keeps it.
    const QRect moved = form->geometry();
    form->PerformSystemCommand(TForm::scSize);
    QTest::keyClick(form.get(), Qt::Key_Right);
    QTest::keyClick(form.get(), Qt::Key_Enter);
    // Right widens the window by 8 at its bottom right corner, and Enter keeps that size.
    EXPECT_EQ(form->geometry(), moved.adjusted(0, 0, 8, 0));
    QTest::keyClick(form.get(), Qt::Key_Right);
    // After Enter the sizing mode is over, so a further Right changes nothing.
    EXPECT_EQ(form->geometry(), moved.adjusted(0, 0, 8, 0));
}
