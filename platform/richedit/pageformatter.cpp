#include "platform/richedit/pageformatter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace richedit {

namespace {

constexpr qreal kScreenDpi = 96.0;

// Lengths in the screen document are 96-dpi pixels. Qt's layout converts most of
// them for a device of another resolution (vertical spacing, tabs, tables, line
// heights, pictures) but not the horizontal paragraph indents: those we convert.
QTextBlockFormat scaledIndents(QTextBlockFormat format, qreal factor) {
    for (const auto property :
         {QTextFormat::BlockLeftMargin, QTextFormat::BlockRightMargin, QTextFormat::TextIndent})
        if (format.hasProperty(property))
            format.setProperty(property, format.doubleProperty(property) * factor);
    return format;
}

void scaleIndents(QTextDocument* document, qreal factor) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const QTextBlockFormat scaled = scaledIndents(format, factor);
        if (scaled != format)
            QTextCursor(block).setBlockFormat(scaled);
    }
}

// Copies the blocks and tables of a frame (or table cell) to the cursor. The
// cursor's block is fresh (empty, to be written into) when fresh is set.
// Returns false on a frame that is not a table: the caller then clones instead.
bool copyFrameContent(QTextFrame::iterator it, QTextCursor& cursor, bool fresh, bool cellStart,
                      qreal indentFactor) {
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table)
                return false;
            QTextTable* copy = cursor.insertTable(table->rows(), table->columns(), table->format());
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() == r && cell.column() == c &&
                        (cell.rowSpan() > 1 || cell.columnSpan() > 1))
                        copy->mergeCells(r, c, cell.rowSpan(), cell.columnSpan());
                }
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    QTextTableCell target = copy->cellAt(r, c);
                    target.setFormat(cell.format());
                    QTextCursor cellCursor = target.firstCursorPosition();
                    if (!copyFrameContent(cell.begin(), cellCursor, true, true, indentFactor))
                        return false;
                }
            cursor = copy->lastCursorPosition();
            cursor.movePosition(QTextCursor::NextBlock);
            fresh = true;
            cellStart = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat blockFormat = scaledIndents(block.blockFormat(), indentFactor);
        if (!fresh) {
            cursor.insertBlock(blockFormat, block.charFormat());
        } else {
            cursor.setBlockFormat(blockFormat);
            if (!cellStart) // a cell's first block carries the cell's format, set with the cell
                cursor.setBlockCharFormat(block.charFormat());
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            cursor.insertText(fragment.fragment().text(), fragment.fragment().charFormat());
        fresh = false;
        cellStart = false;
    }
    return true;
}

// The document-wide settings of the source.
void copySettings(const QTextDocument& source, QTextDocument* copy) {
    copy->setUndoRedoEnabled(false);
    copy->setDefaultFont(source.defaultFont());
    copy->setDefaultTextOption(source.defaultTextOption());
    copy->setDocumentMargin(source.documentMargin());
    copy->setIndentWidth(source.indentWidth());
    copy->setUseDesignMetrics(source.useDesignMetrics());
    copy->rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
}

// Copies the source's content into an empty document in one pass (Qt's own
// clone copies everything twice), in one edit: a layout already set up for the
// device then lays it out once. False when the source holds frames other than
// tables, leaving the copy to be thrown away.
bool copyContent(const QTextDocument& source, QTextDocument* copy, qreal indentFactor) {
    // Pictures: the resources the image formats name.
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                copy->addResource(QTextDocument::ImageResource, name,
                                  source.resource(QTextDocument::ImageResource, name));
            }
        }
    QTextCursor cursor(copy);
    cursor.beginEditBlock();
    const bool copied = copyFrameContent(source.rootFrame()->begin(), cursor, true, false, indentFactor);
    cursor.endEditBlock();
    return copied;
}

} // namespace

PageFormatter::PageFormatter(const QTextDocument* source) : source_(source) {}
PageFormatter::~PageFormatter() = default;

void PageFormatter::release() {
    document_.reset();
    lines_.clear();
    pages_.clear();
    dpiX_ = dpiY_ = 0;
    pageSize_ = QSizeF();
    lastReturned_ = lastReturnedPage_ = -1;
}

