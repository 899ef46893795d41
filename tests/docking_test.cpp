// Docks, tool windows and toolbars as widgets on a form, driven with real
// press/move/release events: docking and floating, dragging between docks,
// Ctrl and Escape during a drag, double clicks, the close button, the frames'
// pixels, toolbars in docks, and the toolbar button's protocol.
#include "docking/dock.h"
#include "docking/dockdrag.h"
#include "docking/floatparent.h"
#include "docking/toolbarbutton.h"
#include "platform/alignlayout.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/registration.h"
#include "platform/tform.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// sendEvent delivers the event synchronously, without the window system. The real cursor does not
// move, so tests that rely on cursor polling also call QCursor::setPos.
void mouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
           Qt::MouseButtons state, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, state, mods);
    QApplication::sendEvent(w, &e);
}

void key(QWidget* w, QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(type, k, mods);
    QApplication::sendEvent(w, &e);
}

// A drag as a user does it: press on `from`, moves in steps to `to`, release.
void drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier,
          bool release = true) {
    // The moves go to the quarter points (from + (to − from) · i / 4) with the left button held.
    // Intermediate moves let the drag code see the pointer leave the press point before it reaches
    // the target.
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= 4; ++i)
        mouse(w, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, mods);
    // Without the release the drag stays open, so a test can inspect Drag() or send Escape and
    // Ctrl before it ends.
    if (release)
        mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
}

// A form as the main window has it: four docks around a client control.
struct DockForm : ::testing::Test {
    // A 600 × 400 client area. The alClient filler takes whatever the four docks leave. The tool
    // window is 177 × 200 (minimum 150 × 100), may dock only left or right, is full size and
    // starts in the left dock.
    void SetUp() override {
        form = new TForm;
        form->SetClientWidth(600);
        form->SetClientHeight(400);
        QWidget* area = form->ClientWidget();
        top = makeDock("TopDock", TDock::dpTop);
        bottom = makeDock("BottomDock", TDock::dpBottom);
        left = makeDock("LeftDock", TDock::dpLeft);
        right = makeDock("RightDock", TDock::dpRight);
        auto* filler = new QWidget(area);
        setAlign(filler, kdl::alClient);
        tool = new TToolWindow(area);
        tool->setObjectName("ToolWindow1");
        tool->SetClientWidth(177);
        tool->SetClientHeight(200);
        tool->SetMinClientWidth(150);
        tool->SetMinClientHeight(100);
        tool->SetCaption(QStringLiteral("Kolem dokola látek Tool Bar"));
        tool->SetDockableTo(
            TCustomToolWindow::TDockableTo(TCustomToolWindow::dpLeft | TCustomToolWindow::dpRight));
        tool->SetFullSize(true);
        tool->SetDefaultDock(left);
        tool->SetDockPos(0);
        tool->SetDockedTo(left);
        // Floating windows follow the application's activation (see UpdateFloatingVisibility), so
        // the form must be shown and active before any test floats one.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The user works in the window: the program is the active one.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QApplication::processEvents();
    }
    // Deleting the form deletes the docks, the filler and the widgets the tests create on its
    // client area as its children.
    void TearDown() override { delete form; }

    TDock* makeDock(const char* name, TDock::TDockPosition p) {
        auto* d = new TDock(form->ClientWidget());
        d->setObjectName(name);
        d->SetPosition(p);
        return d;
    }

    // The layout invariants of a dock as shown: windows inside it, no two
    // overlapping, each as thick as its row's size + 4, rows stacked.
    void expectDockConsistent(TDock* dock) {
        // Each dock is checked as shown: the window geometry it holds, not the layout function's
        // output.
        const QVector<int> rows = dock->RowSizes();
        int windows = 0;
        for (TCustomToolWindow* w : dock->DockList()) {
            // A hidden docked window takes no row space and is left out of both the count and the
            // overlap checks.
            if (w->isHidden())
                continue;
            ++windows;
            EXPECT_EQ(w->parentWidget(), dock);
            EXPECT_TRUE(dock->rect().contains(w->geometry())) << w->objectName().toStdString();
            ASSERT_LT(w->DockRow(), rows.size());
            EXPECT_EQ(dock->Vertical() ? w->width() : w->height(), rows[w->DockRow()] + 4);
            for (TCustomToolWindow* other : dock->DockList()) {
                if (other != w && !other->isHidden()) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()));
                }
            }
        }
        int sum = 0;
        for (int r : rows)
            sum += r + 4;
        const QRect client = dock->DockClientRect();
        // An empty dock has a client thickness of 0, or 1 when fix-aligned, matching arrangeBars
        // on an empty list.
        EXPECT_EQ(dock->Vertical() ? client.width() : client.height(),
                  windows ? sum : (dock->FixAlign() ? 1 : 0));
    }
    void expectAllConsistent() {
        for (TDock* d : {top, bottom, left, right})
            expectDockConsistent(d);
    }

    // A point on the tool window's grip (top edge in a vertical dock).
    QPoint gripPoint() const { return tool->mapToGlobal(QPoint(tool->width() / 2, 5)); }

    TForm* form = nullptr;
    TDock *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    TToolWindow* tool = nullptr;
};

TEST_F(DockForm, DockedToolWindowSizesItsDock) {
    EXPECT_EQ(tool->DockedTo(), left);
    // 177 + 4 = 181: the client width plus 2 pixels of frame on each side. Docks with no windows
    // stay at 0.
    EXPECT_EQ(left->width(), 181);
    EXPECT_EQ(right->width(), 0);
    EXPECT_EQ(bottom->height(), 0);
    EXPECT_EQ(top->height(), 0);
    // Full size: the whole dock's height; the client inside the frame and grip.
    EXPECT_EQ(tool->geometry(), QRect(0, 0, 181, left->height()));
    // 11 = 2 of frame + 9 of grip at the top, and 13 = 11 + 2 of bottom frame.
    EXPECT_EQ(tool->ClientRect(), QRect(2, 11, 177, left->height() - 13));
    top->SetFixAlign(true);
    EXPECT_EQ(top->height(), 1);
    expectAllConsistent();
}

TEST_F(DockForm, DraggingToTheRightDockAndBack) {
    QSignalSpy changed(tool, &TCustomToolWindow::OnDockChanged);
    QSignalSpy inserted(right, &TDock::OnInsertRemoveBar);
    // The right dock is 0 wide, so x −5 lies outside it. That point still counts as in its zone,
    // because the zone extends past the dock's edge.
    const QPoint target = right->mapToGlobal(QPoint(-5, 100));
    drag(tool, gripPoint(), target);
    EXPECT_EQ(tool->Drag(), nullptr);
    EXPECT_EQ(tool->DockedTo(), right);
    EXPECT_EQ(right->width(), 181);
    EXPECT_EQ(left->width(), 0);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toBool(), true);
    expectAllConsistent();

    // x 3 is inside the now 181-wide left dock.
    drag(tool, gripPoint(), left->mapToGlobal(QPoint(3, 100)));
    EXPECT_EQ(tool->DockedTo(), left);
    EXPECT_EQ(right->width(), 0);
    EXPECT_EQ(left->width(), 181);
    expectAllConsistent();
}

