// One run of the print engine: the text cut into pages by the viewer's page
// formatting, each page with its header, logo, footer and border lines, the
// progress window reporting it, onto the printer or into preview pages.
#include "print/richprint.h"

#include "platform/graphics.h"
#include "platform/label.h"
#include "platform/printer.h"
#include "platform/richedit/trichedit.h"
#include "print/previewsink.h"
#include "print/progressdialog.h"

#include <QPainter>
#include <cmath>

namespace {
Printer& printer() {
    return Printer::instance();
}

// Halves to even, as every rounding of the engine.
int roundEven(double v) {
    return int(std::nearbyint(v));
}
} // namespace

// Printing and preview share this path; previewRun_ and surface_ choose where the pages go.
void TRichPrinter::PrintRichText(TRichEdit* richEdit, int firstPageNumber) {
    richEdit_ = richEdit;
    firstPageNumber_ = firstPageNumber;
    try {
        BeginDoc();
        TRichEdit::FormatRangeRequest range = FormatRangeFor();
        const int n = richEdit->TextLength();
        range.lastChar = -1;
        richEdit->ReleaseFormatCache();
        // FormatRange lays out text from firstChar onto the current page and returns the index of
        // the first character that did not fit, or -1.
        int p = 0;
        int first = 0;
        do {
            first = p;
            range.firstChar = p;
            p = richEdit->FormatRange(range, true);
            // A new page comes only when text is left over. The range is rebuilt after NewPage
            // because a preview page brings a new canvas and painter.
            if (p < n && p != -1) {
                NewPage();
                range = FormatRangeFor();
                range.firstChar = p;
            }
        } while (p < n && p != -1 && p > first);
        richEdit->ReleaseFormatCache();
    } catch (...) {
        // Nothing half-made goes out: the job is aborted, the window closed,
        // the preview left, and the error goes on to the caller.
        AbortDoc();
        throw;
    }
    EndDoc();
}

void TRichPrinter::BeginDoc() {
    // Stored margins are loaded before the document starts, because once the printer is printing
    // the setters refuse changes.
    if (saveMargins_)
        LoadSettings();
    emit OnBeginDoc(this);
    try {
        if (!previewRun_) {
            printer().setTitle(Title());
            printer().beginDoc();
        }
        // Setting the font while the job is open binds it to the job's canvas and recomputes
        // lineHeight_ from that canvas's metrics.
        SetHeaderFooterFont(HeaderFooterFont(), HeaderFooterFontColor());
    } catch (const EInOutError& e) {
        throw ELinePrinter(e.message());
    } catch (const EPrinter&) {
        throw ELinePrinter(QStringLiteral("Not be able to start the printing."));
    }
    ShowStatus(previewRun_ ? QStringLiteral("Preparing to Print Preview")
                           : QStringLiteral("Preparing to Print"));
    lineCounter_ = 0;
    // The first page carries firstPageNumber_, and each later page adds one to it in NewPage.
    pageNumber_ = firstPageNumber_;
    // The first page's header, footer and borders are drawn here, before any text.
    StartPage();
}

int TRichPrinter::NewPage() {
    if (!previewRun_) {
        try {
            printer().newPage();
        } catch (const EInOutError&) {
            throw ELinePrinter(QStringLiteral("Not be able to print a new page."));
        } catch (const EPrinter&) {
            throw ELinePrinter(QStringLiteral("Not be able to print a new page."));
        }
    }
    // The number goes up only after the printer has accepted the new page; if that fails, the
    // count is left as it was.
    ++pageNumber_;
    // In preview the finished page is stored and shown, and surface_ moves to the next recording,
    // so all later drawing goes there.
    if (previewRun_ && previewSink_) {
        previewSink_->EndPage();
        previewSink_->Refresh();
        surface_ = previewSink_->BeginPageRecording();
    }
    StartPage();
    return pageNumber_;
}

