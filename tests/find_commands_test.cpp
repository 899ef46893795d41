// Find, copy and select all on the viewer, through the main window's commands.
#include "app/mainform.h"
#include "app/registration.h"
#include "app/textsearch.h"
#include "platform/application.h"
#include "platform/finddialog.h"
#include "platform/menuitems.h"
#include "platform/richedit/trichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case runs findAsciiCaseless(haystack, needle, from). For example, "HEROIN a heroin" from 1
// skips the match at 0 and gives 9. "Čas a čas" gives 6 because Č does not fold to č. "aaa" from 2
// gives -1 because a match there would run past the end. "x@y" against "X`Y" gives -1: @ and `
// differ by the same 0x20 as a letter's two cases, but they are not letters and are never folded.
TEST(TextSearch, FoldsOnlyAsciiLetters) {
    const struct {
        const char* haystack;
        const char* needle;
        int from;
        int expected;
    } cases[] = {
        {"xxABxxab", "ab", 0, 2},   {"xxABxxab", "ab", 4, 6}, {"xxABxxab", "ab", 8, -1},
        {"aaa", "aa", 0, 0},        {"aaa", "aa", 2, -1},     {"HEROIN a heroin", "heroin", 1, 9},
        {"Čas a čas", "čas", 0, 6}, {"ČAS", "čas", 0, -1},    {"abc", "", 0, -1},
        {"abc", "abcd", 0, -1},     {"a[b", "A[B", 0, 0},     {"x@y", "X`Y", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findAsciiCaseless(QString::fromUtf8(c.haystack), QString::fromUtf8(c.needle), c.from),
                  c.expected)
            << c.haystack << " / " << c.needle << " from " << c.from;
    // Only a to z are upper-cased, so ž, ť, č, ý, ů and ň pass through unchanged.
    EXPECT_EQ(foldAsciiUpper(u"žluťoučký kůň z"), QString::fromUtf8("žLUťOUčKý Kůň Z"));
}

struct FindCommands : ::testing::Test {
    void SetUp() override {
        registerAllComponents();
        // Every message the application reports goes into reports, and setReporter hands back the
        // earlier reporter so TearDown can put it back.
        previous = TApplication::setReporter([this](const QString&, const QString& m) { reports << m; });
        // The form gets a fresh temporary folder holding only an empty data subfolder.
        QDir(dir.path()).mkdir("data");
        TForm1::SetExecutableFolder(dir.path());
        form = new TForm1;
        form->show();
        // The window must be exposed before the tests map viewer positions to the screen or wait
        // for it to become active.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        viewer = form->RichEdit1;
    }
    void TearDown() override {
        delete form;
        TForm1::SetExecutableFolder(QString());
        TApplication::setReporter(previous);
    }
    // The bytes go straight to the viewer; the tests pass both plain text and RTF.
    void show(const QByteArray& bytes) { viewer->LoadFromBytes(bytes); }
    void findNext(const QString& needle) {
        form->FindDialog1->SetFindText(needle);
        form->FindDialog1Find();
    }
    // The pair is (start, length), so it compares directly with qMakePair.
    QPair<int, int> selection() const { return {viewer->SelStart(), viewer->SelLength()}; }

    QTemporaryDir dir;
    TForm1* form = nullptr;
    TRichEdit* viewer = nullptr;
    QStringList reports;
    TApplication::Reporter previous;
};

TEST_F(FindCommands, SuccessiveFindNextSelectsEachLaterMatchThenStops) {
    show("xxABxxab");
    viewer->SetSelection(0, 0);
    findNext("ab");
    EXPECT_EQ(selection(), qMakePair(2, 2));
    findNext("ab");
    EXPECT_EQ(selection(), qMakePair(6, 2));
    findNext("ab");
    // The search begins at the end of the selection, so from 8 nothing is left to find and a
    // failed search leaves the selection as it was.
    EXPECT_EQ(selection(), qMakePair(6, 2));

    show("aaa");
    viewer->SetSelection(0, 0);
    findNext("aa");
    EXPECT_EQ(selection(), qMakePair(0, 2));
    findNext("aa");
    // The search begins at 2, past the selected 0–2, so the overlapping "aa" at 1 is never found.
    EXPECT_EQ(selection(), qMakePair(0, 2));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FindCommands, LettersWithDiacriticsKeepTheirCase) {
    show(QString::fromUtf8("ČERVENÁ muchomůrka").toUtf8());
    viewer->SetSelection(0, 0);
    findNext(QString::fromUtf8("červená"));
    // Č and č differ, so "červená" does not match "ČERVENÁ" and the selection stays empty at 0.
    EXPECT_EQ(selection(), qMakePair(0, 0));
    findNext(QString::fromUtf8("MUCHOMůRKA"));
    // ASCII letters fold and ů matches ů exactly, giving start 8 and length 10.
    EXPECT_EQ(selection(), qMakePair(8, 10));
}

TEST_F(FindCommands, SelectAllThenFindNextFindsNothing) {
    show("alpha beta alpha");
    form->MainMenu1->FindItem(QString::fromUtf8("Vybrat vše"))->Click();
    EXPECT_EQ(selection(), qMakePair(0, viewer->TextLength()));
    findNext("alpha");
    // After select all, the search starts at the end of the text and finds nothing, so the whole
    // selection stays.
    EXPECT_EQ(selection(), qMakePair(0, viewer->TextLength()));
}

TEST_F(FindCommands, PositionsAcrossParagraphsCountLineBreaksAsTwo) {
    show("{\\rtf1\\ansi\\ansicpg1250 {\\b Heroin}\\par druh\\'fd odstavec\\par t\\'f8et\\'ed: HEROIN\\par}");
    const QString text = viewer->Text();
    ASSERT_TRUE(text.startsWith(QString::fromUtf8("Heroin\r\ndruhý odstavec\r\ntřetí: HEROIN")))
        << qPrintable(text);
    viewer->SetSelection(0, 0);
    findNext("heroin");
    EXPECT_EQ(selection(), qMakePair(0, 6));
    findNext("heroin");
    const int second = int(text.indexOf("HEROIN"));
    // Positions count each \r\n as two characters, so the second match's start is taken from
    // Text() itself.
    EXPECT_EQ(selection(), qMakePair(second, 6));
    EXPECT_EQ(viewer->SelText(), "HEROIN");
    findNext(QString::fromUtf8("odstavec\r\ntř"));
    // The search does not wrap around, even though "odstavec\r\ntř" occurs earlier in the text.
    EXPECT_EQ(selection(), qMakePair(second, 6)); // nothing after the last match
    viewer->SetSelection(0, 0);
    findNext(QString::fromUtf8("odstavec\r\ntř"));
    // The length is 12: the eight letters of "odstavec", the two characters of \r\n and "tř".
    EXPECT_EQ(selection(), qMakePair(int(text.indexOf("odstavec")), 12));
    EXPECT_EQ(viewer->SelText(), QString::fromUtf8("odstavec\r\ntř"));
}

TEST_F(FindCommands, OpeningTheDialogTakesTheSelectionAndPlacesItPastIt) {
    form->move(0, 0); // room for the dialog right of the text
    show("alpha beta gamma");
    viewer->SetSelection(6, 4);
    form->MainMenu1->FindItem("Najdi text...")->Click();
    TFindDialog* dialog = form->FindDialog1;
    ASSERT_TRUE(dialog->IsOpen());
    // The selection 6 to 10 is "beta", and opening the dialog copies it into the dialog's field.
    EXPECT_EQ(dialog->FindText(), "beta");
    // Well inside the screen, so the corner is exactly two characters past the selection.
    const QPoint expected = viewer->viewport()->mapToGlobal(viewer->PosFromChar(6 + 4 + 2));
    // If the dialog did not fit here, keeping it on screen would shift it away from the expected
    // corner, so this is asserted first.
    ASSERT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(
        QRect(expected, dialog->Window()->frameGeometry().size())))
        << expected.x() << "," << expected.y() << " " << dialog->Window()->frameGeometry().width() << "x"
        << dialog->Window()->frameGeometry().height();
    EXPECT_EQ(dialog->Position(), expected);
    // The main window stays usable: selecting elsewhere and reopening moves
    // the open dialog but keeps the text its field shows.
    viewer->SetSelection(0, 5);
    form->Najditext1Click();
    // The new selection 0 to 5 puts the corner at character 5 + 2 = 7, while the open dialog keeps
    // "beta".
    EXPECT_EQ(dialog->Position(), viewer->viewport()->mapToGlobal(viewer->PosFromChar(7)));
    EXPECT_EQ(dialog->FindText(), "beta");
    // Esc closes it, keeping text and position; the next opening sets both anew.
    QTest::keyClick(dialog->Window(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->IsOpen());
    viewer->SetSelection(11, 5);
    form->Najditext1Click();
    EXPECT_EQ(dialog->FindText(), "gamma");
}

TEST_F(FindCommands, TheDialogStaysWhollyOnTheScreen) {
    TFindDialog* dialog = form->FindDialog1;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A corner five pixels from the bottom right cannot hold the dialog, so Execute has to pull it
    // back inside.
    dialog->SetPosition(area.bottomRight() - QPoint(5, 5));
    dialog->Execute();
    const QRect frame = dialog->Window()->frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Within the screen the asked-for corner is kept exactly.
    dialog->SetPosition(area.topLeft() + QPoint(10, 20));
    // Moving the dialog while it is open places the window at the exact point asked for.
    EXPECT_EQ(dialog->Window()->pos(), area.topLeft() + QPoint(10, 20));
}

TEST_F(FindCommands, TheDialogsButtonAndEnterRunTheSearch) {
    show("one two one two");
    viewer->SetSelection(0, 0);
    form->Najditext1Click();
    QDialog* w = form->FindDialog1->Window();
    auto* edit = w->findChild<QLineEdit*>("FindEdit");
    ASSERT_TRUE(edit);
    edit->setText("TWO");
    QTest::mouseClick(w->findChild<QPushButton*>("FindNextButton"), Qt::LeftButton);
    // "TWO" folds to match "two", first at 4 and then, after Return, at 12.
    EXPECT_EQ(selection(), qMakePair(4, 3));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(selection(), qMakePair(12, 3));
    QTest::mouseClick(w->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    EXPECT_FALSE(form->FindDialog1->IsOpen());
    EXPECT_EQ(form->FindDialog1->FindText(), "TWO");
}

TEST_F(FindCommands, ALongSelectionGivesTheFirst255Characters) {
    QByteArray text;
    // The 40 copies make 400 characters, so the selection 3 to 303 runs past the 255 the field
    // takes.
    for (int i = 0; i < 40; ++i)
        text += "abcdefghij";
    show(text);
    viewer->SetSelection(3, 300);
    form->Najditext1Click();
    EXPECT_EQ(form->FindDialog1->FindText(), QString::fromLatin1(text.mid(3, 255)));
}

TEST_F(FindCommands, CopyPutsTheSelectionOnTheClipboardAndChangesNothingElse) {
    show(QString::fromUtf8("Kolem dokola látek").toUtf8());
    viewer->SetSelection(6, 6);
    const QString before = viewer->Text();
    // Clearing the clipboard first means leftover clipboard content cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    form->MainMenu1->FindItem(QString::fromUtf8("Kopírovat"))->Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "dokola");
    EXPECT_EQ(viewer->Text(), before);
    EXPECT_EQ(selection(), qMakePair(6, 6));
    // Copy must not take away the viewer's read-only state.
    EXPECT_TRUE(viewer->isReadOnly());
}

// Closing the dialog hands the keyboard back to the main window, also where
// no window manager does it, so Ctrl+F or the tree's arrows work at once.
TEST_F(FindCommands, ClosingTheDialogMakesTheMainWindowActiveAgain) {
    show("text");
    struct Close {
        const char* how;
        std::function<void(QDialog*)> close;
    };
    // The dialog is closed two ways, by Esc in its field and by its Zrušit button.
    const Close closes[] = {
        {"Esc", [](QDialog* w) { QTest::keyClick(w->findChild<QLineEdit*>("FindEdit"), Qt::Key_Escape); }},
        {"Zrušit", [](QDialog* w) { QTest::mouseClick(w->findChild<QPushButton*>("CancelButton"), Qt::LeftButton); }},
    };
    for (const Close& c : closes) {
        // Each round begins with the main window active, so the final wait shows the window got
        // the focus back after the dialog closed.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form)) << c.how;
        viewer->setFocus();
        QTest::keyClick(viewer, Qt::Key_F, Qt::ControlModifier);
        QDialog* w = form->FindDialog1->Window();
        // Ctrl+F must make the dialog's window active before it is closed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << c.how;
        c.close(w);
        EXPECT_FALSE(form->FindDialog1->IsOpen()) << c.how;
        EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << c.how;
        EXPECT_EQ(QApplication::activeWindow(), form) << c.how;
    }
}

TEST_F(FindCommands, CtrlFOnTheViewerOpensTheDialog) {
    show("text");
    viewer->setFocus();
    // The shortcut is sent to the viewer itself rather than through the menu.
    QTest::keyClick(viewer, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(form->FindDialog1->IsOpen());
}

} // namespace
