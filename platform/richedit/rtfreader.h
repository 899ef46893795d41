// Readers that fill a QTextDocument from document bytes: our RTF reader, plus the
// two-stage rule the viewer loads files with (RTF, else plain text).
#pragma once

#include "platform/richedit/plaintextreader.h"

#include <QByteArray>

class QTextDocument;

// True when the bytes start with "{\rtf", after an optional UTF-8 byte-order mark and white space.
bool looksLikeRtf(const QByteArray& bytes);

// Replaces the document's content with the RTF in bytes. Returns false, leaving the
// document untouched, when the bytes are not RTF at all; damaged or cut-off RTF is
// not an error: whatever was read is shown.
bool readRtf(const QByteArray& bytes, QTextDocument* document);

// RTF when the bytes are RTF, else plain text. Returns true when read as RTF.
bool readRtfOrPlainText(const QByteArray& bytes, QTextDocument* document);

// Lengths in RTF are twips; the screen document uses 96-dpi pixels.
constexpr double kTwipsPerPixel = 15.0;
