// The main window driven as a user drives it: start-up, choosing topics with
// mouse and keyboard, missing and unreadable documents, the menu commands.
#include "main_window_fixture.h"
#include "app/mainform.h"
#include "app/registration.h"
#include "controls/advancedpanel.h"
#include "controls/mflabel.h"
#include "controls/rtflabel.h"
#include "menus/decopopupform.h"
#include "menus/decopopupmenu.h"
#include "menus/decosystemmenu.h"
#include "menus/menubar.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/finddialog.h"
#include "platform/imagelist.h"
#include "platform/menuitems.h"
#include "platform/panel.h"
#include "platform/printer.h"
#include "platform/richedit/trichedit.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"
#include "print/richprint.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Wraps raw RTF text in a minimal document whose font table holds only Arial as font 0, with the
// Windows 1250 code page declared. The body goes in unescaped, so control words such as \par in it
// take effect; rtf("zero") gives a document whose plain text is "zero".
QByteArray rtf(const char* body) {
    return QByteArray("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 ") + body + "}";
}

// Adds viewer, status bar and tree helpers to MainWindowFixture, so each test reads the form's
// state through one name.
struct MainWindow : MainWindowFixture {
    // The base TearDown deletes the form first; only after that is the print dialog function set
    // by the printing test cleared, so no later test inherits it.
    void TearDown() override {
        MainWindowFixture::TearDown();
        TPrintDialog::setStandIn({});
    }
    QString viewerText() const { return form->RichEdit1->Text(); }
    QString panel0() const { return form->StatusBar1->PanelText(0); }
    TTreeView* tree() const { return form->TreeView1; }
    // Topic numbers are the tree's absolute indexes: node(61) is the "FAQ..." item and node(0) the
    // first top-level item.
    QTreeWidgetItem* node(int topic) const { return tree()->ItemByAbsoluteIndex(topic); }
    // Scrolls first because a node below the fold has a rect outside the viewport, and a click
    // there would hit nothing. The click lands on the centre of the node's own rect, so it selects
    // exactly that node.
    void clickNode(QTreeWidgetItem* item) {
        tree()->scrollToItem(item);
        const QRect r = tree()->NodeRect(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

// The expected layout: 62 nodes in all, two of them top level, none expanded, and no root
// decoration.
TEST_F(MainWindow, TreeHoldsTheSixtyTwoTopicsAllCollapsed) {
    start();
    EXPECT_EQ(tree()->TotalCount(), 62);
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_FALSE(tree()->rootIsDecorated());
    const struct {
        int index;
        const char* caption;
        int children;
    } nodes[] = {{0, "Kolem dokola LÁTEK", 8},
                 {9, "Heroin", 0},
                 {23, "Přírodní halucinogeny", 7},
                 {45, "Psychotropní látky jiných skupin", 10},
                 {56, "KONOPĺ (cannabis)", 2},
                 {60, "Celá databáze", 0},
                 {61, "FAQ...", 0}};
    // Each listed node is checked both ways: found by index, and AbsoluteIndex of the item gives
    // the same index back.
    for (const auto& n : nodes) {
        QTreeWidgetItem* item = node(n.index);
        ASSERT_TRUE(item) << n.index;
        EXPECT_EQ(item->text(0), QString::fromUtf8(n.caption));
        EXPECT_EQ(item->childCount(), n.children);
        EXPECT_EQ(tree()->AbsoluteIndex(item), n.index);
    }
    // The sixth character must be exactly U+013A, so a similar-looking letter produced by a wrong
    // text encoding fails here.
    EXPECT_EQ(node(56)->text(0).at(5), QChar(0x013A));
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        EXPECT_FALSE((*it)->isExpanded());
}

TEST_F(MainWindow, DocksHoldTheMenuBarAndTheTreeWindow) {
    start();
    auto* topDock = form->findChild<TDock*>("TopDock");
    auto* leftDock = form->findChild<TDock*>("LeftDock");
    auto* rightDock = form->findChild<TDock*>("RightDock");
    auto* bottomDock = form->findChild<TDock*>("BottomDock");
    auto* toolWindow = form->findChild<TToolWindow*>("ToolWindow1");
    auto* menuBar = form->findChild<TMenuBar*>("MenuBar1");
    ASSERT_TRUE(topDock && leftDock && rightDock && bottomDock && toolWindow && menuBar);
    EXPECT_EQ(toolWindow->DockedTo(), leftDock);
    EXPECT_EQ(menuBar->DockedTo(), topDock);
    // 181 for the dock and 177 for the panel below: the tool window's frame and grip take 4 pixels
    // of width.
    EXPECT_EQ(leftDock->width(), 181);
    EXPECT_EQ(rightDock->width(), 0);
    EXPECT_EQ(bottomDock->height(), 0);
    EXPECT_EQ(menuBar->width(), topDock->width());
    ASSERT_EQ(menuBar->Buttons().size(), 3);
    for (TMenuBarButton* b : menuBar->Buttons()) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_GT(b->width(), 0);
    }
    // The tree panel fills the tool window inside its frame and grip.
    auto* panel = toolWindow->findChild<TPanel*>("Panel1");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(), toolWindow->ClientRect());
    EXPECT_EQ(panel->width(), 177);

    // Dragged by its grip to the right edge: the right dock takes it, the left one empties.
    const QPoint grip = toolWindow->mapToGlobal(QPoint(90, 5));
    const QPoint target = rightDock->mapToGlobal(QPoint(-3, 80));
    // Events are sent straight to the tool window with their global positions, and each local
    // position is derived from the global one, so the drag code sees a path that stays consistent
    // whichever coordinates it uses.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(toolWindow->mapFromGlobal(grip)), QPointF(grip),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toolWindow, &press);
    // Four moves at a quarter, a half, three quarters and all of the way, so the last move ends
    // exactly on the target before the release.
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = grip + (target - grip) * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(toolWindow->mapFromGlobal(at)), QPointF(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolWindow, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(toolWindow->mapFromGlobal(target)), QPointF(target),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(toolWindow, &release);
    EXPECT_EQ(toolWindow->DockedTo(), rightDock);
    EXPECT_EQ(rightDock->width(), 181);
    EXPECT_EQ(leftDock->width(), 0);
    // Pending layout events run first, so the viewer's geometry reflects the dock change before it
    // is checked.
    QCoreApplication::processEvents();
    // With the left dock empty, the viewer spans from the form's left edge up to the first pixel
    // of the right dock.
    EXPECT_EQ(form->RichEdit1->x(), 0);
    EXPECT_EQ(form->RichEdit1->geometry().right() + 1, rightDock->x());

    // Floating, then double-clicked back into its default dock.
    toolWindow->SetDockedTo(nullptr);
    EXPECT_TRUE(toolWindow->window()->isVisible());
    EXPECT_NE(toolWindow->window(), form);
    EXPECT_EQ(rightDock->width(), 0);
    EXPECT_EQ(panel->size(), QSize(177, 400));
    // ToggleDocked on a floating window returns it to the left dock, where it started, not to the
    // right dock it last sat in.
    toolWindow->ToggleDocked();
    EXPECT_EQ(toolWindow->DockedTo(), leftDock);
    EXPECT_EQ(leftDock->width(), 181);

    // The menu bar floats with its whole bar showing, and docks back full width.
    menuBar->SetDockedTo(nullptr);
    EXPECT_EQ(topDock->height(), 0);
    for (TMenuBarButton* b : menuBar->Buttons()) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(menuBar->rect().contains(b->geometry())) << b->Caption().toStdString();
    }
    menuBar->ToggleDocked();
    EXPECT_EQ(menuBar->DockedTo(), topDock);
    EXPECT_EQ(menuBar->width(), topDock->width());
    EXPECT_GT(topDock->height(), 8);
}

// The form is built without the fixture's start() so its state can be read before it is shown.
TEST_F(MainWindow, StartUpShowsTopicZeroAndItsCaption) {
    write(0, rtf("Title page of the encyclopedia"));
    form = new TForm1;
    // Until the form is shown, nothing is loaded: the status panel holds "none", the viewer holds
    // its own name, and no topic counts as shown (-1).
    EXPECT_EQ(panel0(), "none");
    EXPECT_EQ(viewerText(), "RichEdit1");
    EXPECT_EQ(form->LastShownTopic(), -1);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Showing the form and focusing the tree selects topic 0 and loads its document.
    form->FocusTree();
    EXPECT_EQ(tree()->Selected(), node(0));
    EXPECT_EQ(panel0(), QString::fromUtf8("Kolem dokola LÁTEK"));
    EXPECT_TRUE(viewerText().contains("Title page of the encyclopedia"));
    EXPECT_EQ(form->LastShownTopic(), 0);
    EXPECT_EQ(form->Width(), 640);
    EXPECT_EQ(form->Height(), 480);
    // Centred on the screen's work area.
    const QRect area = form->screen()->availableGeometry();
    const QRect outer = form->frameGeometry();
    EXPECT_LE(std::abs(outer.center().x() - area.center().x()), 1) << outer.x();
    EXPECT_LE(std::abs(outer.center().y() - area.center().y()), 1) << outer.y();
}

// Topic 61 has no children, so a click only loads 61.rtf and sets the caption; no node expands.
TEST_F(MainWindow, FaqLoadsItsOwnFileWithoutExpandingAnything) {
    write(0, rtf("zero"));
    write(61, rtf("Questions and answers"));
    start();
    clickNode(node(61));
    EXPECT_EQ(form->LastShownTopic(), 61);
    EXPECT_EQ(panel0(), "FAQ...");
    EXPECT_TRUE(viewerText().contains("Questions and answers"));
}

TEST_F(MainWindow, AMouseSelectionLoadsTheFileOnce) {
    write(0, rtf("zero"));
    write(61, rtf("faq"));
    start();
    // How many change notifications one load of 61.rtf makes.
    QSignalSpy direct(form->RichEdit1, &QTextEdit::textChanged);
    form->RichEdit1->LoadFromFile(form->DocumentFileName(61));
    const int perLoad = int(direct.count());
    form->RichEdit1->LoadFromFile(form->DocumentFileName(0));

    // This spy is created after the measurement, so it counts only what the clicks cause.
    QSignalSpy spy(form->RichEdit1, &QTextEdit::textChanged);
    clickNode(node(61));
    EXPECT_EQ(spy.count(), perLoad);
    // Clicking the shown topic again does nothing; so does a click on empty space.
    clickNode(node(61));
    // Only the two top-level nodes are visible, so a point 3 pixels above the viewport's bottom
    // hits no node.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, QPoint(5, tree()->viewport()->height() - 3));
    EXPECT_EQ(spy.count(), perLoad);
    EXPECT_EQ(tree()->Selected(), node(61));
}

// With no data folder content, topic 0 shows the NO DATA text. The missing file is not reported as
// an error: reports stays empty.
TEST_F(MainWindow, MissingDataShowsNoDataAndDoesNotRetry) {
    start(); // no files at all
    const QString noData = "NO DATA!\r\n--------";
    EXPECT_EQ(viewerText(), noData);
    EXPECT_EQ(panel0(), QString::fromUtf8("Kolem dokola LÁTEK"));
    clickNode(node(61));
    EXPECT_EQ(viewerText(), noData);
    EXPECT_EQ(panel0(), "FAQ...");
    // The file appears now, but the topic counts as shown: a click does not retry.
    write(61, rtf("late"));
    clickNode(node(61));
    EXPECT_EQ(viewerText(), noData);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(MainWindow, PlainTextFileIsShownAsPlainText) {
    // The file has no RTF header and mixes \n, \r\n and a lone \r. The viewer's Text() must give
    // all three back as \r\n.
    write(0, "first line\nsecond line\r\nthird line\rfourth");
    start();
    EXPECT_EQ(viewerText(), "first line\r\nsecond line\r\nthird line\r\nfourth");
}

TEST_F(MainWindow, UnreadableFileIsReportedAndLeavesTheStateAlone) {
    write(0, rtf("zero"));
    // Opens, but every read fails.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dir.path() + "/data/61.rtf"));
    start();
    // A read failure raises exactly one report and changes nothing: topic 0, its caption and its
    // text all stay.
    form->SelectTopic(61);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "Failed to Load Stream");
    EXPECT_EQ(form->LastShownTopic(), 0);
    EXPECT_EQ(panel0(), QString::fromUtf8("Kolem dokola LÁTEK"));
    EXPECT_TRUE(viewerText().contains("zero"));
    // A click on the same topic tries again.
    clickNode(node(61));
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(form->LastShownTopic(), 0);
}

// Three Returns leave node 0 expanded: it expands, collapses, then expands again. The Down key
// below therefore lands on its first child, absolute index 1.
TEST_F(MainWindow, EnterTogglesExpansionAndTypedLettersDoNotMove) {
    write(0, rtf("zero"));
    start();
    QTreeWidgetItem* top = node(0);
    ASSERT_EQ(tree()->Selected(), top);
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_TRUE(top->isExpanded());
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_FALSE(top->isExpanded());
    QTest::keyClick(tree(), Qt::Key_Return);
    // "F" would jump to "FAQ..." in a plain tree; here it does nothing.
    QTest::keyClicks(tree(), "FDn");
    EXPECT_EQ(tree()->Selected(), top);
    // Arrow keys keep their meaning and show the new topic.
    QTest::keyClick(tree(), Qt::Key_Down);
    EXPECT_EQ(tree()->Selected(), node(1));
    EXPECT_EQ(form->LastShownTopic(), 1);
    EXPECT_EQ(panel0(), QString::fromUtf8("Něco na úvod"));
}

// The form is never shown, so the tree has no selection. The handler still clears the key, which
// means it is swallowed, and it expands nothing.
TEST_F(MainWindow, EnterWithoutSelectionDoesNothing) {
    form = new TForm1;
    QChar key('\r');
    form->TreeView1KeyPress(&key);
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(tree()->Selected(), nullptr);
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        EXPECT_FALSE((*it)->isExpanded());
}

TEST_F(MainWindow, KonecClosesTheWindowLikeItsCloseButton) {
    start();
    TMenuItem* konec = form->MainMenu1->FindItem("Konec");
    ASSERT_TRUE(konec);
    konec->Click();
    EXPECT_FALSE(form->isVisible());
}

// "Tiskni" asks the print dialog; cancelled, nothing is printed and nothing
// changes; confirmed, the shown document is printed from page 1.
TEST_F(MainWindow, TiskniPrintsOnlyWhenThePrintDialogIsConfirmed) {
    // 120 paragraphs are enough to fill more than one page on the test device.
    QByteArray body;
    for (int i = 0; i < 120; ++i)
        body += "Odstavec " + QByteArray::number(i) + " textu.\\par ";
    write(0, rtf(body.constData()));
    start();
    // A 2480 × 3508 sheet at 300 dpi is A4. The printable area is inset 50 pixels on every side:
    // 2480 − 2380 = 100, split as an offset of 50.
    Printer::TestDevice device;
    device.dpiX = device.dpiY = 300;
    device.sheet = QSize(2480, 3508);
    device.offset = QPoint(50, 50);
    device.printable = QSize(2380, 3408);
    Printer::instance().useTestDevice(device);
    // Turned off so that printing opens no progress window during the test.
    form->RichPrinter1->SetShowProgress(false);
    // The first pass cancels and the second confirms. Each pass counts how many times the dialog
    // was asked, which must be exactly once.
    for (bool confirm : {false, true}) {
        int asked = 0;
        TPrintDialog::setStandIn([&] {
            ++asked;
            return confirm;
        });
        const QString before = viewerText();
        form->MainMenu1->FindItem("Tiskni")->Click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(viewerText(), before);
        EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join('|'));
        if (!confirm) {
            EXPECT_EQ(Printer::instance().testPagesPrinted(), 0);
            continue;
        }
        EXPECT_GE(Printer::instance().testPagesPrinted(), 2);
        // Collects the non-empty texts recorded on page 1. "Strana 1" must be the only one, so the
        // first page is numbered 1.
        QStringList firstPage;
        for (const auto& t : Printer::instance().testTexts())
            if (t.page == 1 && !t.text.isEmpty())
                firstPage << t.text;
        EXPECT_EQ(firstPage, QStringList{"Strana 1"});
    }
    // Puts the printer back in its no-printer state so that later tests do not print to the test
    // device.
    Printer::instance().useNoPrinter();
}