void PageFormatter::layOut(int dpiX, int dpiY, QSizeF pageSize) {
    release();
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    pageSize_ = pageSize;
    measuringDevice_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    measuringDevice_.setDotsPerMeterX(qRound(dpiX / 0.0254));
    measuringDevice_.setDotsPerMeterY(qRound(dpiY / 0.0254));
    const qreal indentFactor = dpiX / kScreenDpi;
    // Settings for the device first, then the content: Qt lays the text out once.
    const auto setUp = [&](QTextDocument* document) {
        QTextOption option = document->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
        QFont font = document->defaultFont();
        if (font.pixelSize() > 0)
            font.setPointSizeF(font.pixelSize() * 72.0 / kScreenDpi); // screen pixels, not device pixels
        document->setDefaultFont(font);
        document->setDocumentMargin(0);
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        layout->setPaintDevice(&measuringDevice_);
        // Qt's paginated layout moves a line that does not fit, and a paragraph that
        // asks for a page break, to the top of the next page.
        document->setPageSize(pageSize);
        return layout;
    };
    document_ = std::make_unique<QTextDocument>();
    copySettings(*source_, document_.get());
    QAbstractTextDocumentLayout* layout = setUp(document_.get());
    if (!copyContent(*source_, document_.get(), indentFactor)) {
        document_.reset(source_->clone());
        document_->setUndoRedoEnabled(false);
        scaleIndents(document_.get(), indentFactor);
        layout = setUp(document_.get());
    }
    layout->documentSize(); // lays the whole text out

    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* blockLayout = block.layout();
        if (!blockLayout || blockLayout->lineCount() == 0)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        const qreal origin = rect.top() - blockLayout->boundingRect().top();
        for (int i = 0; i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            const qreal top = origin + line.y();
            lines_.push_back(Line{block.position() + line.textStart(), top, top + line.height(), 0});
        }
    }
    cutPages(pageSize.height());
}

void PageFormatter::cutPages(qreal pageHeight) {
    constexpr qreal kSlack = 0.5; // rounding in the layout
    // Lines by the layout's page: the page their upper part is on. Only pages with
    // lines are kept, so a tiny page height costs no more than the lines do.
    std::vector<std::pair<qint64, size_t>> byLayoutPage;
    byLayoutPage.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const qreal height = line.bottom - line.top;
        const qreal page = std::floor((line.top + std::min(height, pageHeight) / 2) / pageHeight);
        byLayoutPage.emplace_back(qint64(std::clamp<qreal>(page, 0, 1e12)), i);
    }
    std::stable_sort(byLayoutPage.begin(), byLayoutPage.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The layout leaves a line taller than a page where it starts; such a line
    // gets a page of its own, from its top, and is clipped to it.
    std::vector<int> minPosition;
    std::vector<size_t> onPage;
    for (size_t group = 0; group < byLayoutPage.size();) {
        const qint64 layoutPage = byLayoutPage[group].first;
        onPage.clear();
        for (; group < byLayoutPage.size() && byLayoutPage[group].first == layoutPage; ++group)
            onPage.push_back(byLayoutPage[group].second);
        const qreal pageTop = layoutPage * pageHeight;
        qreal splitAt = std::numeric_limits<qreal>::max();
        for (size_t i : onPage) {
            const Line& line = lines_[i];
            if (line.bottom - line.top > pageHeight + kSlack && line.top > pageTop + kSlack)
                splitAt = std::min(splitAt, line.top);
        }
        const bool split = splitAt != std::numeric_limits<qreal>::max();
        bool hasUpper = false;
        for (size_t i : onPage)
            hasUpper |= !split || lines_[i].top < splitAt;
        const int upper = int(pages_.size());
        if (hasUpper) {
            pages_.push_back(Page{INT_MAX, pageTop, pageTop, split ? splitAt : pageTop + pageHeight});
            minPosition.push_back(INT_MAX);
        }
        const int lower = int(pages_.size());
        if (split) {
            pages_.push_back(Page{INT_MAX, splitAt, splitAt, splitAt + pageHeight});
            minPosition.push_back(INT_MAX);
        }
        for (size_t i : onPage) {
            Line& line = lines_[i];
            line.page = split && line.top >= splitAt ? lower : upper;
            minPosition[size_t(line.page)] = std::min(minPosition[size_t(line.page)], line.position);
        }
    }
    // A page starts at its smallest position or a later page's, whichever is smaller
    // (table cells side by side are not in position order).
    int start = INT_MAX;
    for (size_t i = pages_.size(); i-- > 0;)
        pages_[i].start = start = std::min(start, minPosition[i]);
    // What an oversized line spills below its page is not drawn again on the next.
    std::vector<qreal> lowestBottom(pages_.size(), 0),
        highestTop(pages_.size(), std::numeric_limits<qreal>::max());
    for (const Line& line : lines_) {
        lowestBottom[size_t(line.page)] = std::max(lowestBottom[size_t(line.page)], line.bottom);
        highestTop[size_t(line.page)] = std::min(highestTop[size_t(line.page)], line.top);
    }
    qreal overhang = 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i].clipTop = std::max(pages_[i].clipTop, std::min(overhang, highestTop[i]));
        overhang = std::max(overhang, lowestBottom[i]);
    }
    // A line of the next page that starts inside this page's strip (the layout
    // lets a line straddle the strip's end) is not drawn here, not even in part.
    for (const Line& line : lines_) {
        const size_t p = size_t(line.page);
        if (p > 0 && line.top > pages_[p - 1].clipTop && line.top < pages_[p - 1].clipBottom)
            pages_[p - 1].clipBottom = line.top;
    }
}

