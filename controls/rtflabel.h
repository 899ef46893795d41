// TRTFLabel: a label that shows an RTF document instead of a caption. Every
// paint reads RichText into a hidden viewer and has it lay the text out into
// the label, one pixel in from the top-left corner.
#pragma once

#include "platform/label.h"

#include <memory>

class QTextDocument;
class TRichEdit;

class TRTFLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QString RichText READ RichText WRITE SetRichText)
public:
    explicit TRTFLabel(QWidget* parent = nullptr);
    ~TRTFLabel() override;
    QString RichText() const { return rtf_; }
    // Shown at the next paint; assigning does not repaint by itself.
    void SetRichText(const QString& rtf) { rtf_ = rtf; }
    // The text the last paint showed (CR LF line breaks), and the document it came from.
    QString PlainText() const;
    const QTextDocument* RenderedDocument() const;
    // The bytes the viewer reads: RTF in ASCII with other characters as \uN
    // escapes, or plain text in UTF-8.
    static QByteArray bytesOf(const QString& richText);
    // The target rectangle in twips for a label rectangle on a device of the given resolution.
    static QRect twipsRect(const QRect& r, int dpiX, int dpiY);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString rtf_;
    std::unique_ptr<TRichEdit> renderer_;
};