TEST_F(MainWindow, MenusAndPopupAsTheWindowDefinesThem) {
    start();
    auto* bar = form->findChild<TMenuBar*>("MenuBar1");
    ASSERT_TRUE(bar);
    QStringList titles;
    for (TMenuBarButton* b : bar->Buttons())
        titles << b->Caption();
    EXPECT_EQ(titles, (QStringList{"Soubor", "Text", "Pomoc"}));

    QMenu* popup = form->DecoPopupMenu1->Menu();
    QStringList entries;
    // Separators are marked by the "kdlSeparator" property. For other entries only the text before
    // the tab is kept, which drops the shortcut.
    for (QAction* a : popup->actions())
        entries << (a->property("kdlSeparator").toBool() ? "-" : a->text().section('\t', 0, 0));
    EXPECT_EQ(entries, (QStringList{"-", QString::fromUtf8("Kopírovat"), QString::fromUtf8("Vybrat vše"), "-",
                                    "Najdi text..."}));
    // The leading separator takes room above the first item.
    popup->popup(form->RichEdit1->mapToGlobal(QPoint(20, 20)));
    EXPECT_GE(popup->actionGeometry(popup->actions()[1]).top(), 6);
    popup->close();

    // A selected menu item's hint goes to status panel 2.
    // The user is back in the main window (the plain menu's activation changes are over).
    QApplication::processEvents();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QApplication::processEvents();
    TMenuBarButton* soubor = bar->Buttons()[0];
    const QPoint at = soubor->rect().center();
    // The press goes straight to the "Soubor" button, which opens its drop-down at once.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(soubor->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(soubor, &press);
    ASSERT_TRUE(soubor->DropDown()->IsOpen());
    // Selecting the first row makes its hint appear in status panel 2, the bar's StatusBarIndex.
    soubor->DropDown()->Form()->SelectRow(0, false);
    EXPECT_EQ(form->StatusBar1->PanelText(2), "Vytiskne zobrazená data");
    // Closes every open drop-down so that the next checks and later tests start with no menu open.
    TDecoPopupMenu::CloseAll(false);
    EXPECT_EQ(form->StatusBar1->PanelCount(), 3);
    EXPECT_EQ(form->StatusBar1->PanelBevel(1), TStatusBar::pbRaised);
}

