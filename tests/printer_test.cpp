// The printer object: device answers of a stand-in device and of the PDF
// output, the state without any printer, and the job's states.
#include "platform/dialogs.h"
#include "print_fixture.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTimer>

using namespace printtest;

namespace {

// The fixture leaves the printer object on a device named "Test printer", which
// AnUnknownPrinterIsRefused expects to stay selected.
struct PrinterObject : PrintFixture {};

TEST_F(PrinterObject, AStandInDeviceAnswersWithItsGeometry) {
    Printer& printer = Printer::instance();
    // 300 dpi across, 150 down and no gutter: the printable area has no offset, and the canvas
    // reports each resolution separately.
    Printer::TestDevice device = a4(300, 0);
    device.dpiY = 150;
    printer.useTestDevice(device);
    EXPECT_TRUE(printer.isInstalled());
    EXPECT_EQ(printer.resolutionX(), 300);
    EXPECT_EQ(printer.resolutionY(), 150);
    EXPECT_EQ(printer.physicalSize(), device.sheet);
    EXPECT_EQ(printer.printableSize(), device.printable);
    EXPECT_EQ(printer.printableOffset(), QPoint(0, 0));
    EXPECT_EQ(printer.canvas().resolutionX(), 300);
    EXPECT_EQ(printer.canvas().resolutionY(), 150);
    EXPECT_TRUE(printer.printers().contains("Test printer"));
    EXPECT_EQ(printer.deviceNames().device, "Test printer");
}

TEST_F(PrinterObject, WithoutAPrinterEveryDeviceQueryRaises) {
    Printer& printer = Printer::instance();
    printer.useNoPrinter();
    EXPECT_FALSE(printer.isInstalled());
    // Each query is wrapped in its own function so that one failing expectation does not stop the
    // rest.
    const std::function<void()> queries[] = {
        [&] { printer.resolutionX(); },     [&] { printer.resolutionY(); },
        [&] { printer.physicalSize(); },    [&] { printer.printableSize(); },
        [&] { printer.printableOffset(); }, [&] { printer.canvas(); },
        [&] { printer.title(); },           [&] { printer.setTitle("x"); },
        [&] { printer.orientation(); },     [&] { printer.setOrientation(Printer::Landscape); },
        [&] { printer.beginDoc(); },
    };
    for (const auto& query : queries)
        EXPECT_THROW(query(), EPrinter);
    // These three answer without a device: not printing, no device settings, and the PDF output
    // still offered among the printers.
    EXPECT_FALSE(printer.printing());
    EXPECT_FALSE(printer.deviceSettings().has_value());
    EXPECT_TRUE(printer.printers().contains(Printer::PdfDevice)); // a PDF file is always there to choose
}

TEST_F(PrinterObject, AJobRunsFromBeginThroughPagesToEnd) {
    Printer& printer = Printer::instance();
    // newPage is refused outside a job.
    EXPECT_THROW(printer.newPage(), EPrinter);
    printer.setTitle("Heroin");
    printer.beginDoc();
    EXPECT_TRUE(printer.printing());
    // While a job runs, a second beginDoc and changes to title or orientation raise.
    EXPECT_THROW(printer.beginDoc(), EPrinter);
    EXPECT_THROW(printer.setTitle("other"), EPrinter);
    EXPECT_THROW(printer.setOrientation(Printer::Landscape), EPrinter);
    ASSERT_TRUE(printer.canvas().painter());
    printer.canvas().textOut(10, 10, "Strana 1");
    printer.newPage();
    printer.newPage();
    // The first page counts as 1 and each newPage adds one, so 1 + 2 = 3, and endDoc reports all
    // three as printed.
    EXPECT_EQ(printer.pageNumber(), 3);
    printer.endDoc();
    EXPECT_FALSE(printer.printing());
    EXPECT_EQ(printer.testPagesPrinted(), 3);
    EXPECT_EQ(printer.title(), "Heroin");
    // After endDoc the canvas has no painter, and a second endDoc raises because no job is
    // running.
    EXPECT_EQ(printer.canvas().painter(), nullptr);
    EXPECT_THROW(printer.endDoc(), EPrinter);
}

TEST_F(PrinterObject, AnAbortedJobEndsPrinting) {
    Printer& printer = Printer::instance();
    printer.beginDoc();
    // abort ends printing and sets aborted, which the next beginDoc clears.
    printer.abort();
    EXPECT_FALSE(printer.printing());
    EXPECT_TRUE(printer.aborted());
    EXPECT_NO_THROW(printer.beginDoc());
    EXPECT_FALSE(printer.aborted());
    printer.endDoc();
}

TEST_F(PrinterObject, ThePdfOutputPrintsAtSixHundredDpiIntoItsFile) {
    Printer& printer = Printer::instance();
    const QString file = configDir.filePath("job.pdf");
    Printer::DeviceSettings settings;
    settings.outputFileName = file;
    settings.orientation = Printer::Landscape;
    // The PDF device takes the file as its port, and the settings ask for landscape output into
    // that file.
    printer.setPrinter({Printer::PdfDevice, "PDF", file}, settings);
    EXPECT_TRUE(printer.isInstalled());
    EXPECT_EQ(printer.printerName(), Printer::PdfDevice);
    EXPECT_EQ(printer.resolutionX(), 600);
    EXPECT_EQ(printer.resolutionY(), 600);
    EXPECT_EQ(printer.orientation(), Printer::Landscape);
    const QSize sheet = printer.physicalSize();
    // 297 mm across at 600 dpi is 7015.7 pixels and 210 mm down is 4960.6, so landscape swaps A4's
    // sides. The tolerance allows for rounding.
    EXPECT_NEAR(sheet.width(), 7016, 5); // A4 across
    EXPECT_NEAR(sheet.height(), 4961, 5);
    const QPoint offset = printer.printableOffset();
    // The printable area plus its offset must fit across the sheet.
    EXPECT_LE(printer.printableSize().width() + offset.x(), sheet.width());
    EXPECT_EQ(printer.deviceNames().port, file);
    printer.setTitle("Kokain");
    printer.beginDoc();
    printer.canvas().font() = QFont("Courier New", 10);
    printer.canvas().textOut(0, 0, "Strana 1");
    printer.newPage();
    printer.endDoc();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(PrinterObject, APdfFileThatCannotBeWrittenIsAnInputOutputError) {
    Printer& printer = Printer::instance();
    const QString file = configDir.filePath("no such folder/job.pdf");
    // The folder does not exist. setPrinter accepts the path, and opening the file fails only at
    // beginDoc.
    printer.setPrinter({Printer::PdfDevice, "PDF", file}, std::nullopt);
    try {
        printer.beginDoc();
        ADD_FAILURE() << "the job started";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().contains(file)) << qPrintable(e.message());
    }
    EXPECT_FALSE(printer.printing());
}

TEST_F(PrinterObject, AnUnknownPrinterIsRefused) {
    // An unknown name raises, and the previously selected device stays.
    EXPECT_THROW(Printer::instance().setPrinter({"No such printer", "", ""}, std::nullopt), EPrinter);
    EXPECT_EQ(Printer::instance().printerName(), "Test printer");
}

TEST_F(PrinterObject, ACanvasMeasuresTextInItsDevicesPixels) {
    Printer::instance().useTestDevice(a4(600));
    Canvas& canvas = Printer::instance().canvas();
    canvas.font() = QFont("Courier New", 10);
    const int at600 = canvas.textWidth("Strana 3");
    Printer::instance().useTestDevice(a4(300));
    // The canvas is fetched again after the switch, so the width is measured at 300 dpi.
    const int at300 = Printer::instance().canvas().textWidth("Strana 3");
    EXPECT_NEAR(at600, 2 * at300, 8);
    EXPECT_NEAR(at600, 400, 10); // eight characters of 6/10 of 10 points (83 pixels)
}

TEST_F(PrinterObject, ThePrintDialogLeavesTheUsersChoiceInThePrinterObject) {
    Printer& printer = Printer::instance();
    const QString file = configDir.filePath("chosen.pdf");
    printer.setPrinter({Printer::PdfDevice, "PDF", file}, Printer::DeviceSettings{});
    bool seen = false;
    // A zero-delay timer fires once the dialog's own event loop runs, letting the test act on the
    // open modal dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        seen = true;
        // The dialog edits the printer object's own QPrinter, so the user's choices land there
        // with no copy back.
        EXPECT_EQ(dialog->printer(), &printer.qPrinter());
        auto* copies = dialog->findChild<QSpinBox*>("copies");
        ASSERT_TRUE(copies);
        copies->setValue(3);
        dialog->accept();
    });
    TPrintDialog dialog;
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(seen);
    // The copies chosen in the dialog reach the printer object, while the chosen PDF device, its
    // file and its 600 dpi stay.
    EXPECT_EQ(printer.copies(), 3);
    EXPECT_EQ(printer.printerName(), Printer::PdfDevice);
    EXPECT_EQ(printer.deviceNames().port, file);
    EXPECT_EQ(printer.resolutionX(), 600);
}

} // namespace
