// The menu bar as a user drives it: its buttons from the menu's items, the
// drop-downs they open, the pointer moving along the bar with a menu open,
// the keyboard (Alt, F10, arrows, Alt+letter), run-time item changes; and the
// decorated system menu of a form's title bar.
#include "docking/dock.h"
#include "menus/decopopupform.h"
#include "menus/decosystemmenu.h"
#include "menus/menubar.h"
#include "menus/menusound.h"
#include "menus/registration.h"
#include "platform/alignlayout.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/registration.h"
#include "platform/statusbar.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A MenuClock whose Sleep only adds to a counter, so code timed through it (installed with
// TDecoPopupForm::SetClock in SetUp) sees time pass while the test never waits; Now returns the
// total of all Sleep calls since construction, starting at 0.
class NoSleep : public MenuClock {
public:
    qint64 Now() override { return now; }
    void Sleep(int ms) override { now += ms; }
    qint64 now = 0;
};

// Builds a mouse event at a point in w's own coordinates and derives the global position from w's
// current place on screen. sendEvent delivers it synchronously, so w's handler has finished before
// the caller checks any state. button is the button that changed; buttons is the set held after
// the event.
void mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void moveOver(QWidget* w, QPoint local) {
    mouse(w, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
}
// The pressed button is also the only one held, as for a fresh press.
void press(QWidget* w, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonPress, local, button, button);
}
// The held set is empty because the button has just gone up.
void release(QWidget* w, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

// A key as the keyboard gives it: to the focused control, else the active window.
void key(QEvent::Type type, int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // ASSERT_TRUE here returns from key only: a missing target is recorded as a failure, but the
    // calling test carries on.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_TRUE(target);
    QKeyEvent e(type, code, mods, text);
    QApplication::sendEvent(target, &e);
}
// A full keystroke: press then release, both with the same modifiers and text.
void tap(int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    key(QEvent::KeyPress, code, mods, text);
    key(QEvent::KeyRelease, code, mods, text);
}
// The press carries AltModifier and the release carries none, as a keyboard reports Alt pressed
// and let go on its own; the keyboard-mode tests rely on this exact pair.
void tapAlt() {
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
}

// Captions in the order Buttons() returns them, so a comparison checks the bar's order as well as
// its contents.
QStringList captions(const TMenuBar* bar) {
    QStringList list;
    for (TMenuBarButton* b : bar->Buttons())
        list << b->Caption();
    return list;
}

// A sound recorder that drops every sound; SetUp installs it and TearDown removes it.
void silent(MenuSound) {}

// Each test gets a fresh 500 by 300 form with a File/Edit/Help main menu, a top dock, a
// three-panel status bar, the menu bar docked at the top and a focused filler control that takes
// the rest of the client area.
struct Bar : ::testing::Test {
    // Runs once before the suite's first test, so the platform and menus components are registered
    // before any fixture creates them.
    static void SetUpTestSuite() {
        registerPlatformComponents();
        registerMenusComponents();
    }
    void SetUp() override {
        // The fake clock goes in before any popup is created, so every popup made during the test
        // uses it.
        TDecoPopupForm::SetClock(&clock);
        setMenuSoundRecorder(silent);
        form = new TDecoForm;
        form->SetClientWidth(500);
        form->SetClientHeight(300);
        form->move(100, 100);
        menu = new TMainMenu(form);
        // Object names end in "1"; the helper strips that last character to form each child's
        // caption, while top-level captions are given directly.
        file = item(menu, "File1", "File", {"Open1", "Close1"});
        edit = item(menu, "Edit1", "Edit", {"Copy1", "Paste1"});
        help = item(menu, "Help1", "Help", {"About1"});
        help->SetHint("Help and the program's version");
        top = new TDock(form->ClientWidget());
        top->SetPosition(TDock::dpTop);
        status = new TStatusBar(form->ClientWidget());
        // Three empty panel objects make index 2 exist; the hover tests read the bar's hints from
        // that panel.
        status->SetPanels(QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{}});
        bar = new TMenuBar(form->ClientWidget());
        bar->SetStatusBar(status);
        bar->SetStatusBarIndex(2);
        bar->SetMainMenu(menu);
        bar->SetDockedTo(top);
        // A client-aligned control with strong focus, so key() has a focused target inside the
        // form rather than falling back to the active window.
        filler = new QWidget(form->ClientWidget());
        setAlign(filler, kdl::alClient);
        filler->setFocusPolicy(Qt::StrongFocus);
        form->show();
        // Focus and activeWindow need a shown, active window; a failed ASSERT here ends SetUp and
        // the test is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        filler->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Closes any menu still open before the form is deleted, so no open menu carries into the
        // next test; processEvents then runs work the deletion posted.
        TDecoPopupMenu::CloseAll(false);
        delete form;
        QApplication::processEvents();
        TDecoPopupForm::SetClock(nullptr);
        setMenuSoundRecorder(nullptr);
    }
    // Creates a named item under parent plus one child per entry in children; "Open1" becomes an
    // item named Open1 with caption "Open", because chopped(1) drops the final character.
    TMenuItem* item(QObject* parent, const char* name, const char* caption, QStringList children = {}) {
        auto* i = new TMenuItem(parent);
        i->setObjectName(name);
        i->SetCaption(caption);
        for (const QString& c : children) {
            auto* child = new TMenuItem(i);
            child->setObjectName(c);
            child->SetCaption(c.chopped(1));
        }
        return i;
    }
    // QList::value returns nullptr for an index out of range, so a missing button fails an
    // assertion instead of reading past the list.
    TMenuBarButton* button(int i) { return bar->Buttons().value(i); }
    QPoint middle(QWidget* w) { return w->rect().center(); }

    // Declared before the pointers and owned by the fixture, so the clock outlives the form;
    // TearDown removes it from TDecoPopupForm after the form is deleted.
    NoSleep clock;
    TDecoForm* form = nullptr;
    TMainMenu* menu = nullptr;
    // Everything below is created with the form or its client widget as parent; TearDown deletes
    // only the form.
    TMenuItem *file = nullptr, *edit = nullptr, *help = nullptr;
    TDock* top = nullptr;
    TStatusBar* status = nullptr;
    TMenuBar* bar = nullptr;
    QWidget* filler = nullptr;
};