// The menu bar's drop-downs carry the bands and options the window gives
// them; the buttons show the headers' pictures; the system menu its band.
TEST_F(MainWindow, MenuBarDropDownsAndSystemMenuCarryTheirBands) {
    start();
    auto* bar = form->findChild<TMenuBar*>("MenuBar1");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->StatusBar(), form->StatusBar1);
    EXPECT_EQ(bar->StatusBarIndex(), 2);
    EXPECT_TRUE(bar->DockableTo().testFlag(TCustomToolWindow::dpTop));
    EXPECT_TRUE(bar->DockableTo().testFlag(TCustomToolWindow::dpBottom));
    EXPECT_FALSE(bar->DockableTo().testFlag(TCustomToolWindow::dpLeft));
    const struct {
        const char* caption;
        int bandWidth;
        bool bandPicture;
    } menus[] = {{"Soubor", 45, true}, {"Text", 45, true}, {"Pomoc", 5, false}};
    ASSERT_EQ(bar->Buttons().size(), 3);
    for (int i = 0; i < 3; ++i) {
        TMenuBarButton* b = bar->Buttons()[i];
        SCOPED_TRACE(menus[i].caption);
        EXPECT_EQ(b->Caption(), menus[i].caption);
        EXPECT_FALSE(b->Glyph().isNull()) << "the header's picture";
        TDecoPopupMenu* dropDown = b->DropDown();
        ASSERT_TRUE(dropDown);
        // These options are shared by every drop-down. The per-item band below, taken from
        // OptionsFor(b->Item()), overrides the title width of 5 with the table's own width.
        EXPECT_EQ(dropDown->Options().Timeout, 10);
        EXPECT_EQ(dropDown->Options().Title.Font.name, "Arial");
        EXPECT_EQ(dropDown->Options().Title.Font.height, -16);
        EXPECT_EQ(dropDown->Options().Title.Width, 5);
        EXPECT_FALSE(dropDown->Options().Title.Direction);
        const TTitle& band = dropDown->OptionsFor(b->Item()).Title;
        EXPECT_TRUE(band.Visible);
        EXPECT_EQ(band.Width, menus[i].bandWidth);
        EXPECT_EQ(!band.Bitmap.isNull(), menus[i].bandPicture);
        EXPECT_EQ(band.Font.name, "Arial");
        EXPECT_EQ(band.Font.height, -32);
        EXPECT_TRUE(band.Font.bold);
        EXPECT_EQ(band.Font.color, TColor(clWhite));
        EXPECT_EQ(band.ColorEnd, uint(clRed));
    }
    // The first menu opens below its button.
    TMenuBarButton* soubor = bar->Buttons()[0];
    QTest::mousePress(soubor, Qt::LeftButton, {}, soubor->rect().center());
    ASSERT_TRUE(soubor->DropDown()->IsOpen());
    // The drop-down's top-left corner is the button's bottom-left corner, given in screen
    // coordinates.
    EXPECT_EQ(soubor->DropDown()->Form()->geometry().topLeft(), soubor->mapToGlobal(QPoint(0, soubor->height())));
    TDecoPopupMenu::CloseAll(false);

    auto* sys = form->findChild<TDecoSystemMenu*>("DecoSystemMenu1");
    ASSERT_TRUE(sys);
    EXPECT_EQ(form->SystemMenu(), sys);
    EXPECT_TRUE(sys->Options().Title.Visible);
    EXPECT_EQ(sys->Options().Title.Width, 5);
    EXPECT_EQ(sys->Options().Title.Font.name, "Arial");
    EXPECT_EQ(sys->Options().Title.Font.height, -32);
    EXPECT_TRUE(sys->Options().Title.Font.bold);
    // Unlike the menu bar, the system menu sends its hints to no status bar.
    EXPECT_EQ(sys->StatusBar(), nullptr);
}

