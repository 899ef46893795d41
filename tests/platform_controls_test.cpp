// The platform's form, control base and standard controls: the client area
// inside a frame, fonts and colours that follow the parent, the shift state
// of mouse events, pictures with a transparent colour, bit buttons, menu
// items that report their changes and the form that runs their shortcuts.
#include "platform/bevel.h"
#include "platform/bitbtn.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/menuitems.h"
#include "platform/panel.h"
#include "platform/registration.h"
#include "platform/tform.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Controls : ::testing::Test {
    // Registration runs before each test so the layout loader knows TPanel and the other classes.
    void SetUp() override { registerPlatformComponents(); }
};

TEST_F(Controls, ComponentsSitInTheClientAreaWhateverTheFrame) {
    const struct {
        TForm::TFormBorderStyle style;
        bool ownFrame;
        QMargins frame;
    } cases[] = {{TForm::bsSizeable, false, {}},
                 {TForm::bsSizeable, true, {4, 4 + 19, 4, 4}},
                 {TForm::bsSingle, true, {3, 3 + 19, 3, 3}},
                 {TForm::bsToolWindow, true, {3, 3 + 16, 3, 3}},
                 {TForm::bsSizeToolWin, true, {4, 4 + 16, 4, 4}},
                 {TForm::bsNone, true, {}}};
    for (const auto& c : cases) {
        TForm form;
        form.SetBorderStyle(c.style);
        form.SetOwnFrame(c.ownFrame);
        // Only the client size is given, so the outer size must be derived from the frame.
        LayoutLoader::loadJson(&form, R"({"properties":{"ClientWidth":286,"ClientHeight":407},
            "children":[{"class":"TPanel","name":"P","properties":{"Left":0,"Top":0,"Width":10,"Height":10}}]})",
                               "frame.json");
        auto* panel = form.findChild<TPanel*>("P");
        ASSERT_TRUE(panel);
        EXPECT_EQ(form.FrameMargins(), c.frame) << c.style << c.ownFrame;
        EXPECT_EQ(panel->parentWidget(), form.ClientWidget());
        // A panel at (0, 0) in the client widget lands at the frame's top-left margin in form
        // coordinates.
        EXPECT_EQ(panel->mapTo(&form, QPoint(0, 0)), QPoint(c.frame.left(), c.frame.top()));
        EXPECT_EQ(form.ClientWidth(), 286);
        EXPECT_EQ(form.ClientHeight(), 407);
        // For example, a sizeable own frame gives 286 + 4 + 4 = 294.
        EXPECT_EQ(form.width(), 286 + c.frame.left() + c.frame.right());
    }
}

// Sees the frame's painting and activation as events on the form, around
// the form's own handling of them, and takes the title bar to paint it itself.
struct RecordingFilter : QObject {
    QStringList calls;
    QRect taken;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Records "before", removes the taken area from the region the form will update, and lets
        // the form paint the rest. It then records "after", paints the taken area itself and
        // returns true so the event is not delivered a second time.
        if (event->type() == TNcPaintEvent::Type()) {
            auto* e = static_cast<TNcPaintEvent*>(event);
            calls << "before";
            e->Update() -= taken;
            // Calling event() directly skips the event filters, so this filter is not entered
            // again.
            static_cast<QObject*>(watched)->event(event);
            calls << "after";
            e->Painter()->fillRect(taken, Qt::magenta);
            return true;
        }
        if (event->type() == TNcActivateEvent::Type())
            calls << QString("activated %1").arg(static_cast<TNcActivateEvent*>(event)->Active());
        return false;
    }
};

TEST_F(Controls, FramePaintingIsAnEventThatFiltersMayTakePartsOf) {
    TForm form;
    form.SetOwnFrame(true);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    RecordingFilter filter;
    // The filter takes the caption's rectangle and paints it itself.
    filter.taken = form.CaptionRect();
    form.installEventFilter(&filter);
    const QImage shot = form.grab().toImage();
    // Only the first two entries are compared, since activation entries may follow them.
    EXPECT_EQ(filter.calls.mid(0, 2), (QStringList{"before", "after"}));
    // The filter painted the caption; the form's frame is around it.
    EXPECT_EQ(QColor(shot.pixel(filter.taken.center())), QColor(Qt::magenta));
    // Column 2 at height 40 lies in the left frame, still painted by the form.
    EXPECT_EQ(QColor(shot.pixel(2, 40)), systemColor(SysColor::BtnFace));
    form.removeEventFilter(&filter);
    filter.calls.clear();
    form.grab();
    // Once the filter is removed, painting goes back to the form alone.
    EXPECT_TRUE(filter.calls.isEmpty());
}