// Besides checking captions and order, this confirms that every drop-down shares the bar's status
// bar and its Timeout of 10.
TEST_F(Bar, ButtonsShowTheVisibleTopLevelItemsAndDropTheirChildren) {
    EXPECT_EQ(captions(bar), (QStringList{"File", "Edit", "Help"}));
    EXPECT_EQ(bar->Caption(), "Menu Bar");
    EXPECT_TRUE(bar->FullSize());
    EXPECT_EQ(bar->Options().Timeout, 10);
    for (int i = 0; i < 3; ++i) {
        TMenuBarButton* b = button(i);
        ASSERT_TRUE(b && b->DropDown());
        EXPECT_EQ(b->DropDown()->RootItem(), menu->Items()[i]);
        EXPECT_EQ(b->DropDown()->Options().Timeout, 10);
        EXPECT_EQ(b->DropDown()->StatusBar(), status);
        // Automatic size: caption + 16 across (no picture), text height + 6 high.
        const QFontMetrics fm(b->font());
        // For example, a caption 30 pixels wide in a font 15 pixels high gives a button of 46 by
        // 21.
        EXPECT_EQ(b->size(), QSize(fm.horizontalAdvance(b->Caption()) + 16, fm.height() + 6)) << i;
    }
    // Buttons sit side by side from the bar's start, in menu order.
    EXPECT_LT(button(0)->x(), button(1)->x());
    EXPECT_LT(button(1)->x(), button(2)->x());

    // Group indexes order the buttons; an invisible item has none.
    help->SetGroupIndex(0);
    file->SetGroupIndex(2);
    edit->SetVisible(false);
    // Help (group index 0) comes before File (group index 2); Edit is hidden and gets no button.
    EXPECT_EQ(captions(bar), (QStringList{"Help", "File"}));
}

// FAIL() inside the try ends the test if no exception is thrown; the checks after the catch show
// that a refused value leaves both the menu and its buttons unchanged.
TEST_F(Bar, NoMenuIsRefusedAndTheOldOneStays) {
    try {
        bar->SetMainMenu(nullptr);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Value cannot be empty");
    }
    EXPECT_EQ(bar->MainMenu(), menu);
    EXPECT_EQ(captions(bar), (QStringList{"File", "Edit", "Help"}));
}

