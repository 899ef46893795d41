#include "platform/richedit/trichedit.h"

#include "platform/exceptions.h"
#include "platform/menuitems.h"
#include "platform/richedit/pageformatter.h"
#include "platform/richedit/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

// Reads a document file whole; the errors are the ones the viewer's callers expect.
QByteArray readDocumentFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(fileName);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EOutOfResources(QStringLiteral("Failed to Load Stream"));
    return bytes;
}

QTextDocument* readDocument(const QByteArray& bytes, const QFont& defaultFont, QObject* parent) {
    auto* document = new QTextDocument(parent);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(defaultFont);
    try {
        readRtfOrPlainText(bytes, document);
    } catch (const std::bad_alloc&) {
        delete document;
        throw EOutOfResources(QStringLiteral("Failed to Load Stream"));
    }
    return document;
}

} // namespace

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent), TControl(this) {
    setDefaultColor(clWindow);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    SetReadOnly(true);
    SetScrollBars(ssBoth);
    SetWordWrap(true);
    applySelectionPalette();
    viewport()->setMouseTracking(true); // the pointer changes over links
    auto* document = new QTextDocument(this);
    document->setDefaultFont(font());
    replaceDocument(document);
}

TRichEdit::~TRichEdit() {
    // The documents go with the widget's children, after zoomDevice_.
    if (document())
        document()->documentLayout()->setPaintDevice(nullptr);
}

void TRichEdit::SetReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    // Read-only still lets the reader select with the keyboard, as in any document viewer.
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TRichEdit::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::SetWordWrap(bool wrap) {
    setLineWrapMode(wrap ? WidgetWidth : NoWrap);
}

void TRichEdit::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    applySelectionPalette();
}

void TRichEdit::applySelectionPalette() {
    QPalette p = palette();
    if (hideSelection_) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
    }
    if (p != palette())
        setPalette(p);
}

void TRichEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applySelectionPalette(); // settles: the second pass changes nothing
}

QStringList TRichEdit::Lines() const {
    if (appendIntoFirstLine_ && TextLength() == 0)
        return {};
    return Text().split(QStringLiteral("\r\n"));
}

void TRichEdit::SetLines(const QStringList& lines) {
    Clear();
    for (const QString& line : lines)
        AppendLine(line);
}

void TRichEdit::LoadFromFile(const QString& fileName) {
    LoadFromBytes(readDocumentFile(fileName));
}

void TRichEdit::LoadFromBytes(const QByteArray& bytes) {
    replaceDocument(readDocument(bytes, font(), this));
    appendIntoFirstLine_ = document()->isEmpty();
}

void TRichEdit::Clear() {
    auto* document = new QTextDocument(this);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font());
    replaceDocument(document);
    appendIntoFirstLine_ = true;
}

void TRichEdit::AppendLine(const QString& line) {
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!appendIntoFirstLine_)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(text, QTextCharFormat());
    appendIntoFirstLine_ = false;
}

void TRichEdit::replaceDocument(QTextDocument* document) {
    const QPointer<QTextDocument> old = this->document(); // Qt deletes the one it created itself
    if (old && zoom_ != 100)
        old->documentLayout()->setPaintDevice(nullptr); // it may outlive its time here
    formatter_.reset();
    setDocument(document);
    if (old && old != document && old->parent() == this)
        delete old;
    connect(document, &QTextDocument::contentsChanged, this, &TRichEdit::contentChanged);
    if (zoom_ != 100)
        applyZoom();
    contentChanged();
    // Qt lays a long text out only as far as it is shown; what it measured on
    // the way (wide tables before the vertical scroll bar came) can leave a
    // sideways scroll range the whole layout does not need. Once the first
    // picture is up, finish the layout and let the scroll bars follow it.
    QTimer::singleShot(0, this, [this, doc = QPointer<QTextDocument>(document)] {
        if (doc != this->document())
            return;
        doc->documentLayout()->documentSize();
        QResizeEvent settle(viewport()->size(), viewport()->size());
        QCoreApplication::sendEvent(this, &settle);
    });
}

void TRichEdit::contentChanged() {
    breaksValid_ = false;
    if (formatter_)
        formatter_->release();
    emit OnChange();
}

const richedit::LineBreakIndex& TRichEdit::breaks() const {
    if (!breaksValid_) {
        breaks_.rebuild(*document());
        breaksValid_ = true;
    }
    return breaks_;
}

QString TRichEdit::Text() const {
    return breaks().text();
}
int TRichEdit::TextLength() const {
    return breaks().textLength();
}

int TRichEdit::SelStart() const {
    return breaks().toTextIndex(textCursor().selectionStart());
}

int TRichEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return breaks().toTextIndex(cursor.selectionEnd()) - breaks().toTextIndex(cursor.selectionStart());
}

QString TRichEdit::SelText() const {
    const QTextCursor cursor = textCursor();
    return breaks().text(cursor.selectionStart(), cursor.selectionEnd());
}

