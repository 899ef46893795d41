/*
 * Implements the process-wide printer, which runs in one of three modes: a system printer or PDF
 * file through a single QPrinter, a test device that records each page into a RecordingDevice, or
 * none, where device queries raise EPrinter. A job runs beginDoc, then newPage for each further
 * page, then endDoc or abort. beginDoc opens a QPainter on the current paint device and hands it
 * to the Canvas, which draws text and, for the test device, reports each text to a log. The use…
 * calls abort a running job, while setPrinter, setTitle and setOrientation refuse with EPrinter
 * during one.
 */
#include "platform/printer.h"

#include "platform/exceptions.h"
#include "platform/graphics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {
// Resolution a canvas reports when no device is set, and the one fixed on the QPrinter whenever
// output goes to a PDF file.
constexpr int kDefaultResolution = 600;

// A function-local static pointer, so instance() and the shutdown routine share one slot that can
// be cleared to nullptr.
Printer*& theInstance() {
    static Printer* printer = nullptr;
    return printer;
}

// Target for PDF output when none was chosen: the documents folder, or the home folder when that
// location is unknown or does not exist.
QString defaultPdfFileName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Kolem dokola látek.pdf"));
}

void noPrinter() {
    throw EPrinter(QStringLiteral("There is no default printer currently selected"));
}
} // namespace

// ---- Canvas

void Canvas::setPainter(QPainter* painter) {
    painter_ = painter;
}

// Without a device this reports 600 dpi, while the text measurements below then use the
// application's default font metrics.
int Canvas::resolutionX() const {
    return device_ ? device_->logicalDpiX() : kDefaultResolution;
}
int Canvas::resolutionY() const {
    return device_ ? device_->logicalDpiY() : kDefaultResolution;
}

int Canvas::textWidth(const QString& text) const {
    return device_ ? QFontMetrics(font_, device_).horizontalAdvance(text)
                   : QFontMetrics(font_).horizontalAdvance(text);
}

// Empty text has no height; any other text counts as one line of the font's height, whatever it
// contains.
int Canvas::textHeight(const QString& text) const {
    const QFontMetrics fm = device_ ? QFontMetrics(font_, device_) : QFontMetrics(font_);
    return text.isEmpty() ? 0 : fm.height();
}

int Canvas::charHeight() const {
    return device_ ? QFontMetrics(font_, device_).height() : QFontMetrics(font_).height();
}

int Canvas::externalLeading() const {
    return device_ ? QFontMetrics(font_, device_).leading() : QFontMetrics(font_).leading();
}

// Refuses until a job has given the canvas a painter. The observer sees the caller's top-left
// coordinates before anything is drawn.
void Canvas::textOut(int x, int y, const QString& text) {
    if (!painter_)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    if (observer_)
        observer_(x, y, text);
    painter_->setFont(font_);
    painter_->setPen(resolveColor(fontColor_));
    const QFontMetrics fm = painter_->fontMetrics();
    // drawText takes the baseline, so the ascent moves the top-left y down to it: y 100 with
    // ascent 40 draws on baseline 140.
    painter_->drawText(QPoint(x, y + fm.ascent()), text);
}

// ---- RecordingDevice

int RecordingDevice::metric(PaintDeviceMetric metric) const {
    // Reports the size and dpi given at construction instead of the recorded picture's bounds, so
    // measuring on the test device matches the simulated sheet. Millimetres are derived: 4800 px
    // at 600 dpi gives qRound(4800 * 25.4 / 600) = 203.
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        return qRound(size_.width() * 25.4 / dpiX_);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / dpiY_);
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return dpiY_;
    default:
        return QPicture::metric(metric);
    }
}

// ---- Printer

Printer& Printer::instance() {
    // Created on first use. When an application object exists, a post routine deletes it at
    // shutdown and clears the pointer, so a later call would create a fresh one.
    if (!theInstance()) {
        theInstance() = new Printer;
        if (QCoreApplication::instance())
            qAddPostRoutine([] {
                delete theInstance();
                theInstance() = nullptr;
            });
    }
    return *theInstance();
}

// HighResolution makes the QPrinter report the device's own dpi instead of the screen's;
// useSystemPrinters then chooses the device.
Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    useSystemPrinters();
}

