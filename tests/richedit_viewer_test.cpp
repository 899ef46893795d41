// TRichEdit as the program drives it: loading with the two-stage rule, CR LF
// positions in text and selection, the find helpers, clipboard and popup menu.
#include "platform/exceptions.h"
#include "platform/richedit/trichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdio>
#include <gtest/gtest.h>

// Lets gtest print a QString in a failed expectation as quoted UTF-8 text instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Writes bytes to a file named name inside dir and returns its full path; the QFile closes when it
// leaves scope, so the file is complete before a test loads it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(TRichEdit, StartsReadOnlyWrappingWithBothScrollBarsAndVisibleSelection) {
    TRichEdit edit;
    EXPECT_TRUE(edit.ReadOnly());
    EXPECT_TRUE(edit.WordWrap());
    EXPECT_EQ(edit.ScrollBars(), TRichEdit::ssBoth);
    EXPECT_FALSE(edit.HideSelection());
    // An inactive highlight equal to the active one keeps a selection visible after focus moves
    // elsewhere, which is what HideSelection false stands for here.
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::Highlight),
              edit.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_TRUE(edit.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_EQ(edit.TextLength(), 0);
    EXPECT_TRUE(edit.Lines().isEmpty());
}

// QObject::setProperty returns true only for a declared property, so each true shows the loader
// can set that name; the enum value is given by its key name as a string.
TEST(TRichEdit, PropertiesSetByNameAsTheLayoutLoaderDoes) {
    TRichEdit edit;
    EXPECT_TRUE(edit.setProperty("ScrollBars", QStringLiteral("ssVertical")));
    EXPECT_EQ(edit.ScrollBars(), TRichEdit::ssVertical);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(edit.setProperty("Lines", QStringList{"RichEdit1"}));
    EXPECT_EQ(edit.Text(), "RichEdit1");
    EXPECT_TRUE(edit.setProperty("WordWrap", false));
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(edit.setProperty("HideSelection", true));
    EXPECT_NE(edit.palette().color(QPalette::Inactive, QPalette::Highlight),
              edit.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_TRUE(edit.setProperty("ReadOnly", false));
    EXPECT_FALSE(edit.isReadOnly());
    // QTextEdit::setReadOnly replaces the text interaction flags, so after switching back to
    // read-only the keyboard selection flag must still be set.
    EXPECT_TRUE(edit.setProperty("ReadOnly", true));
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_TRUE(edit.textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

TEST(TRichEdit, NoDataLinesAfterClear) {
    TRichEdit edit;
    // Old content first, so the test shows that Clear empties it before the new lines are
    // appended.
    edit.LoadFromBytes("{\\rtf1 old\\par text}");
    edit.Clear();
    edit.AppendLine("NO DATA!");
    edit.AppendLine("--------");
    // Lines are joined by CR LF, with no break after the last one.
    EXPECT_EQ(edit.Text(), "NO DATA!\r\n--------");
    EXPECT_EQ(edit.Lines(), (QStringList{"NO DATA!", "--------"}));
    edit.AppendLine("");
    edit.AppendLine("x");
    // An empty appended line adds one more CR LF pair, giving two breaks in a row between the
    // dashes and x.
    EXPECT_EQ(edit.Text(), "NO DATA!\r\n--------\r\n\r\nx");
}

TEST(TRichEdit, LoadsFilesWithTheTwoStageRule) {
    QTemporaryDir dir;
    TRichEdit edit;
    edit.LoadFromFile(writeFile(dir, "a.rtf", "{\\rtf1\\ansi\\ansicpg1250 {\\b Hero\\'ef}n\\par x}"));
    EXPECT_EQ(edit.Text(), QStringLiteral("Heroďn\r\nx"));
    // Bytes that do not open an RTF group are read as plain text: the lone CR and the LF each
    // become CR LF, and the final break is kept.
    edit.LoadFromFile(writeFile(dir, "b.rtf", "plain\rtext\n"));
    EXPECT_EQ(edit.Text(), "plain\r\ntext\r\n");
    // An empty file gives empty text and no exception.
    edit.LoadFromFile(writeFile(dir, "empty.rtf", ""));
    EXPECT_EQ(edit.Text(), "");
    // A new document keeps the viewer's settings.
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_TRUE(edit.textInteractionFlags() & Qt::TextSelectableByKeyboard);

    const QString missing = dir.filePath("missing.rtf");
    // The message and file name are checked on the caught exception; FAIL covers the case where
    // loading a missing file returns normally.
    try {
        edit.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.message(), "Cannot open file " + missing);
        EXPECT_EQ(error.fileName(), missing);
    }
    EXPECT_THROW(edit.LoadFromFile(dir.path()), EFOpenError); // a folder is not a file to open
}

TEST(TRichEdit, OnChangeWhenTheContentChanges) {
    TRichEdit edit;
    QSignalSpy spy(&edit, &TRichEdit::OnChange);
    edit.LoadFromBytes("{\\rtf1 a}");
    // At least one, since loading may change the content in more than one step.
    EXPECT_GE(spy.count(), 1);
    spy.clear();
    edit.AppendLine("b");
    EXPECT_GE(spy.count(), 1);
    spy.clear();
    // Moving the selection leaves the content alone, so no OnChange is emitted.
    edit.SetSelection(0, 1);
    EXPECT_EQ(spy.count(), 0);
}

TEST(TRichEdit, SelectionCountsEveryLineBreakAsTwoCharacters) {
    TRichEdit edit;
    edit.LoadFromBytes(
        "{\\rtf1 A\\par BC\\line D\\par\\trowd\\cellx900\\cellx1800\\intbl E\\cell F\\cell\\row\\pard G}");
    // Positions in Text: A 0, CR 1, LF 2, B 3, C 4, CR 5, LF 6, D 7 and so on, 17 characters in
    // all; the line break and the table cells give the same CR LF as a paragraph.
    const QString text = edit.Text();
    ASSERT_EQ(text, "A\r\nBC\r\nD\r\nE\r\nF\r\nG");
    EXPECT_EQ(edit.TextLength(), text.size());
    // Each case is the requested start and length, then what the viewer reports; a start of -4
    // clamps to 0, a start of 100 to 17, and a negative length gives an empty selection.
    struct {
        int start, length;
        int selStart, selLength;
    } cases[] = {
        {3, 2, 3, 2},    // "BC"
        {1, 4, 1, 4},    // the break before and B C
        {0, 100, 0, 17}, // clamped to the end
        {2, 0, 3, 0},    // between CR and LF: after the break
        {-4, 1, 0, 1},   {100, 3, 17, 0}, {5, -2, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
        edit.SetSelection(c.start, c.length);
        EXPECT_EQ(edit.SelStart(), c.selStart);
        EXPECT_EQ(edit.SelLength(), c.selLength);
        // SelText must be the same slice of Text, so selections and Text count CR LF alike.
        EXPECT_EQ(edit.SelText(), text.mid(c.selStart, c.selLength));
    }
    edit.SelectAllText();
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), text.size());
    EXPECT_EQ(edit.SelText(), text);
}

TEST(TRichEdit, SettingTheSelectionScrollsItIntoView) {
    TRichEdit edit;
    edit.resize(200, 100);
    edit.show();
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit.SetLines(lines);
    // Layout and scrolling run in the event loop, so events are processed before the scroll bar is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
    const int at = edit.Text().indexOf("line 150");
    edit.SetSelection(at, 8);
    QApplication::processEvents();
    EXPECT_GT(edit.verticalScrollBar()->value(), 0);
    // PosFromChar gives viewport coordinates, so after scrolling the start of the selection lies
    // inside the viewport rect.
    const QPoint point = edit.PosFromChar(at);
    EXPECT_TRUE(edit.viewport()->rect().contains(point));
}

TEST(TRichEdit, PositionOfACharacter) {
    TRichEdit edit;
    edit.resize(300, 200);
    edit.show();
    edit.LoadFromBytes("{\\rtf1 ab\\par cd}");
    QApplication::processEvents();
    // Text is "ab\r\ncd", so index 4 is c, the first character of the second line.
    const QPoint a = edit.PosFromChar(0), b = edit.PosFromChar(1), c = edit.PosFromChar(4);
    EXPECT_GT(b.x(), a.x());
    EXPECT_EQ(b.y(), a.y());
    EXPECT_GT(c.y(), a.y());
    EXPECT_EQ(c.x(), a.x());
    // Past the end: the position after the last character, never a crash.
    EXPECT_EQ(edit.PosFromChar(1000), edit.PosFromChar(edit.TextLength()));
    // A negative index gives the position of the first character.
    EXPECT_EQ(edit.PosFromChar(-3), a);
}

TEST(TRichEdit, WrapsAtTheControlsWidth) {
    TRichEdit edit;
    edit.resize(150, 300);
    edit.show();
    // Sixty five-character words cannot fit one 150-pixel line, so wrapping splits the first block
    // into several layout lines.
    edit.LoadFromBytes("{\\rtf1 " + QByteArray("word ").repeated(60) + "}");
    QApplication::processEvents();
    const auto lineCount = [&] { return edit.document()->begin().layout()->lineCount(); };
    EXPECT_GT(lineCount(), 3);
    edit.SetWordWrap(false);
    QApplication::processEvents();
    EXPECT_EQ(lineCount(), 1);
    // A new document keeps the no-wrap setting: its whole line stays one layout line.
    edit.LoadFromBytes("{\\rtf1 " + QByteArray("again ").repeated(60) + "}");
    QApplication::processEvents();
    EXPECT_EQ(lineCount(), 1);
}

TEST(TRichEdit, CopyPutsRichAndPlainTextOnTheClipboard) {
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1 one {\\b two} three}");
    // In "one two three", start 4 and length 3 select "two".
    edit.SetSelection(4, 3);
    edit.CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "two");
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains("two"));
    EXPECT_EQ(edit.Text(), "one two three"); // read-only: nothing else changed
}

