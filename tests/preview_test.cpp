// The print preview: page files on disk (plain and compressed), the zlib
// streams, the preview run from the engine, the preview window's navigation,
// zoom, compact mode, printing and close, the second window, and the arrow
// button.
#include "preview_fixture.h"

#include "controls/arrowbutton.h"
#include "platform/application.h"
#include "platform/bitbtn.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/richedit/trichedit.h"
#include "preview/pagestore.h"
#include "preview/previewcontrols.h"
#include "preview/previewform.h"
#include "preview/zlibstreams.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <zlib.h>

using namespace previewtest;

namespace {

// ---- zlib streams and the compressed layout

TEST(ZlibStreams, CompressedBytesAreOneZlibStreamAtTheFastestLevelWithBigEndianAdler) {
    // 200000 letters from 'a' + (i * 7919) mod 26, enough input that the compressor works over
    // many internal buffers.
    QByteArray plain;
    for (int i = 0; i < 200000; ++i)
        plain += char('a' + (i * 7919) % 26);
    TMemoryStream dest;
    {
        // The inner scope ends the compression stream before dest is read; the checks below on the
        // trailing checksum need the finished stream.
        TCompressionStream z(TCompressionStream::clFastest, dest);
        // Odd piece sizes so that buffers fill across writes.
        for (int at = 0; at < plain.size(); at += 3001)
            z.Write(plain.constData() + at, std::min<int64_t>(3001, plain.size() - at));
        // The current position of a compression stream is the count of bytes written into it, not
        // of compressed bytes.
        EXPECT_EQ(z.Seek(0, TSeekOrigin::soCurrent), plain.size());
    }
    const QByteArray bytes = dest.Bytes();
    ASSERT_GT(bytes.size(), 6);
    // 0x78 0x01 is the zlib header for a 32 KB window at the fastest level.
    EXPECT_EQ(uchar(bytes[0]), 0x78);
    EXPECT_EQ(uchar(bytes[1]), 0x01);
    // zlib ends its stream with the Adler-32 of the input, most significant byte first.
    const uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(plain.constData()), plain.size());
    const QByteArray tail = bytes.right(4);
    EXPECT_EQ((uint(uchar(tail[0])) << 24 | uint(uchar(tail[1])) << 16 | uint(uchar(tail[2])) << 8 | uchar(tail[3])),
              uint(adler));

    TMemoryStream source(bytes);
    TDecompressionStream unz(source);
    // Ten spare bytes show that reading stops at the end of the data rather than filling the
    // buffer.
    QByteArray back(plain.size() + 10, 0);
    int64_t got = 0, n;
    while ((n = unz.Read(back.data() + got, 4096)) > 0)
        got += n;
    EXPECT_EQ(back.left(got), plain);
    // Back to the start and forward by reading.
    EXPECT_EQ(unz.Seek(0, TSeekOrigin::soBeginning), 0);
    EXPECT_EQ(unz.Seek(10000, TSeekOrigin::soBeginning), 10000);
    char c;
    EXPECT_EQ(unz.Read(&c, 1), 1);
    EXPECT_EQ(c, plain[10000]);
}

// A compression stream refuses Read and Seek, a decompression stream refuses Write, backward
// relative seeks and seeks from the end, and damaged data raises ECompressionError with zlib's
// message.
TEST(ZlibStreams, WrongWayOperationsAndDamagedDataRaiseTheirErrors) {
    TMemoryStream dest;
    {
        TCompressionStream z(TCompressionStream::clFastest, dest);
        char b[4];
        try {
            z.Read(b, 4);
            FAIL();
        } catch (const ECompressionError& e) {
            EXPECT_EQ(e.message(), "Invalid stream operation");
        }
        EXPECT_THROW(z.Seek(5, TSeekOrigin::soCurrent), ECompressionError);
        EXPECT_THROW(z.Seek(0, TSeekOrigin::soBeginning), ECompressionError);
        z.Write("abc", 3);
    }
    TMemoryStream source(dest.Bytes());
    TDecompressionStream unz(source);
    EXPECT_THROW(unz.Write("x", 1), EDecompressionError);
    char b[8];
    // Asking for 8 bytes from a stream of three returns the 3 there are.
    EXPECT_EQ(unz.Read(b, 8), 3);
    EXPECT_THROW(unz.Seek(-1, TSeekOrigin::soCurrent), EDecompressionError);
    EXPECT_THROW(unz.Seek(0, TSeekOrigin::soEnd), EDecompressionError);

    // Starts with the header checked above but the body does not inflate.
    TMemoryStream junk(QByteArray("\x78\x01\xff\xff\xff\xff\xff\xff", 8));
    TDecompressionStream bad(junk);
    try {
        bad.Read(b, 8);
        FAIL();
    } catch (const ECompressionError& e) {
        EXPECT_EQ(e.message(), "error");
    }
}

