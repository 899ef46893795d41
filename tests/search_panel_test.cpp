// The search panel in the main window, driven by keyboard and mouse: opening
// it, typing a query, the ranked results, opening a result (tree and viewer
// selection), stepping through hits with F3 / Shift+F3, closing it.
#include "main_window_fixture.h"
#include "app/mainform.h"
#include "app/registration.h"
#include "app/searchpanel.h"
#include "docking/dock.h"
#include "platform/application.h"
#include "platform/richedit/trichedit.h"
#include "platform/treeview.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Wraps body in an RTF document in code page 1250 with Arial, after a bold \fs40 title paragraph
// that the index reads as the topic's caption.
QByteArray rtf(const char* title, const char* body) {
    return QByteArray("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 {\\fs40\\b ") + title +
           "\\par}" + body + "}";
}

struct SearchPanel : MainWindowFixture {
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The base SetUp may stop with a fatal failure; returning then skips writing documents
        // into a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Topic 0 has "Účinky" in its body, topic 9 three forms of "účinky", topic 15 "šňupe", and
        // topic 20 only its caption and "Stimulant."; the tests below search these.
        write(0, rtf("Kolem dokola L\\'c1TEK", "\\'da\\'e8inky jsou r\\'f9zn\\'e9.\\par"));
        write(9, rtf("Heroin", "Heroin m\\'e1 siln\\'e9 \\'fa\\'e8inky. \\par Dal\\'9a\\'ed \\'da\\'e8inky.\\par "
                                   "A je\\'9at\\'ec \\'fa\\'e8inky na konci.\\par"));
        write(15, rtf("Kokain", "Kokainem se \\'9a\\'f2upe.\\par"));
        write(20, rtf("Metamfetamin", "Stimulant.\\par"));
    }
    TSearchPanel* panel() const { return form->SearchPanel; }
    QListWidget* list() const { return panel()->List; }
    // Opens the panel with its shortcut and types the query as a user does.
    void typeQuery(const QString& query) {
        // The shortcut goes to whichever widget has focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(panel()->Edit->hasFocus());
        QTest::keyClicks(panel()->Edit, query);
        // The status label stays empty until results arrive after typing, so waiting for its text
        // waits for the search, for at most 3000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->Status->text().size() > 0; }, 3000));
    }
    QString viewerSelection() const { return form->RichEdit1->SelText(); }
    // The absolute index of the tree's selected node, which is the topic number.
    int selectedTopic() const { return form->TreeView1->AbsoluteIndex(form->TreeView1->Selected()); }
};

TEST_F(SearchPanel, ClosedAtStartUpOpenedByTheShortcutClosedByEscape) {
    start();
    // The search window lives in the right dock and stays hidden until asked for.
    EXPECT_TRUE(form->SearchWindow->isHidden());
    EXPECT_EQ(form->SearchWindow->parentWidget(), form->RightDock);
    QTest::keyClick(form->TreeView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form->SearchWindow->isVisible());
    EXPECT_TRUE(panel()->Edit->hasFocus());
    EXPECT_GT(form->SearchWindow->width(), 100);
    // The viewer keeps room beside the panel.
    EXPECT_GT(form->RichEdit1->width(), 100);
    QTest::keyClick(panel()->Edit, Qt::Key_Escape);
    EXPECT_TRUE(form->SearchWindow->isHidden());
    // Closing gives the dock's space back: its width drops to 0.
    EXPECT_EQ(form->RightDock->width(), 0);
    // The close button in the panel's bar does the same.
    QTest::keyClick(form->TreeView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(panel()->CloseButton, Qt::LeftButton);
    EXPECT_TRUE(form->SearchWindow->isHidden());
}

TEST_F(SearchPanel, ResultsFollowTypingRankedWithCountsAndOtherNames) {
    start();
    typeQuery("ucinky");
    // Topics 15 and 20 have no word starting with "ucinky", so two results remain.
    ASSERT_EQ(list()->count(), 2);
    // Caption hits first would win; here both are body hits: more hits first.
    EXPECT_EQ(list()->item(0)->data(TSearchPanel::TopicRole).toInt(), 9);
    EXPECT_EQ(list()->item(1)->data(TSearchPanel::TopicRole).toInt(), 0);
    // The accessible text starts with the caption and the hit count, three for topic 9.
    EXPECT_TRUE(list()->item(0)->data(Qt::AccessibleTextRole).toString().startsWith("Heroin, 3 výskyty"));
    EXPECT_EQ(panel()->Status->text(), QString::fromUtf8("Nalezeno: 2 témata"));
    // Typing on narrows the results.
    QTest::keyClicks(panel()->Edit, " konci");
    // Only topic 9 has a word starting with "konci", so the added word leaves one result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->count() == 1; }, 3000));
    // Other names are found and named.
    panel()->Edit->clear();
    QTest::keyClicks(panel()->Edit, "pernik");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->count() == 1; }, 3000));
    EXPECT_EQ(list()->item(0)->data(TSearchPanel::TopicRole).toInt(), 20);
    // Topic 20 is found by its other name perník, and the row names it.
    EXPECT_TRUE(list()->item(0)->data(Qt::AccessibleTextRole).toString().contains(QString::fromUtf8("(také: perník)")));
    panel()->Edit->clear();
    QTest::keyClicks(panel()->Edit, "zzzz");
    // A query with no match shows a status text instead of an empty label, and the list is
    // emptied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->Status->text() == "Nic nenalezeno"; }, 3000));
    EXPECT_EQ(list()->count(), 0);
}

