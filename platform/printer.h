// The process-wide printer object: the system's printers and a PDF file as
// output, the current printer's device answers, its canvas, the print job and
// its settings. Without any printer it is "not installed": device queries then
// raise EPrinter and callers fall back to fixed values.
#pragma once

#include "platform/types.h"

#include <QFont>
#include <QMarginsF>
#include <QPageSize>
#include <QPicture>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

// A drawing surface: a paint device with the painter open on it during a job,
// and the font and colour text is drawn in. Measuring works without a job.
class Canvas {
public:
    explicit Canvas(QPaintDevice* device = nullptr) : device_(device) {}
    QPaintDevice* device() const { return device_; }
    void setDevice(QPaintDevice* device) { device_ = device; }
    // The painter while a job or recording is open on the device, else nullptr.
    QPainter* painter() const { return painter_; }
    void setPainter(QPainter* painter);

    // The surface's font object: face, point size, style and colour.
    QFont& font() { return font_; }
    const QFont& font() const { return font_; }
    TColor fontColor() const { return fontColor_; }
    void setFontColor(TColor color) { fontColor_ = color; }

    int resolutionX() const;
    int resolutionY() const;
    // Text measured in the device's pixels with the current font.
    int textWidth(const QString& text) const;
    int textHeight(const QString& text) const;
    // Character height (ascent + descent) and external leading of the current font.
    int charHeight() const;
    int externalLeading() const;
    // Draws text with its top-left corner at (x, y) in device pixels.
    void textOut(int x, int y, const QString& text);
    // Sees every text drawn (the test printer keeps a log of them).
    void setTextObserver(std::function<void(int x, int y, const QString& text)> observer) {
        observer_ = std::move(observer);
    }

private:
    std::function<void(int, int, const QString&)> observer_;
    QPaintDevice* device_ = nullptr;
    QPainter* painter_ = nullptr;
    QFont font_;
    TColor fontColor_ = clBlack;
};

// A paint device that records what is drawn and reports a given resolution
// and size as its metrics: the test printer's sheet, and page recordings.
class RecordingDevice : public QPicture {
public:
    RecordingDevice(int dpiX, int dpiY, QSize size) : dpiX_(dpiX), dpiY_(dpiY), size_(size) {}
    void setMetrics(int dpiX, int dpiY, QSize size) { dpiX_ = dpiX, dpiY_ = dpiY, size_ = size; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int dpiX_, dpiY_;
    QSize size_;
};

class Printer {
public:
    enum Orientation { Portrait, Landscape };

    // What a page setup needs to name a printer: the device (printer name,
    // or PdfDevice for a PDF file), its driver and its port (the file name
    // for a PDF file).
    struct DeviceNames {
        QString device, driver, port;
        bool operator==(const DeviceNames&) const = default;
    };
    // A printer's settings: paper, orientation and the job settings the
    // print dialog chooses.
    struct DeviceSettings {
        QPageSize pageSize = QPageSize(QPageSize::A4);
        Orientation orientation = Portrait;
        int copies = 1;
        bool collate = false;
        int fromPage = 0, toPage = 0; // 0, 0: all pages
        QString outputFileName;
    };

    // A stand-in device for tests: its resolution, sheet and printable area
    // in pixels. Jobs on it count pages instead of printing.
    struct TestDevice {
        int dpiX = 600, dpiY = 600;
        QSize sheet;     // physical sheet in pixels
        QPoint offset;   // printable area's top-left corner on the sheet
        QSize printable; // printable area in pixels
        QString name = QStringLiteral("Test printer");
        // A step that fails ("beginDoc", "newPage", "endDoc"), with an I/O
        // error (a file that cannot be written) or a printer error.
        QString failOn;
        bool failWithIO = false;
    };

    static constexpr const char* PdfDevice = "PDF";

    static Printer& instance();
    ~Printer();

    // Device selection.
    QStringList printers() const; // system printers, then the PDF output
    QString printerName() const;  // the current device's name
    bool isInstalled() const { return mode_ != Mode::None; }
    DeviceNames deviceNames() const;
    std::optional<DeviceSettings> deviceSettings() const;
    // Switches to the device the names give, taking over the settings.
    void setPrinter(const DeviceNames& names, const std::optional<DeviceSettings>& settings);

    // Device context answers in the device's pixels; EPrinter without a printer.
    int resolutionX() const;
    int resolutionY() const;
    QSize physicalSize() const;
    QSize printableSize() const;
    QPoint printableOffset() const;
    // The canvas of the current device; EPrinter without a printer.
    Canvas& canvas();

    // The job. beginDoc/newPage/endDoc raise EPrinter when the device refuses
    // and EInOutError when the output file cannot be written.
    void beginDoc();
    void newPage();
    void endDoc();
    void abort();
    bool printing() const { return printing_; }
    bool aborted() const { return aborted_; }
    int pageNumber() const { return pageNumber_; }
    QString title() const;               // EPrinter without a printer
    void setTitle(const QString& title); // EPrinter without a printer
    Orientation orientation() const;     // EPrinter without a printer
    void setOrientation(Orientation orientation);

    // The job settings the print dialog chose.
    int copies() const;
    int fromPage() const;
    int toPage() const;

    // The Qt printer behind the system devices, for the print dialog. After
    // the dialog changed it, call takeDialogChoice().
    QPrinter& qPrinter();
    void takeDialogChoice();

    // Tests: a stand-in device, the state without any printer, or back to
    // the system's printers.
    void useTestDevice(const TestDevice& device);
    void useNoPrinter();
    void useSystemPrinters();
    // Pages the test device received in the last job (0 before any), each
    // page's recording, and the texts drawn on them through the canvas.
    int testPagesPrinted() const { return testPages_; }
    const RecordingDevice* testRecording() const { return testSurface_.get(); }
    const RecordingDevice* testPage(int index) const {
        return index >= 0 && index < int(testRecordings_.size()) ? testRecordings_[size_t(index)].get()
                                                                 : nullptr;
    }
    struct TestText {
        int page, x, y;
        QString text;
    };
    const std::vector<TestText>& testTexts() const { return testTexts_; }

private:
    enum class Mode { None, System, Test };
    Printer();
    void requireDevice() const;
    void testFault(const char* step) const;
    void checkNotPrinting() const;
    QPaintDevice* paintDevice() const;
    void openPainter();

    Mode mode_ = Mode::None;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<RecordingDevice> testSurface_;
    std::vector<std::unique_ptr<RecordingDevice>> testRecordings_; // finished pages of the last job
    std::vector<TestText> testTexts_;
    std::unique_ptr<QPainter> painter_;
    TestDevice test_;
    Canvas canvas_;
    QString title_;
    Orientation testOrientation_ = Portrait;
    bool printing_ = false, aborted_ = false;
    int pageNumber_ = 0, testPages_ = 0;
};