QRect TRichPrinter::LogoRect() const {
    const int lh = lineHeight_;
    // The vertical reference is half of what the top offset leaves after one line, plus that line.
    // Example: TopOffsetPx 300 and lh 50 give 125 + 50 = 175.
    const int y0 = int(std::floor((TopOffsetPx() - lh) / 2.0)) + lh;
    const int x0 = LeftOffsetPx();
    const double w = AreaWidthPx(), h = AreaHeightPx();
    // Logo lengths are a share of the physical sheet, mapped onto the text area. Example: 25 mm of
    // a 210 mm sheet across a 4000 px area gives 476 px.
    const int left = x0 + roundEven(logoLeft_ / PhysicalPageWidth() * w);
    const int top = y0 + roundEven(logoTop_ / PhysicalPageHeight() * h);
    const int right = left + roundEven(logoWidth_ / PhysicalPageWidth() * w);
    const int bottom = top + roundEven(logoHeight_ / PhysicalPageHeight() * h);
    // The corner points are inclusive, so the rectangle is exactly right-left wide and bottom-top
    // high.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TRichPrinter::BorderLines TRichPrinter::BorderLinesPx() const {
    BorderLines lines;
    const int L = LeftOffsetPx(), T = TopOffsetPx(), W = AreaWidthPx(), H = AreaHeightPx();
    int ry = 600, rx = 600;
    try {
        ry = surface().resolutionY();
        rx = surface().resolutionX();
    } catch (const EPrinter&) {
    }
    // Integer division gives 2 px at 600 dpi, 4 px at 1200 dpi and 0 px below 600 dpi, where 0
    // means the device's thinnest line.
    lines.horizontalPen = (ry / 600) * 2;
    lines.verticalPen = (rx / 600) * 2;
    // The lines run borderOffset_ outside the text area, and the bottom one twice that far below
    // it.
    const int by = ToDeviceY(borderOffset_), bx = ToDeviceX(borderOffset_);
    lines.top = QLine(L - by, T - by, L + W + by, T - by);
    lines.bottom = QLine(L - by, T + H + 2 * by, L + W + by, T + H + 2 * by);
    lines.left = QLine(L - bx, T - bx, L - bx, T + H + 2 * bx);
    lines.right = QLine(L + W + bx, T - bx, L + W + bx, T + H + 2 * bx);
    return lines;
}

void TRichPrinter::StartPage() {
    ShowStatus(QString::fromUtf8("Právě se tiskne"));
    // The logo is drawn only together with a header; an empty header leaves out both.
    if (!header_.isEmpty()) {
        // The surface's font and colour are applied again on each page, which keeps a white colour
        // turned to black and lineHeight_ up to date for LogoRect.
        SetHeaderFooterFont(HeaderFooterFont(), HeaderFooterFontColor());
        PrintFormattedLine(headerFormat_, header_, HeaderRow());
        if (!bitmapLogo_.isNull()) {
            try {
                if (QPainter* p = surface().painter()) {
                    const QRect r = LogoRect();
                    drawFocusRect(*p, r);
                    p->drawPixmap(r, bitmapLogo_);
                }
            } catch (const EPrinter&) {
                // The page goes on without its logo.
            }
        }
    }
    if (!footer_.isEmpty()) {
        SetHeaderFooterFont(HeaderFooterFont(), HeaderFooterFontColor());
        PrintFormattedLine(footerFormat_, footer_, FooterRow());
    }
    lineX_ = lineY_ = 0;
    lineCounter_ = 0;
    // Handlers of OnNewPage run after the header and footer are drawn and before the border lines.
    emit OnNewPage(this);
    // No border flag set means there are no lines to draw and no painter is needed.
    if (pageBorders_ == TPageBorders())
        return;
    try {
        QPainter* p = surface().painter();
        if (!p)
            return;
        const BorderLines lines = BorderLinesPx();
        // The painter state is saved, so the border pens do not carry over into the text drawn
        // next.
        p->save();
        auto draw = [&](TPageBorderStyle which, const QLine& line, int width) {
            if (!pageBorders_.testFlag(which))
                return;
            QPen pen(Qt::black);
            pen.setWidth(width); // 0: the device's thinnest line
            pen.setCapStyle(Qt::FlatCap);
            p->setPen(pen);
            p->drawLine(line);
        };
        draw(pbTop, lines.top, lines.horizontalPen);
        draw(pbBottom, lines.bottom, lines.horizontalPen);
        draw(pbLeft, lines.left, lines.verticalPen);
        draw(pbRight, lines.right, lines.verticalPen);
        p->restore();
    } catch (const EPrinter&) {
        // The page goes on without its border lines.
    }
}