// ---- page store

TEST_F(PreviewFixture, OnePageDocumentMakesFileZeroOnlyAndTheWindowShowsItAsOnePage) {
    // The same one-page run is done with and without compression, whose file names differ by the
    // ".CPR" ending.
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress);
        TRichPreviewForm* f = preview(paragraphs(3), compress);
        ASSERT_TRUE(f);
        EXPECT_EQ(pageFiles(), QStringList{compress ? "PreviewMetafile0.CPR" : "PreviewMetafile0"});
        EXPECT_EQ(f->LastPageIndex(), 0);
        EXPECT_FALSE(f->SecondWindow());
        // The compact check box is hidden when there is only one page.
        EXPECT_FALSE(f->CheckBox1->isVisibleTo(f));
        EXPECT_TRUE(f->Edit1->ReadOnly());
        EXPECT_EQ(f->Label10->Caption(), "(1)");
        EXPECT_EQ(f->Caption(), QString::fromUtf8("Náhled"));
        f->BitBtn1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing with BitBtn1 and running the deferred delete removes the page files and the
        // window instance.
        EXPECT_TRUE(pageFiles().isEmpty());
        EXPECT_FALSE(TRichPreviewForm::Instance());
    }
}

TEST_F(PreviewFixture, CompressedPageInflatesToThePlainRecordingByteForByte) {
    TRichPreviewForm* f = preview(pagesOfText(3), true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->LastPageIndex(), 2);
    EXPECT_EQ(pageFiles(), (QStringList{"PreviewMetafile0.CPR", "PreviewMetafile1.CPR", "PreviewMetafile2.CPR"}));
    const QByteArray cpr = readAll("PreviewMetafile1.CPR");
    EXPECT_EQ(uchar(cpr[0]), 0x78);
    EXPECT_EQ(uchar(cpr[1]), 0x01);
    ASSERT_TRUE(f->Store().OpenPage(1));
    const QByteArray plain = f->Store().PageBytes();
    EXPECT_TRUE(plain.startsWith("QPIC")); // the recording's own format
    // Room for twice the plain size plus 64 bytes, more than the compressed page can inflate to.
    QByteArray inflated(plain.size() * 2 + 64, 0);
    uLongf len = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &len,
                         reinterpret_cast<const Bytef*>(cpr.constData()), cpr.size()),
              Z_OK);
    // uncompress has set len to the bytes it wrote; those must equal the plain page exactly.
    EXPECT_EQ(inflated.left(int(len)), plain);
    // It is a page recording that loads back, and no plain file is left about.
    EXPECT_TRUE(f->Store().ReadPlainPage());
    f->Store().RemoveTemporaryPlainFile();
    EXPECT_FALSE(QFile::exists("PreviewMetafile1"));
    // With compression off the plain file is the same recording.
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    preview(pagesOfText(3), false);
    EXPECT_EQ(readAll("PreviewMetafile1"), plain);
}