TEST_F(Bar, ItemChangesUpdateTheButtonInPlaceAndStructureRebuilds) {
    // A QPointer turns null when its object is deleted, so the test can tell a kept button from a
    // replaced one without holding a dangling pointer.
    QPointer<TMenuBarButton> fileButton = button(0);
    const int width = fileButton->width();
    file->SetCaption("File and more");
    ASSERT_EQ(button(0), fileButton.data()) << "a caption change keeps the button";
    EXPECT_EQ(fileButton->Caption(), "File and more");
    EXPECT_GT(fileButton->width(), width);
    EXPECT_GT(button(1)->x(), fileButton->geometry().right()) << "the next button moves along";
    file->SetEnabled(false);
    EXPECT_EQ(button(0), fileButton.data());
    EXPECT_FALSE(fileButton->isEnabled());
    file->SetDefault(true);
    EXPECT_TRUE(fileButton->font().bold());

    // Hiding an item rebuilds the bar: new buttons without it.
    QPointer<TMenuBarButton> editButton = button(1);
    edit->SetVisible(false);
    EXPECT_EQ(captions(bar), (QStringList{"File and more", "Help"}));
    EXPECT_FALSE(bar->Buttons().contains(editButton.data()));
    // Flushes deferred deletions, so buttons scheduled with deleteLater during the rebuild are
    // actually destroyed before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editButton.isNull()) << "the old buttons are freed";
    // Items below the top level leave the bar alone.
    QPointer<TMenuBarButton> helpButton = button(1);
    // Changes a caption one level down, on a child of Help, and expects the existing button to be
    // kept.
    help->Items()[0]->SetCaption("About the program");
    EXPECT_EQ(button(1), helpButton.data());
}

TEST_F(Bar, ClickOpensTheDropDownBelowTheButtonAndAgainClosesIt) {
    TMenuBarButton* b = button(1);
    press(b, middle(b));
    ASSERT_TRUE(b->DropDown()->IsOpen());
    EXPECT_TRUE(b->IsMenuDown());
    EXPECT_EQ(TMenuBar::LastButton(), b);
    // The bottom-left corner of the button in screen coordinates: the drop-down's top-left must
    // sit exactly there.
    const QPoint anchor = b->mapToGlobal(QPoint(0, b->height()));
    EXPECT_EQ(b->DropDown()->Form()->geometry().topLeft(), anchor);
    release(b, middle(b));
    EXPECT_TRUE(b->DropDown()->IsOpen()) << "the release of the opening click leaves it open";

    // The drawn look: sunken border while down.
    const QImage down = b->grab().toImage();
    // The top-left pixel in the shadow colour is the sunken border the existing comment describes.
    EXPECT_EQ(QColor(down.pixel(0, 0)), systemColor(SysColor::BtnShadow));

    // A second press on the same button closes the menu; OpenMenu returning null shows no popup
    // remains open.
    press(b, middle(b));
    EXPECT_FALSE(b->DropDown()->IsOpen());
    EXPECT_FALSE(b->IsMenuDown());
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
}

