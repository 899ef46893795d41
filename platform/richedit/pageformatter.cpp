#include "platform/richedit/pageformatter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace richedit {

namespace {

constexpr qreal kScreenDpi = 96.0;

// Lengths in the screen document are 96-dpi pixels; a layout for another device
// needs them in that device's pixels. Fonts (points) and pictures scale by themselves.
void scaleBlockFormats(QTextDocument* document, qreal sx, qreal sy) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        bool changed = false;
        const auto scale = [&](QTextFormat::Property property, qreal factor) {
            if (!f.hasProperty(property)) return;
            f.setProperty(property, f.doubleProperty(property) * factor);
            changed = true;
        };
        scale(QTextFormat::BlockLeftMargin, sx);
        scale(QTextFormat::BlockRightMargin, sx);
        scale(QTextFormat::TextIndent, sx);
        scale(QTextFormat::BlockTopMargin, sy);
        scale(QTextFormat::BlockBottomMargin, sy);
        if (f.hasProperty(QTextFormat::LineHeight) &&
            (f.lineHeightType() == QTextBlockFormat::FixedHeight || f.lineHeightType() == QTextBlockFormat::MinimumHeight))
            scale(QTextFormat::LineHeight, sy);
        if (f.hasProperty(QTextFormat::TabPositions)) {
            QList<QTextOption::Tab> tabs = f.tabPositions();
            for (QTextOption::Tab& tab : tabs) tab.position *= sx;
            f.setTabPositions(tabs);
            changed = true;
        }
        if (changed) QTextCursor(block).setBlockFormat(f);
    }
}

void scaleTables(QTextFrame* frame, qreal sx, qreal sy) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat f = table->format();
            QList<QTextLength> widths = f.columnWidthConstraints();
            for (QTextLength& width : widths)
                if (width.type() == QTextLength::FixedLength) width = QTextLength(QTextLength::FixedLength, width.rawValue() * sx);
            f.setColumnWidthConstraints(widths);
            f.setCellPadding(f.cellPadding() * sx);
            f.setCellSpacing(f.cellSpacing() * sx);
            f.setBorder(f.border() * sy);
            f.setLeftMargin(f.leftMargin() * sx);
            f.setRightMargin(f.rightMargin() * sx);
            f.setTopMargin(f.topMargin() * sy);
            f.setBottomMargin(f.bottomMargin() * sy);
            table->setFormat(f);
        }
        scaleTables(child, sx, sy);
    }
}

}  // namespace

PageFormatter::PageFormatter(const QTextDocument* source) : source_(source) {}
PageFormatter::~PageFormatter() = default;

void PageFormatter::release() {
    document_.reset();
    lines_.clear();
    pageStarts_.clear();
    pageNumbers_.clear();
    overhangBottom_.clear();
    dpiX_ = dpiY_ = 0;
    pageSize_ = QSizeF();
    lastReturned_ = lastReturnedPage_ = -1;
}

void PageFormatter::layOut(int dpiX, int dpiY, QSizeF pageSize) {
    release();
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    pageSize_ = pageSize;
    document_.reset(source_->clone());
    document_->setUndoRedoEnabled(false);
    const qreal sx = dpiX / kScreenDpi, sy = dpiY / kScreenDpi;
    scaleBlockFormats(document_.get(), sx, sy);
    scaleTables(document_->rootFrame(), sx, sy);
    QTextOption option = document_->defaultTextOption();
    option.setTabStopDistance(option.tabStopDistance() * sx);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_->setDefaultTextOption(option);
    QFont font = document_->defaultFont();
    if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / kScreenDpi);  // screen pixels, not device pixels
    document_->setDefaultFont(font);
    document_->setDocumentMargin(0);

    measuringDevice_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    measuringDevice_.setDotsPerMeterX(qRound(dpiX / 0.0254));
    measuringDevice_.setDotsPerMeterY(qRound(dpiY / 0.0254));
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    layout->setPaintDevice(&measuringDevice_);
    document_->setPageSize(pageSize);
    layout->documentSize();  // lays the whole text out

    const qreal pageHeight = pageSize.height();
    int pages = 0;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* blockLayout = block.layout();
        if (!blockLayout || blockLayout->lineCount() == 0) continue;
        const QRectF rect = layout->blockBoundingRect(block);
        const qreal origin = rect.top() - blockLayout->boundingRect().top();
        for (int i = 0; i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            const qreal top = origin + line.y();
            const qreal height = line.height();
            // A line belongs to the page its upper part is on (robust to rounding at page edges).
            const int page = int(std::floor((top + std::min(height, pageHeight) / 2) / pageHeight));
            lines_.push_back(Line{block.position() + line.textStart(), top, top + height, std::max(0, page)});
            pages = std::max(pages, lines_.back().page + 1);
        }
    }
    // Pages in layout order that hold at least one line start.
    std::vector<int> minPosition(size_t(pages), INT_MAX);
    std::vector<qreal> maxBottom(size_t(pages), 0);
    for (const Line& line : lines_) {
        minPosition[size_t(line.page)] = std::min(minPosition[size_t(line.page)], line.position);
        maxBottom[size_t(line.page)] = std::max(maxBottom[size_t(line.page)], line.bottom);
    }
    int suffixMin = INT_MAX;
    std::vector<int> startFrom(static_cast<size_t>(pages));
    for (int page = pages - 1; page >= 0; --page) startFrom[size_t(page)] = suffixMin = std::min(suffixMin, minPosition[size_t(page)]);
    qreal overhang = 0;
    for (int page = 0; page < pages; ++page) {
        if (minPosition[size_t(page)] != INT_MAX) {
            pageNumbers_.push_back(page);
            pageStarts_.push_back(startFrom[size_t(page)]);
            overhangBottom_.push_back(overhang);
        }
        overhang = std::max(overhang, maxBottom[size_t(page)]);
    }
}

