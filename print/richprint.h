// The print engine component: prints a rich-text control's content with
// margins, a header and a footer line, border lines and a logo, and keeps its
// settings (unit, margins, formats, fonts) in printer pixels and in the user's
// unit. Header and footer lines live in headerfooter.cpp, the page setup and
// the stored settings in pagesetup.cpp.
#pragma once

#include "platform/exceptions.h"
#include "platform/richedit/trichedit.h"
#include "platform/types.h"

#include <QLine>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <optional>

class Canvas;
class PreviewSink;
class TRichPrntProgDlg;

// The print engine's own errors.
KDL_EXCEPTION(ELinePrinter, EPrinter);

class TRichPrinter : public QObject {
    Q_OBJECT
public:
    enum TMeasureUnit { muMillimeters = 0, muInches = 1 };
    Q_ENUM(TMeasureUnit)
    enum TPageBorderStyle { pbTop = 0x1, pbBottom = 0x2, pbLeft = 0x4, pbRight = 0x8 };
    Q_DECLARE_FLAGS(TPageBorders, TPageBorderStyle)
    Q_FLAG(TPageBorders)
    enum TPrinterOrientation { poPortrait, poLandscape };
    Q_ENUM(TPrinterOrientation)
    enum TPageSetupFlag {
        poDisableMargins = 0x1,
        poMargins = 0x2,
        poDisableOrientation = 0x4,
        poDisablePaper = 0x8,
        poDisablePrinter = 0x10
    };
    Q_DECLARE_FLAGS(TPageOptions, TPageSetupFlag)
    Q_FLAG(TPageOptions)

    // The page setup dialog's flags word.
    enum : quint32 {
        PSD_INTHOUSANDTHSOFINCHES = 0x4,
        PSD_INHUNDREDTHSOFMILLIMETERS = 0x8,
        PSD_MARGINS = 0x2,
        PSD_DISABLEMARGINS = 0x10,
        PSD_DISABLEPRINTER = 0x20,
        PSD_DISABLEORIENTATION = 0x100,
        PSD_DISABLEPAPER = 0x200,
        PSD_ENABLEPAGESETUPHOOK = 0x2000
    };