TEST_F(Bar, PressDragIntoTheMenuAndReleaseChoosesTheRow) {
    int pasted = 0;
    QObject::connect(edit->Items().at(1), &TMenuItem::OnClick, [&] { ++pasted; });
    TMenuBarButton* b = button(1);
    press(b, middle(b));
    TDecoPopupForm* popup = b->DropDown()->Form();
    ASSERT_TRUE(b->DropDown()->IsOpen());
    // The button holds the pointer while the left button is down: the moves
    // and the release reach it, over the menu's second row.
    const MenuLayout* rows = popup->Layout();
    // The centre of the popup's second row (Paste) in screen coordinates, mapped back into the
    // button's coordinates because every event in this drag is sent to the button, not to the
    // popup.
    const QPoint onPaste = popup->mapToGlobal(QPoint(popup->width() / 2, rows->RowTop(1) + rows->RowHeight(1) / 2));
    const QPoint local = b->mapFromGlobal(onPaste);
    // Both moves carry LeftButton in the held set, as a drag does; the second lands on the Paste
    // row and selects it.
    mouse(b, QEvent::MouseMove, local - QPoint(0, 6), Qt::NoButton, Qt::LeftButton);
    mouse(b, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(popup->ItemOfRow(popup->Selected()), edit->Items().at(1));
    release(b, local);
    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
    // Released outside both the button and the menu: nothing is chosen, the menu stays.
    press(b, middle(b));
    ASSERT_TRUE(b->DropDown()->IsOpen());
    // 300 pixels below the button is far below the two-row Edit menu and outside the button.
    release(b, middle(b) + QPoint(0, 300));
    EXPECT_EQ(pasted, 1);
    EXPECT_TRUE(b->DropDown()->IsOpen());
}

TEST_F(Bar, AnOpenMenuFollowsThePointerAlongTheBar) {
    TMenuBarButton *first = button(0), *second = button(1), *third = button(2);
    press(first, middle(first));
    release(first, middle(first));
    ASSERT_TRUE(first->DropDown()->IsOpen());
    // Over the next button: the first move closes, the next one opens its menu.
    moveOver(second, middle(second));
    moveOver(second, middle(second) + QPoint(4, 0));
    EXPECT_FALSE(first->DropDown()->IsOpen());
    EXPECT_FALSE(first->IsMenuDown());
    ASSERT_TRUE(second->DropDown()->IsOpen());
    EXPECT_TRUE(second->IsMenuDown());
    // Moves of under three pixels are ignored.
    moveOver(third, QPoint(8, 3));
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
    moveOver(third, QPoint(9, 4));
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
    moveOver(third, QPoint(14, 4));
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), third->DropDown());
}

TEST_F(Bar, HoverShowsTheRaisedLookAndTheHintInTheStatusBar) {
    TMenuBarButton* b = button(2);
    moveOver(b, middle(b));
    EXPECT_TRUE(b->IsHot());
    EXPECT_EQ(TMenuBarButton::HotButton(), b);
    EXPECT_EQ(status->PanelText(2), "Help and the program's version");
    const QImage hot = b->grab().toImage();
    // Highlight at the top-left and shadow at the bottom-right draw the raised border.
    EXPECT_EQ(QColor(hot.pixel(0, 0)), systemColor(SysColor::BtnHighlight));
    EXPECT_EQ(QColor(hot.pixel(b->width() - 1, b->height() - 1)), systemColor(SysColor::BtnShadow));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_FALSE(b->IsHot());
    const QImage flat = b->grab().toImage();
    // With the pointer gone, the corner shows the button's own colour: flat, with no border.
    EXPECT_EQ(QColor(flat.pixel(0, 0)), resolveColor(b->Color()));

    // A disabled button shows no hover, but its hint still reaches the status bar.
    file->SetHint("Files of the program");
    file->SetEnabled(false);
    TMenuBarButton* disabled = button(0);
    const QPoint inside = middle(disabled);
    // A QEnterEvent with local, window and global positions is sent directly, so the disabled
    // button receives the enter event the same way an enabled one would.
    QEnterEvent enter{QPointF(inside), QPointF(inside), QPointF(disabled->mapToGlobal(inside))};
    QApplication::sendEvent(disabled, &enter);
    EXPECT_EQ(status->PanelText(2), "Files of the program");
    EXPECT_FALSE(disabled->IsHot());
}

// The image follows the widget's turned size: a 46 by 21 button stood on end gives a 21 by 46
// image, and turning it back restores 46 by 21.
TEST_F(Bar, VerticalButtonsPaintTheirImageTurnedAQuarter) {
    TMenuBarButton* b = button(0);
    const QSize across = b->size();
    b->SetOrientation(TMenuBarButton::orVertical);
    b->resize(across.transposed());
    const QImage image = b->Image();
    EXPECT_EQ(image.size(), across.transposed());
    b->SetOrientation(TMenuBarButton::orHorizontal);
    b->resize(across);
    EXPECT_EQ(b->Image().size(), across);
}