TEST_F(SearchPanel, EnterOpensTheResultAsATreeClickWithTheFirstHitSelected) {
    start();
    typeQuery("UCINKY");
    // Down in the line edit moves focus into the list; the second Down picks row 1, topic 0.
    QTest::keyClick(panel()->Edit, Qt::Key_Down);
    ASSERT_TRUE(list()->hasFocus());
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(selectedTopic(), 0);
    EXPECT_EQ(form->LastShownTopic(), 0);
    // The viewer selects the first hit of the opened topic, spelled as in its text.
    EXPECT_EQ(viewerSelection(), QString::fromUtf8("Účinky"));
    QTest::keyClick(list(), Qt::Key_Up);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(selectedTopic(), 9);
    // The first hit in topic 9 is the first "účinky" of its text; the caption "Heroin" holds no
    // hit.
    EXPECT_EQ(form->RichEdit1->SelStart(), int(form->RichEdit1->Text().indexOf(QString::fromUtf8("účinky"))));
    EXPECT_EQ(viewerSelection(), QString::fromUtf8("účinky"));
}

TEST_F(SearchPanel, AHitFarDownIsScrolledIntoView) {
    QByteArray body;
    // Two hundred paragraphs push the only "dehet" far below the first screen.
    for (int i = 0; i < 200; ++i)
        body += "Odstavec " + QByteArray::number(i) + " bez hledaneho slova.\\par ";
    write(12, rtf("NIKOTIN", body + "Tady je dehet.\\par"));
    start();
    typeQuery("dehet");
    // Return in the line edit opens the best result directly.
    QTest::keyClick(panel()->Edit, Qt::Key_Return);
    ASSERT_EQ(selectedTopic(), 12);
    EXPECT_EQ(viewerSelection(), "dehet");
    QCoreApplication::processEvents();
    // The viewer must have scrolled down, and the caret at the hit lies inside the viewport.
    EXPECT_GT(form->RichEdit1->verticalScrollBar()->value(), 0);
    const QRect caret = form->RichEdit1->cursorRect();
    EXPECT_TRUE(form->RichEdit1->viewport()->rect().contains(caret)) << caret.y();
}

TEST_F(SearchPanel, ClickingAResultOpensIt) {
    start();
    typeQuery("snupe");
    ASSERT_EQ(list()->count(), 1);
    const QRect r = list()->visualItemRect(list()->item(0));
    // A left click at the centre of the row opens it just as Enter does.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(selectedTopic(), 15);
    // "snupe" finds "šňupe", and the viewer selects the original spelling.
    EXPECT_EQ(viewerSelection(), QString::fromUtf8("šňupe"));
}

TEST_F(SearchPanel, EnterInTheLineEditOpensTheBestResultAtOnce) {
    start();
    QTest::keyClick(form->TreeView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(panel()->Edit, "kokain");
    QTest::keyClick(panel()->Edit, Qt::Key_Return); // before the typing pause is over
    EXPECT_EQ(selectedTopic(), 15);
    // The selection is the caption "Kokain", the first hit, not "Kokainem" in the body.
    EXPECT_EQ(viewerSelection(), QString::fromUtf8("Kokain"));
}

TEST_F(SearchPanel, F3AndShiftF3StepThroughTheHitsOfTheShownDocument) {
    start();
    typeQuery("ucinky");
    QTest::keyClick(panel()->Edit, Qt::Key_Return);
    ASSERT_EQ(selectedTopic(), 9);
    const QString text = form->RichEdit1->Text();
    std::vector<int> starts;
    for (const char* word : {"účinky", "Účinky", "účinky na"})
        starts.push_back(int(text.indexOf(QString::fromUtf8(word), starts.empty() ? 0 : starts.back() + 1)));
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[0]);
    // F3 is sent to the viewer, so it must have focus.
    form->RichEdit1->setFocus();
    QTest::keyClick(form->RichEdit1, Qt::Key_F3);
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[1]);
    EXPECT_EQ(viewerSelection(), QString::fromUtf8("Účinky"));
    QTest::keyClick(form->RichEdit1, Qt::Key_F3);
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[2]);
    QTest::keyClick(form->RichEdit1, Qt::Key_F3); // the last one: stays
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[2]);
    QTest::keyClick(form->RichEdit1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[1]);
    QTest::keyClick(form->RichEdit1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[0]);
    // Shift+F3 at the first hit stays too: stepping wraps in neither direction.
    QTest::keyClick(form->RichEdit1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(form->RichEdit1->SelStart(), starts[0]);
}

