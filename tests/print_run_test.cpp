// The print run on the test printer: pages cut by the viewer's page
// formatting, each page's furniture (footer, header, logo, border lines), the
// progress window, page numbers, the failures and what a failed run leaves.
#include "print_fixture.h"

#include "platform/label.h"
#include "platform/richedit/trichedit.h"
#include "print/progressdialog.h"

#include <QImage>
#include <QPainter>

using namespace printtest;

namespace {

// The engine prints no header, a right-aligned "Strana {$PAGE}" footer and no progress window, so
// each page's only recorded text is its footer. The viewer holds the document being printed.
struct PrintRun : PrintFixture {
    std::unique_ptr<TRichPrinter> engine() {
        auto p = make();
        p->SetHeader(QString());
        p->SetFooter(QStringLiteral("Strana {$PAGE}"));
        p->SetFooterFormat(QStringLiteral(">100"));
        p->SetShowProgress(false);
        return p;
    }
    // The texts the canvas drew, page by page (pages counted from 1).
    QStringList textsOn(int page) const {
        // Filters the shared printer's recorded texts by page number, keeping the order in which
        // they were drawn.
        QStringList texts;
        for (const auto& t : Printer::instance().testTexts())
            if (t.page == page)
                texts << t.text;
        return texts;
    }
    // A page of the last job as a picture of the printable area.
    QImage pageImage(int index) const {
        // Replays a recorded page onto a white image of that page's size. A missing page fails the
        // expectation and yields a 1 by 1 white image instead.
        const RecordingDevice* page = Printer::instance().testPage(index);
        EXPECT_TRUE(page);
        QImage image(page ? page->width() : 1, page ? page->height() : 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (page) {
            QPainter p(&image);
            p.drawPicture(0, 0, *page);
        }
        return image;
    }
    // Builds RTF with count paragraphs, each short enough for a single line, so the number of
    // pages grows with count.
    static QByteArray paragraphs(int count) {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 0; i < count; ++i)
            rtf += "Odstavec " + QByteArray::number(i) + " s textem, který se vejde na jeden řádek.\\par ";
        return rtf + "}";
    }
    TRichEdit viewer;
};

// Even an empty document prints one page carrying the footer, and the job is closed afterwards.
TEST_F(PrintRun, AnEmptyDocumentGivesOnePageWithItsFurniture) {
    auto p = engine();
    viewer.LoadFromBytes("");
    p->PrintRichText(&viewer, 1);
    EXPECT_EQ(Printer::instance().testPagesPrinted(), 1);
    EXPECT_EQ(textsOn(1), QStringList{"Strana 1"});
    EXPECT_FALSE(Printer::instance().printing());
}

TEST_F(PrintRun, PagesFollowTheTextAndEachCarriesItsFooterWhereTheLineSaysFromTheGivenNumber) {
    auto p = engine();
    viewer.LoadFromBytes(paragraphs(3));
    p->PrintRichText(&viewer, 1);
    EXPECT_EQ(Printer::instance().testPagesPrinted(), 1); // a short text: exactly one page

    viewer.LoadFromBytes(paragraphs(400));
    // Printed from start number 5, the first page reads "Strana 5", so recorded page n carries n +
    // 4.
    p->PrintRichText(&viewer, 5);
    const int pages = Printer::instance().testPagesPrinted();
    EXPECT_GT(pages, 5);
    int seen = 0;
    for (const auto& t : Printer::instance().testTexts()) {
        EXPECT_EQ(t.text, QString("Strana %1").arg(t.page + 4));
        EXPECT_EQ(t.y, p->FooterRow());
        // Where the footer line puts it (right-aligned in the full-width column).
        const QList<TRichPrinter::PlacedColumn> placed = p->LayoutFormattedLine(">100", t.text);
        ASSERT_EQ(placed.size(), 1);
        EXPECT_EQ(t.x, placed[0].textX) << qPrintable(t.text);
        ++seen;
    }
    EXPECT_EQ(seen, pages);
    // Every page but the last is full: the next page starts where the previous one stopped.
    TRichEdit::FormatRangeRequest r = p->FormatRangeFor();
    int at = 0, counted = 0;
    while (at < viewer.TextLength()) {
        r.firstChar = at;
        at = viewer.FormatRange(r, false);
        ++counted;
    }
    EXPECT_EQ(counted, pages);
}

TEST_F(PrintRun, TheLogoComesOnlyWithAHeader) {
    // The same red logo is printed with and without a header. The centre pixel of LogoRect on the
    // first page must be red only when the header is set.
    QPixmap logo(40, 40);
    logo.fill(Qt::red);
    for (bool header : {false, true}) {
        auto p = engine();
        p->SetBitmapLogo(logo);
        p->SetHeader(header ? QStringLiteral("Hlavička") : QString());
        p->SetLogoLeft(0);
        p->SetLogoTop(0);
        viewer.LoadFromBytes("text");
        p->PrintRichText(&viewer, 1);
        const QRect r = p->LogoRect();
        const QImage page = pageImage(0);
        const QColor middle(page.pixel(r.center()));
        EXPECT_EQ(middle == QColor(Qt::red), header) << header;
    }
}

TEST_F(PrintRun, BorderLinesAtTheirPlacesAndWidths) {
    // A small 1600 by 2000 pixel sheet with a 20-pixel unprintable edge is printed at 300 and at
    // 600 dpi. The top, left and right lines sit b pixels outside the text area, but the bottom
    // line lies 2b below it, as the expected coordinates show.
    for (int dpi : {300, 600}) {
        Printer::TestDevice small = a4(dpi);
        small.sheet = QSize(1600, 2000); // a small sheet keeps the page pictures small
        small.offset = QPoint(20, 20);
        small.printable = QSize(1560, 1960);
        Printer::instance().useTestDevice(small);
        auto p = engine();
        p->SetMarginLeft(20);
        p->SetMarginRight(10);
        p->SetMarginTop(20);
        p->SetMarginBottom(15);
        p->SetPageBorders(TRichPrinter::pbTop | TRichPrinter::pbBottom | TRichPrinter::pbLeft |
                          TRichPrinter::pbRight);
        viewer.LoadFromBytes("");
        p->PrintRichText(&viewer, 1);
        const TRichPrinter::BorderLines lines = p->BorderLinesPx();
        const int L = p->LeftOffsetPx(), T = p->TopOffsetPx(), W = p->AreaWidthPx(), H = p->AreaHeightPx();
        const int b = p->ToDeviceY(p->BorderOffset());
        EXPECT_EQ(lines.top, QLine(L - b, T - b, L + W + b, T - b));
        EXPECT_EQ(lines.bottom, QLine(L - b, T + H + 2 * b, L + W + b, T + H + 2 * b));
        EXPECT_EQ(lines.left, QLine(L - b, T - b, L - b, T + H + 2 * b));
        EXPECT_EQ(lines.right, QLine(L + W + b, T - b, L + W + b, T + H + 2 * b));
        // The pen width is 2 at 600 dpi and 0 at 300; the pixel checks below show that 0 draws the
        // thinnest, one-pixel line.
        EXPECT_EQ(lines.horizontalPen, dpi == 600 ? 2 : 0);
        EXPECT_EQ(lines.verticalPen, dpi == 600 ? 2 : 0);
        const QImage page = pageImage(0);
        auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
        const int midX = L + W / 2, midY = T + H / 2;
        EXPECT_TRUE(dark(midX, T - b)) << dpi;
        EXPECT_TRUE(dark(midX, T + H + 2 * b)) << dpi;
        EXPECT_TRUE(dark(L - b, midY)) << dpi;
        EXPECT_TRUE(dark(L + W + b, midY)) << dpi;
        // A line two pixels wide at 600 dpi, the thinnest at 300.
        const int thick = int(dark(midX, T - b - 1)) + int(dark(midX, T - b)) + int(dark(midX, T - b + 1));
        EXPECT_EQ(thick, dpi == 600 ? 2 : 1) << dpi;
        // Just inside the area, the empty page stays white.
        EXPECT_FALSE(dark(midX, T + 5)) << dpi;
    }
}

TEST_F(PrintRun, TheProgressWindowReportsTheRunAndClosesAfterIt) {
    // With the window shown, each new page finds the status text, the page number counting from
    // the given 3, and the caption. With it off, no visible dialog is found. Either way the dialog
    // is gone after the run.
    for (bool show : {true, false}) {
        auto p = engine();
        p->SetShowProgress(show);
        QStringList seen;
        QObject::connect(p.get(), &TRichPrinter::OnNewPage, [&] {
            TRichPrntProgDlg* dialog = p->ProgressDialog();
            seen << (dialog && dialog->isVisible()
                         ? dialog->lblStatus->Caption() + "|" + dialog->lblPageNumber->Caption() + "|" +
                               dialog->lblPageNumDesc->Caption()
                         : QString("none"));
        });
        viewer.LoadFromBytes(paragraphs(200));
        p->PrintRichText(&viewer, 3);
        ASSERT_GE(seen.size(), 2);
        if (show) {
            EXPECT_EQ(seen[0], QString::fromUtf8("Právě se tiskne|3|Page Number:"));
            EXPECT_EQ(seen[1], QString::fromUtf8("Právě se tiskne|4|Page Number:"));
        } else {
            EXPECT_EQ(seen[0], "none");
        }
        EXPECT_EQ(p->ProgressDialog(), nullptr);
    }
}

// A sound one-page run raises begin, one page and end, in that order, with no abort.
TEST_F(PrintRun, EventsComeInTheirOrder) {
    auto p = engine();
    QStringList events;
    QObject::connect(p.get(), &TRichPrinter::OnBeginDoc, [&] { events << "begin"; });
    QObject::connect(p.get(), &TRichPrinter::OnNewPage, [&] { events << "page"; });
    QObject::connect(p.get(), &TRichPrinter::OnEndDoc, [&] { events << "end"; });
    QObject::connect(p.get(), &TRichPrinter::OnAbortDoc, [&] { events << "abort"; });
    viewer.LoadFromBytes("one page");
    p->PrintRichText(&viewer, 1);
    EXPECT_EQ(events, (QStringList{"begin", "page", "end"}));
}

// Each case makes the test device fail at one stage, either plainly or with an I/O error. A
// newPage failure aborts the job and raises OnAbortDoc, while an endDoc failure still raises
// OnEndDoc. Every failure closes the job and the progress window, and a later run on a sound
// device prints again.
TEST_F(PrintRun, FailuresGiveTheirMessagesAndLeaveNothingOpen) {
    const struct {
        const char* failOn;
        bool io;
        const char* message;
        bool aborted; // failed inside the run: the job is aborted, OnAbortDoc raised
    } cases[] = {
        {"beginDoc", false, "Not be able to start the printing.", false},
        {"beginDoc", true, "Cannot write file beginDoc.pdf", false},
        {"newPage", false, "Not be able to print a new page.", true},
        {"newPage", true, "Not be able to print a new page.", true},
        {"endDoc", false, "Not be able to end the printing.", false},
        {"endDoc", true, "Not be able to print to a file.", false},
    };
    for (const auto& c : cases) {
        Printer::TestDevice device = a4(300);
        device.failOn = c.failOn;
        device.failWithIO = c.io;
        Printer::instance().useTestDevice(device);
        auto p = engine();
        p->SetShowProgress(true);
        QStringList events;
        QObject::connect(p.get(), &TRichPrinter::OnAbortDoc, [&] { events << "abort"; });
        QObject::connect(p.get(), &TRichPrinter::OnEndDoc, [&] { events << "end"; });
        viewer.LoadFromBytes(paragraphs(200));
        try {
            p->PrintRichText(&viewer, 1);
            ADD_FAILURE() << "no error when " << c.failOn << " fails";
        } catch (const ELinePrinter& e) {
            EXPECT_EQ(e.message(), c.message) << c.failOn;
        }
        EXPECT_FALSE(Printer::instance().printing()) << c.failOn;
        EXPECT_EQ(p->ProgressDialog(), nullptr) << c.failOn;
        EXPECT_FALSE(p->PreviewRun());
        if (c.aborted) {
            EXPECT_EQ(events, QStringList{"abort"}) << c.failOn;
            EXPECT_TRUE(Printer::instance().aborted());
        }
        if (QByteArray(c.failOn) == "endDoc") {
            EXPECT_EQ(events, QStringList{"end"}) << c.failOn;
        }
        // The next run starts clean and prints.
        Printer::instance().useTestDevice(a4(300));
        EXPECT_NO_THROW(p->PrintRichText(&viewer, 1));
        EXPECT_GT(Printer::instance().testPagesPrinted(), 1);
    }
    // Without any printer the run does not start.
    Printer::instance().useNoPrinter();
    auto p = engine();
    try {
        p->PrintRichText(&viewer, 1);
        ADD_FAILURE() << "printed without a printer";
    } catch (const ELinePrinter& e) {
        EXPECT_EQ(e.message(), "Not be able to start the printing.");
    }
}

} // namespace