void TRichPrinter::EndDoc() {
    ShowStatus(previewRun_ ? QStringLiteral("Finished Preparing Preview")
                           : QStringLiteral("Finished Printing"));
    std::exception_ptr failure;
    if (!previewRun_) {
        try {
            printer().endDoc();
        } catch (const EInOutError&) {
            failure =
                std::make_exception_ptr(ELinePrinter(QStringLiteral("Not be able to print to a file.")));
        } catch (const EPrinter&) {
            failure =
                std::make_exception_ptr(ELinePrinter(QStringLiteral("Not be able to end the printing.")));
        }
    }
    // The hand-off to the preview, the window and the event happen whatever ending the job did.
    if (previewRun_) {
        if (previewSink_) {
            previewSink_->EndPage();
            previewSink_->Refresh();
        }
        // The preview mode lasts for a single run, and a null surface_ sends the next drawing back
        // to the printer's canvas.
        previewRun_ = false;
        surface_ = nullptr;
    }
    // Passing no status closes the progress window.
    ShowStatus(std::nullopt);
    emit OnEndDoc(this);
    if (failure)
        std::rethrow_exception(failure);
}

void TRichPrinter::AbortDoc() {
    // The abort goes to the printer only when a job is really open; in preview there is nothing to
    // abort.
    if (!previewRun_ && printer().printing())
        printer().abort();
    previewRun_ = false;
    surface_ = nullptr;
    emit OnAbortDoc(this);
    closeProgress();
}

void TRichPrinter::ShowStatus(const std::optional<QString>& status) {
    // The window is shown only when progress is wanted and a print or preview is running; any
    // other call closes it.
    if (showProgress_ && status && (printer().printing() || previewRun_)) {
        // The window is made on first use, and closeProgress() deletes it again.
        if (!progress_)
            progress_ = new TRichPrntProgDlg();
        if (!progress_->isVisible())
            progress_->show();
        if (status)
            progress_->lblStatus->SetCaption(*status);
        progress_->lblTitle->SetCaption(Title());
        progress_->lblPageNumber->SetCaption(QString::number(pageNumber_));
        progress_->RepaintNow();
        return;
    }
    closeProgress();
}

void TRichPrinter::closeProgress() {
    if (!progress_)
        return;
    progress_->hide();
    delete progress_;
    progress_ = nullptr;
}

TRichEdit::FormatRangeRequest TRichPrinter::FormatRangeFor() const {
    TRichEdit::FormatRangeRequest r;
    int rx = 600, ry = 600;
    try {
        rx = printer().resolutionX();
        ry = printer().resolutionY();
    } catch (const EPrinter&) {
    }
    const int L = LeftOffsetPx(), T = TopOffsetPx(), W = AreaWidthPx(), H = AreaHeightPx();
    // 1440 twips make an inch. Example: 591 px at 600 dpi gives 1418 twips. The qint64 keeps the
    // product from overflowing.
    const int left = int(qint64(L) * 1440 / rx), top = int(qint64(T) * 1440 / ry);
    const int right = int(qint64(L + W) * 1440 / rx), bottom = int(qint64(T + H) * 1440 / ry);
    r.rectTwips = QRect(left, top, right - left, bottom - top);
    r.targetDpiX = rx;
    r.targetDpiY = ry;
    try {
        r.painter = surface().painter();
    } catch (const EPrinter&) {
        r.painter = nullptr;
    }
    return r;
}