TEST_F(SearchPanel, StartingWithATopicAndAText) {
    start();
    // What --topic 9 --find "DALSI ucinky" does.
    ASSERT_TRUE(form->ShowTopicWithHit(9, QString::fromUtf8("na konci")));
    EXPECT_EQ(selectedTopic(), 9);
    // Only the first hit, the word "na", is selected, not the whole phrase.
    EXPECT_EQ(viewerSelection(), "na");
    EXPECT_FALSE(form->ShowTopicWithHit(62, "x"));
}

// Each result's text, laid out at the width its row is painted with, fits in
// its row: a snippet wrapped to more lines never runs into the next result.
TEST_F(SearchPanel, EveryResultFitsInItsRowWhenTheListScrolls) {
    // One long sentence with "ucinky", long enough to wrap in a row, given to topics 1 to 30.
    const QByteArray snippet = "Velmi dlouhy odstavec o tom, jake ucinky ma latka na telo a na psychiku "
                               "cloveka, ktery ji uziva dlouho a pravidelne.\\par ";
    for (int topic = 1; topic <= 30; ++topic)
        write(topic, rtf("Tema", snippet));
    start();
    typeQuery("ucinky");
    // More than ten results need the list's scroll bar, which takes width from the viewport the
    // rows are laid out in.
    ASSERT_GT(list()->count(), 10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list()->verticalScrollBar()->isVisible());
    for (int row = 0; row < list()->count(); ++row) {
        const QRect r = list()->visualItemRect(list()->item(row));
        // No row may reach past the viewport's right edge.
        EXPECT_LE(r.right(), list()->viewport()->width()) << row;
        QTextDocument doc;
        doc.setDocumentMargin(0);
        // Each row's HTML is in Qt::UserRole; laid out with no margin at the row width less 6, its
        // height rounded up plus 6 must fit in the row.
        doc.setHtml(list()->item(row)->data(Qt::UserRole).toString());
        doc.setTextWidth(r.width() - 6);
        EXPECT_GE(r.height(), int(std::ceil(doc.size().height())) + 6)
            << "row " << row << " width " << r.width() << " viewport " << list()->viewport()->width();
    }
}

TEST_F(SearchPanel, EveryPartHasAnAccessibleName) {
    start();
    typeQuery("ucinky");
    // Panel, line edit, list and close button each need an accessible name.
    for (QWidget* w : std::initializer_list<QWidget*>{panel(), panel()->Edit, list(), panel()->CloseButton}) {
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    }
    EXPECT_FALSE(panel()->accessibleDescription().isEmpty());
    EXPECT_FALSE(list()->accessibleDescription().isEmpty());
    EXPECT_FALSE(list()->item(0)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
}

} // namespace

TEST_F(SearchPanel, TheWindowDocksAtTheRightOrFloatsWithItsOwnCaption) {
    start();
    QTest::keyClick(form->TreeView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut opens the window docked.
    ASSERT_TRUE(form->SearchWindow->Docked());
    // The dock takes the window's width; the panel's own title line is there.
    EXPECT_GE(form->RightDock->width(), form->SearchWindow->ClientWidth());
    EXPECT_FALSE(panel()->Title->isHidden());
    // Floating, the window's caption and close button take over.
    form->SearchWindow->SetDockedTo(nullptr);
    ASSERT_FALSE(form->SearchWindow->Docked());
    EXPECT_TRUE(panel()->Title->isHidden());
    // The panel hides its own title and close button, and the empty dock goes back to zero width.
    EXPECT_TRUE(panel()->CloseButton->isHidden());
    EXPECT_EQ(form->RightDock->width(), 0);
    // Esc still closes it; the shortcut brings it back where it was.
    QTest::keyClick(panel()->Edit, Qt::Key_Escape);
    EXPECT_TRUE(form->SearchWindow->isHidden());
    QTest::keyClick(form->TreeView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form->SearchWindow->isVisible());
    // It reopens floating, as it was before Esc.
    EXPECT_FALSE(form->SearchWindow->Docked());
    // Docking again brings the panel's title line back.
    form->SearchWindow->SetDockedTo(form->RightDock);
    EXPECT_FALSE(panel()->Title->isHidden());
}
