// Links between topics in the viewer: a click or Enter on a link of the
// program's own scheme shows that topic as a tree click does; the pointer is a
// hand over links; any other address is refused and never opened elsewhere.
#include "main_window_fixture.h"
#include "app/mainform.h"
#include "app/registration.h"
#include "platform/application.h"
#include "platform/richedit/rtfreader.h"
#include "platform/richedit/trichedit.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Records every address the program hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // This slot is registered as the desktop handler for every scheme the tests use. Any attempt
    // to open an address therefore lands in this list instead of leaving the program.
    void open(const QUrl& url) { opened << url.toString(); }
};

QByteArray link(const char* href, const char* text) {
    // This builds an RTF HYPERLINK field whose shown text is underlined. The field becomes an
    // anchor in the viewer with href as its target.
    return QByteArray("{\\field{\\*\\fldinst HYPERLINK \"") + href + "\"}{\\fldrslt {\\ul " + text + "}}}";
}

struct TopicLinks : MainWindowFixture {
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Topic 9 holds four links: one to an existing topic, two with other schemes, and one to
        // topic 99, which lies past the last topic.
        write(9, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Heroin\\par Viz t\\'e9\\'9e: " +
                     link("kolemdokola:topic/15", "Kokain") + ", " + link("https://example.com/", "Web") + ", " +
                     link("file:///etc/passwd", "Soubor") + ", " + link("kolemdokola:topic/99", "Nikam") +
                     "\\par Konec.\\par}");
        write(15, "{\\rtf1\\ansi Kokain text\\par}");
        // QDesktopServices calls the recorder's open slot for these schemes. TearDown removes the
        // handlers again, so no later test inherits them.
        for (const char* scheme : {"http", "https", "file", "mailto", "kolemdokola"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    void TearDown() override {
        for (const char* scheme : {"http", "https", "file", "mailto", "kolemdokola"})
            QDesktopServices::unsetUrlHandler(scheme);
        MainWindowFixture::TearDown();
    }
    TRichEdit* viewer() const { return form->RichEdit1; }
    // A point inside the first character of the text `word` in the viewer.
    QPoint pointOf(const char* word) const {
        const int index = int(viewer()->Text().indexOf(QString::fromUtf8(word)));
        EXPECT_GE(index, 0) << word;
        QTextCursor c(viewer()->document());
        // The cursor selects the word's first character, and its rectangle moved two pixels right
        // gives a point over the text. If the word is missing, the expectation fails but a point
        // is still returned.
        c.setPosition(index);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QRect r = viewer()->cursorRect(c);
        return r.center() + QPoint(2, 0);
    }
    // The tree's absolute index of the selected node equals the topic number, which the checks
    // against 15 and 9 rely on.
    int selectedTopic() const { return form->TreeView1->AbsoluteIndex(form->TreeView1->Selected()); }

    UrlRecorder recorder;
};

TEST_F(TopicLinks, ClickingATopicLinkShowsThatTopicAsATreeClick) {
    start(9);
    ASSERT_EQ(form->LastShownTopic(), 9);
    QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, pointOf("Kokain"));
    // A click must act as a tree click does: the tree selection, the shown topic, the text and the
    // status bar all follow it.
    EXPECT_EQ(selectedTopic(), 15);
    EXPECT_EQ(form->LastShownTopic(), 15);
    EXPECT_TRUE(viewer()->Text().startsWith("Kokain text"));
    EXPECT_EQ(form->StatusBar1->PanelText(0), "Kokain");
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(TopicLinks, OtherAddressesAreRefusedAndNeverOpened) {
    start(9);
    for (const char* word : {"Web", "Soubor", "Nikam"}) {
        QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, pointOf(word));
        // Neither the other schemes nor a topic past the end may change the selection or the shown
        // topic.
        EXPECT_EQ(selectedTopic(), 9) << word;
        EXPECT_EQ(form->LastShownTopic(), 9) << word;
    }
    EXPECT_TRUE(recorder.opened.isEmpty()) << recorder.opened.join(' ').toStdString();
    // OpenLink accepts only the program's scheme with a plain decimal topic from 0 to 61. A topic
    // of 62, a sign, trailing letters, a missing number, any other scheme and the empty string all
    // return false.
    const struct {
        const char* href;
        bool opens;
    } cases[] = {
        {"kolemdokola:topic/15", true}, {"kolemdokola:topic/0", true},   {"kolemdokola:topic/61", true},
        {"kolemdokola:topic/62", false}, {"kolemdokola:topic/-1", false}, {"kolemdokola:topic/1x", false},
        {"kolemdokola:topic/", false},   {"https://example.com", false},  {"file:///tmp", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form->OpenLink(c.href), c.opens) << c.href;
    // Even the refused calls must not fall through to the desktop handler.
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(TopicLinks, ThePointerIsAHandOverALinkOnly) {
    start(9);
    QTest::mouseMove(viewer()->viewport(), pointOf("Kokain"));
    EXPECT_EQ(viewer()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewer()->viewport(), pointOf("Konec"));
    // Over plain text the pointer goes back to the text cursor.
    EXPECT_EQ(viewer()->viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(TopicLinks, DraggingFromALinkSelectsInsteadOfFollowing) {
    start(9);
    const QPoint from = pointOf("Kokain"), to = pointOf("Konec");
    QTest::mousePress(viewer()->viewport(), Qt::LeftButton, {}, from);
    // The move reports the left button as held, so the viewer sees a drag from the link rather
    // than a hover. Releasing on another word must leave a selection and topic 9 still shown.
    QMouseEvent move(QEvent::MouseMove, to, viewer()->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewer()->viewport(), &move);
    QTest::mouseRelease(viewer()->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(form->LastShownTopic(), 9);
    EXPECT_GT(viewer()->SelLength(), 0);
}

TEST_F(TopicLinks, EnterInALinkFollowsIt) {
    start(9);
    viewer()->setFocus();
    // An empty selection at the start of the link word puts the caret in the link, and Enter then
    // follows it as a click would.
    viewer()->SetSelection(int(viewer()->Text().indexOf("Kokain")), 0);
    QTest::keyClick(viewer(), Qt::Key_Return);
    EXPECT_EQ(form->LastShownTopic(), 15);
}

TEST(ShippedTopicLinks, EveryLinkLeadsToAnotherTopic) {
    int links = 0;
    for (int topic = 0; topic < 62; ++topic) {
        // Each of the 62 topic files is read from the source tree's data folder.
        QFile f(QStringLiteral(KDL_SOURCE_DIR "/data/%1.rtf").arg(topic));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << topic;
        QTextDocument doc;
        readRtf(f.readAll(), &doc);
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (href.isEmpty())
                    continue;
                ++links;
                // Every anchor must be a link of the program's scheme with a topic number made
                // only of digits.
                const QRegularExpressionMatch m = QRegularExpression("^kolemdokola:topic/(\\d+)$").match(href);
                ASSERT_TRUE(m.hasMatch()) << href.toStdString();
                const int target = m.captured(1).toInt();
                // Targets stay within 0 to 61 and never point at topic 60. Topic 60 is the only
                // topic allowed to link to its own number.
                EXPECT_TRUE(target >= 0 && target < 62 && target != 60) << topic << " -> " << target;
                if (topic != 60)
                    EXPECT_NE(target, topic);
            }
    }
    // At least one link must be found, so the test cannot pass just because the reader produced no
    // anchors.
    EXPECT_GT(links, 0);
}

} // namespace

#include "topic_links_test.moc"