// Ends a painter still open from an unfinished job, so it is not destroyed while active.
Printer::~Printer() {
    if (painter_ && painter_->isActive())
        painter_->end();
}

// Takes the default system printer, or the first available one when there is no default. With none
// at all, the QPrinter is set to PDF without a file and the mode becomes None, so isInstalled() is
// false until setPrinter picks PDF.
void Printer::useSystemPrinters() {
    // A running job is aborted rather than refused, because the device it draws on is about to
    // change.
    if (printing_)
        abort();
    testSurface_.reset();
    const QPrinterInfo info =
        QPrinterInfo::defaultPrinter().isNull() && !QPrinterInfo::availablePrinters().isEmpty()
            ? QPrinterInfo::availablePrinters().first()
            : QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(info.printerName());
        mode_ = Mode::System;
    } else {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString());
        printer_->setResolution(kDefaultResolution);
        mode_ = Mode::None;
    }
}

void Printer::useTestDevice(const TestDevice& device) {
    if (printing_)
        abort();
    test_ = device;
    // The sheet recording answers metric queries before any job, so canvas() can already measure
    // on it.
    testSurface_ = std::make_unique<RecordingDevice>(device.dpiX, device.dpiY, device.printable);
    testPages_ = 0;
    mode_ = Mode::Test;
}

void Printer::useNoPrinter() {
    if (printing_)
        abort();
    testSurface_.reset();
    mode_ = Mode::None;
}

// Acts only in test mode, for the step named in failOn. For example, failOn "newPage" with
// failWithIO raises EInOutError naming newPage.pdf.
void Printer::testFault(const char* step) const {
    if (mode_ != Mode::Test || test_.failOn != QLatin1String(step))
        return;
    if (test_.failWithIO)
        throw EInOutError(QStringLiteral("Cannot write file %1.pdf").arg(QLatin1String(step)));
    throw EPrinter(QStringLiteral("Printer is not currently printing"));
}

void Printer::requireDevice() const {
    if (mode_ == Mode::None)
        noPrinter();
}

void Printer::checkNotPrinting() const {
    if (printing_)
        throw EPrinter(QStringLiteral("Printing in progress"));
}

// The test device draws into the current page's recording; every other mode, PDF included, draws
// through the QPrinter.
QPaintDevice* Printer::paintDevice() const {
    if (mode_ == Mode::Test)
        return testSurface_.get();
    return printer_.get();
}

// The test device comes first, then the system printers, with the PDF pseudo-device last.
QStringList Printer::printers() const {
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (mode_ == Mode::Test)
        names.prepend(test_.name);
    names.append(QString::fromLatin1(PdfDevice));
    return names;
}

QString Printer::printerName() const {
    switch (mode_) {
    case Mode::None:
        return QString();
    case Mode::Test:
        return test_.name;
    case Mode::System:
        // PDF output keeps System mode but reports the PdfDevice name instead of the QPrinter's
        // printer name.
        return printer_->outputFormat() == QPrinter::PdfFormat ? QString::fromLatin1(PdfDevice)
                                                               : printer_->printerName();
    }
    return QString();
}

Printer::DeviceNames Printer::deviceNames() const {
    switch (mode_) {
    case Mode::None:
        return {};
    case Mode::Test:
        return {test_.name, QStringLiteral("Test"), QString()};
    case Mode::System:
        if (printer_->outputFormat() == QPrinter::PdfFormat)
            return {QString::fromLatin1(PdfDevice), QStringLiteral("PDF"), printer_->outputFileName()};
        return {printer_->printerName(), QStringLiteral("CUPS"), printer_->printerName()};
    }
    return {};
}

// In test mode only the orientation is real; the other fields keep the struct defaults (A4, one
// copy, all pages).
std::optional<Printer::DeviceSettings> Printer::deviceSettings() const {
    if (mode_ == Mode::None)
        return std::nullopt;
    DeviceSettings s;
    if (mode_ == Mode::Test) {
        s.orientation = testOrientation_;
        return s;
    }
    s.pageSize = printer_->pageLayout().pageSize();
    s.orientation = printer_->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
    s.copies = printer_->copyCount();
    s.collate = printer_->collateCopies();
    s.fromPage = printer_->fromPage();
    s.toPage = printer_->toPage();
    s.outputFileName = printer_->outputFileName();
    return s;
}