// A right click in the viewer opens the decorated popup: its green band with
// "Text", its rows, and a click on "Kopírovat" copies the selection.
TEST_F(MainWindow, RightClickInTheViewerOpensTheDecoratedPopup) {
    write(0, rtf("alpha beta gamma"));
    start();
    TRichEdit* viewer = form->RichEdit1;
    TDecoPopupMenu* popup = form->DecoPopupMenu1;
    const TTitle& band = popup->Options().Title;
    EXPECT_TRUE(band.Visible);
    EXPECT_EQ(band.Text, "Text");
    EXPECT_EQ(band.Width, 30);
    EXPECT_EQ(band.Space, 3);
    EXPECT_EQ(band.ColorEnd, clGreen);
    EXPECT_EQ(band.Font.name, "Arial");
    EXPECT_EQ(band.Font.height, -32);
    EXPECT_EQ(band.Font.color, rgbColor(0, 206, 0));

    // Offset 6 and length 4 select "beta" in "alpha beta gamma": "alpha " takes offsets 0 to 5.
    viewer->SetSelection(6, 4);
    const QPoint at = viewer->viewport()->rect().center();
    // The context-menu event goes to the viewport, which receives mouse input in a text edit, and
    // carries both local and global positions.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewer->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(viewer->viewport(), &click);
    ASSERT_TRUE(popup->IsOpen());
    TDecoPopupForm* window = popup->Form();
    QStringList rows;
    // Layout entries keep the shortcut after a tab, unlike the QMenu action texts read in the
    // earlier test.
    for (const MenuEntry& e : window->Layout()->Entries())
        rows << e.text;
    EXPECT_EQ(rows, (QStringList{"-", QString::fromUtf8("Kopírovat\tCtrl+C"), QString::fromUtf8("Vybrat vše\tCtrl+A"),
                                 "-", "Najdi text...\tCtrl+F"}));
    const QImage shot = window->grab().toImage();
    // The pixel at (2, 2) is at the band's top, where it is pure green with no red. Three pixels
    // above the bottom, the band has faded close to black.
    EXPECT_EQ(shot.pixelColor(2, 2).red(), 0);
    EXPECT_GE(shot.pixelColor(2, 2).green(), 120) << "green at the band's top";
    EXPECT_LE(shot.pixelColor(31, shot.height() - 3).green(), 10) << "near black at its bottom";

    // The clipboard is set to a known value first, so a copy that never happened cannot pass by
    // accident.
    QGuiApplication::clipboard()->setText("before");
    // RowTop(1) is the top of the "Kopírovat" row, the first one after the separator. 9 pixels
    // below it is still inside that row.
    const QPoint copyRow(window->width() / 2, window->Layout()->RowTop(1) + 9);
    // The pointer moves onto the row before the click, as a real user's pointer would.
    QTest::mouseMove(window, copyRow);
    QTest::mouseClick(window, Qt::LeftButton, {}, copyRow);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "beta");
}