// Deletion walks the names from 0 and stops at the first missing one: with 0-2 and 5, file 5
// survives; with 0-10002, names 0-10000 (10001 of them) go and 10001 and 10002 survive.
TEST_F(PreviewFixture, DeletingStopsAtTheFirstGapAndAfterTenThousandAndOneNames) {
    struct Case {
        int contiguous;
        int stray;
        int survivors;
    } cases[] = {{3, 5, 1}, {10003, -1, 2}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.contiguous; ++i)
            writeFile(PageStore::PlainName(i), "x");
        if (c.stray >= 0)
            writeFile(PageStore::PlainName(c.stray), "x");
        // Constructed with false, the plain names here match the files the cases write.
        PageStore store(false);
        store.DeletePageFiles();
        EXPECT_EQ(pageFiles().size(), c.survivors);
        for (const QString& name : pageFiles())
            QFile::remove(name);
    }
}

// Folders in the way of the page files stand for a place where they cannot be
// created (a read-only folder does not stop root).
TEST_F(PreviewFixture, PageFilesThatCannotBeCreatedAreReported) {
    struct Case {
        bool compress;
        QStringList blocked;
        int messages, lastIndex;
    } cases[] = {
        // Plain pages: one message per page, the run goes on.
        {false, {"PreviewMetafile0", "PreviewMetafile1"}, 2, 2},
        // Compressed: the run ends at the first page that cannot be stored; those before stay.
        {true, {"PreviewMetafile1.CPR"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compress);
        errors.clear();
        for (const QString& name : c.blocked)
            QDir().mkdir(name);
        TRichPreviewForm* f = preview(pagesOfText(3), c.compress);
        ASSERT_TRUE(f);
        EXPECT_EQ(errors, QStringList(c.messages, "Can not save the page information (MetaFiles)"));
        EXPECT_EQ(f->LastPageIndex(), c.lastIndex);
        EXPECT_TRUE(reports.isEmpty()); // the failed run is not reported again
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& name : c.blocked)
            QDir().rmdir(name);
        for (const QString& name : pageFiles())
            QFile::remove(name);
    }
}

// Writing bytes that do not inflate over page 1, then PageUp to open it, reports zlib's "error"
// and leaves the window shown.
TEST_F(PreviewFixture, DamagedCompressedPageIsReportedAndTheWindowStaysOpen) {
    TRichPreviewForm* f = preview(pagesOfText(2), true);
    ASSERT_TRUE(f);
    writeFile("PreviewMetafile1.CPR", QByteArray("\x78\x01\xff\xff\xff\xff\xff\xff", 8));
    QTest::keyClick(f, Qt::Key_PageUp);
    EXPECT_EQ(reports, QStringList{"error"});
    EXPECT_TRUE(f->isVisible());
}

// With no settings file the setting reads as true; storing false makes it read false.
TEST_F(PreviewFixture, AbsentCompressSettingMeansCompress) {
    EXPECT_TRUE(compressPreviewSetting());
    auto p = make();
    p->SetCompressPreview(false);
    p->StoreCompressPreview();
    EXPECT_FALSE(compressPreviewSetting());
}

// ---- the window

TEST_F(PreviewFixture, PagesAreShownAsTheyAreStored) {
    engine = make();
    engine->SetShowProgress(false);
    int shown = 0;
    viewer.LoadFromBytes(pagesOfText(3));
    engine->Preview(&viewer);
    TRichPreviewForm* f = TRichPreviewForm::Instance();
    ASSERT_TRUE(f);
    // Before the first activation the window shows the page stored last.
    EXPECT_EQ(f->Caption(), "Print Preview (Formatting)");
    EXPECT_EQ(f->Edit1->Text().trimmed(), "3");
    const QImage image = f->WindowBitmap().toImage();
    // Any pixel that is not white shows the page drew something.
    for (int y = 0; y < image.height() && !shown; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++shown;
                break;
            }
    EXPECT_TRUE(shown);
}