const PageFormatter::Line& PageFormatter::lineAt(int position) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), position,
                               [](int p, const Line& line) { return p < line.position; });
    if (it != lines_.begin())
        --it;
    return *it;
}

int PageFormatter::format(const Request& request, bool render) {
    const int length = std::max(0, source_->characterCount() - 1);
    const int end = request.endPosition < 0 ? length : std::min(request.endPosition, length);
    const int first = std::clamp(request.firstPosition, 0, length);
    const int dpiX = request.dpiX > 0 ? request.dpiX : 600, dpiY = request.dpiY > 0 ? request.dpiY : 600;
    const QRectF rect(
        request.rectTwips.left() * qreal(dpiX) / 1440, request.rectTwips.top() * qreal(dpiY) / 1440,
        request.rectTwips.width() * qreal(dpiX) / 1440, request.rectTwips.height() * qreal(dpiY) / 1440);
    if (first >= end)
        return end;
    // Smaller than a pixel: nothing can be placed, but the caller must still get to the end.
    const QSizeF pageSize(std::max<qreal>(rect.width(), 1), std::max<qreal>(rect.height(), 1));
    if (!document_ || dpiX != dpiX_ || dpiY != dpiY_ || pageSize != pageSize_)
        layOut(dpiX, dpiY, pageSize);
    if (lines_.empty() || pages_.empty())
        return end;

    // The page after the one we just reported is the next page even where
    // positions are not in page order.
    const size_t page = first == lastReturned_ && lastReturnedPage_ >= 0 ? size_t(lastReturnedPage_)
                                                                         : size_t(lineAt(first).page);
    size_t next = page + 1;
    while (next < pages_.size() && pages_[next].start <= first)
        ++next; // every round must move on
    const int result = next < pages_.size() ? std::min(pages_[next].start, end) : end;
    lastReturned_ = result;
    lastReturnedPage_ = next < pages_.size() ? int(next) : -1;

    if (render && request.painter) {
        const Page& p = pages_[page];
        qreal clipTop = p.clipTop, clipBottom = p.clipBottom;
        if (first > p.start)
            clipTop = std::max(clipTop, lineAt(first).top); // a start inside the page
        if (end < length) {
            const auto it =
                std::lower_bound(lines_.begin(), lines_.end(), end,
                                 [](const Line& line, int position) { return line.position < position; });
            if (it != lines_.end() && size_t(it->page) == page)
                clipBottom = std::min(clipBottom, it->top);
        }
        if (clipBottom > clipTop) {
            QPainter* painter = request.painter;
            painter->save();
            painter->setClipRect(rect, Qt::IntersectClip);
            painter->translate(rect.left(), rect.top() - p.origin);
            QAbstractTextDocumentLayout::PaintContext context;
            // Half a pixel short of the next page's first line: the layout draws a line
            // whose top touches the clip's bottom edge, and a PDF keeps clipped text.
            context.clip = QRectF(0, clipTop, pageSize.width(), clipBottom - clipTop - 0.5);
            context.palette.setColor(QPalette::Text, Qt::black);
            painter->setClipRect(context.clip, Qt::IntersectClip);
            document_->documentLayout()->draw(painter, context);
            painter->restore();
        }
    }
    return result;
}

} // namespace richedit