TEST_F(Controls, FontAndColourFollowTheParentUntilSet) {
    TForm form;
    auto* outer = new TPanel(form.ClientWidget());
    auto* inner = new TLabel(outer);
    FontSpec big;
    big.name = "Arial";
    big.height = -19;
    big.color = clRed;
    form.SetFont(big);
    form.SetColor(clYellow);
    // The label reaches the form's font through its panel; a height of −19 shows up as a pixel
    // size of 19.
    EXPECT_EQ(inner->Font(), big);
    EXPECT_EQ(inner->font().pixelSize(), 19);
    EXPECT_EQ(inner->Color(), clYellow);
    EXPECT_TRUE(inner->ParentFont());

    FontSpec own = big;
    own.height = -11;
    outer->SetFont(own);
    outer->SetColor(clLime);
    // Setting its own font turns ParentFont off for the panel.
    EXPECT_FALSE(outer->ParentFont());
    EXPECT_EQ(inner->Font(), own);
    EXPECT_EQ(inner->font().pixelSize(), 11);
    EXPECT_EQ(inner->Color(), clLime);
    // The form's later changes no longer reach past a control with its own settings.
    form.SetFont(FontSpec{});
    EXPECT_EQ(inner->Font(), own);
    // Back to the parent's.
    outer->SetParentFont(true);
    // With ParentFont back on, the label reports the form's current, default spec again.
    EXPECT_EQ(inner->Font(), FontSpec{});
    EXPECT_EQ(inner->font().pixelSize(), 11);
}

TEST_F(Controls, MouseEventsCarryTheShiftState) {
    TPanel panel;
    panel.resize(50, 50);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QList<std::tuple<TMouseButton, TShiftState, int, int>> downs;
    QObject::connect(&panel, &TPanel::OnMouseDown, [&](TMouseButton b, TShiftState s, int x, int y) {
        downs.append({b, s, x, y});
    });
    int clicks = 0, doubleClicks = 0;
    QObject::connect(&panel, &TPanel::OnClick, [&] { ++clicks; });
    QObject::connect(&panel, &TPanel::OnDblClick, [&] { ++doubleClicks; });

    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        bool dbl;
        TMouseButton expectedButton;
        TShiftState expected;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, false, mbLeft, ssLeft},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, false, mbLeft, ssShift | ssCtrl | ssLeft},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, false, mbLeft,
         ssShift | ssCtrl | ssAlt | ssLeft},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, false, mbRight,
         ssShift | ssCtrl | ssRight},
        {Qt::MiddleButton, Qt::AltModifier, false, mbMiddle, ssAlt | ssMiddle},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, true, mbLeft,
         ssShift | ssCtrl | ssLeft | ssDouble},
    };
    for (const auto& c : cases) {
        downs.clear();
        const QPoint at(7, 9);
        // Events are sent directly with chosen modifiers, so the result does not depend on real
        // keyboard state.
        QMouseEvent press(c.dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                          panel.mapToGlobal(at), c.button, c.button, c.keys);
        QApplication::sendEvent(&panel, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, panel.mapToGlobal(at), c.button, Qt::NoButton,
                            c.keys);
        QApplication::sendEvent(&panel, &release);
        // Each press, the double click included, gives exactly one OnMouseDown; the double click
        // adds ssDouble to the state.
        ASSERT_EQ(downs.size(), 1);
        EXPECT_EQ(std::get<0>(downs[0]), c.expectedButton);
        EXPECT_EQ(std::get<1>(downs[0]), c.expected) << int(std::get<1>(downs[0]));
        EXPECT_EQ(std::get<2>(downs[0]), 7);
        EXPECT_EQ(std::get<3>(downs[0]), 9);
    }
    // The double-click case counts too: four left-button cases, while the right and middle ones do
    // not click.
    EXPECT_EQ(clicks, 4); // left presses released inside
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(Controls, AControlWithHintsOffShowsNoHintNotEvenItsContainers) {
    TPanel outer;
    outer.SetHint("outer|long");
    outer.SetShowHint(true);
    auto* quiet = new TPanel(&outer);
    auto* follower = new TPanel(&outer);
    quiet->SetShowHint(false);
    EXPECT_EQ(outer.ShortHint(), "outer");
    EXPECT_TRUE(follower->ShowHint()); // follows its parent
    EXPECT_FALSE(quiet->ShowHint());
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    EXPECT_TRUE(QApplication::sendEvent(quiet, &help)); // eaten: nothing reaches the container
}