// PageUp moves to the next index and PageDown to the previous; End and Home go to the last and
// first page and disable the arrow that points past them.
TEST_F(PreviewFixture, PageUpAndDownStepThroughThePagesAndHomeEndGoToTheEnds) {
    TRichPreviewForm* f = preview(pagesOfText(5));
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->SecondWindow()); // the default offscreen screen is too narrow
    EXPECT_EQ(f->Edit1->Text().trimmed(), "1");
    EXPECT_FALSE(f->Label2->Enabled()); // "Předchozí" greyed at the first page
    QTest::keyClick(f, Qt::Key_PageUp);
    EXPECT_EQ(f->CurrentPageIndex(), 1);
    EXPECT_EQ(f->Edit1->Text().trimmed(), "2");
    QTest::keyClick(f, Qt::Key_PageDown);
    EXPECT_EQ(f->CurrentPageIndex(), 0);
    QTest::keyClick(f, Qt::Key_End);
    EXPECT_EQ(f->CurrentPageIndex(), 4);
    EXPECT_FALSE(f->ArrowButton2->Enabled());
    EXPECT_TRUE(f->ArrowButton1->Enabled());
    QTest::keyClick(f, Qt::Key_PageUp); // disabled: nothing
    EXPECT_EQ(f->CurrentPageIndex(), 4);
    QTest::keyClick(f, Qt::Key_Home);
    EXPECT_EQ(f->CurrentPageIndex(), 0);
    EXPECT_FALSE(f->ArrowButton1->Enabled());
}

TEST_F(PreviewFixture, TypedPageNumbersOutsideTheDocumentChangeNothing) {
    TRichPreviewForm* f = preview(pagesOfText(4));
    ASSERT_TRUE(f);
    f->Edit1->setFocus();
    struct Case {
        const char* text;
        int index;
    } cases[] = {{"3", 2}, {"0", 2}, {"9", 2}, {" 2x", 1}};
    for (const Case& c : cases) {
        f->Edit1->selectAll();
        QTest::keyClicks(f->Edit1, c.text);
        EXPECT_EQ(f->CurrentPageIndex(), c.index) << c.text;
    }
}

TEST_F(PreviewFixture, ZoomStepsResetAndBadStepText) {
    TRichPreviewForm* f = preview(pagesOfText(2));
    ASSERT_TRUE(f);
    // SpeedButton3 resets the zoom to 1.000 and is disabled while it is already at 1.000.
    f->SpeedButton3->click();
    EXPECT_EQ(f->Label7->Caption(), "1.000");
    EXPECT_FALSE(f->SpeedButton3->Enabled());
    for (int i = 0; i < 3; ++i)
        f->SpeedButton2->click();
    EXPECT_EQ(f->Label7->Caption(), "1.750");
    EXPECT_TRUE(f->SpeedButton3->Enabled());
    EXPECT_EQ(f->Image1->Hint(), QString::fromUtf8("Klikni pravým tlačítkem myši pro originální velikost náhledu"));
    EXPECT_EQ(f->Image1->size(), QSize(qRound(1.75 * f->ScrollBox1->width()), qRound(1.75 * f->ScrollBox1->height())));
    // A right click on the image resets the zoom, as its hint says.
    QTest::mouseClick(f->Image1, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(f->Label7->Caption(), "1.000");
    EXPECT_FALSE(f->SpeedButton3->Enabled());
    // Text that does not parse as a number makes the step 0.1.
    f->MaskEdit1->SetText("x.yz");
    EXPECT_DOUBLE_EQ(f->ZoomStep(), 0.1);
}

// The rulers lie on the window beneath its controls: zoomed in, the vertical
// ruler grows past the page area but never paints over the buttons below it.
TEST_F(PreviewFixture, ZoomedRulersStayBeneathTheButtonPanel) {
    TRichPreviewForm* f = preview(pagesOfText(2));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->Caption(), QString::fromUtf8("Náhled"));
    for (int i = 0; i < 3; ++i)
        f->SpeedButton2->click();
    QCoreApplication::processEvents();
    const QRect panel = f->Panel1->geometry();
    // Checks the ruler's height reaches below the panel's top edge, so the pixel check below tests
    // a real overlap.
    ASSERT_GT(f->ScrollBox1->y() + f->Image1->height() + 7, panel.top()) << "the ruler reaches the panel";
    const QImage shot = f->ClientWidget()->grab().toImage();
    const QImage alone = f->Panel1->grab().toImage();
    // The ruler's strip (its border, axis and ticks) across the panel.
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < 22 && x < panel.width(); ++x)
            ASSERT_EQ(shot.pixel(panel.left() + x, panel.top() + y), alone.pixel(x, y)) << x << "," << y;
}