void Printer::setPrinter(const DeviceNames& names, const std::optional<DeviceSettings>& settings) {
    checkNotPrinting();
    // Naming the test device again only takes over its orientation and leaves the QPrinter
    // untouched.
    if (mode_ == Mode::Test && names.device == test_.name) {
        if (settings)
            testOrientation_ = settings->orientation;
        return;
    }
    if (names.device == QLatin1String(PdfDevice)) {
        testSurface_.reset();
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // The settings' file name wins, then the port from the names, then the file already set,
        // then the default documents path.
        QString file =
            settings && !settings->outputFileName.isEmpty() ? settings->outputFileName : names.port;
        if (file.isEmpty())
            file = printer_->outputFileName().isEmpty() ? defaultPdfFileName() : printer_->outputFileName();
        printer_->setOutputFileName(file);
        printer_->setResolution(kDefaultResolution);
    } else if (QPrinterInfo::availablePrinterNames().contains(names.device)) {
        testSurface_.reset();
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(names.device);
    } else {
        throw EPrinter(QStringLiteral("Printer selected is not valid"));
    }
    mode_ = Mode::System;
    if (settings) {
        printer_->setPageSize(settings->pageSize);
        printer_->setPageOrientation(settings->orientation == Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        printer_->setCopyCount(settings->copies);
        printer_->setCollateCopies(settings->collate);
        printer_->setFromTo(settings->fromPage, settings->toPage);
    }
}

int Printer::resolutionX() const {
    requireDevice();
    return mode_ == Mode::Test ? test_.dpiX : printer_->logicalDpiX();
}

int Printer::resolutionY() const {
    requireDevice();
    return mode_ == Mode::Test ? test_.dpiY : printer_->logicalDpiY();
}

QSize Printer::physicalSize() const {
    requireDevice();
    if (mode_ == Mode::Test)
        return test_.sheet;
    // paperRect is the whole sheet and pageRect the printable area, both in device pixels.
    return printer_->paperRect(QPrinter::DevicePixel).toRect().size();
}

QSize Printer::printableSize() const {
    requireDevice();
    if (mode_ == Mode::Test)
        return test_.printable;
    return printer_->pageRect(QPrinter::DevicePixel).toRect().size();
}

QPoint Printer::printableOffset() const {
    requireDevice();
    if (mode_ == Mode::Test)
        return test_.offset;
    // The margin before the printable area: paper at (0,0) with the page at (100,120) gives
    // (100,120).
    return (printer_->pageRect(QPrinter::DevicePixel).topLeft() -
            printer_->paperRect(QPrinter::DevicePixel).topLeft())
        .toPoint();
}

// Points the canvas at the current device on every call, because the mode may have changed since
// the last one.
Canvas& Printer::canvas() {
    requireDevice();
    canvas_.setDevice(paintDevice());
    return canvas_;
}

void Printer::openPainter() {
    painter_ = std::make_unique<QPainter>();
    // When begin fails, PDF output reports EInOutError naming the file; every other device reports
    // EPrinter.
    if (!painter_->begin(paintDevice())) {
        painter_.reset();
        if (mode_ == Mode::System && printer_->outputFormat() == QPrinter::PdfFormat)
            throw EInOutError(QStringLiteral("Cannot create file %1").arg(printer_->outputFileName()));
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    }
    // The painter reaches the canvas only after begin succeeded, so textOut refuses until then.
    canvas_.setDevice(paintDevice());
    canvas_.setPainter(painter_.get());
}

void Printer::beginDoc() {
    requireDevice();
    checkNotPrinting();
    testFault("beginDoc");
    // Each test job starts with a fresh sheet recording and empty page and text logs. The observer
    // tags each text with the page number current when it is drawn.
    if (mode_ == Mode::Test) {
        testSurface_ = std::make_unique<RecordingDevice>(test_.dpiX, test_.dpiY, test_.printable);
        testPages_ = 0;
        testRecordings_.clear();
        testTexts_.clear();
        canvas_.setTextObserver([this](int x, int y, const QString& text) {
            testTexts_.push_back({pageNumber_, x, y, text});
        });
    } else {
        canvas_.setTextObserver({});
        printer_->setDocName(title_);
        if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())
            printer_->setOutputFileName(defaultPdfFileName());
    }
    // Job state is set only after the painter opened, so a failure leaves printing() false.
    openPainter();
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    if (mode_ == Mode::Test)
        testPages_ = 1;
}