void TRichEdit::SetSelection(int start, int length) {
    const int n = TextLength();
    const int from = std::clamp(start, 0, n);
    const int to = int(std::clamp<qint64>(qint64(from) + std::max(0, length), from, n));
    QTextCursor cursor(document());
    cursor.setPosition(breaks().toDocumentPosition(from));
    cursor.setPosition(breaks().toDocumentPosition(to), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TRichEdit::CopyToClipboard() {
    copy();
}

void TRichEdit::SelectAllText() {
    selectAll();
}

QPoint TRichEdit::PosFromChar(int index) const {
    QTextCursor cursor(document());
    cursor.setPosition(breaks().toDocumentPosition(index));
    return cursorRect(cursor).topLeft();
}

void TRichEdit::SetPopupMenu(TPopupMenu* menu) {
    popupMenu_ = menu;
}

void TRichEdit::mousePressEvent(QMouseEvent* event) {
    pressedLink_ = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    pressPos_ = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void TRichEdit::mouseMoveEvent(QMouseEvent* event) {
    // The pointer shows a hand over a link, as links look elsewhere.
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    if (overLink != overLink_) {
        overLink_ = overLink;
        viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    QTextEdit::mouseMoveEvent(event);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    const QString link = std::exchange(pressedLink_, QString());
    // A press and release on the same link without dragging is a click on it;
    // a drag that starts on a link selects text as anywhere else.
    if (event->button() == Qt::LeftButton && !link.isEmpty() &&
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance() &&
        anchorAt(event->position().toPoint()) == link)
        emit OnLinkClick(link);
}

void TRichEdit::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Enter with the caret or selection in a link follows it.
        QTextCursor at(document());
        at.setPosition(std::min(textCursor().selectionStart() + 1, document()->characterCount() - 1));
        const QString link = at.charFormat().anchorHref();
        if (!link.isEmpty()) {
            emit OnLinkClick(link);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

int TRichEdit::ZoomStep(int percent, int steps) {
    static constexpr int kSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    const int* const end = std::end(kSteps);
    percent = std::clamp(percent, int(kZoomMin), int(kZoomMax));
    while (steps > 0 && percent < kZoomMax) {
        percent = *std::upper_bound(std::begin(kSteps), end - 1, percent);
        --steps;
    }
    while (steps < 0 && percent > kZoomMin) {
        percent = *(std::lower_bound(std::begin(kSteps) + 1, end, percent) - 1);
        ++steps;
    }
    return std::clamp(percent, int(kZoomMin), int(kZoomMax));
}

void TRichEdit::SetZoom(int percent) {
    percent = std::clamp(percent, int(kZoomMin), int(kZoomMax));
    if (percent == zoom_)
        return;
    zoom_ = percent;
    applyZoom();
    emit OnZoomChange(zoom_);
}

void TRichEdit::applyZoom() {
    // The layout measures fonts, pictures and lengths for its paint device: a
    // device of a higher resolution makes everything larger on the screen.
    // Printing lays out its own copy for the printer, so it never sees this.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (zoom_ == 100) {
        layout->setPaintDevice(nullptr);
    } else {
        constexpr double kInchesPerMeter = 1 / 0.0254;
        const int dotsPerMeter = int(std::lround(96.0 * zoom_ / 100.0 * kInchesPerMeter));
        if (zoomDevice_.isNull())
            zoomDevice_ = QImage(1, 1, QImage::Format_RGB32);
        zoomDevice_.setDotsPerMeterX(dotsPerMeter);
        zoomDevice_.setDotsPerMeterY(dotsPerMeter);
        layout->setPaintDevice(&zoomDevice_);
    }
    // Lay out again with the new measures, keeping the selection in view.
    QFont font = document()->defaultFont();
    if (font.pixelSize() > 0) // pixel sizes would not follow the resolution
        font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    document()->setDefaultFont(font);
    document()->markContentsDirty(0, document()->characterCount());
    ensureCursorVisible();
}

void TRichEdit::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextEdit::wheelEvent(event);
        return;
    }
    // One notch (120) is one zoom step; touchpads send smaller parts.
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / 120;
    wheelAngle_ -= steps * 120;
    if (steps != 0)
        SetZoom(ZoomStep(zoom_, steps));
    event->accept();
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Only the owner's menu: the viewer offers no editing menu of its own.
    if (popupMenu_)
        popupMenu_->Popup(event->globalPos());
    event->accept();
}

// Qt's own plain text of a selection ends lines in LF and keeps the characters
// the document uses for its structure; what a user pastes is the viewer's text.
QMimeData* TRichEdit::createMimeDataFromSelection() const {
    // Qt's own mime data fills its plain text in late from the fragment: build ours outright.
    auto* data = new QMimeData;
    data->setHtml(QTextDocumentFragment(textCursor()).toHtml());
    data->setText(SelText());
    return data;
}

int TRichEdit::FormatRange(const FormatRangeRequest& request, bool render) {
    if (!formatter_)
        formatter_ = std::make_unique<richedit::PageFormatter>(document());
    richedit::PageFormatter::Request r;
    r.painter = request.painter;
    r.dpiX = request.targetDpiX;
    r.dpiY = request.targetDpiY;
    r.rectTwips = request.rectTwips;
    r.firstPosition = breaks().toDocumentPosition(request.firstChar);
    r.endPosition = request.lastChar < 0 ? -1 : breaks().toDocumentPosition(request.lastChar);
    return breaks().toTextIndex(formatter_->format(r, render));
}

void TRichEdit::ReleaseFormatCache() {
    if (formatter_)
        formatter_->release();
}

QString TRichEdit::ReadFileText(const QString& fileName) {
    const QByteArray bytes = readDocumentFile(fileName);
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    try {
        readRtfOrPlainText(bytes, &document);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources(QStringLiteral("Failed to Load Stream"));
    }
    richedit::LineBreakIndex index;
    index.rebuild(document);
    return index.text();
}