TEST_F(PreviewFixture, CompactPrintOffersSheetsOfFourPages) {
    // In compact mode four pages go on a sheet: 8 pages make 2 sheets and 9 make 3.
    for (auto [pages, sheets] : {std::pair{8, 2}, std::pair{9, 3}}) {
        TRichPreviewForm* f = preview(pagesOfText(pages));
        ASSERT_TRUE(f);
        f->CheckBox1->click();
        ASSERT_TRUE(f->Compact());
        int offeredMax = 0;
        TPrintDialog::setStandIn([&] {
            offeredMax = f->PrintDialog1->MaxPage();
            return true;
        });
        f->SpeedButton1->click();
        EXPECT_EQ(offeredMax, sheets);
        EXPECT_EQ(Printer::instance().testPagesPrinted(), sheets); // one job, a sheet per page
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PreviewFixture, PrintingSendsTheChosenPagesAsOneJobAndCancelPrintsNothing) {
    TRichPreviewForm* f = preview(pagesOfText(3));
    ASSERT_TRUE(f);
    TPrintDialog::setStandIn([] { return false; });
    f->SpeedButton1->click();
    EXPECT_EQ(Printer::instance().testPagesPrinted(), 0);
    TPrintDialog::setStandIn([] { return true; });
    f->SpeedButton1->click();
    EXPECT_EQ(f->PrintFirst(), 1);
    EXPECT_EQ(f->PrintLast(), 3);
    EXPECT_EQ(f->CurrentPageIndex(), 0); // restored after printing
    EXPECT_EQ(Printer::instance().testPagesPrinted(), 3); // one job, so a PDF file keeps them all
    // A chosen range prints only its pages.
    TPrintDialog::setStandIn([f] {
        f->PrintDialog1->SetPrintRange(TPrintDialog::prPageNums);
        f->PrintDialog1->SetFromPage(2);
        f->PrintDialog1->SetToPage(3);
        return true;
    });
    f->SpeedButton1->click();
    EXPECT_EQ(Printer::instance().testPagesPrinted(), 2);
}

TEST_F(PreviewFixture, PrintingIntoAPdfFileKeepsEveryPage) {
    TRichPreviewForm* f = preview(pagesOfText(3));
    ASSERT_TRUE(f);
    const QString pdf = workDir.filePath("out.pdf");
    Printer::instance().setPrinter({QString::fromLatin1(Printer::PdfDevice), "PDF", pdf}, std::nullopt);
    TPrintDialog::setStandIn([] { return true; });
    f->SpeedButton1->click();
    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join('\n'));
    const QByteArray bytes = readAll(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // Counting "/Type /Page" followed by newline, CR or space leaves out "/Type /Pages", so each
    // page object counts once.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

TEST_F(PreviewFixture, ASecondPreviewBringsTheOpenOneForwardInsteadOfOverwritingItsPages) {
    TRichPreviewForm* f = preview(pagesOfText(3));
    ASSERT_TRUE(f);
    const QByteArray before = readAll("PreviewMetafile0.CPR");
    // The viewer now holds a one-page text, yet the open preview keeps its three pages and its
    // first file's bytes.
    viewer.LoadFromBytes(paragraphs(1));
    engine->Preview(&viewer);
    EXPECT_EQ(TRichPreviewForm::Instance(), f);
    EXPECT_EQ(f->LastPageIndex(), 2);
    EXPECT_EQ(readAll("PreviewMetafile0.CPR"), before);
}

// ---- arrow button

TEST(ArrowButton, OnlyAPressInsideTheTriangleClicksAndShowsPressed) {
    QWidget host;
    TArrowButton b(&host);
    b.SetDirection(TArrowButton::arwUP);
    host.resize(50, 50);
    host.show();
    int clicks = 0;
    QObject::connect(&b, &TArrowButton::OnClick, [&] { ++clicks; });
    // (2, 2) is in the corner, outside the triangle, so the press neither shows pressed nor
    // clicks; (16, 22) is inside.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2)); // corner, outside the triangle
    EXPECT_FALSE(b.Pressed());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks, 0);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(16, 22));
    EXPECT_TRUE(b.Pressed());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(16, 22));
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(clicks, 1);
}