TEST_F(Controls, TransparentImageLetsTheParentShowThroughItsKeyColour) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white); // the lower-left pixel's colour is the key
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    const struct {
        bool transparent;
        QRgb keyPixel;
    } cases[] = {{true, qRgb(0, 0, 0)}, {false, qRgb(255, 255, 255)}};
    for (const auto& c : cases) {
        TPanel parent;
        parent.SetColor(clBlack);
        parent.SetBevelOuter(TPanel::bvNone);
        parent.resize(20, 20);
        auto* image = new TImage(&parent);
        image->SetAutoSize(true);
        image->SetTransparent(c.transparent);
        image->SetPicture(QPixmap::fromImage(picture));
        // AutoSize makes the image the 4×4 size of its picture.
        EXPECT_EQ(image->size(), QSize(4, 4));
        const QImage shot = parent.grab().toImage();
        EXPECT_EQ(shot.pixel(0, 0), c.keyPixel) << c.transparent;
        EXPECT_EQ(shot.pixel(1, 1), qRgb(255, 0, 0));
    }
}

TEST_F(Controls, ImagePlacement) {
    TImage image;
    image.resize(10, 8);
    image.SetPicture(QPixmap(4, 3));
    EXPECT_EQ(image.PictureRect(), QRect(0, 0, 4, 3));
    image.SetCenter(true);
    // Centred in 10×8: (10 − 4) / 2 = 3 and (8 − 3) / 2 = 2 with integer division.
    EXPECT_EQ(image.PictureRect(), QRect(3, 2, 4, 3));
    image.SetStretch(true);
    // Stretching fills the whole 10×8 control.
    EXPECT_EQ(image.PictureRect(), QRect(0, 0, 10, 8));
}

TEST_F(Controls, BevelBottomLineUnderlines) {
    TPanel parent;
    parent.SetBevelOuter(TPanel::bvNone);
    parent.resize(30, 20);
    auto* bevel = new TBevel(&parent);
    bevel->setGeometry(0, 0, 30, 20);
    bevel->SetShape(TBevel::bsBottomLine);
    const QImage shot = parent.grab().toImage();
    // The bottom line uses the last two rows, shadow above highlight; the middle stays the face
    // colour.
    EXPECT_EQ(QColor(shot.pixel(15, 18)), systemColor(SysColor::BtnShadow));
    EXPECT_EQ(QColor(shot.pixel(15, 19)), systemColor(SysColor::BtnHighlight));
    EXPECT_EQ(QColor(shot.pixel(15, 10)), systemColor(SysColor::BtnFace));
}

TEST_F(Controls, BitButtonKindsGiveCaptionGlyphAndModalResult) {
    const struct {
        TBitBtn::TBitBtnKind kind;
        const char* caption;
        int result;
    } cases[] = {{TBitBtn::bkOK, "OK", TForm::mrOk},
                 {TBitBtn::bkCancel, "Cancel", TForm::mrCancel},
                 {TBitBtn::bkAbort, "Abort", TForm::mrAbort},
                 {TBitBtn::bkYes, "&Yes", TForm::mrYes},
                 {TBitBtn::bkNo, "&No", TForm::mrNo},
                 {TBitBtn::bkRetry, "&Retry", TForm::mrRetry},
                 {TBitBtn::bkIgnore, "&Ignore", TForm::mrIgnore},
                 {TBitBtn::bkAll, "&All", TForm::mrAll},
                 {TBitBtn::bkClose, "&Close", TForm::mrNone},
                 {TBitBtn::bkHelp, "&Help", TForm::mrNone}};
    for (const auto& c : cases) {
        TBitBtn button;
        button.SetKind(c.kind);
        EXPECT_EQ(button.Caption(), c.caption);
        EXPECT_EQ(button.ModalResult(), c.result) << c.caption;
        EXPECT_FALSE(button.Glyph().isNull()) << c.caption;
    }
    // A caption of its own stays whatever the kind.
    TBitBtn own;
    own.SetCaption(QString::fromUtf8("Zavřít"));
    // Setting a kind after a caption of its own changes only the modal result, not the caption.
    own.SetKind(TBitBtn::bkAbort);
    EXPECT_EQ(own.Caption(), QString::fromUtf8("Zavřít"));
    EXPECT_EQ(own.ModalResult(), TForm::mrAbort);
}