    Q_PROPERTY(TMeasureUnit MeasureUnit READ MeasureUnit WRITE SetMeasureUnit)
    Q_PROPERTY(bool CompressPreview READ CompressPreview WRITE SetCompressPreview)
    Q_PROPERTY(bool SaveMargins READ SaveMargins WRITE SetSaveMargins)
    Q_PROPERTY(QPixmap BitmapLogo READ BitmapLogo WRITE SetBitmapLogo)
    Q_PROPERTY(double MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(double MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(double MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(double MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(double LogoTop READ LogoTop WRITE SetLogoTop)
    Q_PROPERTY(double LogoLeft READ LogoLeft WRITE SetLogoLeft)
    Q_PROPERTY(double LogoWidth READ LogoWidth WRITE SetLogoWidth)
    Q_PROPERTY(double LogoHeight READ LogoHeight WRITE SetLogoHeight)
    Q_PROPERTY(QString Header READ Header WRITE SetHeader)
    Q_PROPERTY(QString HeaderFormat READ HeaderFormat WRITE SetHeaderFormat)
    Q_PROPERTY(QString Footer READ Footer WRITE SetFooter)
    Q_PROPERTY(QString FooterFormat READ FooterFormat WRITE SetFooterFormat)
    Q_PROPERTY(TPageBorders PageBorders READ PageBorders WRITE SetPageBorders)
    Q_PROPERTY(bool ShowProgress READ ShowProgress WRITE SetShowProgress)
    Q_PROPERTY(FontSpec Font_HeaderFooter READ Font_HeaderFooter WRITE SetFont_HeaderFooter)
    Q_PROPERTY(TPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(double BorderOffset READ BorderOffset WRITE SetBorderOffset)
    Q_PROPERTY(double GutterTop READ GutterTop)
    Q_PROPERTY(double GutterBottom READ GutterBottom)
    Q_PROPERTY(double GutterLeft READ GutterLeft)
    Q_PROPERTY(double GutterRight READ GutterRight)
    Q_PROPERTY(TPageOptions Options_Dialog READ Options_Dialog WRITE SetOptions_Dialog)
    Q_PROPERTY(qint16 PaperLength READ PaperLength)
    Q_PROPERTY(qint16 PaperWidth READ PaperWidth)

    explicit TRichPrinter(QObject* parent = nullptr);
    ~TRichPrinter() override;

    TMeasureUnit MeasureUnit() const { return measureUnit_; }
    void SetMeasureUnit(TMeasureUnit unit);
    bool CompressPreview() const { return compressPreview_; }
    void SetCompressPreview(bool on) { compressPreview_ = on; }
    bool SaveMargins() const { return saveMargins_; }
    void SetSaveMargins(bool on) { saveMargins_ = on; }
    QPixmap BitmapLogo() const { return bitmapLogo_; }
    void SetBitmapLogo(const QPixmap& picture) { bitmapLogo_ = picture.copy(); }

    double MarginTop() const { return marginTop_; }
    double MarginBottom() const { return marginBottom_; }
    double MarginLeft() const { return marginLeft_; }
    double MarginRight() const { return marginRight_; }
    void SetMarginTop(double value);
    void SetMarginBottom(double value);
    void SetMarginLeft(double value);
    void SetMarginRight(double value);
    double LogoTop() const { return logoTop_; }
    double LogoLeft() const { return logoLeft_; }
    double LogoWidth() const { return logoWidth_; }
    double LogoHeight() const { return logoHeight_; }
    void SetLogoTop(double value) { logoTop_ = value; }
    void SetLogoLeft(double value) { logoLeft_ = value; }
    void SetLogoWidth(double value) { logoWidth_ = value; }
    void SetLogoHeight(double value) { logoHeight_ = value; }

    QString Header() const { return header_; }
    void SetHeader(const QString& text) { header_ = text; }
    QString HeaderFormat() const { return headerFormat_; }
    void SetHeaderFormat(const QString& format) { headerFormat_ = format; }
    QString Footer() const { return footer_; }
    void SetFooter(const QString& text) { footer_ = text; }
    QString FooterFormat() const { return footerFormat_; }
    void SetFooterFormat(const QString& format) { footerFormat_ = format; }
    TPageBorders PageBorders() const { return pageBorders_; }
    void SetPageBorders(TPageBorders borders) { pageBorders_ = borders; }
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool on) { showProgress_ = on; }

    // The drawing surface's font, as a layout describes it.
    FontSpec Font_HeaderFooter() const;
    void SetFont_HeaderFooter(const FontSpec& font);
    // The drawing surface's font object itself (not a copy) and its colour.
    QFont& HeaderFooterFont();
    TColor HeaderFooterFontColor() const;
    // Copies a font into the surface's font; white becomes black.
    void SetHeaderFooterFont(const QFont& font, TColor color);

    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    QString Title() const;
    void SetTitle(const QString& title);
    double BorderOffset() const { return borderOffset_; }
    void SetBorderOffset(double value) { borderOffset_ = value; }
    double GutterTop() const;
    double GutterBottom() const;
    double GutterLeft() const;
    double GutterRight() const;
    TPageOptions Options_Dialog() const { return optionsDialog_; }
    void SetOptions_Dialog(TPageOptions options);
    qint16 PaperLength() const { return 0; }
    qint16 PaperWidth() const { return 0; }

    // Lengths in the current unit and printer pixels.
    int ToDeviceX(double length) const;
    int ToDeviceY(double length) const;
    double ToUnitsX(int pixels) const;
    double ToUnitsY(int pixels) const;
    double PhysicalPageWidth() const;
    double PhysicalPageHeight() const;
    double PrintableWidth() const;
    double PrintableHeight() const;
    // The text area in pixels from the printable area's top-left corner.
    int LeftOffsetPx() const;
    int TopOffsetPx() const;
    int RightOffsetPx() const;
    int BottomOffsetPx() const;
    int AreaWidthPx() const;
    int AreaHeightPx() const;
    // Re-clamps the margins against the current printer and unit.
    void ReapplySettings();

    double DefaultColumnWidth() const { return defaultColumnWidth_; }
    void SetDefaultColumnWidth(double width) { defaultColumnWidth_ = width; }
    int LineHeight() const { return lineHeight_; }
    quint32 PageSetupFlags() const { return pageSetupFlags_; }
    int LineCounter() const { return lineCounter_; }
    int PageNumber() const { return pageNumber_; }
    void SetPageNumber(int page) { pageNumber_ = page; }
    bool PreviewRun() const { return previewRun_; }

    // The surface the engine draws on: the printer's canvas, or a preview
    // page's canvas during a preview run (nullptr returns to the printer's).
    void SetDrawingSurface(Canvas* surface) { surface_ = surface; }
    void SetPreviewRun(bool on) { previewRun_ = on; }

    // ---- header and footer lines (headerfooter.cpp)
    // Where one column of a formatted line goes: its text after macros and
    // fitting, the column's left edge and width, and where the text starts.
    struct PlacedColumn {
        QString text;
        int columnX = 0, columnWidth = 0;
        int textX = 0, textWidth = 0;
        bool measured = false; // false when the printer could not measure it
    };
    QList<PlacedColumn> LayoutFormattedLine(const QString& format, const QString& text) const;
    void PrintFormattedLine(const QString& format, const QString& text, int y);
    QString ExpandMacros(const QString& text) const;
    QString FitToWidth(const QString& text, int width) const;
    static QString ReplaceAll(const QString& macro, const QString& value, const QString& text);
    int HeaderRow() const;
    int FooterRow() const;

    // ---- page setup and stored settings (pagesetup.cpp)
    bool PageSetup();
    void LoadSettings();
    void SaveSettings();
    void StoreCompressPreview();

    // ---- the print run (printrun.cpp)
    // Prints the control's whole text, pages numbered from firstPageNumber.
    // When the run fails half-way, the job is aborted (nothing half-printed
    // goes out), OnAbortDoc is raised and the progress window closed before
    // the error goes on; the next run starts clean.
    void PrintRichText(TRichEdit* richEdit, int firstPageNumber);
    void BeginDoc();
    int NewPage();
    void StartPage();
    void EndDoc();
    void ShowStatus(const std::optional<QString>& status);
    // The page's text area as the viewer's page formatting takes it, in twips.
    TRichEdit::FormatRangeRequest FormatRangeFor() const;
    QRect LogoRect() const;
    struct BorderLines {
        QLine top, bottom, left, right;
        int horizontalPen = 0, verticalPen = 0; // top and bottom, left and right
    };
    BorderLines BorderLinesPx() const;
    TRichPrntProgDlg* ProgressDialog() const { return progress_; }
    // Where a preview run's pages go (set by the preview for its run).
    void SetPreviewSink(PreviewSink* sink) { previewSink_ = sink; }

    // ---- the preview (built elsewhere)
    // Formats the control's text into preview pages and shows them. The
    // preview library installs what does it; without one nothing happens.
    void Preview(TRichEdit* richEdit);
    using PreviewHandler = void (*)(TRichPrinter& engine, TRichEdit* richEdit);
    static void setPreviewHandler(PreviewHandler handler);

signals:
    void OnBeginDoc(QObject* sender);
    void OnEndDoc(QObject* sender);
    void OnAbortDoc(QObject* sender);
    void OnNewPage(QObject* sender);

private:
    void AbortDoc();
    void closeProgress();
    // The current drawing surface; EPrinter when it is the printer's and there is none.
    Canvas& surface() const;
    void recomputeLineHeight();
    double toInches(double length) const;
    double deviceLength(int (*pixels)(), bool across, double millimetres, double inches) const;
    void guardPrinting(const char* message) const;
    void rewriteFormat(QString& format, double factor) const;

    bool creating_ = true;
    TMeasureUnit measureUnit_ = muMillimeters;
    bool compressPreview_ = true, saveMargins_ = false, showProgress_ = true;
    QPixmap bitmapLogo_;
    double marginTop_ = 30, marginBottom_ = 25, marginLeft_ = 25, marginRight_ = 15;
    double logoTop_ = 0, logoLeft_ = 0, logoWidth_ = 25, logoHeight_ = 20;
    QString header_, headerFormat_, footer_, footerFormat_;
    TPageBorders pageBorders_;
    double borderOffset_ = 2, defaultColumnWidth_ = 0;
    TPageOptions optionsDialog_ = poMargins;
    quint32 pageSetupFlags_ = 0;
    int lineHeight_ = 10;
    int lineX_ = 0, lineY_ = 0, lineCounter_ = 0;
    int firstPageNumber_ = 0, pageNumber_ = 0;
    bool previewRun_ = false;
    TRichEdit* richEdit_ = nullptr;
    Canvas* surface_ = nullptr;
    PreviewSink* previewSink_ = nullptr;
    TRichPrntProgDlg* progress_ = nullptr;
    std::unique_ptr<Canvas> ownCanvas_; // the font's home while no printer is installed
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TRichPrinter::TPageBorders)
Q_DECLARE_OPERATORS_FOR_FLAGS(TRichPrinter::TPageOptions)

void registerPrintComponents();
