// Page formatting of a rich-text document for a target device: lays the text out
// at the device's resolution into a page rectangle, cuts it into pages after the
// last whole line that fits, and draws one page at a time. The layout is kept
// between calls until released or until the page geometry changes.
#pragma once

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace richedit {

class PageFormatter {
public:
    struct Request {
        QPainter* painter = nullptr;
        int dpiX = 600, dpiY = 600;
        QRect rectTwips;
        int firstPosition = 0; // document positions
        int endPosition = -1;  // exclusive; -1: the end of the text
    };

    explicit PageFormatter(const QTextDocument* source);
    ~PageFormatter();

    // Lays out (or reuses the layout), draws the page that holds firstPosition when
    // render is set, and returns the document position of the first character not on
    // that page, or the end position when everything up to it was placed.
    int format(const Request& request, bool render);
    void release();

    // For tests and benchmarks: the number of pages the current layout has.
    int pageCount() const { return int(pages_.size()); }
    // For tests: the copy of the document that is laid out for the device.
    const QTextDocument* laidOutDocument() const { return document_.get(); }

private:
    struct Line {
        int position; // document position of the line's first character
        qreal top, bottom;
        int page; // index into pages_
    };
    // A page: the strip of the layout from origin to origin + page height, drawn
    // between clipTop and clipBottom.
    struct Page {
        int start; // smallest line position on this page or later ones
        qreal origin, clipTop, clipBottom;
    };
    void layOut(int dpiX, int dpiY, QSizeF pageSize);
    void cutPages(qreal pageHeight);
    const Line& lineAt(int position) const;

    const QTextDocument* source_;
    std::unique_ptr<QTextDocument> document_;
    QImage measuringDevice_;
    int dpiX_ = 0, dpiY_ = 0;
    QSizeF pageSize_;
    std::vector<Line> lines_; // in document order
    std::vector<Page> pages_;
    int lastReturned_ = -1, lastReturnedPage_ = -1;
};

} // namespace richedit