int PageFormatter::pageOf(int position) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), position,
                               [](int p, const Line& line) { return p < line.position; });
    if (it != lines_.begin()) --it;
    return it->page;
}

int PageFormatter::format(const Request& request, bool render) {
    const int length = std::max(0, source_->characterCount() - 1);
    const int end = request.endPosition < 0 ? length : std::min(request.endPosition, length);
    const int first = std::clamp(request.firstPosition, 0, length);
    const int dpiX = request.dpiX > 0 ? request.dpiX : 600, dpiY = request.dpiY > 0 ? request.dpiY : 600;
    const QRectF rect(request.rectTwips.left() * qreal(dpiX) / 1440, request.rectTwips.top() * qreal(dpiY) / 1440,
                      request.rectTwips.width() * qreal(dpiX) / 1440, request.rectTwips.height() * qreal(dpiY) / 1440);
    if (first >= end) return end;
    // Smaller than a pixel: nothing can be placed, but the caller must still get to the end.
    const QSizeF pageSize(std::max<qreal>(rect.width(), 1), std::max<qreal>(rect.height(), 1));
    if (!document_ || dpiX != dpiX_ || dpiY != dpiY_ || pageSize != pageSize_) layOut(dpiX, dpiY, pageSize);
    if (lines_.empty() || pageNumbers_.empty()) return end;

    size_t entry;
    if (first == lastReturned_ && lastReturnedPage_ >= 0) {
        entry = size_t(lastReturnedPage_);
    } else {
        const int page = pageOf(first);
        entry = size_t(std::lower_bound(pageNumbers_.begin(), pageNumbers_.end(), page) - pageNumbers_.begin());
        if (entry >= pageNumbers_.size()) entry = pageNumbers_.size() - 1;
    }
    size_t next = entry + 1;
    while (next < pageStarts_.size() && pageStarts_[next] <= first) ++next;  // every round must move on
    const int result = next < pageStarts_.size() ? std::min(pageStarts_[next], end) : end;
    lastReturned_ = result;
    lastReturnedPage_ = next < pageStarts_.size() ? int(next) : -1;

    if (render && request.painter) {
        const int page = pageNumbers_[entry];
        const qreal pageTop = page * pageSize.height();
        qreal clipTop = std::max(pageTop, overhangBottom_[entry]);
        qreal clipBottom = pageTop + pageSize.height();
        if (first > pageStarts_[entry]) {  // a start inside the page: draw from its line on
            const auto it = std::upper_bound(lines_.begin(), lines_.end(), first,
                                             [](int p, const Line& line) { return p < line.position; });
            clipTop = std::max(clipTop, std::prev(it)->top);
        }
        if (end < length) {
            const auto it = std::lower_bound(lines_.begin(), lines_.end(), end,
                                             [](const Line& line, int p) { return line.position < p; });
            if (it != lines_.end() && it->page == page) clipBottom = std::min(clipBottom, it->top);
        }
        if (clipBottom > clipTop) {
            QPainter* painter = request.painter;
            painter->save();
            painter->setClipRect(rect, Qt::IntersectClip);
            painter->translate(rect.left(), rect.top() - pageTop);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, clipTop, pageSize.width(), clipBottom - clipTop);
            context.palette.setColor(QPalette::Text, Qt::black);
            painter->setClipRect(context.clip, Qt::IntersectClip);
            document_->documentLayout()->draw(painter, context);
            painter->restore();
        }
    }
    return result;
}

}  // namespace richedit