void Printer::newPage() {
    if (!printing_)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    testFault("newPage");
    // The system printer starts its new page itself; if it refuses, the error is raised before the
    // page counter advances.
    if (mode_ == Mode::System && !printer_->newPage())
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    ++pageNumber_;
    if (mode_ == Mode::Test) {
        ++testPages_;
        // Each page of the test printer is a recording of its own.
        canvas_.setPainter(nullptr);
        painter_->end();
        testRecordings_.push_back(std::move(testSurface_));
        testSurface_ = std::make_unique<RecordingDevice>(test_.dpiX, test_.dpiY, test_.printable);
        openPainter();
    }
}

void Printer::endDoc() {
    if (!printing_)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // A test failure at endDoc aborts first, so the error leaves printing() false and aborted()
    // true.
    if (mode_ == Mode::Test && test_.failOn == QLatin1String("endDoc")) {
        abort(); // the job is gone either way
        testFault("endDoc");
    }
    // The job is marked over before end() is called, so even a failing end leaves no job running.
    printing_ = false;
    canvas_.setPainter(nullptr);
    const bool ended = painter_->end();
    painter_.reset();
    // The last page joins the recordings and a fresh sheet takes its place, so device queries keep
    // working after the job.
    if (mode_ == Mode::Test) {
        testRecordings_.push_back(std::move(testSurface_));
        testSurface_ = std::make_unique<RecordingDevice>(test_.dpiX, test_.dpiY, test_.printable);
    }
    // A failed end is reported only after cleanup and only on system devices: as EInOutError for
    // PDF files, otherwise as EPrinter.
    if (!ended && mode_ == Mode::System) {
        if (printer_->outputFormat() == QPrinter::PdfFormat)
            throw EInOutError(QStringLiteral("Cannot write file %1").arg(printer_->outputFileName()));
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    }
}

// Does nothing outside a job. The QPrinter is told to abort only in System mode, and the painter
// is ended only while still active.
void Printer::abort() {
    if (!printing_)
        return;
    if (mode_ == Mode::System)
        printer_->abort();
    canvas_.setPainter(nullptr);
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    printing_ = false;
    aborted_ = true;
}

QString Printer::title() const {
    requireDevice();
    return title_;
}

void Printer::setTitle(const QString& title) {
    requireDevice();
    checkNotPrinting();
    title_ = title;
    // The title is kept for beginDoc and also handed straight to the QPrinter, in test mode too.
    printer_->setDocName(title);
}

Printer::Orientation Printer::orientation() const {
    requireDevice();
    if (mode_ == Mode::Test)
        return testOrientation_;
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

void Printer::setOrientation(Orientation orientation) {
    requireDevice();
    checkNotPrinting();
    // Test mode keeps its orientation separately; system and PDF output store it in the QPrinter's
    // page layout.
    if (mode_ == Mode::Test)
        testOrientation_ = orientation;
    else
        printer_->setPageOrientation(orientation == Landscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
}

// These read the QPrinter without requireDevice, so they answer in every mode, even with no
// printer or the test device.
int Printer::copies() const {
    return printer_->copyCount();
}
int Printer::fromPage() const {
    return printer_->fromPage();
}
int Printer::toPage() const {
    return printer_->toPage();
}

QPrinter& Printer::qPrinter() {
    return *printer_;
}

// Adopts what the print dialog left in the QPrinter. It leaves test mode, gives PDF output a file
// and the fixed resolution, and always selects System mode.
void Printer::takeDialogChoice() {
    if (mode_ == Mode::Test)
        testSurface_.reset();
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        if (printer_->outputFileName().isEmpty())
            printer_->setOutputFileName(defaultPdfFileName());
        printer_->setResolution(kDefaultResolution);
    }
    mode_ = Mode::System;
}