// Each way to run copy, select all and find, with its effect on the viewer:
// the popup's items, the menu bar's items, and the shortcuts whichever
// control has the focus.
TEST_F(MainWindow, EveryWayToRunTheTextCommandsActsOnTheViewer) {
    write(0, rtf("alpha beta gamma"));
    start();
    TRichEdit* viewer = form->RichEdit1;
    // Each way is a function that takes an item caption and runs that command, so the loop below
    // drives all the ways through the same checks.
    const struct {
        const char* way;
        std::function<void(const QString& caption)> run;
    } ways[] = {
        {"popup item", [&](const QString& c) { form->DecoPopupMenu1->FindItem(c)->Click(); }},
        {"menu item", [&](const QString& c) { form->MainMenu1->FindItem(c)->Click(); }},
        {"shortcut in the viewer",
         [&](const QString& c) {
             viewer->setFocus();
             // The caption's prefix picks the shortcut: Ctrl+C for copy, Ctrl+A for select all,
             // and Ctrl+F otherwise.
             const Qt::Key key = c.startsWith("Kop")   ? Qt::Key_C
                                 : c.startsWith("Vyb") ? Qt::Key_A
                                                       : Qt::Key_F;
             QTest::keyClick(viewer, key, Qt::ControlModifier);
         }},
        {"shortcut in the tree",
         [&](const QString& c) {
             tree()->setFocus();
             const Qt::Key key = c.startsWith("Kop")   ? Qt::Key_C
                                 : c.startsWith("Vyb") ? Qt::Key_A
                                                       : Qt::Key_F;
             QTest::keyClick(tree(), key, Qt::ControlModifier);
         }},
        {"menu bar from the keyboard",
         [&](const QString& c) {
             // Pressing and releasing Alt puts the menu bar into keyboard mode. Right is then
             // pressed up to three times until "Text" is the hot button, and the loop stops early
             // if no button is hot.
             form->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(form));
             QWidget* target = QApplication::focusWidget();
             ASSERT_TRUE(target);
             QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(target, Qt::Key_Alt);
             for (int i = 0; i < 3 && TMenuBarButton::HotButton() &&
                             TMenuBarButton::HotButton()->Caption() != "Text";
                  ++i)
                 QTest::keyClick(target, Qt::Key_Right);
             ASSERT_TRUE(TMenuBarButton::HotButton());
             ASSERT_EQ(TMenuBarButton::HotButton()->Caption(), "Text");
             QTest::keyClick(target, Qt::Key_Down); // opens with its first row selected
             // Down passes over the separator before "Najdi text...".
             const int downs = c.startsWith("Kop") ? 0 : c.startsWith("Vyb") ? 1 : 2;
             for (int i = 0; i < downs; ++i)
                 QTest::keyClick(target, Qt::Key_Down);
             QTest::keyClick(target, Qt::Key_Return);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // Selects "beta" again before each way, since the previous way's select-all and find
        // changed the selection.
        viewer->SetSelection(6, 4);
        QGuiApplication::clipboard()->setText("before");
        way.run(QString::fromUtf8("Kopírovat"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "beta");

        way.run(QString::fromUtf8("Vybrat vše"));
        EXPECT_EQ(viewer->SelStart(), 0);
        EXPECT_EQ(viewer->SelLength(), viewer->TextLength());

        // The find dialog is closed first, so IsOpen below can only be true because of this way's
        // command.
        form->FindDialog1->CloseDialog();
        // Offset 11 and length 5 select "gamma": "alpha beta " is 11 characters. The find dialog
        // must take the selection as its search text.
        viewer->SetSelection(11, 5);
        way.run(QString::fromUtf8("Najdi text..."));
        EXPECT_TRUE(form->FindDialog1->IsOpen());
        EXPECT_EQ(form->FindDialog1->FindText(), "gamma");
        form->FindDialog1->CloseDialog();
        EXPECT_EQ(tree()->Selected(), node(0)); // the tree kept its node: no key reached it
    }
}

// No fixture is used, so the form looks for documents in the real data folder beside the test
// executable. A decoy 9.rtf in the working folder must be ignored.
TEST(MainWindowData, DocumentsComeFromDataBesideTheExecutableNotTheWorkingFolder) {
    registerAllComponents();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath("data"));
    QFile decoy(elsewhere.path() + "/data/9.rtf");
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.write(rtf("decoy"));
    decoy.close();
    // The working folder is restored after the inner scope, which destroys the form first.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    {
        TForm1 form;
        EXPECT_EQ(form.DocumentFileName(9), QCoreApplication::applicationDirPath() + "/data/9.rtf");
        form.show();
        form.SelectTopic(9);
        // This depends on the data folder shipped beside the executable holding a topic 9 document
        // whose text starts with "Heroin".
        EXPECT_EQ(form.StatusBar1->PanelText(0), "Heroin");
        EXPECT_TRUE(form.RichEdit1->Text().startsWith("Heroin"))
            << qPrintable(form.RichEdit1->Text().left(80));
    }
    QDir::setCurrent(previous);
}

} // namespace

