// The layout loader, the application's title rule and default error report,
// and the align layout.
#include "platform/alignlayout.h"
#include "platform/application.h"
#include "platform/components.h"
#include "platform/exceptions.h"
#include "platform/graphics.h"
#include "platform/layoutloader.h"
#include "platform/registration.h"
#include "platform/tform.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the order its properties are set in.
class TProbe : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int First READ First WRITE SetFirst)
    Q_PROPERTY(QString Second READ Second WRITE SetSecond)
    Q_PROPERTY(TProbe* Buddy READ Buddy WRITE SetBuddy)
public:
    explicit TProbe(QWidget* parent = nullptr) : TCustomControl(parent) {}
    int First() const { return first; }
    // Each setter appends its property name to order, so the list gives the sequence in which the
    // loader applied the values, whatever their order in the JSON.
    void SetFirst(int v) { first = v; order << "First"; }
    QString Second() const { return second; }
    void SetSecond(const QString& v) { second = v; order << "Second"; }
    TProbe* Buddy() const { return buddy; }
    void SetBuddy(TProbe* b) { buddy = b; order << "Buddy"; }
    void Fire() { emit OnFire(); }

    // Backing fields are public so tests can check the stored values directly, without going
    // through the property getters.
    int first = 0;
    QString second;
    TProbe* buddy = nullptr;
    QStringList order;
signals:
    // The event the loader binds to a form slot when a layout gives "OnFire" the name of a
    // handler.
    void OnFire();
};

// A form whose ProbeFire slot is the handler that layouts name in "OnFire", so each test can count
// the calls.
class TProbeForm : public TForm {
    Q_OBJECT
public:
    int fired = 0;
    // When set, every ProbeFire call throws after counting, which lets a test see what becomes of
    // an exception that leaves a handler.
    bool throwInHandler = false;
public slots:
    void ProbeFire() {
        ++fired;
        if (throwInHandler)
            throw EInvalidOperation("Something went wrong");
    }
};

struct LayoutFixture : ::testing::Test {
    // Registers the platform classes and then TProbe, so a layout can name "TProbe" as a class; it
    // also swaps in a reporter that records "title|message" and keeps the old one for TearDown.
    void SetUp() override {
        registerPlatformComponents();
        ComponentRegistry::instance().add<TProbe>("TProbe");
        previous = TApplication::setReporter([this](const QString& title, const QString& message) {
            reports << title + "|" + message;
        });
    }
    // Puts the old reporter back so later tests do not write into this fixture's list after it is
    // gone.
    void TearDown() override { TApplication::setReporter(previous); }
    TApplication::Reporter previous;
    QStringList reports;
};

TEST_F(LayoutFixture, AppliesPropertiesInDeclarationOrderAndResolvesReferences) {
    TProbeForm form;
    // The JSON lists Buddy, Second and First in that order, yet TProbe declares First, Second and
    // Buddy, and "Buddy" names "B", a sibling that comes later in the file; Left and Width are
    // properties TProbe only inherits.
    LayoutLoader::loadJson(&form, R"({"name":"F","children":[
        {"class":"TProbe","name":"A","properties":{"Buddy":"B","Second":"x","First":7,"Left":3,"Width":40}},
        {"class":"TProbe","name":"B","properties":{"OnFire":"ProbeFire"}}]})", "probe.json");
    auto* a = form.findChild<TProbe*>("A");
    auto* b = form.findChild<TProbe*>("B");
    ASSERT_TRUE(a && b);
    // The applied order follows the Q_PROPERTY declarations, not the JSON order.
    EXPECT_EQ(a->order, (QStringList{"First", "Second", "Buddy"}));
    // The reference to B resolves even though B is created after A.
    EXPECT_EQ(a->buddy, b);
    // The inherited Left and Width become the widget's x and width.
    EXPECT_EQ(a->x(), 3);
    EXPECT_EQ(a->width(), 40);
    // B's OnFire was bound to the form's ProbeFire slot, so emitting it counts one call.
    b->Fire();
    EXPECT_EQ(form.fired, 1);
}

