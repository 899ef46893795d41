// TRichEdit: the read-only document viewer. Shows what our RTF reader builds,
// counts every line break as CR LF in its text and positions, and formats its
// content into page rectangles for printing.
#pragma once

#include "platform/control.h"
#include "platform/richedit/textpositions.h"

#include "platform/menuitems.h"
#include <QPointer>
#include <QStringList>
#include <QImage>
#include <QTextEdit>
#include <memory>

class QPainter;
class TPopupMenu;

namespace richedit {
class PageFormatter;
}

class TRichEdit : public QTextEdit, public TControl {
    Q_OBJECT
    KDL_CONTROL
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)

public:
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
    Q_ENUM(TScrollStyle)

    explicit TRichEdit(QWidget* parent = nullptr);
    ~TRichEdit() override;

    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    bool WordWrap() const { return lineWrapMode() != NoWrap; }
    void SetWordWrap(bool wrap);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    // Loads a file: as RTF when it starts like RTF, else as plain text. Throws
    // EFOpenError when the file cannot be opened, EOutOfResources("Failed to Load
    // Stream") when it cannot be read.
    void LoadFromFile(const QString& fileName);
    // The whole text of a document file as the viewer would show it (CR LF
    // breaks), without a viewer; the same errors as LoadFromFile.
    static QString ReadFileText(const QString& fileName);
    // The same rule on bytes already in memory.
    void LoadFromBytes(const QByteArray& bytes);
    void Clear();
    void AppendLine(const QString& line);

    // The whole text with every line break as "\r\n"; positions below count the same way.
    QString Text() const;
    int TextLength() const;
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    // Selects length characters from start (both clamped to the text) and scrolls the selection into view.
    void SetSelection(int start, int length);
    void CopyToClipboard();
    void SelectAllText();
    // Top-left of the character at index in viewport coordinates; an index past the
    // end gives the position just after the last character.
    QPoint PosFromChar(int index) const;
    // The menu a right click shows.
    void SetPopupMenu(TPopupMenu* menu);
    TPopupMenu* PopupMenu() const { return popupMenu_; }

    // Page formatting for printing.
    struct FormatRangeRequest {
        QPainter* painter = nullptr;            // where to draw (may be null when render == false)
        int targetDpiX = 600, targetDpiY = 600; // resolution to lay out for (device pixels per inch)
        QRect rectTwips;   // text rectangle in twips (1/1440 inch), in target-device coordinates
        int firstChar = 0; // first character index (CR LF counting)
        int lastChar = -1; // end of the range, exclusive; -1: to the end
    };
    // Lays the text out for the target device with pages of the rectangle's size,
    // draws the page that holds firstChar into the rectangle when render is set,
    // and returns the index of the first character on the next page. When the rest
    // of the range fits, returns the end of the range (TextLength() for lastChar
    // -1), so a print loop ends when the result reaches TextLength(); -1 is never
    // returned. A page ends after its last whole line; a line or picture taller
    // than the rectangle gets a page of its own and is clipped, so every call with
    // firstChar before the end returns a larger index. A first index inside a page
    // draws from its line to the page's end. The layout is reused while the
    // resolution and the rectangle's size stay the same.
    int FormatRange(const FormatRangeRequest& request, bool render);
    void ReleaseFormatCache();

    // Text zoom: a scale of the view only, in percent (kZoomMin to kZoomMax).
    // Text, pictures and spacing grow alike; the text, its positions and the
    // page formatting for printing stay as they are. Kept for every document.
    static constexpr int kZoomMin = 50, kZoomMax = 300;
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    // The next larger / smaller of the usual zoom steps.
    static int ZoomStep(int percent, int steps);

signals:
    void OnChange();
    // A link of the document was clicked, or Enter pressed in it. The viewer
    // itself never opens anything: its owner decides.
    void OnLinkClick(const QString& href);
    // The reader changed the zoom (Ctrl+wheel), or SetZoom did.
    void OnZoomChange(int percent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Copy: the plain text is the viewer's own, lines ending in CR LF.
    QMimeData* createMimeDataFromSelection() const override;
    void changeEvent(QEvent* event) override;

private:
    void replaceDocument(QTextDocument* document);
    void contentChanged();
    const richedit::LineBreakIndex& breaks() const;
    void applySelectionPalette();

    TScrollStyle scrollBars_ = ssBoth;
    bool hideSelection_ = false;
    bool appendIntoFirstLine_ =
        true; // the content is empty since Clear(): the next line goes into the first block
    QPointer<TPopupMenu> popupMenu_;
    mutable richedit::LineBreakIndex breaks_;
    mutable bool breaksValid_ = false;
    std::unique_ptr<richedit::PageFormatter> formatter_;
    QString pressedLink_; // the link a left-button press began on
    QPoint pressPos_;
    bool overLink_ = false;
    void applyZoom();
    int zoom_ = 100;
    int wheelAngle_ = 0; // Ctrl+wheel rotation not yet turned into a zoom step
    QImage zoomDevice_;  // lays the shown document out at the zoomed resolution
};
