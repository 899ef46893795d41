#include "platform/richedit/codepages.h"

#include <QByteArray>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace richedit {

namespace {

QByteArray iconvName(int codePage) {
    switch (codePage) {
    case kCodePageMacRoman:
        return "MACINTOSH";
    case 932:
    case 10001: // Mac Japanese: the Shift-JIS repertoire, read through its Windows superset
        return "CP932";
    case 936:
    case 10008: // Mac Simplified Chinese (EUC-CN), a subset of GBK
        return "GBK";
    case 949:
    case 10003: // Mac Korean: the KS X 1001 repertoire of cp949
        return "CP949";
    case 950:
    case 10002: // Mac Traditional Chinese: Big5
        return "BIG5";
    case 1361:
        return "JOHAB";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 10079:
        return "MAC-IS";
    case 20127:
        return "ASCII";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 65001:
        return "UTF-8";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

// The "Symbol" font's whole table: Greek letters, mathematical signs and the
// pieces of large brackets and integrals. Bytes it leaves undefined are U+FFFD.
// clang-format off
char16_t symbolChar(unsigned char byte) {
    static const char16_t upper[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'ϑ', u'Κ', u'Λ', u'Μ',
                                       u'Ν', u'Ο', u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
    static const char16_t lower[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ϕ', u'κ', u'λ', u'μ',
                                       u'ν', u'ο', u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
    // 0xA0 to 0xFF; 0 where the font has no glyph.
    static const char16_t high[96] = {
        u'€', u'ϒ', u'′', u'≤', u'⁄', u'∞', u'ƒ', u'♣', u'♦', u'♥', u'♠', u'↔', u'←', u'↑', u'→', u'↓',
        u'°', u'±', u'″', u'≥', u'×', u'∝', u'∂', u'•', u'÷', u'≠', u'≡', u'≈', u'…', u'⏐', u'⎯', u'↵',
        u'ℵ', u'ℑ', u'ℜ', u'℘', u'⊗', u'⊕', u'∅', u'∩', u'∪', u'⊃', u'⊇', u'⊄', u'⊂', u'⊆', u'∈', u'∉',
        u'∠', u'∇', u'®', u'©', u'™', u'∏', u'√', u'⋅', u'¬', u'∧', u'∨', u'⇔', u'⇐', u'⇑', u'⇒', u'⇓',
        u'◊', u'〈', u'®', u'©', u'™', u'∑', u'⎛', u'⎜', u'⎝', u'⎡', u'⎢', u'⎣', u'⎧', u'⎨', u'⎩', u'⎪',
        0,    u'〉', u'∫', u'⌠', u'⎮', u'⌡', u'⎞', u'⎟', u'⎠', u'⎤', u'⎥', u'⎦', u'⎫', u'⎬', u'⎭', 0};
    if (byte >= 'A' && byte <= 'Z') return upper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z') return lower[byte - 'a'];
    if (byte >= 0xA0) return high[byte - 0xA0] ? high[byte - 0xA0] : u'\uFFFD';
    switch (byte) {
    case 0x22: return u'∀';
    case 0x24: return u'∃';
    case 0x27: return u'∋';
    case 0x2A: return u'∗';
    case 0x2D: return u'−';
    case 0x40: return u'≅';
    case 0x5C: return u'∴';
    case 0x5E: return u'⊥';
    case 0x60: return u'‾';
    case 0x7E: return u'∼';
    default: return byte < 0x7F ? char16_t(byte) : u'\uFFFD';
    }
}

// The few picture-font glyphs that documents use as list bullets.
char16_t wingdingsChar(unsigned char byte) {
    switch (byte) {
    case 0x6C: return u'●';
    case 0x6E: return u'■';
    case 0x6F: return u'□';
    case 0x71: return u'❑';
    case 0x75: return u'◆';
    case 0x76: return u'❖';
    case 0x9F: return u'•';
    case 0xA7: return u'▪';
    case 0xA8: return u'◻';
    case 0xD8: return u'➢';
    case 0xE0: return u'➔';
    case 0xE8: return u'➔';
    case 0xF0: return u'⇨';
    case 0xFC: return u'✓';
    case 0xFE: return u'☑';
    default: return byte <= 0x20 ? char16_t(byte) : char16_t(0xF000 + byte); // the font's own glyph
    }
}

// clang-format on

// Builds a byte table by asking iconv for each byte alone; false when iconv
// does not know the page or the page has multi-byte sequences.
bool buildWithIconv(int codePage, ByteTable& table) {
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).constData());
    if (cd == iconv_t(-1))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        char in = char(byte);
        char16_t out[4] = {};
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        table[byte] = (done == size_t(-1) || outLeft != sizeof out - 2)
                          ? (byte < 0x80 ? char16_t(byte) : u'\uFFFD')
                          : out[0];
    }
    iconv_close(cd);
    return true;
}

std::unique_ptr<ByteTable> makeTable(int codePage) {
    auto table = std::make_unique<ByteTable>();
    if (codePage == kCodePageSymbol || codePage == kCodePageWingdings) {
        for (int byte = 0; byte < 256; ++byte)
            (*table)[byte] = codePage == kCodePageSymbol ? symbolChar(byte) : wingdingsChar(byte);
        return table;
    }
    if (codePage == kCodePageFontGlyphs) {
        // Glyphs drawn by the font itself sit at U+F000 + byte in a symbol font's character map.
        for (int byte = 0; byte < 256; ++byte)
            (*table)[byte] = byte <= 0x20 ? char16_t(byte) : char16_t(0xF000 + byte);
        return table;
    }
    if (buildWithIconv(codePage, *table))
        return table;
    if (buildWithIconv(1252, *table))
        return table;
    for (int byte = 0; byte < 256; ++byte)
        (*table)[byte] = char16_t(byte); // Latin-1 as the last resort
    return table;
}

} // namespace

// clang-format off
int codePageForCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 2: return kCodePageSymbol;
    // Mac charsets. The double-byte ones read through the Windows page of the
    // same character set; the single-byte pages iconv lacks read as cp1252.
    case 77: return kCodePageMacRoman;
    case 78: return 10001;  // Japanese
    case 79: return 10003;  // Korean
    case 80: return 10008;  // Simplified Chinese
    case 81: return 10002;  // Traditional Chinese
    case 82: return 1361;   // Johab
    case 83: return 10005;  // Hebrew
    case 84: return 10004;  // Arabic
    case 85: return 10006;  // Greek
    case 86: return 10081;  // Turkish
    case 87: return 10021;  // Thai
    case 88: return 10029;  // Central European
    case 89: return 10007;  // Cyrillic
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 130: return 1361;  // Johab
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;  // PC 437
    case 255: return 437;  // OEM
    default: return 0;
    }
}