TEST_F(Bar, AltAloneEntersKeyboardModeAndArrowsMoveAndOpen) {
    tapAlt();
    EXPECT_TRUE(bar->KeyboardMode());
    EXPECT_EQ(TMenuBarButton::HotButton(), button(0)) << "the first button before any was used";
    tap(Qt::Key_Right);
    EXPECT_EQ(TMenuBarButton::HotButton(), button(1));
    // From Edit (1), Left goes to File (0) and then wraps round to Help (2).
    tap(Qt::Key_Left);
    tap(Qt::Key_Left);
    EXPECT_EQ(TMenuBarButton::HotButton(), button(2)) << "wraps round";
    // Down opens the hot button's menu with its first row selected and ends keyboard mode.
    tap(Qt::Key_Down);
    ASSERT_TRUE(button(2)->DropDown()->IsOpen());
    EXPECT_FALSE(bar->KeyboardMode());
    EXPECT_EQ(button(2)->DropDown()->Form()->Selected(), 0);
    // Right in a first window with no submenu: the next button's menu (wrapping round).
    tap(Qt::Key_Right);
    ASSERT_TRUE(button(0)->DropDown()->IsOpen());
    EXPECT_EQ(button(0)->DropDown()->Form()->Selected(), 0);
    // Left from File's menu wraps back to Help's.
    tap(Qt::Key_Left);
    ASSERT_TRUE(button(2)->DropDown()->IsOpen());
    // Esc: back on the bar, the button hot; a second Esc leaves.
    tap(Qt::Key_Escape);
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
    EXPECT_EQ(TMenuBarButton::HotButton(), button(2));
    tap(Qt::Key_Escape);
    EXPECT_EQ(TMenuBarButton::HotButton(), nullptr);
    EXPECT_FALSE(bar->KeyboardMode());

    // Alt again makes the last used button hot; a second Alt leaves the mode.
    tapAlt();
    EXPECT_EQ(TMenuBarButton::HotButton(), button(2));
    tapAlt();
    EXPECT_FALSE(bar->KeyboardMode());
    EXPECT_EQ(TMenuBarButton::HotButton(), nullptr);
}

TEST_F(Bar, F10EntersKeyboardModeAndEnterChoosesFromTheMenu) {
    int opened = 0;
    QObject::connect(file->Items()[0], &TMenuItem::OnClick, [&] { ++opened; });
    tap(Qt::Key_F10);
    ASSERT_EQ(TMenuBarButton::HotButton(), button(0));
    // The first Return opens the hot button's menu on its first row; the second chooses that row
    // (Open), which runs its OnClick once and closes every menu.
    tap(Qt::Key_Return);
    ASSERT_TRUE(button(0)->DropDown()->IsOpen());
    tap(Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
    // F10 while a menu is open closes it.
    tap(Qt::Key_F10);
    tap(Qt::Key_Space);
    ASSERT_TRUE(button(0)->DropDown()->IsOpen());
    key(QEvent::KeyPress, Qt::Key_F10);
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
    key(QEvent::KeyRelease, Qt::Key_F10);
    EXPECT_FALSE(bar->KeyboardMode());
}

TEST_F(Bar, AltWithALetterOpensOnlyAButtonWithThatAccelerator) {
    struct Case {
        const char* caption;
        int key;
        Qt::KeyboardModifiers mods;
        bool keyboardMode;
        bool opens;
    };
    // Each row sets Edit's caption, optionally enters keyboard mode with Alt alone, then presses a
    // key and checks whether Edit's menu opened.
    const Case cases[] = {
        {"&Edit", Qt::Key_E, Qt::AltModifier, false, true},
        {"&Edit", Qt::Key_X, Qt::AltModifier, false, false},
        {"Edit", Qt::Key_E, Qt::AltModifier, false, false}, // no accelerator mark
        {"&Edit", Qt::Key_E, Qt::NoModifier, false, false}, // the letter alone needs keyboard mode
        {"&Edit", Qt::Key_E, Qt::NoModifier, true, true},
        {"E&&dit", Qt::Key_D, Qt::AltModifier, false, false}, // "&&" is a plain "&"
    };
    for (const Case& c : cases) {
        edit->SetCaption(c.caption);
        if (c.keyboardMode)
            tapAlt();
        // Qt's letter key codes equal the uppercase ASCII letters, so Key_E gives "E", lowered to
        // "e" as a typed character.
        const QString text = QString(QChar(c.key)).toLower();
        key(QEvent::KeyPress, c.key, c.mods, text);
        EXPECT_EQ(button(1)->DropDown()->IsOpen(), c.opens) << c.caption << " " << c.key;
        key(QEvent::KeyRelease, c.key, c.mods, text);
        // Lets go of Alt after an Alt+letter, as a user would.
        if (c.mods & Qt::AltModifier)
            key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        // Whenever a menu opened, keyboard mode has to be off afterwards.
        EXPECT_FALSE(bar->KeyboardMode() && c.opens) << c.caption << " " << c.key;
        // Closes menus, clears the hot button and leaves keyboard mode so no row's state carries
        // into the next.
        TDecoPopupMenu::CloseAll(false);
        if (TMenuBarButton* hot = TMenuBarButton::HotButton())
            hot->SetHover(false);
        bar->SetKeyboardMode(false);
    }
}

TEST_F(Bar, AClickElsewhereLeavesKeyboardMode) {
    tapAlt();
    ASSERT_TRUE(bar->KeyboardMode());
    press(filler, QPoint(5, 5));
    release(filler, QPoint(5, 5));
    EXPECT_FALSE(bar->KeyboardMode());
    EXPECT_EQ(TMenuBarButton::HotButton(), nullptr);
}

// ---- the system menu ----

struct SystemMenu : Bar {
    TDecoSystemMenu* sys() { return form->SystemMenu(); }
    // Lists the system menu's top-level items by object name, with "-" for each separator.
    QStringList itemNames() {
        QStringList names;
        for (TMenuItem* i : sys()->Items())
            names << (i->IsSeparator() ? QStringLiteral("-") : i->objectName());
        return names;
    }
    // findChild searches all descendants of the system menu by object name.
    TMenuItem* named(const char* name) { return sys()->findChild<TMenuItem*>(name); }
};

TEST_F(SystemMenu, AnotherOwnerIsRefused) {
    QObject plain;
    try {
        TDecoSystemMenu menu(&plain);
        FAIL() << "made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Error: Owner of TDecoSystemMenu component is not a form of the "
                               "decorated-menus TForm class.");
    }
    TForm other;
    // A plain TForm is refused too, and the failed construction leaves no TDecoSystemMenu among
    // its children.
    EXPECT_THROW(TDecoSystemMenu{&other}, Exception);
    EXPECT_EQ(other.findChild<TDecoSystemMenu*>(), nullptr);
}