namespace {
TEST(MainWindowDecorations, StatusNoticeRunsHoverLabelAndTheirPlaces) {
    registerAllComponents();
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* notice = form.findChild<TRTFLabel*>("RTFLabel1");
    ASSERT_TRUE(notice);
    // Grabbing forces a paint, so RenderedDocument is filled before it is read.
    notice->grab();
    struct Run {
        QString text;
        bool bold, underline;
        QColor colour;
        // The defaulted == compares every field, so one differing colour or style flag fails that
        // run.
        bool operator==(const Run&) const = default;
    };
    QList<Run> runs;
    // Each text fragment is a run of text in one character format, so runs list the notice's
    // formatting changes in order.
    for (QTextBlock b = notice->RenderedDocument()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            runs.append({it.fragment().text(), f.fontWeight() >= QFont::Bold, f.fontUnderline(),
                         f.foreground().color()});
        }
    const QColor black(0, 0, 0), blue(0, 0, 255), darkRed(128, 0, 0), red(255, 0, 0);
    const QList<Run> expected = {{"T", true, false, black},     {"ento ", false, false, black},
                                 {"program", true, true, blue}, {" ", false, false, black},
                                 {"j", true, false, black},     {"e ", false, false, black},
                                 {"F", true, false, darkRed},   {"REEWARE", true, false, red},
                                 {"!", true, false, black},     {" ", false, false, black}};
    // The size is checked separately and the loop stops at the shorter list, so a length mismatch
    // gives a failure instead of an out-of-range index.
    EXPECT_EQ(runs.size(), expected.size());
    for (int i = 0; i < std::min(runs.size(), expected.size()); ++i)
        EXPECT_TRUE(runs[i] == expected[i]) << i << " " << qPrintable(runs[i].text);
    const QTextBlock first = notice->RenderedDocument()->begin();
    ASSERT_FALSE(first.begin().atEnd());
    EXPECT_EQ(first.begin().fragment().charFormat().fontFamilies().toStringList().value(0), "Arial");

    // The notice stays at (256, 2) of the status bar whatever the window's width.
    for (int width : {800, 500}) {
        form.SetClientWidth(width);
        QCoreApplication::processEvents();
        EXPECT_EQ(notice->geometry(), QRect(256, 2, 165, 17));
    }

    // "O programu..." is yellow, red under the pointer, yellow again after.
    auto* label = form.findChild<TMFLabel*>("MFLabel1");
    EXPECT_EQ(label->Font().color, clYellow);
    EXPECT_EQ(label->Font().height, -19);
    // Enter and leave events are sent directly, so the colour change does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->Font().color, clRed);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->Font().color, clYellow);
    auto* panel = form.findChild<TAdvancedPanel*>("AdvancedPanel1");
    EXPECT_EQ(panel->height(), 26);
    EXPECT_EQ(panel->BevelOuter().Style, Panel::bvRaised);
    EXPECT_EQ(panel->Wallpaper().Bitmap.pixmap.size(), QSize(50, 50));
}
} // namespace

