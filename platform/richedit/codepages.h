// Legacy code pages of RTF and plain-text documents, decoded to Unicode with
// tables built once from the C library's iconv.
#pragma once

#include <QString>
#include <array>

namespace richedit {

// Code page numbers as Windows names them; symbol fonts get their own pseudo pages.
enum : int {
    kCodePageSymbol = 42,     // "Symbol" font: letters map to Greek
    kCodePageWingdings = 43,  // picture fonts used for list bullets
    kCodePageFontGlyphs = 44, // other symbol fonts: each byte is drawn by the font itself (U+F000 + byte)
    kCodePageMacRoman = 10000,
};

// Maps an RTF \fcharsetN value to a code page; 0 when the charset says "use the document's".
int codePageForCharset(int charset);

// A single-byte code page: one Unicode code unit for every byte.
using ByteTable = std::array<char16_t, 256>;

// The code page itself when we can decode it, else cp1252.
int supportedCodePage(int codePage);

// The table for a single-byte code page, or nullptr for a double-byte one. Unknown
// pages fall back to cp1252. Tables live for the whole run.
const ByteTable* byteTable(int codePage);

// True for the East Asian pages where a lead byte starts a two-byte character.
bool isDoubleByteCodePage(int codePage);

// Decodes bytes in any supported code page. A byte a double-byte page cannot
// decode (a lead byte with no trail) reads as in fallbackCodePage when that is
// a single-byte page, else as U+FFFD.
QString decodeCodePage(int codePage, const char* bytes, qsizetype size, int fallbackCodePage = 0);

// The code page a font gets from its name: the symbol fonts whatever their
// charset says; 0 for any other name.
int codePageForFontName(const QString& family);

} // namespace richedit