// Each case is a layout that fails in one way; the expected text is a piece that the error message
// must contain.
TEST_F(LayoutFixture, LoadErrorsNameTheLayoutAndTheItem) {
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"children":[{"class":"TNoSuch","name":"X"}]})", "unknown class 'TNoSuch'"},
        {R"({"children":[{"class":"TProbe","name":"X","properties":{"Nope":1}}]})", "unknown property 'Nope'"},
        {R"({"children":[{"class":"TProbe","name":"X","properties":{"Buddy":"Ghost"}}]})", "no component 'Ghost'"},
        {R"({"children":[{"class":"TProbe","name":"X","properties":{"OnFire":"NoHandler"}}]})", "no handler 'NoHandler'"},
        {R"({"children":[{"class":"TProbe","name":"X","properties":{"OnMissing":"ProbeFire"}}]})", "no event 'OnMissing'"},
        {R"({"children":[{"class":"TProbe","name":"X","properties":{"Align":"alSideways"}}]})", "bad value for 'Align'"},
        {R"({"children":[{"class":"TPanel","name":"X","properties":{"BevelOuter":"bvWavy"}}]})", "bad value for 'BevelOuter'"},
        {R"({"children":[{"class":"TPanel","name":"X","properties":{"Color":"clNoColour"}}]})", "bad colour"},
        {R"({"children":[)", "probe.json"},
    };
    // A new form named "F" per case, so a failed case leaves nothing behind for the next one.
    for (const auto& c : cases) {
        TProbeForm form;
        form.setObjectName("F");
        try {
            LayoutLoader::loadJson(&form, c.json, "probe.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ELayoutError& e) {
            // Every message names the layout file, including the truncated JSON in the last case,
            // which has no item to name.
            EXPECT_TRUE(e.message().contains(c.expected)) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains("probe.json")) << qPrintable(e.message());
            // Where the layout has an item "X", the message also names it by its path under the
            // form, "F.X".
            if (QByteArray(c.json).contains("\"X\"")) {
                EXPECT_TRUE(e.message().contains("F.X")) << qPrintable(e.message());
            }
        }
    }
}

// Both exceptions from the handler reach the reporter, and the second Fire still calls the
// handler.
TEST_F(LayoutFixture, ExceptionLeavingAHandlerIsReportedAndTheProgramGoesOn) {
    TProbeForm form;
    form.throwInHandler = true;
    LayoutLoader::loadJson(&form, R"({"children":[{"class":"TProbe","name":"B","properties":{"OnFire":"ProbeFire"}}]})",
                           "probe.json");
    auto* b = form.findChild<TProbe*>("B");
    b->Fire();
    b->Fire();
    EXPECT_EQ(form.fired, 2);
    ASSERT_EQ(reports.size(), 2);
    // The report carries the application title and the exception's message, joined by the
    // fixture's "|".
    EXPECT_EQ(reports[0], TApplication::Title() + "|Something went wrong");
}

// The title is the file name without its folder, cut at the first dot, with the first character
// kept as it is and the rest lowercased: "KOLEMDOKOLA.EXE" gives "Kolemdokola", "xYZ" gives "xyz".
TEST(ApplicationTitle, ExecutableNameUpToTheFirstStopRestInLowerCase) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {{"/usr/bin/kolemdokola", "kolemdokola"},
                 {"/opt/KOLEMDOKOLA.EXE", "Kolemdokola"},
                 {"Reader.Main.bin", "Reader"},
                 {"xYZ", "xyz"}};
    for (const auto& c : cases)
        EXPECT_EQ(TApplication::titleFromExecutable(c.file), QString::fromUtf8(c.title)) << c.file;
}

// The strips are laid out in creation order: each top or bottom strip takes the full width at its
// own height, left strips take their own width, and the client takes what remains.
TEST(AlignLayoutTest, StripsTakeTheirSizeFromTheRestAndClientFills) {
    QWidget box;
    box.resize(300, 200);
    // Each child keeps its own size as the strip's thickness; the client's 1x1 size is ignored
    // because it fills.
    auto make = [&](TAlign a, QSize s) {
        auto* w = new QWidget(&box);
        w->resize(s);
        setAlign(w, a);
        return w;
    };
    QWidget* top = make(alTop, {10, 20});
    // Box 200 high: the first bottom strip sits at 200 - 19 = 181, and the next one stacks above
    // it at 181 - 5 = 176.
    QWidget* status = make(alBottom, {10, 19});
    QWidget* bottomDock = make(alBottom, {10, 5});
    // Left strip: x 0, from y 20 (below top) to 176 (above the bottom strips), so it is 156 high
    // and keeps its 181 width.
    QWidget* left = make(alLeft, {181, 10});
    // Client: x 181 after the left strip, 300 - 181 = 119 wide, 156 high.
    QWidget* client = make(alClient, {1, 1});
    box.show();
    box.layout()->activate();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(status->geometry(), QRect(0, 181, 300, 19));
    EXPECT_EQ(bottomDock->geometry(), QRect(0, 176, 300, 5));
    EXPECT_EQ(left->geometry(), QRect(0, 20, 181, 156));
    EXPECT_EQ(client->geometry(), QRect(181, 20, 119, 156));
    // Shrinking and growing the window keeps the strips' own sizes.
    box.resize(100, 30);
    // The 100x30 box is far smaller than the strips, so this checks that squeezing them does not
    // overwrite the sizes they return to.
    box.layout()->activate();
    box.resize(300, 200);
    box.layout()->activate();
    EXPECT_EQ(left->geometry(), QRect(0, 20, 181, 156));
}