namespace {
TEST(MainWindowDecorations, ACutCaptionInTheTreeShowsWholeAsItsHint) {
    registerAllComponents();
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TTreeView* tree = form.TreeView1;
    // Every node is expanded so that the deeper, longer captions are on screen.
    tree->expandAll();
    QCoreApplication::processEvents();
    QTreeWidgetItem *cut = nullptr, *whole = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The caption's end is estimated as the row's left edge plus the icon width, 4 pixels and
        // the text's advance. Text reaching past the viewport's width counts as cut.
        const QRect r = tree->visualItemRect(*it);
        const int end =
            r.left() + tree->iconSize().width() + 4 + tree->fontMetrics().horizontalAdvance((*it)->text(0));
        // Only rows lying fully inside the viewport are used. A later match replaces an earlier
        // one, so the lowest visible row of each kind is kept.
        if (r.isValid() && r.bottom() < tree->viewport()->height())
            (end > tree->viewport()->width() ? cut : whole) = *it;
    }
    ASSERT_TRUE(cut && whole);
    // Sends a tooltip help event at the row's centre and returns the tooltip text if a tooltip is
    // now showing, or an empty string if none is.
    auto hintAt = [&](QTreeWidgetItem* item) {
        const QPoint local = tree->visualItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, local, tree->viewport()->mapToGlobal(local));
        QApplication::sendEvent(tree->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(hintAt(whole), QString()); // the tree shows no hints otherwise
    EXPECT_EQ(hintAt(cut), cut->text(0));
}
} // namespace

namespace {
// What a reader sees at the window's first size: no shipped document is wider
// than the viewer (tables and pictures fit without scrolling sideways).
TEST(MainWindowData, EveryShippedDocumentFitsTheViewerAtTheFirstSize) {
    registerAllComponents();
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Loads each of the 62 shipped topics in turn at the form's first size. A horizontal scroll
    // bar maximum of 0 means the document needs no sideways scrolling.
    for (int topic = 0; topic < 62; ++topic) {
        form.SelectTopic(topic);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.RichEdit1->horizontalScrollBar()->maximum(), 0)
            << "topic " << topic << " is wider than the viewer by "
            << form.RichEdit1->horizontalScrollBar()->maximum();
    }
}
} // namespace