// What a user pastes elsewhere: lines end in CR LF wherever the viewer breaks a
// line (paragraphs, table cells, line breaks), and none of the characters the
// document keeps for its own structure leak out.
TEST(TRichEdit, CopiedPlainTextHasOnlyCrLfBreaks) {
    // Text becomes "one\r\ntwo\r\nthree\r\nA\r\nB\r\nend", which the expectations below follow.
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1 one\\par two\\line three\\par\\trowd\\cellx900\\cellx1800\\intbl A\\cell "
                       "B\\cell\\row\\pard end}");
    edit.SelectAllText();
    edit.CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QString text = data->text();
    EXPECT_EQ(text, edit.Text());
    EXPECT_EQ(text, "one\r\ntwo\r\nthree\r\nA\r\nB\r\nend");
    // Checked one character at a time, so a failure names the code of the character that leaked.
    for (const char16_t internal : {u'\u2029', u'\u2028', u'\uFDD0', u'\uFDD1', u'\uFFFC'})
        EXPECT_FALSE(text.contains(QChar(internal))) << int(internal);
    // A part of a line, and a selection across a break.
    edit.SetSelection(5, 6);
    // Start 5 is the t of "two" after "one\r\n" (o 0, n 1, e 2, CR 3, LF 4); six characters reach
    // the t of "three".
    edit.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), "two\r\nt");
}