// Colours are held with red in the low byte: clRed is 0x0000FF, and "#0080ff" (red 00, green 80,
// blue ff) becomes 0xFF8000; a set top bit with an index names a system colour.
TEST(Colours, NamesNumbersAndSystemColoursResolve) {
    const struct {
        const char* text;
        bool ok;
        TColor value;
    } cases[] = {{"clRed", true, 0x0000FF},       {"clLime", true, 0x00FF00},
                 {"#0080ff", true, 0xFF8000},     {"clBtnFace", true, 0x8000000F},
                 {"0x8000000F", true, 0x8000000F}, {"16711680", true, 0xFF0000},
                 {"clNoSuch", false, 0},          {"#12345", false, 0},
                 {"0x1FFFFFFFF", false, 0}};
    // "#12345" has five hex digits and "0x1FFFFFFFF" needs more than 32 bits, so neither parses.
    for (const auto& c : cases) {
        TColor v = 0;
        EXPECT_EQ(parseColor(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(resolveColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(resolveColor(rgbColor(0, 206, 0)), QColor(0, 206, 0));
    // A system colour value is 0x80000000 plus the SysColor index, and resolving it gives the same
    // colour as systemColor.
    EXPECT_EQ(resolveColor(0x80000000u + SysColor::BtnFace), systemColor(SysColor::BtnFace));
    // Colours the palette does not define keep the classic desktop values.
    EXPECT_EQ(systemColor(SysColor::ActiveCaption), QColor(0, 0, 128));
    EXPECT_EQ(systemColor(SysColor::InactiveCaptionText), QColor(192, 192, 192));
    EXPECT_EQ(systemColor(SysColor::BtnShadow), QColor(128, 128, 128));
    // Metrics are fixed numbers, independent of the platform style.
    EXPECT_EQ(systemMetric(Metric::CaptionHeight), 19);
    EXPECT_EQ(systemMetric(Metric::SmallIconWidth), 16);
}

TEST(Fonts, PixelHeightsStayExact) {
    FontSpec spec;
    spec.name = "MS Sans Serif";
    // A negative height asks for that many pixels: -19 gives pixelSize 19.
    spec.height = -19;
    spec.bold = true;
    const QFont f = makeFont(spec);
    EXPECT_EQ(f.pixelSize(), 19);
    EXPECT_TRUE(f.bold());
    // After registration the font name has at least one substitute.
    registerFontSubstitutions();
    EXPECT_FALSE(QFont::substitutes("MS Sans Serif").isEmpty());
}

// With KeyPreview on, the form's OnKeyPress gets each character before the focused edit does, and
// a handler that sets the character to zero keeps it from the edit.
TEST(Forms, KeyPreviewSeesCharactersFirstAndCanSwallowThem) {
    TProbeForm form;
    auto* edit = new QLineEdit(&form);
    QString seen;
    // The handler receives a pointer, so it can change or clear the character the edit will
    // receive.
    QObject::connect(&form, &TForm::OnKeyPress, [&](QChar* key) {
        seen += *key;
        if (*key == 'x')
            *key = QChar(0);
    });
    form.SetKeyPreview(true);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(seen, "axb");
    EXPECT_EQ(edit->text(), "ab");
    // With KeyPreview off the handler is not called, so 'x' reaches the edit.
    form.SetKeyPreview(false);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), "abx");
}

TEST(Forms, ShowModalReturnsTheModalResult) {
    TProbeForm form;
    // The zero-delay timer fires inside ShowModal's event loop; setting mrOk ends the loop,
    // ShowModal returns that value and the form is hidden.
    QTimer::singleShot(0, &form, [&] { form.SetModalResult(TForm::mrOk); });
    EXPECT_EQ(form.ShowModal(), int(TForm::mrOk));
    EXPECT_FALSE(form.isVisible());
    // Closing without a modal result makes ShowModal return mrCancel.
    QTimer::singleShot(0, &form, [&] { form.close(); });
    EXPECT_EQ(form.ShowModal(), int(TForm::mrCancel));
}

// Width and Height are outer sizes; the client size subtracts both the form's own margins and the
// window manager's frame, given by frameGeometry minus geometry.
TEST(Forms, OuterAndClientSizesAreKeptApart) {
    // The frame is the form's own or the window manager's.
    for (const bool ownFrame : {true, false}) {
        TProbeForm form;
        // With ownFrame false the form's own margins can be zero, and then only the window
        // manager's frame counts.
        form.SetOwnFrame(ownFrame);
        form.SetWidth(640);
        form.SetHeight(480);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.Width(), 640);
        EXPECT_EQ(form.Height(), 480);
        const QMargins own = form.FrameMargins();
        EXPECT_EQ(form.ClientWidth(),
                  640 - (form.frameGeometry().width() - form.geometry().width()) - own.left() - own.right());
        EXPECT_EQ(form.ClientHeight(),
                  480 - (form.frameGeometry().height() - form.geometry().height()) - own.top() - own.bottom());
        // Setting the client width grows or shrinks the outer width by the same frames, so the
        // client size is what was asked.
        form.SetClientWidth(300);
        EXPECT_EQ(form.ClientWidth(), 300);
        EXPECT_EQ(form.Width(), 300 + own.left() + own.right() +
                                    (form.frameGeometry().width() - form.geometry().width()));
    }
}

} // namespace

#include "platform_layout_test.moc"