TEST_F(Controls, AbortButtonSetsTheModalResultBeforeItsHandlerAndEndsTheLoop) {
    TForm form;
    auto* button = new TBitBtn(form.ClientWidget());
    button->SetKind(TBitBtn::bkAbort);
    button->resize(80, 25);
    int seenInHandler = -1;
    // The handler reads the form's result during the click, so the result must already be set by
    // then.
    QObject::connect(button, &TBitBtn::OnClick, [&] { seenInHandler = form.ModalResult(); });
    // Queued with a zero delay so that the click happens inside ShowModal's loop; that loop
    // returns the result and hides the form.
    QTimer::singleShot(0, button, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), int(TForm::mrAbort));
    EXPECT_EQ(seenInHandler, int(TForm::mrAbort));
    EXPECT_FALSE(form.isVisible());
    // The keyboard presses it too.
    QTimer::singleShot(0, button, [&] {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    });
    seenInHandler = -1;
    EXPECT_EQ(form.ShowModal(), int(TForm::mrAbort));
    EXPECT_EQ(seenInHandler, int(TForm::mrAbort));
}

TEST_F(Controls, MenuItemsReportChangesAndWhetherTheStructureChanged) {
    TMainMenu menu;
    auto* top = new TMenuItem(&menu);
    auto* item = new TMenuItem(top);
    QList<std::pair<TMenuItem*, bool>> changes;
    QObject::connect(&menu, &TMenu::Changed, [&](TMenuItem* i, bool rebuild) {
        changes.append({i, rebuild});
    });
    const struct {
        std::function<void()> change;
        bool rebuild;
    } cases[] = {
        {[&] { item->SetCaption("Tiskni"); }, false},
        {[&] { item->SetEnabled(false); }, false},
        {[&] { item->SetChecked(true); }, false},
        {[&] { item->SetHint("hint"); }, false},
        {[&] { item->SetShortCutText("Ctrl+P"); }, false},
        {[&] { item->SetDefault(true); }, false},
        {[&] { item->SetVisible(false); }, true},
        {[&] { item->SetBreak(TMenuItem::mbBarBreak); }, true},
        {[&] { item->SetCaption("-"); }, true},
        {[&] { new TMenuItem(item); }, true},
    };
    for (const auto& c : cases) {
        changes.clear();
        c.change();
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().second, c.rebuild);
    }
    changes.clear();
    // Setting the same hint again emits nothing.
    item->SetHint("hint"); // unchanged: no report
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Controls, CheckingARadioItemUnchecksItsGroup) {
    TPopupMenu menu;
    auto make = [&](int group) {
        auto* i = new TMenuItem(&menu);
        i->SetRadioItem(true);
        i->SetGroupIndex(group);
        return i;
    };
    TMenuItem *a = make(1), *b = make(1), *other = make(2);
    a->SetChecked(true);
    other->SetChecked(true);
    // Checking b unchecks a in group 1; other, in group 2, keeps its check.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(other->Checked());
}

// A form whose menus' shortcuts run whichever control has the focus.
class ShortcutForm : public TForm {
    Q_OBJECT
public:
    // Logs which slots ran, in order.
    QStringList ran;
public slots:
    void Copy() { ran << "copy"; }
    void PopupCopy() { ran << "popup copy"; }
    void Find() { ran << "find"; }
};

TEST_F(Controls, TheFormRunsMenuShortcutsWhicheverControlHasTheFocus) {
    ShortcutForm form;
    LayoutLoader::loadJson(&form, R"({"children":[
        {"class":"TMainMenu","name":"Main","children":[{"class":"TMenuItem","name":"Text","children":[
            {"class":"TMenuItem","name":"C","properties":{"Caption":"Copy","ShortCut":"Ctrl+C","OnClick":"Copy"}},
            {"class":"TMenuItem","name":"F","properties":{"Caption":"Find","ShortCut":"Ctrl+F","Enabled":false,"OnClick":"Find"}}]}]},
        {"class":"TPopupMenu","name":"Popup","children":[
            {"class":"TMenuItem","name":"PC","properties":{"Caption":"Copy","ShortCut":"Ctrl+C","OnClick":"PopupCopy"}},
            {"class":"TMenuItem","name":"PF","properties":{"Caption":"Find","ShortCut":"Ctrl+F","OnClick":"Find"}}]}]})",
                           "shortcuts.json");
    // The edit is added after the load; the shortcuts still work while it has the focus.
    auto* edit = new QLineEdit(form.ClientWidget());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    edit->setText("abc");
    // Both menus use Ctrl+C; the main menu's Copy runs, not the popup's.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    // With the main menu's Find disabled, the popup's item with the same shortcut runs Find
    // instead.
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier); // disabled in the main menu: the popup's runs
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(form.ran, (QStringList{"copy", "find"}));
    // Only the plain X reached the edit; neither Ctrl key changed its text.
    EXPECT_EQ(edit->text(), "abcx"); // plain characters still reach the control
}

} // namespace

#include "platform_controls_test.moc"