TEST_F(SystemMenu, ItemsFollowTheWindowState) {
    // Rebuilding first makes the items match the form's current, normal state.
    sys()->RebuildItems();
    EXPECT_EQ(itemNames(), (QStringList{"SYSTEMRESTORE", "SYSTEMMOVE", "SYSTEMSIZE", "SYSTEMMINIMIZE",
                                        "SYSTEMMAXIMIZE", "-", "SYSTEMCLOSE"}));
    EXPECT_EQ(named("SYSTEMCLOSE")->Caption(), QString::fromUtf8("&Zavřít"));
    EXPECT_EQ(named("SYSTEMCLOSE")->ShortCut(), QKeySequence("Alt+F4"));
    EXPECT_TRUE(named("SYSTEMCLOSE")->Default());
    EXPECT_EQ(named("SYSTEMMAXIMIZE")->Tag(), int(TForm::scMaximize));
    struct Expect {
        const char* name;
        bool normal, maximised;
    };
    const Expect rows[] = {{"SYSTEMRESTORE", false, true}, {"SYSTEMMOVE", true, false},
                           {"SYSTEMSIZE", true, false},     {"SYSTEMMINIMIZE", true, true},
                           {"SYSTEMMAXIMIZE", true, false}, {"SYSTEMCLOSE", true, true}};
    // In the normal state only Restore is disabled.
    for (const Expect& r : rows)
        EXPECT_EQ(named(r.name)->Enabled(), r.normal) << r.name;

    // Choosing Maximise from the open menu maximises; the menu then offers Restore only.
    form->RequestSystemMenu(form->mapToGlobal(QPoint(40, 10)), false, false);
    ASSERT_TRUE(sys()->IsOpen());
    TDecoPopupForm* window = sys()->Form();
    // Row 4 is SYSTEMMAXIMIZE in the list above: Restore 0, Move 1, Size 2, Minimise 3, Maximise
    // 4.
    window->SelectRow(4, true);
    window->ActivateSelected();
    // Lets the maximise request take effect before the window state is checked.
    QApplication::processEvents();
    ASSERT_TRUE(form->IsMaximized());
    sys()->RebuildItems();
    for (const Expect& r : rows)
        EXPECT_EQ(named(r.name)->Enabled(), r.maximised) << r.name;
}