// Records where it was asked to show itself.
class RecordingPopup : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // Records the global point instead of opening a menu, so the test can check where it would
    // appear.
    void Popup(const QPoint& at) override { shown << at; }
    QList<QPoint> shown;
};

TEST(TRichEdit, RightClickShowsTheOwnersPopupMenu) {
    TRichEdit edit;
    edit.show();
    RecordingPopup menu;
    const QPoint global = edit.mapToGlobal(QPoint(5, 5));
    // Sent before any menu is attached: the viewer must take a right click with no popup menu, and
    // nothing is recorded.
    QContextMenuEvent noMenu(QContextMenuEvent::Mouse, QPoint(5, 5), global);
    QApplication::sendEvent(edit.viewport(), &noMenu);
    edit.SetPopupMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), global);
    QApplication::sendEvent(edit.viewport(), &event);
    // Only the second click reaches the menu, with the global position carried by the event.
    EXPECT_EQ(menu.shown, QList<QPoint>{global});
}

TEST(TRichEdit, KeepsTheDocumentsDefaultTabStops) {
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1\\deftab1440 a\\tab b}");
    // RTF \deftab is in twips, 1440 to the inch; the expected 96 is one inch at 96 units per inch.
    EXPECT_DOUBLE_EQ(edit.document()->defaultTextOption().tabStopDistance(), 96);
}

TEST(TRichEdit, PlainTextUsesTheOwnersFont) {
    QWidget owner;
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    owner.setFont(font);
    TRichEdit edit(&owner);
    edit.LoadFromBytes("plain");
    // Plain text carries no font, so the document's default font follows the owner widget's font,
    // 11 pixels here.
    EXPECT_EQ(edit.document()->defaultFont().pixelSize(), 11);
}

// The text of a file as the viewer reads it, without a viewer (--dump-text prints it).
TEST(ReadFileText, GivesTheViewersTextOrTheError) {
    QTemporaryDir dir;
    const QString input = writeFile(dir, "in.rtf", "{\\rtf1\\ansi\\ansicpg1250 \\'e8a\\par b}");
    // The static reader decodes the code page 1250 RTF as the viewer does, with the paragraph
    // break as CR LF.
    EXPECT_EQ(TRichEdit::ReadFileText(input), QString::fromUtf8("\xc4\x8d"
                                                                "a\r\nb"));
    TRichEdit viewer;
    viewer.LoadFromFile(input);
    // Both paths must give identical text, so the text dump matches what the viewer shows.
    EXPECT_EQ(TRichEdit::ReadFileText(input), viewer.Text());
    EXPECT_THROW(TRichEdit::ReadFileText(dir.filePath("missing.rtf")), EFOpenError);
}

} // namespace
