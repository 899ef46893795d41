// The layout loader, the application's title rule and default error report,
// and the align layout.
#include "app/registration.h"
#include "platform/alignlayout.h"
#include "platform/application.h"
#include "platform/components.h"
#include "platform/exceptions.h"
#include "platform/layoutloader.h"
#include "platform/tform.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the order its properties are set in.
class TProbe : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int First READ First WRITE SetFirst)
    Q_PROPERTY(QString Second READ Second WRITE SetSecond)
    Q_PROPERTY(TProbe* Buddy READ Buddy WRITE SetBuddy)
public:
    explicit TProbe(QWidget* parent = nullptr) : QWidget(parent) {}
    int First() const { return first; }
    void SetFirst(int v) { first = v; order << "First"; }
    QString Second() const { return second; }
    void SetSecond(const QString& v) { second = v; order << "Second"; }
    TProbe* Buddy() const { return buddy; }
    void SetBuddy(TProbe* b) { buddy = b; order << "Buddy"; }
    void Fire() { emit OnFire(); }

    int first = 0;
    QString second;
    TProbe* buddy = nullptr;
    QStringList order;
signals:
    void OnFire();
};

class TProbeForm : public TForm {
    Q_OBJECT
public:
    int fired = 0;
    bool throwInHandler = false;
public slots:
    void ProbeFire() {
        ++fired;
        if (throwInHandler)
            throw EInvalidOperation("Something went wrong");
    }
};

struct LayoutFixture : ::testing::Test {
    void SetUp() override {
        registerAllComponents();
        ComponentRegistry::instance().add<TProbe>("TProbe");
        previous = TApplication::setReporter([this](const QString& title, const QString& message) {
            reports << title + "|" + message;
        });
    }
    void TearDown() override { TApplication::setReporter(previous); }
    TApplication::Reporter previous;
    QStringList reports;
};

TEST_F(LayoutFixture, AppliesPropertiesInDeclarationOrderAndResolvesReferences) {
    TProbeForm form;
    LayoutLoader::loadJson(&form, R"({"name":"F","children":[
        {"class":"TProbe","name":"A","properties":{"Buddy":"B","Second":"x","First":7,"Left":3,"Width":40}},
        {"class":"TProbe","name":"B","properties":{"OnFire":"ProbeFire"}}]})", "probe.json");
    auto* a = form.findChild<TProbe*>("A");
    auto* b = form.findChild<TProbe*>("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->order, (QStringList{"First", "Second", "Buddy"}));
    EXPECT_EQ(a->buddy, b);
    EXPECT_EQ(a->x(), 3);
    EXPECT_EQ(a->width(), 40);
    b->Fire();
    EXPECT_EQ(form.fired, 1);
}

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
        {R"({"children":[{"class":"TProbe","name":"X","properties":{"Align":"alSideways"}}]})", "bad Align"},
        {R"({"children":[{"class":"TPanel","name":"X","properties":{"BevelOuter":"bvWavy"}}]})", "bad value for 'BevelOuter'"},
        {R"({"children":[{"class":"TPanel","name":"X","properties":{"Color":"clNoColour"}}]})", "bad colour"},
        {R"({"children":[)", "probe.json"},
    };
    for (const auto& c : cases) {
        TProbeForm form;
        form.setObjectName("F");
        try {
            LayoutLoader::loadJson(&form, c.json, "probe.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ELayoutError& e) {
            EXPECT_TRUE(e.message().contains(c.expected)) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains("probe.json")) << qPrintable(e.message());
            if (QByteArray(c.json).contains("\"X\""))
                EXPECT_TRUE(e.message().contains("F.X")) << qPrintable(e.message());
        }
    }
}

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
    EXPECT_EQ(reports[0], TApplication::Title() + "|Something went wrong");
}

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

TEST(AlignLayoutTest, StripsTakeTheirSizeFromTheRestAndClientFills) {
    QWidget box;
    box.resize(300, 200);
    auto make = [&](TAlign a, QSize s) {
        auto* w = new QWidget(&box);
        w->resize(s);
        setAlign(w, a);
        return w;
    };
    QWidget* top = make(alTop, {10, 20});
    QWidget* status = make(alBottom, {10, 19});
    QWidget* bottomDock = make(alBottom, {10, 5});
    QWidget* left = make(alLeft, {181, 10});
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
    box.layout()->activate();
    box.resize(300, 200);
    box.layout()->activate();
    EXPECT_EQ(left->geometry(), QRect(0, 20, 181, 156));
}

} // namespace

#include "platform_layout_test.moc"