TEST_F(SystemMenu, RightClickOnTheTitleBarUnfoldsAtThePointer) {
    const QPoint at = form->CaptionRect().center();
    // The press alone must not open the menu; it opens on the matching release.
    press(form, at, Qt::RightButton);
    EXPECT_FALSE(sys()->IsOpen()) << "opens on the release";
    release(form, at, Qt::RightButton);
    ASSERT_TRUE(sys()->IsOpen());
    EXPECT_EQ(sys()->Options().OpenAnimation, TOptions::anPopup);
    EXPECT_EQ(sys()->Form()->geometry().topLeft(), form->mapToGlobal(at));
    EXPECT_EQ(sys()->PopupComponent(), nullptr);
    // Unfolding: the window grows in both directions at once.
    const auto& steps = sys()->Form()->OpeningSteps();
    ASSERT_GE(steps.size(), 2);
    EXPECT_LT(steps.first().bounds.width(), steps.last().bounds.width());
    EXPECT_LT(steps.first().bounds.height(), steps.last().bounds.height());
}

TEST_F(SystemMenu, IconClickOpensBelowTheTitleBarAfterAWaitWithAVerticalSlide) {
    const QPoint icon = form->IconRect().center();
    ASSERT_TRUE(form->IconRect().isValid());
    press(form, icon);
    release(form, icon);
    EXPECT_TRUE(form->SystemMenuPending());
    EXPECT_FALSE(sys()->IsOpen()) << "a double click may still come";
    // qWaitFor keeps processing events until the menu is open or 5000 ms of real time have passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sys()->IsOpen(); }, 5000));
    EXPECT_EQ(sys()->Options().OpenAnimation, TOptions::anSmart);
    EXPECT_EQ(sys()->PopupComponent(), form);
    // Anchored one pixel above the client area's top-left corner, just below the title bar.
    EXPECT_EQ(sys()->Form()->geometry().topLeft(), form->ClientWidget()->mapToGlobal(QPoint(0, -1)));
    const auto& steps = sys()->Form()->OpeningSteps();
    ASSERT_FALSE(steps.isEmpty());
    // The first frame already has the window's full width, so the motion is vertical only.
    EXPECT_EQ(steps.first().bounds.width(), sys()->Form()->width()) << "slides down at full width";
}

TEST_F(SystemMenu, AClickOnTheIconWhileItsMenuShowsOnlyClosesIt) {
    // Opens the system menu at once, without a click, so the icon click that follows meets an open
    // menu.
    form->RequestSystemMenu(QPoint(), false, true);
    ASSERT_TRUE(sys()->IsOpen());
    const QPoint icon = form->IconRect().center();
    press(form, icon);
    release(form, icon);
    EXPECT_FALSE(sys()->IsOpen());
    EXPECT_FALSE(form->SystemMenuPending()) << "it does not come back";
}

TEST_F(SystemMenu, DoubleClickOnTheIconClosesTheWindowAndNoMenuOpens) {
    const QPoint icon = form->IconRect().center();
    press(form, icon);
    release(form, icon);
    // Press, release, double-click, release is the order in which Qt delivers a double click.
    mouse(form, QEvent::MouseButtonDblClick, icon, Qt::LeftButton, Qt::LeftButton);
    release(form, icon);
    EXPECT_FALSE(form->SystemMenuPending());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(TDecoPopupMenu::OpenMenu(), nullptr);
}

TEST_F(SystemMenu, AltSpaceAsksForTheMenuFromTheIcon) {
    // Alt+Space with a space as the typed text only marks the menu as pending from the icon;
    // ShowSystemMenu then opens it without waiting.
    tap(Qt::Key_Space, Qt::AltModifier, " ");
    EXPECT_TRUE(form->SystemMenuPending());
    EXPECT_TRUE(form->OpenedFromIcon());
    form->ShowSystemMenu();
    EXPECT_TRUE(sys()->IsOpen());
}

TEST_F(SystemMenu, NotRoutedWhenDisabled) {
    // With the menu disabled, a right click on the title bar that would otherwise open it leaves
    // it closed.
    sys()->SetEnabled(false);
    const QPoint at = form->CaptionRect().center();
    press(form, at, Qt::RightButton);
    release(form, at, Qt::RightButton);
    EXPECT_FALSE(sys()->IsOpen());
}

} // namespace