// clang-format on

int codePageForFontName(const QString& family) {
    const auto is = [&](const char* name) {
        return family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Symbol") || is("Symbol MT"))
        return kCodePageSymbol;
    if (is("Wingdings") || is("Wingdings 1"))
        return kCodePageWingdings;
    if (is("Wingdings 2") || is("Wingdings 3") || is("Webdings") || is("MT Extra") || is("Marlett"))
        return kCodePageFontGlyphs;
    return 0;
}

bool isDoubleByteCodePage(int codePage) {
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10001:
    case 10002:
    case 10003:
    case 10008:
        return true;
    default:
        return false;
    }
}

int supportedCodePage(int codePage) {
    if (codePage == kCodePageSymbol || codePage == kCodePageWingdings || codePage == kCodePageFontGlyphs ||
        codePage == 65001 || isDoubleByteCodePage(codePage))
        return codePage;
    static std::mutex mutex;
    static std::set<int> known; // only pages iconv has: the set stays small whatever documents say
    std::lock_guard lock(mutex);
    if (known.count(codePage))
        return codePage;
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).constData());
    if (cd == iconv_t(-1))
        return 1252;
    iconv_close(cd);
    known.insert(codePage);
    return codePage;
}

const ByteTable* byteTable(int codePage) {
    if (isDoubleByteCodePage(codePage) || codePage == 65001)
        return nullptr;
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    std::lock_guard lock(mutex);
    auto& slot = tables[codePage];
    if (!slot)
        slot = makeTable(codePage);
    return slot.get();
}

QString decodeCodePage(int codePage, const char* bytes, qsizetype size, int fallbackCodePage) {
    QString result;
    if (const ByteTable* table = byteTable(codePage)) {
        result.resize(size);
        char16_t* out = reinterpret_cast<char16_t*>(result.data());
        for (qsizetype i = 0; i < size; ++i)
            out[i] = (*table)[static_cast<unsigned char>(bytes[i])];
        return result;
    }
    if (codePage == 65001)
        return QString::fromUtf8(bytes, size);
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).constData());
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes, size);
    result.resize(size); // never more UTF-16 units than bytes for these pages
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size_t(size);
    char* outStart = reinterpret_cast<char*>(result.data());
    char* out = outStart;
    size_t outLeft = size_t(size) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (outLeft < 2)
            break;
        // An invalid or cut-off sequence (a lead byte without its trail): that byte
        // alone in the fallback page, else a replacement; then step over it.
        const ByteTable* fallback = fallbackCodePage ? byteTable(fallbackCodePage) : nullptr;
        const char16_t replacement = fallback ? (*fallback)[static_cast<unsigned char>(*in)] : u'\uFFFD';
        memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    result.resize((out - outStart) / 2);
    return result;
}

} // namespace richedit