TEST_F(DockForm, DockableToKeepsOtherDocksOut) {
    // Over the top dock the tool window (left/right only) floats.
    drag(tool, gripPoint(), top->mapToGlobal(QPoint(300, 0)));
    EXPECT_EQ(tool->DockedTo(), nullptr);
    EXPECT_TRUE(tool->FloatParent()->isVisible());
    expectAllConsistent();
}

TEST_F(DockForm, RequestDockCanRefuse) {
    // The handler gets a pointer to the accept flag. Setting it false makes the drop refuse the
    // dock, and the window ends up floating.
    QObject::connect(right, &TDock::OnRequestDock,
                     [](TDock*, TCustomToolWindow*, bool* accept) { *accept = false; });
    drag(tool, gripPoint(), right->mapToGlobal(QPoint(-5, 100)));
    EXPECT_EQ(tool->DockedTo(), nullptr);
}

TEST_F(DockForm, EscapeLeavesTheWindowWhereItWas) {
    const QRect before = tool->geometry();
    drag(tool, gripPoint(), right->mapToGlobal(QPoint(-5, 100)), Qt::NoModifier, false);
    ASSERT_NE(tool->Drag(), nullptr);
    EXPECT_EQ(tool->Drag()->TargetDock(), right);
    EXPECT_TRUE(tool->Drag()->Outline()->isVisible());
    // Escape ends the drag at once. The release that follows finds no drag, so the window stays in
    // its old dock with its old geometry.
    key(tool, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(tool->Drag(), nullptr);
    mouse(tool, QEvent::MouseButtonRelease, right->mapToGlobal(QPoint(-5, 100)), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_EQ(tool->DockedTo(), left);
    EXPECT_EQ(tool->geometry(), before);
}

TEST_F(DockForm, CtrlKeepsTheWindowFloating) {
    // Ctrl held from the start: no dock is offered.
    drag(tool, gripPoint(), right->mapToGlobal(QPoint(-5, 100)), Qt::ControlModifier);
    EXPECT_EQ(tool->DockedTo(), nullptr);

    // Ctrl pressed mid-drag switches the outline to the floating size at once.
    tool->ToggleDocked();
    ASSERT_EQ(tool->DockedTo(), left);
    drag(tool, gripPoint(), right->mapToGlobal(QPoint(-5, 100)), Qt::NoModifier, false);
    ASSERT_EQ(tool->Drag()->TargetDock(), right);
    // Over a dock, the outline has the window's size for that dock and a 1-pixel line. Ctrl
    // switches it to the floating size and the floating border's thickness. Releasing Ctrl offers
    // the dock again.
    EXPECT_EQ(tool->Drag()->Outline()->frameRect().size(), tool->OuterSizeFor(right));
    EXPECT_EQ(tool->Drag()->Outline()->thickness(), 1);
    key(tool, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(tool->Drag()->TargetDock(), nullptr);
    EXPECT_EQ(tool->Drag()->Outline()->frameRect().size(), tool->OuterSizeFor(nullptr));
    EXPECT_EQ(tool->Drag()->Outline()->thickness(), tool->FloatingBorder());
    key(tool, QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(tool->Drag()->TargetDock(), right);
    key(tool, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // Ctrl still held at the release, so the drop floats even though the pointer is over the right
    // dock.
    mouse(tool, QEvent::MouseButtonRelease, right->mapToGlobal(QPoint(-5, 100)), Qt::LeftButton, Qt::NoButton,
          Qt::ControlModifier);
    EXPECT_EQ(tool->DockedTo(), nullptr);
    expectAllConsistent();
}

TEST_F(DockForm, FloatingAndDockingEventsInOrder) {
    QStringList events;
    QObject::connect(tool, &TCustomToolWindow::OnDockChanging, [&] { events << "changing"; });
    QObject::connect(tool, &TCustomToolWindow::OnRecreating, [&] { events << "recreating"; });
    QObject::connect(tool, &TCustomToolWindow::OnRecreated, [&] { events << "recreated"; });
    QObject::connect(left, &TDock::OnInsertRemoveBar,
                     [&](TDock*, bool in, TCustomToolWindow*) { events << (in ? "inserted" : "removed"); });
    QObject::connect(tool, &TCustomToolWindow::OnDockChanged, [&] { events << "changed"; });
    tool->SetDockedTo(nullptr);
    // Floating emits changing, then the two recreate signals, then the old dock's removal, then
    // changed. Docking mirrors this with the insertion.
    EXPECT_EQ(events, QStringList({"changing", "recreating", "recreated", "removed", "changed"}));
    EXPECT_EQ(tool->parentWidget(), tool->FloatParent());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->FloatParent()->size(), tool->OuterSizeFor(nullptr));
    events.clear();
    tool->SetDockedTo(left);
    EXPECT_EQ(events, QStringList({"changing", "recreating", "recreated", "inserted", "changed"}));
    events.clear();
    // Setting the dock the window is already in emits nothing at all.
    tool->SetDockedTo(left);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(DockForm, DoubleClickFloatsAndDocksBack) {
    // A double click on the grip floats a docked window.
    mouse(tool, QEvent::MouseButtonDblClick, gripPoint(), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(tool->DockedTo(), nullptr);
    TFloatParent* fp = tool->FloatParent();
    EXPECT_TRUE(fp->isVisible());
    // The caption bar takes a double click too: back into the default dock, first in row 0.
    const QPoint caption = fp->mapToGlobal(fp->CaptionRect().center() - QPoint(20, 0));
    mouse(fp, QEvent::MouseButtonDblClick, caption, Qt::LeftButton, Qt::LeftButton);
    // Back in the default dock at row 0 and position 0, not at the position it had before
    // floating.
    EXPECT_EQ(tool->DockedTo(), left);
    EXPECT_EQ(tool->DockRow(), 0);
    EXPECT_EQ(tool->DockPos(), 0);
    EXPECT_FALSE(fp->isVisible());
    expectAllConsistent();
}

TEST_F(DockForm, DraggingAFloatingWindowByItsCaption) {
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    const QPoint from = fp->mapToGlobal(fp->CaptionRect().center());
    drag(fp, from, from + QPoint(-40, 30));
    EXPECT_EQ(tool->DockedTo(), nullptr);
    // FloatingPosition tracks where the floating frame was moved, so floating again can reuse it.
    EXPECT_EQ(fp->pos(), tool->FloatingPosition());
    // x 3 is inside the left dock, which is 0 wide at this point (the window is floating) but
    // still offers its zone.
    drag(fp, fp->mapToGlobal(fp->CaptionRect().center()), left->mapToGlobal(QPoint(3, 50)));
    EXPECT_EQ(tool->DockedTo(), left);
}

TEST_F(DockForm, CloseButtonLoop) {
    tool->SetCloseButton(true);
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    QSignalSpy closed(tool, &TCustomToolWindow::OnClose);
    const QPoint button = fp->mapToGlobal(fp->CloseButtonRect().center());
    const QPoint away = fp->mapToGlobal(fp->CaptionRect().center() - QPoint(30, 0));
    // Pressed, out and back in toggles the pressed look; released elsewhere does nothing.
    mouse(fp, QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(fp->ClosePressed());
    mouse(fp, QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
    // Moving off the button clears the pressed look without ending the press. Moving back in
    // restores it.
    EXPECT_FALSE(fp->ClosePressed());
    mouse(fp, QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(fp->isVisible());
    mouse(fp, QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
    mouse(fp, QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
    mouse(fp, QEvent::MouseMove, button, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(fp->ClosePressed());
    // Only a release on the button closes. That emits OnClose, hides the tool window and hides its
    // floating frame.
    mouse(fp, QEvent::MouseButtonRelease, button, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(tool->isHidden());
    EXPECT_FALSE(fp->isVisible());
}

TEST_F(DockForm, FloatingResizeKeepsTheMinimumSize) {
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    const QRect before = fp->geometry();
    // Two pixels in from the right edge is the right resize border (the border is 5 pixels wide,
    // see FloatingHitTest).
    const QPoint edge = fp->mapToGlobal(QPoint(fp->width() - 2, fp->height() / 2));
    ASSERT_EQ(fp->HitTest(fp->mapFromGlobal(edge)), TFloatParent::HitRight);
    drag(fp, edge, edge + QPoint(40, 0));
    EXPECT_EQ(fp->width(), before.width() + 40);
    EXPECT_EQ(tool->ClientWidth(), 177 + 40);
    // Far to the left: stops at the minimum client width.
    const QPoint edge2 = fp->mapToGlobal(QPoint(fp->width() - 2, fp->height() / 2));
    drag(fp, edge2, edge2 - QPoint(300, 0));
    // Dragging 300 to the left would shrink far below the minimum client width of 150, so it stops
    // there. A right-edge resize leaves the frame's x unchanged.
    EXPECT_EQ(tool->ClientWidth(), 150);
    EXPECT_EQ(fp->x(), before.x());
    // Escape cancels.
    const QPoint bottomEdge = fp->mapToGlobal(QPoint(fp->width() / 2, fp->height() - 1));
    drag(fp, bottomEdge, bottomEdge + QPoint(0, 50), Qt::NoModifier, false);
    // Escape cancels the open resize, so the release that follows leaves the client height at 200.
    key(fp, QEvent::KeyPress, Qt::Key_Escape);
    mouse(fp, QEvent::MouseButtonRelease, bottomEdge + QPoint(0, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(tool->ClientHeight(), 200);
}

TEST_F(DockForm, FloatingHitTest) {
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    const int w = fp->width(), h = fp->height();
    struct Case {
        QPoint at;
        TFloatParent::Hit hit;
    };
    const Case cases[] = {
        {{0, h / 2}, TFloatParent::HitLeft},
        {{w - 5, h / 2}, TFloatParent::HitRight},
        {{w - 6, h / 2}, TFloatParent::HitClient},
        {{w / 2, 0}, TFloatParent::HitTop},
        {{w / 2, h - 1}, TFloatParent::HitBottom},
        {{0, 2}, TFloatParent::HitTopLeft},
        {{w - 1, h - 3}, TFloatParent::HitBottomRight},
        {{w / 2, 10}, TFloatParent::HitCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(fp->HitTest(c.at), c.hit);
    }
    // A window that cannot be resized answers client on its border.
    tool->SetResizable(false);
    EXPECT_EQ(fp->HitTest(QPoint(0, fp->height() / 2)), TFloatParent::HitClient);
}

TEST_F(DockForm, FloatingWindowsFollowTheApplicationsActivation) {
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    // By default an inactive application hides the floating frame. With HideWhenInactive off, the
    // frame stays visible with an inactive caption.
    tool->UpdateFloatingVisibility(false);
    EXPECT_FALSE(fp->isVisible());
    tool->UpdateFloatingVisibility(true);
    EXPECT_TRUE(fp->isVisible());
    tool->SetHideWhenInactive(false);
    tool->UpdateFloatingVisibility(false);
    EXPECT_TRUE(fp->isVisible());
    EXPECT_TRUE(tool->CaptionInactive());
    form->hide();
    // A hidden form keeps its floating frame hidden even when the application is active.
    tool->UpdateFloatingVisibility(true);
    EXPECT_FALSE(fp->isVisible());
}

TEST_F(DockForm, FloatingWindowIsPulledOntoTheScreen) {
    // A floating position far off screen is pulled back so the whole frame lies on the available
    // screen area.
    tool->SetFloatingPosition(QPoint(5000, 5000));
    tool->SetDockedTo(nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(tool->FloatParent()->geometry()));
}

TEST_F(DockForm, CaptionIsShortenedInTheFloatingFrame) {
    tool->SetCaption(QString(200, QChar('W')));
    tool->SetDockedTo(nullptr);
    const QString shown = tool->ShownCaption();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_GE(shown.size(), 4);
    // Fewer than the 200 characters + 3 dots, so the caption really was cut to fit the frame.
    EXPECT_LT(shown.size(), 203);
}

TEST_F(DockForm, DockedFrameAndGripPixels) {
    const QImage image = tool->grab().toImage();
    const QColor light = systemColor(SysColor::BtnHighlight), shadow = systemColor(SysColor::BtnShadow);
    const QColor face = resolveColor(tool->Color());
    // Sampled at mid-width, where the caption and grip lines run across the whole window.
    const int x = tool->width() / 2;
    // Raised outer edge, window-colour line inside it.
    EXPECT_EQ(image.pixelColor(x, 0), light);
    EXPECT_EQ(image.pixelColor(0, 30), light);
    EXPECT_EQ(image.pixelColor(tool->width() - 1, 30), shadow);
    EXPECT_EQ(image.pixelColor(x, tool->height() - 1), shadow);
    EXPECT_EQ(image.pixelColor(1, 30), face);
    // Grip bars across the top at 4–7 and 7–10: highlight, middle, shadow.
    struct Row {
        int y;
        QColor colour;
    };
    // Each grip bar is three rows: highlight, face, shadow. Rows 2, 3 and 10 are face, outside the
    // two bars.
    for (const Row& r : {Row{2, face}, Row{3, face}, Row{4, light}, Row{5, face}, Row{6, shadow},
                         Row{7, light}, Row{8, face}, Row{9, shadow}, Row{10, face}}) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(image.pixelColor(x, r.y), r.colour);
    }
    // Without a grip the client starts 2 pixels in.
    left->SetAllowDrag(false);
    EXPECT_EQ(tool->ClientRect().top(), 2);
    EXPECT_EQ(tool->height(), left->height());
}

TEST_F(DockForm, Refusals) {
    auto* panel = new QWidget(nullptr);
    auto* other = new QWidget(panel);
    // Each temporary is built and destroyed inside the expression. The constructor throws when the
    // parent is not the form's client area, or is a tool window or a dock.
    EXPECT_THROW(TDock{other}, EInvalidOperation);
    EXPECT_THROW(TToolWindow{other}, EInvalidOperation);
    EXPECT_THROW(TDock{tool}, EInvalidOperation);
    EXPECT_THROW(TDock{left}, EInvalidOperation);
    auto* inner = new QWidget(form->ClientWidget());
    EXPECT_THROW(TToolWindow{inner}, EInvalidOperation);
    EXPECT_THROW(left->hide(), EInvalidOperation);
    // Moving the left dock to the top position throws, while setting the right dock to its own
    // position does not.
    EXPECT_THROW(left->SetPosition(TDock::dpTop), EInvalidOperation);
    EXPECT_NO_THROW(right->SetPosition(TDock::dpRight));
    EXPECT_THROW(TToolbarSep{tool}, EInvalidOperation);
    // The message text is part of what is checked: a change to its wording fails this test.
    try {
        left->hide();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot hide a TDock"));
    }
    // panel has no parent, so it is deleted here together with other.
    delete panel;
}

TEST_F(DockForm, UpdatesWaitUntilTheLastEnds) {
    tool->BeginUpdate();
    tool->BeginUpdate();
    tool->SetClientWidth(200);
    EXPECT_EQ(left->width(), 181);
    // Updates nest. Only the last EndUpdate lays the dock out again, giving 200 + 4 = 204.
    tool->EndUpdate();
    EXPECT_EQ(left->width(), 181);
    tool->EndUpdate();
    EXPECT_EQ(left->width(), 204);
    expectAllConsistent();
}

TEST_F(DockForm, FormHidingHidesTheFloatingWindow) {
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    ASSERT_TRUE(fp->isVisible());
    form->hide();
    EXPECT_FALSE(fp->isVisible());
    form->show();
    EXPECT_TRUE(fp->isVisible());
    // Minimizing is handled through the event queue, so it is processed before the frame's
    // visibility is checked.
    form->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(fp->isVisible());
}

TEST_F(DockForm, FocusGoesBackToTheFormWhenTheFloatingWindowIsLeft) {
    auto* first = new QLineEdit(form->ClientWidget());
    first->show();
    auto* field = new QLineEdit(form->ClientWidget());
    field->show();
    auto* inside = new QLineEdit(tool);
    inside->show();
    // The last control focused on the form, not the first in tab order, gets the focus back.
    form->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    fp->activateWindow();
    inside->setFocus();
    QApplication::processEvents();
    // The form lost its focus control meanwhile; leaving the floating window brings it back.
    field->clearFocus();
    ASSERT_EQ(form->focusWidget(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(fp->isActiveWindow(), 1000);
    // The form keeps showing itself active while the floating window has the focus.
    QTRY_VERIFY_WITH_TIMEOUT(form->IsActive(), 1000); // the form's title bar stays active
    form->activateWindow();
    // Activating the form again hands the keyboard back to field, the last control focused on it,
    // even though its focus was cleared meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!fp->isActiveWindow(), 1000);
    EXPECT_EQ(form->focusWidget(), field);
}

// A floating window the user works in hands the keyboard back to its form
// when it goes away, also where no window manager would.
TEST_F(DockForm, TheFormIsActiveAgainWhenAnActiveFloatingWindowGoesAway) {
    struct Leave {
        const char* how;
        std::function<void(DockForm&, TFloatParent*)> leave;
    };
    const Leave ways[] = {
        {"dragged into a dock",
         [](DockForm& t, TFloatParent* fp) {
             drag(fp, fp->mapToGlobal(fp->CaptionRect().center()), t.right->mapToGlobal(QPoint(-5, 100)));
         }},
        {"double click on the caption",
         [](DockForm&, TFloatParent* fp) {
             mouse(fp, QEvent::MouseButtonDblClick, fp->mapToGlobal(fp->CaptionRect().center() - QPoint(20, 0)),
                   Qt::LeftButton, Qt::LeftButton);
         }},
        {"hidden", [](DockForm& t, TFloatParent*) { t.tool->hide(); }},
    };
    for (const Leave& way : ways) {
        // Re-shown each round, because the "hidden" way leaves the tool window hidden.
        tool->show();
        tool->SetDockedTo(nullptr);
        TFloatParent* fp = tool->FloatParent();
        ASSERT_TRUE(fp->isVisible()) << way.how;
        fp->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fp)) << way.how;
        way.leave(*this, fp);
        EXPECT_FALSE(fp->isVisible()) << way.how;
        // The active-window wait is the check that the form got the keyboard back after the frame
        // disappeared.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << way.how;
    }
}

TEST_F(DockForm, DeletingDockedAndFloatingWindows) {
    auto* second = new TToolWindow(form->ClientWidget());
    second->SetClientWidth(100);
    second->SetClientHeight(100);
    second->SetDockRow(1);
    second->SetDockedTo(left);
    // The second window is in row 1: 100 + 4 = 104 more than the 181 of row 0.
    EXPECT_EQ(left->width(), 181 + 104);
    delete second;
    // The dock is laid out again only after queued events run, so the width is checked after
    // processing them.
    QApplication::processEvents();
    EXPECT_EQ(left->width(), 181);
    expectAllConsistent();
    tool->SetDockedTo(nullptr);
    delete tool;
    // Reset so the fixture holds no pointer to the deleted window.
    tool = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(left->width(), 0);
}

TEST_F(DockForm, HidingADockedWindowFreesItsRowWhateverItsAlignment) {
    auto* second = new TToolWindow(right);
    second->SetClientWidth(150);
    second->SetClientHeight(100);
    second->SetFullSize(true);
    second->SetAlign(kdl::alClient);
    second->SetDockedTo(right);
    QApplication::processEvents();
    // 150 + 4. The alClient alignment does not let the window escape the dock's layout.
    EXPECT_EQ(right->width(), 154);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 154, right->height()));
    second->hide();
    QApplication::processEvents();
    EXPECT_EQ(right->width(), 0);
    second->show();
    QApplication::processEvents();
    EXPECT_EQ(right->width(), 154);
    expectAllConsistent();
}

// ---- toolbars in docks ----

struct ToolbarForm : DockForm {
    // A height of 0 adds a separator instead of a button. Each button is 23 wide, so toolbar
    // widths can be worked out from the list.
    TToolbar* makeToolbar(const char* name, QVector<int> heights, TDock* dock, int row = 0, int pos = 0) {
        auto* bar = new TToolbar(form->ClientWidget());
        bar->setObjectName(name);
        for (int h : heights) {
            if (h == 0) {
                new TToolbarSep(bar);
                continue;
            }
            auto* b = new TToolbarButton(bar);
            b->resize(23, h);
        }
        bar->SetDockRow(row);
        bar->SetDockPos(pos);
        bar->SetDockedTo(dock);
        return bar;
    }
};

TEST_F(ToolbarForm, ToolbarsShareRowsAndSizeTheDock) {
    TToolbar* a = makeToolbar("A", {23, 22, 0, 22}, top, 0, 0);
    TToolbar* b = makeToolbar("B", {22, 22}, top, 0, 10);
    expectAllConsistent();
    // The row is as thick as the tallest button, 23, plus 4.
    EXPECT_EQ(top->height(), 23 + 4);
    // B overlapped A: laid after it.
    EXPECT_EQ(b->x(), a->x() + a->width());
    // The 22-pixel button sits 0 lower in A's 23-pixel row; in B the row is 23 as well.
    const auto buttons = a->findChildren<TToolbarButton*>();
    EXPECT_EQ(buttons[1]->y() - buttons[0]->y(), 0);
    // 88 = 2 of frame + 9 of grip + three 23-wide buttons + a 6-wide separator + 2 of frame.
    EXPECT_EQ(a->width(), 2 + 9 + 23 + 23 + 6 + 23 + 2);
    // A toolbar dragged below the row opens a new one.
    drag(b, b->mapToGlobal(QPoint(4, 10)), top->mapToGlobal(QPoint(100, top->height() + 2)));
    EXPECT_EQ(b->DockedTo(), top);
    EXPECT_EQ(b->DockRow(), 1);
    // B's buttons are all 22, so its row adds 22 + 4 = 26.
    EXPECT_EQ(top->height(), 27 + 26);
    expectAllConsistent();
    // Dropped onto the gap between the rows: a row between them.
    TToolbar* c = makeToolbar("C", {22}, bottom);
    // y 27 is the boundary between rows 0 and 1, so C gets a row of its own inserted between them
    // and B moves on to row 2.
    drag(c, c->mapToGlobal(QPoint(4, 10)), top->mapToGlobal(QPoint(200, 27)));
    EXPECT_EQ(c->DockedTo(), top);
    EXPECT_EQ(c->DockRow(), 1);
    EXPECT_EQ(b->DockRow(), 2);
    EXPECT_EQ(bottom->height(), 0);
    expectAllConsistent();
}

TEST_F(ToolbarForm, PairedControlsFollowTheOrientation) {
    TToolbar* a = makeToolbar("A", {22}, top);
    auto* wide = new TToolbarButton(a);
    wide->resize(60, 22);
    auto* narrow = new TToolbarButton(a);
    narrow->resize(22, 40);
    a->AddPairedControls(narrow, wide);
    QApplication::processEvents();
    EXPECT_TRUE(wide->isVisible());
    EXPECT_FALSE(narrow->isVisible());
    // Docked horizontally, the wide control shows and the narrow one is hidden: 2 + 9 + 23 + 60 +
    // 2.
    EXPECT_EQ(a->width(), 2 + 9 + 23 + 60 + 2);
    a->SetDockableTo(TCustomToolWindow::TDockableTo(0xF));
    a->SetDockedTo(left);
    QApplication::processEvents();
    EXPECT_FALSE(wide->isVisible());
    EXPECT_TRUE(narrow->isVisible());
    // In the vertical left dock the pair swaps: 22 + 40 along the column between the frame and
    // grip.
    EXPECT_EQ(a->height(), 2 + 9 + 22 + 40 + 2);
    a->SetDockedTo(nullptr);
    QApplication::processEvents();
    // Floating counts as horizontal here, so the wide control is back.
    EXPECT_TRUE(wide->isVisible());
    EXPECT_FALSE(narrow->isVisible());
    expectAllConsistent();
}

TEST_F(ToolbarForm, EmptyToolbarRowIsEight) {
    TToolbar* a = makeToolbar("A", {}, top);
    // With no controls the toolbar still reports 8, so the dock is 8 + 4 = 12.
    EXPECT_EQ(a->DockedSize(false), 8);
    EXPECT_EQ(top->height(), 12);
    expectAllConsistent();
}

TEST_F(ToolbarForm, FullSizeToolbarSpansTheDockAlone) {
    TToolbar* a = makeToolbar("A", {22}, top, 0, 0);
    TToolbar* b = makeToolbar("B", {22}, top, 0, 50);
    b->SetFullSize(true);
    expectAllConsistent();
    EXPECT_NE(a->DockRow(), b->DockRow());
    // Full-size keeps B alone in its row and as wide as the dock. Resizing the form re-lays it to
    // the new width.
    EXPECT_EQ(b->width(), top->width());
    form->SetClientWidth(500);
    QApplication::processEvents();
    EXPECT_EQ(b->width(), top->width());
    expectAllConsistent();
}

// With floatRightX 60, the second group wraps. The separator between the groups is collapsed to 0
// width and replaced by a line separator, giving height 2 + 22 + 6 + 22 + 1.
TEST_F(ToolbarForm, FloatingToolbarWrapsAndKeepsLineSeparators) {
    TToolbar* a = makeToolbar("A", {22, 22, 0, 22, 22}, top);
    a->SetFloatRightX(60);
    a->SetDockedTo(nullptr);
    const auto seps = a->findChildren<TToolbarSep*>();
    ASSERT_EQ(seps.size(), 1);
    EXPECT_EQ(seps[0]->width(), 0);
    ASSERT_EQ(a->LineSeparators().size(), 1);
    EXPECT_EQ(a->height(), 2 + 22 + 6 + 22 + 1);
    // A floatRightX of 0 puts everything on one line: 4 + four 23-wide buttons + 6 for the
    // separator + 4.
    a->SetFloatRightX(0);
    EXPECT_TRUE(a->LineSeparators().isEmpty());
    EXPECT_EQ(a->height(), 2 + 22 + 1);
    EXPECT_EQ(a->width(), 4 + 4 * 23 + 6 + 4);
}

TEST_F(ToolbarForm, SeparatorPressDragsTheToolbar) {
    TToolbar* a = makeToolbar("A", {22, 0, 22}, top);
    auto* sep = a->findChild<TToolbarSep*>();
    // A press on a separator starts a drag of the whole toolbar. y −3 is just above the bottom
    // dock, inside its zone.
    drag(sep, sep->mapToGlobal(QPoint(2, 5)), bottom->mapToGlobal(QPoint(100, -3)));
    EXPECT_EQ(a->DockedTo(), bottom);
    expectAllConsistent();
}

TEST_F(ToolbarForm, BoundLinesTakeAPixelEach) {
    makeToolbar("A", {22}, top);
    // Each bound line adds a pixel, so the client rect starts at y 1 and the dock is 26 + 2. The
    // top line is drawn in shadow and the bottom one in highlight.
    top->SetBoundLines(TDock::TDockBoundLines(TDock::blTop | TDock::blBottom));
    EXPECT_EQ(top->height(), 26 + 2);
    EXPECT_EQ(top->DockClientRect(), QRect(0, 1, top->width(), 26));
    const QImage image = top->grab().toImage();
    EXPECT_EQ(image.pixelColor(top->width() - 1, 0), systemColor(SysColor::BtnShadow));
    EXPECT_EQ(image.pixelColor(top->width() - 1, top->height() - 1), systemColor(SysColor::BtnHighlight));
    // An empty dock shows none and stays at 0.
    bottom->SetBoundLines(TDock::TDockBoundLines(TDock::blTop | TDock::blBottom));
    EXPECT_EQ(bottom->height(), 0);
    expectAllConsistent();
}

TEST_F(ToolbarForm, TransparentBackgroundTakesTheDockColour) {
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(255, 0, 255));
    tile.setPixel(1, 1, qRgb(0, 0, 255));
    // A 4 × 4 magenta tile with one blue pixel at (1, 1).
    top->SetBackground(QPixmap::fromImage(tile));
    makeToolbar("A", {22}, top);
    EXPECT_EQ(top->PreparedBackground().toImage().pixelColor(0, 0), QColor(255, 0, 255));
    // With transparency on, the magenta pixels of the prepared tile take the dock's colour, while
    // the blue one stays.
    top->SetBackgroundTransparent(true);
    const QImage prepared = top->PreparedBackground().toImage();
    EXPECT_EQ(prepared.pixelColor(0, 0), resolveColor(top->Color()));
    EXPECT_EQ(prepared.pixelColor(1, 1), QColor(0, 0, 255));
    // Tiled behind the rows and through the toolbars' frames.
    const QImage shown = top->grab().toImage();
    // The tile repeats every 4 pixels from the dock's origin. (41, 1) falls on tile pixel (1, 1),
    // the blue one, and (42, 2) on (2, 2), which is dock colour, even through the toolbar's frame
    // there.
    EXPECT_EQ(shown.pixelColor(41, 1), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(42, 2), resolveColor(top->Color()));
}

TEST_F(ToolbarForm, BottomDockCountsRowsFromTheFormsEdge) {
    TToolbar* a = makeToolbar("A", {22}, bottom, 0);
    TToolbar* b = makeToolbar("B", {22}, bottom, 1);
    // Row 0 lies at the form's edge, so in a bottom dock it is the lowest and A sits below B. The
    // height is 2 × 26.
    EXPECT_EQ(bottom->height(), 52);
    EXPECT_GT(a->y(), b->y());
    EXPECT_EQ(a->geometry().bottom(), bottom->height() - 1);
    expectAllConsistent();
    // Dropped at the outer edge (the top of a bottom dock): a new outermost row.
    TToolbar* c = makeToolbar("C", {22}, top);
    // y −1 is just above the bottom dock, its outer side for rows counted from the form's edge, so
    // C opens row 2 beyond B.
    drag(c, c->mapToGlobal(QPoint(4, 10)), bottom->mapToGlobal(QPoint(300, -1)));
    EXPECT_EQ(c->DockedTo(), bottom);
    EXPECT_EQ(c->DockRow(), 2);
    EXPECT_LT(c->y(), b->y());
    expectAllConsistent();
}

TEST_F(ToolbarForm, FloatingToolbarResizeStepsThroughWrapWidths) {
    TToolbar* a = makeToolbar("A", {22, 22, 22, 22}, top);
    a->SetDockedTo(nullptr);
    TFloatParent* fp = a->FloatParent();
    // 25 = 2 + 22 + 1, a single line of four buttons.
    EXPECT_EQ(a->height(), 25);
    const QPoint edge = fp->mapToGlobal(QPoint(fp->width() - 2, fp->height() / 2));
    ASSERT_EQ(fp->HitTest(fp->mapFromGlobal(edge)), TFloatParent::HitRight);
    // Shrinking the frame 40 pixels from the right edge chooses a wrap width, so FloatRightX
    // becomes positive and the four buttons wrap to two lines.
    drag(fp, edge, edge - QPoint(40, 0));
    // Two buttons a line now: 4 + 46 + 4 wide at most, two lines.
    EXPECT_GT(a->FloatRightX(), 0);
    EXPECT_LE(a->width(), 4 * 23 + 8 - 40);
    EXPECT_EQ(a->height(), 2 + 22 + 22 + 1);
    // The floating frame is resized to fit the rewrapped toolbar.
    EXPECT_EQ(fp->size(), a->OuterSizeFor(nullptr));
}

TEST(DragOutlinePattern, HalftoneAlternatesEveryPixel) {
    const QImage h = DragOutline::halftone();
    ASSERT_EQ(h.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Neighbours differ both across and down, with wrap-around at the 8-pixel edge, so the
            // tile is a checkerboard that repeats seamlessly.
            EXPECT_NE(h.pixel(x, y), h.pixel((x + 1) % 8, y));
            EXPECT_NE(h.pixel(x, y), h.pixel(x, (y + 1) % 8));
        }
    DragOutline outline;
    // The mask keeps only a 3-pixel frame: (1, 1) and (48, 28) in a 50 × 30 rectangle are on it,
    // and (10, 10) is inside it.
    outline.showFrame(QRect(10, 10, 50, 30), 3);
    EXPECT_EQ(outline.geometry(), QRect(10, 10, 50, 30));
    EXPECT_TRUE(outline.mask().contains(QPoint(1, 1)));
    EXPECT_FALSE(outline.mask().contains(QPoint(10, 10)));
    EXPECT_TRUE(outline.mask().contains(QPoint(48, 28)));
}

TEST_F(DockForm, FloatingCaptionBar) {
    tool->SetCloseButton(true);
    tool->SetDockedTo(nullptr);
    TFloatParent* fp = tool->FloatParent();
    // The caption sits 4 in from the frame and is 16 tall. The 16 × 16 close button takes its
    // right end, and the tool window starts right below it at y 4 + 16 = 20.
    EXPECT_EQ(fp->CaptionRect(), QRect(4, 4, fp->width() - 8, 16));
    EXPECT_EQ(fp->CloseButtonRect(), QRect(fp->width() - 4 - 16, 4, 16, 16));
    EXPECT_EQ(tool->geometry(), QRect(4, 20, 177, 200));
    const QImage image = fp->grab().toImage();
    // Caption colour at the bar's right end before the close button, below any text.
    EXPECT_EQ(image.pixelColor(fp->CloseButtonRect().left() - 1, 4), systemColor(SysColor::ActiveCaption));
    tool->SetHideWhenInactive(false);
    tool->UpdateFloatingVisibility(false);
    EXPECT_EQ(fp->grab().toImage().pixelColor(fp->CloseButtonRect().left() - 1, 4),
              systemColor(SysColor::InactiveCaption));
}

// ---- toolbar buttons ----

struct Buttons : DockForm {
    // Three buttons on a toolbar in the top dock. processEvents lets the dock lay them out before
    // any test maps points onto them.
    void SetUp() override {
        DockForm::SetUp();
        bar = new TToolbar(form->ClientWidget());
        bar->SetDockedTo(top);
        for (int i = 0; i < 3; ++i)
            buttons.append(new TToolbarButton(bar));
        QApplication::processEvents();
    }
    void press(TToolbarButton* b, QPoint at = QPoint(5, 5)) {
        mouse(b, QEvent::MouseButtonPress, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton);
    }
    void release(TToolbarButton* b, QPoint at = QPoint(5, 5)) {
        mouse(b, QEvent::MouseButtonRelease, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton);
    }
    void click(TToolbarButton* b, QPoint at = QPoint(5, 5)) {
        press(b, at);
        release(b, at);
    }
    TToolbar* bar = nullptr;
    QVector<TToolbarButton*> buttons;
};

TEST_F(Buttons, ClickRaisesOnClickOnce) {
    QSignalSpy clicks(buttons[0], &TToolbarButton::OnClick);
    QSignalSpy downs(buttons[0], &TToolbarButton::OnMouseDown);
    QSignalSpy ups(buttons[0], &TToolbarButton::OnMouseUp);
    press(buttons[0]);
    // The press only shows the button down. OnClick comes with the release, once per press and
    // release.
    EXPECT_EQ(buttons[0]->State(), TToolbarButton::bsDown);
    EXPECT_EQ(clicks.count(), 0);
    release(buttons[0]);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    // Released outside: no click.
    press(buttons[0]);
    mouse(buttons[0], QEvent::MouseMove, buttons[0]->mapToGlobal(QPoint(-20, 5)), Qt::NoButton,
          Qt::LeftButton);
    // Moving off the button while held makes it look up again, and the release there gives no
    // click.
    EXPECT_EQ(buttons[0]->State(), TToolbarButton::bsUp);
    release(buttons[0], QPoint(-20, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Buttons, HoverLeavesWithinTheTimerEvenThroughAnotherWindow) {
    TToolbarButton* b = buttons[1];
    // The real cursor is moved as well, because hover is checked against the cursor position and
    // not only the events.
    QCursor::setPos(b->mapToGlobal(QPoint(5, 5)));
    mouse(b, QEvent::MouseMove, b->mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(TToolbarButton::UnderPointer(), b);
    EXPECT_EQ(b->State(), TToolbarButton::bsHot);
    EXPECT_TRUE(b->MouseInControl());
    // Leaving without any event to the button: the shared timer notices.
    QCursor::setPos(QPoint(790, 790));
    // No event reaches the button after the cursor moves, so only the shared timer that polls the
    // cursor can clear the hover, within a second.
    QTRY_COMPARE_WITH_TIMEOUT(b->State(), TToolbarButton::bsUp, 1000);
    EXPECT_FALSE(b->MouseInControl());
    EXPECT_EQ(TToolbarButton::UnderPointer(), nullptr);
    // Only one button shows hover at a time.
    mouse(buttons[0], QEvent::MouseMove, buttons[0]->mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::NoButton);
    mouse(buttons[2], QEvent::MouseMove, buttons[2]->mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::NoButton);
    // Hovering buttons[2] clears buttons[0], because UnderPointer holds a single button.
    EXPECT_FALSE(buttons[0]->MouseInControl());
    EXPECT_TRUE(buttons[2]->MouseInControl());
}

TEST_F(Buttons, GroupsAndAllowAllUp) {
    for (TToolbarButton* b : buttons)
        b->SetGroupIndex(1);
    click(buttons[0]);
    EXPECT_TRUE(buttons[0]->Down());
    click(buttons[1]);
    EXPECT_FALSE(buttons[0]->Down());
    EXPECT_TRUE(buttons[1]->Down());
    // In a group, pressing one button releases the previous one, and the one down shows the
    // exclusive state.
    EXPECT_EQ(buttons[1]->State(), TToolbarButton::bsExclusive);
    // A down button without AllowAllUp stays down.
    click(buttons[1]);
    EXPECT_TRUE(buttons[1]->Down());
    // AllowAllUp set on one member goes to the whole group.
    buttons[2]->SetAllowAllUp(true);
    // AllowAllUp is shared by all the buttons of a group, so a down button can be clicked up.
    EXPECT_TRUE(buttons[1]->AllowAllUp());
    click(buttons[1]);
    EXPECT_FALSE(buttons[1]->Down());
    // No group: Down stays false.
    auto* plain = new TToolbarButton(bar);
    plain->SetDown(true);
    // A button with no group index cannot stay down.
    EXPECT_FALSE(plain->Down());
}

TEST_F(Buttons, ComboArrowPartOpensTheMenuAndTheClosingClickIsSwallowed) {
    auto* menu = new TPopupMenu(form);
    new TMenuItem(menu);
    TToolbarButton* b = buttons[0];
    b->SetDropdownMenu(menu);
    b->SetDropdownCombo(true);
    // The combo arrow adds 11 to the 22-pixel button.
    EXPECT_EQ(b->width(), 22 + 11);
    QSignalSpy clicks(b, &TToolbarButton::OnClick);
    QSignalSpy popups(menu, &TPopupMenu::OnPopup);
    click(b, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(popups.count(), 0);
    // Three pixels from the right edge is the arrow part. Pressing it opens the menu without a
    // click.
    press(b, QPoint(b->width() - 3, 5));
    EXPECT_EQ(popups.count(), 1);
    EXPECT_TRUE(menu->Menu()->isVisible());
    EXPECT_TRUE(b->MenuIsDown());
    menu->Menu()->hide();
    // The press that closed the menu reaches the button before the queue is empty.
    press(b, QPoint(5, 5));
    release(b, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    QApplication::processEvents();
    click(b, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(Buttons, RepeatingClicksWhileHeldInside) {
    TToolbarButton* b = buttons[0];
    b->SetRepeating(true);
    b->SetRepeatDelay(400);
    b->SetRepeatInterval(100);
    QSignalSpy clicks(b, &TToolbarButton::OnClick);
    QCursor::setPos(b->mapToGlobal(QPoint(5, 5)));
    press(b);
    // The press itself gives the first click. Repeats follow after the 400 ms delay, every 100 ms.
    EXPECT_EQ(clicks.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(clicks.count() >= 3, 3000);
    // Outside the repeats pause, without ending the press.
    QCursor::setPos(b->mapToGlobal(QPoint(-30, 5)));
    mouse(b, QEvent::MouseMove, b->mapToGlobal(QPoint(-30, 5)), Qt::NoButton, Qt::LeftButton);
    // The 150 ms wait lets any repeat already due arrive before the count is taken. After that, no
    // click comes while outside.
    QTest::qWait(150);
    const int paused = int(clicks.count());
    QTest::qWait(300);
    EXPECT_EQ(clicks.count(), paused);
    QCursor::setPos(b->mapToGlobal(QPoint(5, 5)));
    mouse(b, QEvent::MouseMove, b->mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(clicks.count() > paused, 3000);
    release(b);
    const int total = int(clicks.count());
    QTest::qWait(300);
    // After the release no more repeats come.
    EXPECT_EQ(clicks.count(), total);
}

TEST_F(Buttons, AcceleratorClicksAnEnabledVisibleButton) {
    TToolbarButton* b = buttons[1];
    b->SetCaption(QStringLiteral("&Soubor"));
    QSignalSpy clicks(b, &TToolbarButton::OnClick);
    form->activateWindow();
    QTRY_VERIFY(form->isActiveWindow());
    // Alt plus the letter after & clicks the button, but only while it is enabled and its caption
    // still marks that letter.
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    b->setEnabled(false);
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    b->setEnabled(true);
    b->SetCaption(QStringLiteral("Bez klávesy"));
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Buttons, BorderFollowsHoverPressAndDown) {
    TToolbarButton* b = buttons[0];
    // A button is 22 wide, and the dock row makes it 23 tall.
    EXPECT_EQ(b->size(), QSize(22, 23));
    const QColor face = resolveColor(b->Color()), light = systemColor(SysColor::BtnHighlight),
                 shadow = systemColor(SysColor::BtnShadow);
    const auto corner = [&] { return b->grab().toImage().pixelColor(0, 0); };
    const auto farCorner = [&] { return b->grab().toImage().pixelColor(b->width() - 1, b->height() - 1); };
    // Flat: no border until the pointer is over it.
    QCursor::setPos(QPoint(790, 790));
    QTRY_VERIFY_WITH_TIMEOUT(!b->MouseInControl(), 1000);
    EXPECT_EQ(corner(), face);
    QCursor::setPos(b->mapToGlobal(QPoint(5, 5)));
    mouse(b, QEvent::MouseMove, b->mapToGlobal(QPoint(5, 5)), Qt::NoButton, Qt::NoButton);
    // Flat: the border appears only under the pointer, raised (light then shadow), and sunken
    // while pressed.
    EXPECT_EQ(corner(), light);
    EXPECT_EQ(farCorner(), shadow);
    press(b);
    EXPECT_EQ(corner(), shadow);
    EXPECT_EQ(farCorner(), light);
    release(b);
    // Down in a group, pointer away: sunken with the checker inside.
    b->SetGroupIndex(3);
    b->SetDown(true);
    QCursor::setPos(QPoint(790, 790));
    QTRY_VERIFY_WITH_TIMEOUT(!b->MouseInControl(), 1000);
    const QImage image = b->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), shadow);
    const QColor a = image.pixelColor(5, 5), c = image.pixelColor(6, 5);
    EXPECT_NE(a, c);
    // A down button shows a one-pixel checker of face and light, so neighbouring pixels differ and
    // either phase is accepted.
    EXPECT_TRUE((a == face && c == light) || (a == light && c == face));
    // Not flat: raised outer and inner edges when up.
    TToolbarButton* plain = buttons[1];
    plain->SetFlat(false);
    const QImage raised = plain->grab().toImage();
    // A non-flat button draws two edges: Light3D then highlight at the top-left, DkShadow3D then
    // shadow at the bottom-right.
    EXPECT_EQ(raised.pixelColor(0, 0), systemColor(SysColor::Light3D));
    EXPECT_EQ(raised.pixelColor(1, 1), light);
    EXPECT_EQ(raised.pixelColor(plain->width() - 1, 5), systemColor(SysColor::DkShadow3D));
    EXPECT_EQ(raised.pixelColor(plain->width() - 2, 5), shadow);
}

TEST_F(Buttons, GlyphCounts) {
    struct Case {
        QSize size;
        int before, after;
    };
    const Case cases[] = {
        {{64, 16}, 1, 4}, {{96, 16}, 3, 1}, {{20, 16}, 3, 3}, {{16, 16}, 5, 1}, {{80, 16}, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        TToolbarButton* b = buttons[0];
        b->SetNumGlyphs(c.before);
        QPixmap glyph(c.size);
        glyph.fill(Qt::red);
        b->SetGlyph(glyph);
        EXPECT_EQ(b->NumGlyphs(), c.after);
    }
    // The count is kept between 1 and 5: 0 becomes 1 and 9 becomes 5.
    buttons[0]->SetNumGlyphs(0);
    EXPECT_EQ(buttons[0]->NumGlyphs(), 1);
    buttons[0]->SetNumGlyphs(9);
    EXPECT_EQ(buttons[0]->NumGlyphs(), 5);
}

TEST(ButtonPictures, DisabledPictureIsEmbossed) {
    QImage cell(3, 3, QImage::Format_RGB32);
    cell.fill(QColor(0, 128, 128)); // transparent colour: the lower-left pixel
    cell.setPixel(1, 1, qRgb(0, 0, 0));
    cell.setPixel(0, 0, qRgb(255, 255, 255));
    cell.setPixel(2, 0, qRgb(128, 0, 0));
    const QColor face = systemColor(SysColor::BtnFace), light = systemColor(SysColor::BtnHighlight),
                 shadow = systemColor(SysColor::BtnShadow);
    // The result is one pixel larger each way, for a highlight copy offset by (1, 1). So the black
    // pixel at (1, 1) becomes shadow there and light at (2, 2).
    const QImage now = TToolbarButton::DisabledPicture(cell, false);
    EXPECT_EQ(now.size(), QSize(4, 4));
    EXPECT_EQ(now.pixelColor(1, 1), shadow);
    EXPECT_EQ(now.pixelColor(2, 2), light);
    EXPECT_EQ(now.pixelColor(2, 0), shadow); // dark red counts
    EXPECT_EQ(now.pixelColor(0, 0), face);   // white does not
    EXPECT_EQ(now.pixelColor(3, 3), face);
    // A mask keeps only the pixels it marks black.
    QImage mask(3, 3, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.setPixel(2, 0, qRgb(0, 0, 0));
    const QImage masked = TToolbarButton::DisabledPicture(cell, false, mask);
    EXPECT_EQ(masked.pixelColor(2, 0), shadow);
    EXPECT_EQ(masked.pixelColor(1, 1), face);
    // The older style (true) treats only black as dark, so the dark red pixel becomes face.
    const QImage old = TToolbarButton::DisabledPicture(cell, true);
    EXPECT_EQ(old.pixelColor(1, 1), shadow);
    EXPECT_EQ(old.pixelColor(2, 0), face); // only black counts
}

TEST(ButtonContentLayout, Cases) {
    struct Case {
        const char* name;
        QSize content, glyph, caption;
        bool arrow;
        GlyphLayout layout;
        int margin, spacing;
        QPoint glyphAt, captionAt, arrowAt;
    };
    // A margin or spacing of −1 leaves that gap free. For "glyph and caption", 16 + 4 + 20 = 40 in
    // 60 is centred at 10, so the caption starts at 10 + 16 + 4 = 30 and at y (18 − 10) / 2 = 4.
    // With even spacing, 60 − 36 = 24 is split three ways into 8, giving 8 and 32. With a margin
    // of 2, the 22 left over is split into a spacing of 11, putting the caption at 29. With the
    // arrow, the caption is at 2 + 16 + 4 = 22 and the arrow at 22 + 20 = 42.
    const Case cases[] = {
        {"glyph only, centred", {19, 18}, {16, 16}, {}, false, GlyphLayout::Left, -1, 4, {2, 1}, {}, {}},
        {"glyph and caption",
         {60, 18},
         {16, 16},
         {20, 10},
         false,
         GlyphLayout::Left,
         -1,
         4,
         {10, 1},
         {30, 4},
         {}},
        {"even spacing", {60, 18}, {16, 16}, {20, 10}, false, GlyphLayout::Left, -1, -1, {8, 1}, {32, 4}, {}},
        {"margin given, even spacing",
         {60, 18},
         {16, 16},
         {20, 10},
         false,
         GlyphLayout::Left,
         2,
         -1,
         {2, 1},
         {29, 4},
         {}},
        {"arrow after the caption",
         {60, 18},
         {16, 16},
         {20, 10},
         true,
         GlyphLayout::Left,
         2,
         4,
         {2, 1},
         {22, 4},
         {42, 7}},
        {"glyph right", {60, 18}, {16, 16}, {20, 10}, false, GlyphLayout::Right, 2, 4, {42, 1}, {18, 4}, {}},
        {"glyph on top", {40, 40}, {16, 16}, {20, 10}, false, GlyphLayout::Top, -1, 4, {12, 5}, {10, 25}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonContent r =
            layoutButtonContent(c.content, c.glyph, c.caption, c.arrow, c.layout, c.margin, c.spacing);
        // Positions are compared only for the parts a case has, because an absent part's rectangle
        // is not checked.
        if (!c.glyph.isEmpty()) {
            EXPECT_EQ(r.glyph.topLeft(), c.glyphAt);
        }
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(r.caption.topLeft(), c.captionAt);
        }
        if (c.arrow) {
            EXPECT_EQ(r.arrow.topLeft(), c.arrowAt);
        }
    }
}

} // namespace
