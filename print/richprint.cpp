/*
 * Keeps the print engine's settings, with every length in the current unit (millimetres or
 * inches), and converts them to printer pixels through the printer's resolution. When the printer
 * throws EPrinter, fixed sheet sizes in that unit and a 600 dpi resolution are used instead.
 * Margins are clamped between the gutters the printer reports, and every setter that touches the
 * printer refuses to change anything while a job is running. Changing the unit converts all stored
 * lengths and the column widths in the header and footer formats, after which ReapplySettings
 * clamps them again. Previewing is handed to a handler registered from outside.
 */
#include "print/richprint.h"

#include "print/progressdialog.h"

#include "platform/components.h"
#include "platform/graphics.h"
#include "platform/printer.h"

#include <QLocale>
#include <climits>
#include <cmath>
#include <optional>

namespace {
constexpr int kFallbackResolution = 600;
// This is exactly 1 / 25.4, so converting to inches and back gives the same length.
constexpr double kMillimetresToInches = 5.0 / 127.0;
constexpr double kInchesToMillimetres = 25.4;

// Rounds to the nearest integer, halves to even; values beyond the int range
// (or not numbers) become the nearest end (or 0) instead of undefined.
int roundToInt(double value) {
    // NaN fails both comparisons below, so it has to be handled before them.
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value);
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

Printer& printer() {
    return Printer::instance();
}

// The font a layout describes, as a point size: pixel heights count at 96
// pixels per inch, so that the font scales with the device it is drawn on.
QFont fontFromSpec(const FontSpec& spec) {
    QFont font(spec.name);
    // A negative height is a pixel height counted at 96 px per inch. Example: -16 gives 16 × 72 /
    // 96 = 12 pt. lround rounds halves away from zero.
    const int points = spec.height < 0 ? int(std::lround(-spec.height * 72.0 / 96.0)) : spec.height;
    font.setPointSize(qMax(1, points));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

// Reads a decimal number at the start of `text` (blanks before it skipped),
// stopping at the first character that cannot continue it; 0 when there is
// none. A point is a decimal separator, and so is the user's.
std::optional<double> readLeadingNumber(const QString& text) {
    // The user's separator is taken in addition to the point, so "2,5" and "2.5" both read as 2.5
    // under a comma locale.
    const QChar userPoint = QLocale().decimalPoint().isEmpty() ? QChar('.') : QLocale().decimalPoint().at(0);
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    QString number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (!point && (c == '.' || c == userPoint)) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    // An exponent needs digits before it and at least one digit after its optional sign. Example:
    // "1.5e3mm" reads 1500, while "2e+x" reads 2 and drops the "e+".
    if (digits && i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (text[j] == '+' || text[j] == '-')
            exponent += text[j++];
        if (j < text.size() && text[j].isDigit()) {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                exponent += text[j++];
            number += exponent;
        }
    }
    // Text without a digit, such as "", "-" or ".", gives no value rather than 0.
    if (!digits)
        return std::nullopt;
    bool ok = false;
    // The text has been rebuilt with a point as its separator, so the C locale parses it.
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}
} // namespace

TRichPrinter::TRichPrinter(QObject* parent) : QObject(parent), ownCanvas_(std::make_unique<Canvas>()) {
    // creating_ keeps SetMeasureUnit from converting defaults that are already in millimetres.
    creating_ = true;
    ownCanvas_->font() = fontFromSpec(FontSpec{QStringLiteral("Courier New"), 10});
    surface_ = nullptr; // the printer's canvas
    lineX_ = lineY_ = lineCounter_ = 0;
    pageNumber_ = 0;
    SetFont_HeaderFooter(FontSpec{QStringLiteral("Courier New"), 10});
    pageBorders_ = {};
    // A component made while a job runs must still come into being.
    try {
        // If this throws EPrinter because there is no printer, the component is still built; the
        // orientation is simply not set.
        SetOrientation(poPortrait);
    } catch (const EPrinter&) {
    }
    showProgress_ = true;
    headerFormat_ = QStringLiteral(">100");
    header_ = QStringLiteral("{$TITLE}");
    footerFormat_ = QStringLiteral(">100");
    footer_ = QStringLiteral("Page {$PAGE}");
    try {
        SetTitle(QString());
    } catch (const EPrinter&) {
    }
    borderOffset_ = 2;
    defaultColumnWidth_ = 0;
    marginTop_ = 30, marginBottom_ = 25, marginLeft_ = 25, marginRight_ = 15;
    logoTop_ = 0, logoLeft_ = 0, logoWidth_ = 25, logoHeight_ = 20;
    // Runs while creating_ is still true, so the defaults set above count as millimetres and are
    // not converted.
    SetMeasureUnit(muMillimeters);
    optionsDialog_ = poMargins;
    pageSetupFlags_ = 0;
    bitmapLogo_ = QPixmap();
    saveMargins_ = false;
    compressPreview_ = true;
    previewRun_ = false;
    creating_ = false;
}

TRichPrinter::~TRichPrinter() {
    delete progress_;
}

Canvas& TRichPrinter::surface() const {
    // surface_ is non-null only during a preview run; otherwise all drawing and font changes go to
    // the printer's own canvas.
    return surface_ ? *surface_ : printer().canvas();
}

void TRichPrinter::guardPrinting(const char* message) const {
    if (printer().printing())
        throw ELinePrinter(QString::fromLatin1(message));
}

// ---- conversions

double TRichPrinter::toInches(double length) const {
    return measureUnit_ == muInches ? length : length * kMillimetresToInches;
}

namespace {
// The printer's resolution across or down; 600 without a printer (or when it reports none).
int resolution(bool across) {
    try {
        const int dpi = across ? printer().resolutionX() : printer().resolutionY();
        // A reported resolution of 0 also falls back to 600, which keeps ToUnitsX and ToUnitsY
        // from dividing by zero.
        return dpi != 0 ? dpi : kFallbackResolution;
    } catch (const EPrinter&) {
        return kFallbackResolution;
    }
}
} // namespace

int TRichPrinter::ToDeviceX(double length) const {
    // Example: 25 mm is 0.98425 inch, which at 600 dpi gives 590.55 and rounds to 591 px.
    return roundToInt(resolution(true) * toInches(length));
}
int TRichPrinter::ToDeviceY(double length) const {
    return roundToInt(resolution(false) * toInches(length));
}

double TRichPrinter::ToUnitsX(int pixels) const {
    const double inches = double(pixels) / resolution(true);
    return measureUnit_ == muInches ? inches : inches * kInchesToMillimetres;
}

double TRichPrinter::ToUnitsY(int pixels) const {
    const double inches = double(pixels) / resolution(false);
    return measureUnit_ == muInches ? inches : inches * kInchesToMillimetres;
}

// ---- sheet, printable area, gutters

// A length the printer measures in pixels, or the fixed value (millimetres,
// inches) without a printer.
double TRichPrinter::deviceLength(int (*pixels)(), bool across, double millimetres, double inches) const {
    try {
        // Both the pixel count and the resolution come from the printer, so the result is in the
        // current unit. The fixed values are used only when the printer call throws.
        const int measured = pixels();
        return across ? ToUnitsX(measured) : ToUnitsY(measured);
    } catch (const EPrinter&) {
        return measureUnit_ == muInches ? inches : millimetres;
    }
}

double TRichPrinter::PhysicalPageWidth() const {
    return deviceLength([] { return printer().physicalSize().width(); }, true, 210, 8.5);
}
double TRichPrinter::PhysicalPageHeight() const {
    return deviceLength([] { return printer().physicalSize().height(); }, false, 297, 11);
}
double TRichPrinter::PrintableWidth() const {
    return deviceLength([] { return printer().printableSize().width(); }, true, 198, 8);
}
double TRichPrinter::PrintableHeight() const {
    return deviceLength([] { return printer().printableSize().height(); }, false, 284, 10.5);
}
double TRichPrinter::GutterLeft() const {
    return deviceLength([] { return printer().printableOffset().x(); }, true, 6, 0.25);
}
double TRichPrinter::GutterTop() const {
    return deviceLength([] { return printer().printableOffset().y(); }, false, 6, 0.25);
}
double TRichPrinter::GutterRight() const {
    // Derived rather than measured. Example: the fallback sheet gives 210 − 198 − 6 = 6 mm.
    return PhysicalPageWidth() - PrintableWidth() - GutterLeft();
}
double TRichPrinter::GutterBottom() const {
    return PhysicalPageHeight() - PrintableHeight() - GutterTop();
}

// ---- margins

namespace {
// The lower bound wins when the band is empty.
double clampMargin(double value, double low, double high) {
    // Example with the fallback sheet in mm: the top and bottom gutters are 6 and 7, so the top
    // margin is kept between 6 and 290.
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
} // namespace

void TRichPrinter::SetMarginTop(double value) {
    guardPrinting("Unable to change top margin while printing");
    marginTop_ = clampMargin(value, GutterTop(), PhysicalPageHeight() - GutterBottom());
}

void TRichPrinter::SetMarginBottom(double value) {
    guardPrinting("Unable to change bottom margin while printing");
    marginBottom_ = clampMargin(value, GutterBottom(), PhysicalPageHeight() - GutterTop());
}

void TRichPrinter::SetMarginLeft(double value) {
    guardPrinting("Unable to change left margin while printing");
    marginLeft_ = clampMargin(value, GutterLeft(), PhysicalPageWidth() - GutterRight());
}

void TRichPrinter::SetMarginRight(double value) {
    guardPrinting("Unable to change right margin while printing");
    marginRight_ = clampMargin(value, GutterRight(), PhysicalPageWidth() - GutterLeft());
}

// ---- text area

int TRichPrinter::LeftOffsetPx() const {
    // The gutter is taken off because the printer draws from the edge of the printable area, not
    // from the sheet's edge.
    return ToDeviceX(marginLeft_ - GutterLeft());
}
int TRichPrinter::RightOffsetPx() const {
    return ToDeviceX(marginRight_ - GutterRight());
}
int TRichPrinter::TopOffsetPx() const {
    return ToDeviceY(marginTop_ - GutterTop());
}

int TRichPrinter::BottomOffsetPx() const {
    const int offset = ToDeviceY(marginBottom_ - GutterBottom());
    // The unsigned comparison raises only offsets from 0 to one below lineHeight_ to lineHeight_.
    // Example: lineHeight_ 50 and offset 20 give 50.
    return unsigned(offset) < unsigned(lineHeight_) ? lineHeight_ : offset;
}

int TRichPrinter::AreaWidthPx() const {
    // What the printable width leaves after both offsets is the width that FormatRangeFor hands to
    // the text layout.
    return ToDeviceX(PrintableWidth()) - LeftOffsetPx() - RightOffsetPx();
}
int TRichPrinter::AreaHeightPx() const {
    return ToDeviceY(PrintableHeight()) - TopOffsetPx() - BottomOffsetPx();
}

// ---- unit

void TRichPrinter::rewriteFormat(QString& format, double factor) const {
    // Every column keeps its alignment character and gets its width converted;
    // a column without a number of its own (it uses the default width, which
    // is converted with the other lengths) stays as it is.
    QStringList columns = format.split(QLatin1Char('|'));
    for (QString& column : columns) {
        if (column.isEmpty())
            continue;
        const QChar first = column.at(0);
        const bool aligned = first == '<' || first == '>' || first == '^';
        // Blanks after the alignment character are skipped, so the padded "%8.3f" widths written
        // below read back the same.
        const std::optional<double> width = readLeadingNumber(aligned ? column.mid(1) : column);
        if (!width)
            continue;
        // Example: ">100" in mm becomes ">   3.937", since 100 × 5/127 = 3.937 inches, padded to
        // eight characters.
        column = (aligned ? QString(first) : QString()) + QString::asprintf("%8.3f", *width * factor);
    }
    format = columns.join(QLatin1Char('|'));
}

void TRichPrinter::SetMeasureUnit(TMeasureUnit unit) {
    if (unit == measureUnit_)
        return;
    // The unit is stored before the setters run, so the gutters they clamp against are already
    // measured in the new unit.
    measureUnit_ = unit;
    if (creating_)
        return;
    const double factor = unit == muInches ? kMillimetresToInches : kInchesToMillimetres;
    SetMarginTop(marginTop_ * factor);
    SetMarginBottom(marginBottom_ * factor);
    SetMarginLeft(marginLeft_ * factor);
    SetMarginRight(marginRight_ * factor);
    SetBorderOffset(borderOffset_ * factor);
    SetDefaultColumnWidth(defaultColumnWidth_ * factor);
    SetLogoHeight(logoHeight_ * factor);
    SetLogoLeft(logoLeft_ * factor);
    SetLogoTop(logoTop_ * factor);
    SetLogoWidth(logoWidth_ * factor);
    rewriteFormat(footerFormat_, factor);
    rewriteFormat(headerFormat_, factor);
    // The margins were clamped one by one above; this second pass clamps them and the other
    // lengths once more, now that all of them are in the new unit.
    ReapplySettings();
}

void TRichPrinter::ReapplySettings() {
    // While a job runs the setters would throw, so the settings are left untouched instead.
    if (printer().printing())
        return;
    SetMarginTop(marginTop_);
    SetMarginBottom(marginBottom_);
    SetMarginLeft(marginLeft_);
    SetMarginRight(marginRight_);
    SetBorderOffset(borderOffset_);
    SetLogoLeft(logoLeft_);
    SetLogoTop(logoTop_);
    SetLogoWidth(logoWidth_);
    SetLogoHeight(logoHeight_);
    SetHeaderFormat(headerFormat_);
    SetFooterFormat(footerFormat_);
    SetSaveMargins(saveMargins_);
}

// ---- font

QFont& TRichPrinter::HeaderFooterFont() {
    try {
        return surface().font();
    } catch (const EPrinter&) {
        return ownCanvas_->font();
    }
}

TColor TRichPrinter::HeaderFooterFontColor() const {
    try {
        return surface().fontColor();
    } catch (const EPrinter&) {
        return ownCanvas_->fontColor();
    }
}

FontSpec TRichPrinter::Font_HeaderFooter() const {
    QFont font;
    try {
        font = surface().font();
    } catch (const EPrinter&) {
        font = ownCanvas_->font();
    }
    FontSpec spec;
    spec.name = font.family();
    // A font sized in pixels reports a point size of -1, so its pixel size is returned negated,
    // the same sign rule that fontFromSpec reads.
    spec.height = font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
    spec.bold = font.bold();
    spec.italic = font.italic();
    spec.underline = font.underline();
    spec.strikeOut = font.strikeOut();
    spec.color = HeaderFooterFontColor();
    return spec;
}

void TRichPrinter::SetFont_HeaderFooter(const FontSpec& font) {
    SetHeaderFooterFont(fontFromSpec(font), font.color);
}

void TRichPrinter::SetHeaderFooterFont(const QFont& font, TColor color) {
    try {
        Canvas& canvas = surface();
        // The copy is taken before the assignment, so a font that is the surface's own cannot
        // change underneath it.
        const QFont copy = font; // the source may be the surface's own font
        canvas.font() = copy;
        // A header in white would print invisible; a colour that shows white on
        // this desktop (a system colour in a dark theme) counts as white too.
        const bool white = color == clWhite || resolveColor(color) == QColor(Qt::white);
        canvas.setFontColor(white ? clBlack : color);
    } catch (const EPrinter&) {
        // No printer: the font stays as it is.
    }
    recomputeLineHeight();
}

void TRichPrinter::recomputeLineHeight() {
    try {
        const Canvas& canvas = surface();
        // During a job the line height comes from the job canvas's metrics; otherwise it is the
        // height of "M"; and with no printer it is 10 px.
        if (printer().printing() || previewRun_)
            lineHeight_ = canvas.charHeight() + canvas.externalLeading();
        else
            lineHeight_ = canvas.textHeight(QStringLiteral("M"));
    } catch (const EPrinter&) {
        lineHeight_ = 10;
    }
}

// ---- title and orientation: the printer object's

TRichPrinter::TPrinterOrientation TRichPrinter::Orientation() const {
    try {
        return printer().orientation() == Printer::Landscape ? poLandscape : poPortrait;
    } catch (const EPrinter&) {
        return poPortrait;
    }
}

void TRichPrinter::SetOrientation(TPrinterOrientation orientation) {
    guardPrinting("Unable to change orientation while printing");
    try {
        printer().setOrientation(orientation == poLandscape ? Printer::Landscape : Printer::Portrait);
    } catch (const EPrinter&) {
        // No printer installed: nothing to set.
    }
}

QString TRichPrinter::Title() const {
    try {
        return printer().title();
    } catch (const EPrinter&) {
        // The title shown when there is no printer to ask.
        return QStringLiteral("<Unknown>");
    }
}

void TRichPrinter::SetTitle(const QString& title) {
    guardPrinting("Unable to change title while printing");
    try {
        printer().setTitle(title);
    } catch (const EPrinter&) {
    }
}

// ---- page setup options

void TRichPrinter::SetOptions_Dialog(TPageOptions options) {
    pageSetupFlags_ = 0;
    optionsDialog_ = options;
    // Disabling the margins wins over showing them. Example: poMargins together with
    // poDisableMargins gives PSD_DISABLEMARGINS alone, and poMargins is cleared from the options.
    if (optionsDialog_.testFlag(poDisableMargins)) {
        pageSetupFlags_ = PSD_DISABLEMARGINS;
        optionsDialog_.setFlag(poMargins, false);
    }
    if (optionsDialog_.testFlag(poMargins)) {
        pageSetupFlags_ |= PSD_MARGINS;
        optionsDialog_.setFlag(poDisableMargins, false);
    }
    if (optionsDialog_.testFlag(poDisableOrientation))
        pageSetupFlags_ |= PSD_DISABLEORIENTATION;
    if (optionsDialog_.testFlag(poDisablePaper))
        pageSetupFlags_ |= PSD_DISABLEPAPER;
    if (optionsDialog_.testFlag(poDisablePrinter))
        pageSetupFlags_ |= PSD_DISABLEPRINTER;
}

// ---- the preview arrives with its own work

namespace {
TRichPrinter::PreviewHandler& previewHandler() {
    // Shared by every printer object; while no handler is set, Preview does nothing.
    static TRichPrinter::PreviewHandler handler = nullptr;
    return handler;
}
} // namespace

void TRichPrinter::setPreviewHandler(PreviewHandler handler) {
    previewHandler() = handler;
}

void TRichPrinter::Preview(TRichEdit* richEdit) {
    if (previewHandler())
        previewHandler()(*this, richEdit);
}

void registerPrintComponents() {
    // Registers the class under its name, so that a layout can create it.
    ComponentRegistry::instance().add<TRichPrinter>("TRichPrinter");
}