// On a 33x33 button the outer triangle is inset 3 pixels from the edges and points the set way;
// the inner triangle lies a few pixels inside it.
TEST(ArrowButton, TrianglesByDirectionAndEdges) {
    TArrowButton b;
    b.resize(33, 33);
    struct Case {
        TArrowButton::TButtonDirection d;
        QPolygon outer, inner;
    } cases[] = {
        {TArrowButton::arwUP, QPolygon({{16, 3}, {30, 30}, {3, 30}}), QPolygon({{16, 6}, {26, 28}, {6, 28}})},
        {TArrowButton::arwRIGHT, QPolygon({{3, 3}, {30, 16}, {3, 30}}), QPolygon({{5, 6}, {27, 16}, {5, 27}})},
        {TArrowButton::arwLEFT, QPolygon({{30, 3}, {30, 30}, {3, 16}}), QPolygon({{28, 6}, {28, 28}, {6, 16}})},
        {TArrowButton::arwDOWN, QPolygon({{30, 3}, {16, 30}, {3, 3}}), QPolygon({{27, 5}, {16, 27}, {5, 5}})},
    };
    for (const Case& c : cases) {
        b.SetDirection(c.d);
        EXPECT_EQ(b.OuterTriangle(), c.outer);
        EXPECT_EQ(b.InnerTriangle(), c.inner);
    }
}

TEST(ArrowButton, RaisedEdgesWhenReleasedSunkenWhilePressed) {
    QWidget host;
    host.resize(50, 50);
    TArrowButton b(&host);
    b.SetDirection(TArrowButton::arwUP);
    host.show();
    const QPolygon p = b.InnerTriangle();
    // Midpoints of two inner edges: the edge from P1 to P3 is lit white and the one from P2 to P3
    // dark while released; pressed, the first turns black and the second takes the fill colour.
    const QPoint onP1P3 = (p[0] + p[2]) / 2, onP2P3 = (p[1] + p[2]) / 2;
    const QColor teal(0, 128, 128);
    QImage released = b.grab().toImage();
    EXPECT_EQ(released.pixelColor(onP1P3), QColor(Qt::white));
    EXPECT_EQ(released.pixelColor(onP2P3), QColor(Qt::black));
    EXPECT_EQ(released.pixelColor(16, 20), teal); // the fill
    EXPECT_EQ(released.pixelColor(2, 2), host.palette().color(QPalette::Window)); // outside: untouched
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(16, 22));
    QImage pressed = b.grab().toImage();
    EXPECT_EQ(pressed.pixelColor(onP1P3), QColor(Qt::black));
    EXPECT_EQ(pressed.pixelColor(onP2P3), teal);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(16, 22));
}

TEST(ArrowButton, SettingTheSameDirectionOrColourDoesNotRepaint) {
    QWidget host;
    TArrowButton b(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    const int painted = b.PaintCount();
    b.SetDirection(TArrowButton::arwUP);
    // 0x808000 read low byte first is red 0, green 128, blue 128, the teal the fill shows, so
    // neither setter changes anything and no paint follows.
    b.SetButtonColor(0x808000);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.PaintCount(), painted);
    // A real change of direction schedules a repaint, which processEvents runs.
    b.SetDirection(TArrowButton::arwDOWN);
    QCoreApplication::processEvents();
    EXPECT_GT(b.PaintCount(), painted);
}

} // namespace
