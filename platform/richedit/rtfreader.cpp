// RTF reader: a tokenizer and a destination-aware state machine that builds a
// QTextDocument. Unknown words are ignored and unknown or optional destinations
// skipped, so any word processor's output reads; nothing in the input can make
// it crash, recurse without bound or read past the end.
#include "platform/richedit/rtfreader.h"

#include "platform/richedit/codepages.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richedit {
namespace {

// Deeper groups still show their text, but their formatting is no longer saved
// and restored: a bound on memory and on work per brace.
constexpr int kMaxGroupDepth = 1000;
// Pictures larger than this many pixels are shown as frames instead of decoded.
constexpr qint64 kMaxPicturePixels = 40'000'000;
// No picture is shown larger than this on screen (96-dpi pixels).
constexpr int kMaxPictureSide = 20000;
constexpr int kDefaultHalfPoints = 24;

// clang-format off
enum class Kw {
    // destinations
    Rtf, FontTable, ColorTable, Stylesheet, SkipDest, Field, FieldInst, FieldResult, Picture, Object, ObjResult,
    ShapePicture, NonShapePicture, Shape, ShapeResult, PnText, ListText, Upr, Ud,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, DefFont, DefTab, Unicode, UcSkip,
    // font table
    Font, FontCharset, FontNil, FontRoman, FontSwiss, FontModern, FontScript, FontDecor, FontTech,
    // colours
    Red, Green, Blue,
    // characters
    Plain, Bold, Italic, Underline, UnderlineNone, UnderlineWave, UnderlineDotted, UnderlineDash, Strike, FontSize,
    ColorFore, ColorBack, Highlight, Super, Sub, NoSuperSub, Up, Down, Caps, SmallCaps, Hidden,
    // special characters
    Par, Line, Tab, Page, Sect, EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote, Bin,
    // paragraphs
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify, LeftIndent, RightIndent, FirstIndent, SpaceBefore,
    SpaceAfter, LineSpacing, LineMultiple, TabPos, TabRight, TabCenter, TabDecimal, InTable, PageBreakBefore,
    // tables
    RowDefaults, CellRight, Cell, Row, NestCell, NestRow, RowLeft, CellShading, BorderStyle, BorderNone,
    // pictures
    PngBlip, JpegBlip, DiBitmap, WBitmap, WMetafile, EmfBlip, OtherPict, PicW, PicH, PicWGoal, PicHGoal, PicScaleX,
    PicScaleY, WbmBitsPixel, WbmWidthBytes,
};

const std::unordered_map<std::string_view, Kw>& keywords() {
    static const std::unordered_map<std::string_view, Kw> table = {
        {"rtf", Kw::Rtf}, {"fonttbl", Kw::FontTable}, {"colortbl", Kw::ColorTable}, {"stylesheet", Kw::Stylesheet},
        {"field", Kw::Field}, {"fldinst", Kw::FieldInst}, {"fldrslt", Kw::FieldResult}, {"pict", Kw::Picture},
        {"object", Kw::Object}, {"result", Kw::ObjResult}, {"shppict", Kw::ShapePicture},
        {"nonshppict", Kw::NonShapePicture}, {"shp", Kw::Shape}, {"shprslt", Kw::ShapeResult},
        {"pntext", Kw::PnText}, {"listtext", Kw::ListText}, {"upr", Kw::Upr}, {"ud", Kw::Ud},
        // Destinations whose content is never part of the body text.
        {"info", Kw::SkipDest}, {"header", Kw::SkipDest}, {"headerl", Kw::SkipDest}, {"headerr", Kw::SkipDest},
        {"headerf", Kw::SkipDest}, {"footer", Kw::SkipDest}, {"footerl", Kw::SkipDest}, {"footerr", Kw::SkipDest},
        {"footerf", Kw::SkipDest}, {"footnote", Kw::SkipDest}, {"annotation", Kw::SkipDest},
        {"atnid", Kw::SkipDest}, {"atnauthor", Kw::SkipDest}, {"atndate", Kw::SkipDest}, {"atnref", Kw::SkipDest},
        {"pn", Kw::SkipDest}, {"listtable", Kw::SkipDest}, {"listoverridetable", Kw::SkipDest},
        {"revtbl", Kw::SkipDest}, {"rsidtbl", Kw::SkipDest}, {"pgdsctbl", Kw::SkipDest}, {"filetbl", Kw::SkipDest},
        {"template", Kw::SkipDest}, {"xmlnstbl", Kw::SkipDest}, {"fchars", Kw::SkipDest}, {"lchars", Kw::SkipDest},
        {"ftnsep", Kw::SkipDest}, {"ftnsepc", Kw::SkipDest}, {"ftncn", Kw::SkipDest}, {"aftnsep", Kw::SkipDest},
        {"aftnsepc", Kw::SkipDest}, {"aftncn", Kw::SkipDest}, {"nonesttables", Kw::SkipDest},
        {"xe", Kw::SkipDest}, {"tc", Kw::SkipDest}, {"tcn", Kw::SkipDest}, {"txe", Kw::SkipDest},
        {"do", Kw::SkipDest}, {"shpinst", Kw::SkipDest}, {"shptxt", Kw::SkipDest}, {"objdata", Kw::SkipDest},
        {"objclass", Kw::SkipDest}, {"objname", Kw::SkipDest}, {"themedata", Kw::SkipDest},
        {"colorschememapping", Kw::SkipDest}, {"datastore", Kw::SkipDest}, {"latentstyles", Kw::SkipDest},
        {"mmathPr", Kw::SkipDest}, {"userprops", Kw::SkipDest}, {"docvar", Kw::SkipDest},
        {"bkmkstart", Kw::SkipDest}, {"bkmkend", Kw::SkipDest}, {"blipuid", Kw::SkipDest},
        {"picprop", Kw::SkipDest}, {"comment", Kw::SkipDest}, {"private", Kw::SkipDest},
        {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca}, {"ansicpg", Kw::AnsiCpg},
        {"deff", Kw::DefFont}, {"deftab", Kw::DefTab}, {"u", Kw::Unicode}, {"uc", Kw::UcSkip},
        {"f", Kw::Font}, {"fcharset", Kw::FontCharset}, {"fnil", Kw::FontNil}, {"froman", Kw::FontRoman},
        {"fswiss", Kw::FontSwiss}, {"fmodern", Kw::FontModern}, {"fscript", Kw::FontScript},
        {"fdecor", Kw::FontDecor}, {"ftech", Kw::FontTech}, {"fbidi", Kw::FontNil},
        {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue},
        {"plain", Kw::Plain}, {"b", Kw::Bold}, {"i", Kw::Italic}, {"ul", Kw::Underline}, {"uld", Kw::UnderlineDotted},
        {"uldb", Kw::Underline}, {"ulw", Kw::Underline}, {"ulth", Kw::Underline}, {"ulwave", Kw::UnderlineWave},
        {"ulhwave", Kw::UnderlineWave}, {"ululdbwave", Kw::UnderlineWave}, {"uldash", Kw::UnderlineDash},
        {"uldashd", Kw::UnderlineDash}, {"uldashdd", Kw::UnderlineDash}, {"ulldash", Kw::UnderlineDash},
        {"ulthd", Kw::UnderlineDotted}, {"ulthdash", Kw::UnderlineDash}, {"ulnone", Kw::UnderlineNone},
        {"strike", Kw::Strike}, {"striked", Kw::Strike}, {"fs", Kw::FontSize}, {"cf", Kw::ColorFore},
        {"cb", Kw::ColorBack}, {"chcbpat", Kw::ColorBack}, {"highlight", Kw::Highlight}, {"super", Kw::Super},
        {"sub", Kw::Sub}, {"nosupersub", Kw::NoSuperSub}, {"up", Kw::Up}, {"dn", Kw::Down}, {"caps", Kw::Caps},
        {"scaps", Kw::SmallCaps}, {"v", Kw::Hidden},
        {"par", Kw::Par}, {"line", Kw::Line}, {"tab", Kw::Tab}, {"page", Kw::Page}, {"sect", Kw::Sect},
        {"emdash", Kw::EmDash}, {"endash", Kw::EnDash}, {"bullet", Kw::Bullet}, {"lquote", Kw::LQuote},
        {"rquote", Kw::RQuote}, {"ldblquote", Kw::LDblQuote}, {"rdblquote", Kw::RDblQuote}, {"bin", Kw::Bin},
        {"pard", Kw::Pard}, {"ql", Kw::AlignLeft}, {"qc", Kw::AlignCenter}, {"qr", Kw::AlignRight},
        {"qj", Kw::AlignJustify}, {"qd", Kw::AlignJustify}, {"li", Kw::LeftIndent}, {"ri", Kw::RightIndent},
        {"fi", Kw::FirstIndent}, {"sb", Kw::SpaceBefore}, {"sa", Kw::SpaceAfter}, {"sl", Kw::LineSpacing},
        {"slmult", Kw::LineMultiple}, {"tx", Kw::TabPos}, {"tb", Kw::TabPos}, {"tqr", Kw::TabRight},
        {"tqc", Kw::TabCenter}, {"tqdec", Kw::TabDecimal}, {"intbl", Kw::InTable}, {"pagebb", Kw::PageBreakBefore},
        {"trowd", Kw::RowDefaults}, {"cellx", Kw::CellRight}, {"cell", Kw::Cell}, {"row", Kw::Row},
        {"nestcell", Kw::NestCell}, {"nestrow", Kw::NestRow}, {"trleft", Kw::RowLeft}, {"clcbpat", Kw::CellShading},
        {"brdrs", Kw::BorderStyle}, {"brdrth", Kw::BorderStyle}, {"brdrdb", Kw::BorderStyle},
        {"brdrsh", Kw::BorderStyle}, {"brdrdot", Kw::BorderStyle}, {"brdrdash", Kw::BorderStyle},
        {"brdrhair", Kw::BorderStyle}, {"brdrtriple", Kw::BorderStyle}, {"brdrnone", Kw::BorderNone},
        {"pngblip", Kw::PngBlip}, {"jpegblip", Kw::JpegBlip}, {"dibitmap", Kw::DiBitmap}, {"wbitmap", Kw::WBitmap},
        {"wmetafile", Kw::WMetafile}, {"emfblip", Kw::EmfBlip}, {"macpict", Kw::OtherPict},
        {"pmmetafile", Kw::OtherPict}, {"picw", Kw::PicW}, {"pich", Kw::PicH}, {"picwgoal", Kw::PicWGoal},
        {"pichgoal", Kw::PicHGoal}, {"picscalex", Kw::PicScaleX}, {"picscaley", Kw::PicScaleY},
        {"wbmbitspixel", Kw::WbmBitsPixel}, {"wbmwidthbytes", Kw::WbmWidthBytes},
    };
    return table;
}
// clang-format on

// Where the text of a group goes.
enum class Dest : quint8 {
    Body,   // shown
    Ignore, // wrappers such as \field or \object: only some subgroups are shown
    FontTable,
    ColorTable,
    FieldInstruction,
    Picture,
    Skip, // consumed without a look
};

struct CharState {
    int font = -1;
    int halfPoints = kDefaultHalfPoints;
    int foreground = 0; // colour table index, 0 = automatic
    int background = 0;
    int raise = 0; // half points, \up positive
    quint8 underline = QTextCharFormat::NoUnderline;
    quint8 vertical = QTextCharFormat::AlignNormal;
    bool bold = false, italic = false, strike = false, caps = false, smallCaps = false, hidden = false;
    int link = -1; // field whose result this text is
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0; // twips
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool inTable = false;
    bool pageBreakBefore = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    QList<QTextOption::Tab> tabs; // positions in twips
};

struct Group {
    Dest dest = Dest::Body;
    CharState chars;
    ParaState para;
    int ucSkip = 1;
    int field = -1; // the \field this group belongs to
};

struct FontEntry {
    QString family;
    int codePage = 0; // 0: the document's
    QFont::StyleHint hint = QFont::AnyStyle;
};

// One piece of a paragraph: text in one format, or a picture.
struct Run {
    QString text;
    QTextCharFormat format;
    bool picture = false;
};

struct Paragraph {
    ParaState para;
    std::vector<Run> runs;
    QTextCharFormat markFormat; // sets the height of an empty line
    bool pageBreakBefore = false;
};

struct RowDefinition {
    int left = 0;
    std::vector<int> cellRight; // twips
    std::vector<std::optional<QColor>> cellShading;
    std::optional<QColor> pendingShading;
    bool borders = false;
};

struct TableCell {
    std::vector<Paragraph> paragraphs;
};

struct TableRow {
    RowDefinition definition;
    std::vector<TableCell> cells;
};

struct Field {
    QByteArray instructionBytes;
    QString href; // set for hyperlinks
};

struct PictureData {
    Kw kind = Kw::OtherPict;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100, bitsPixel = 1, widthBytes = 0;
    QByteArray data;
    int nibble = -1; // first half of a hex byte
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int clampInt(qint64 v, int lo, int hi) {
    return int(std::clamp<qint64>(v, lo, hi));
}

// Word processors append the script to the face name ("Arial CE"); the face itself is what fonts know.
QString cleanFamilyName(QString name) {
    name = name.trimmed();
    if (name.startsWith(u'@'))
        name.remove(0, 1);
    static const char* const suffixes[] = {" CE",     " CYR",      " Cyr",      " Greek",       " Tur",
                                           " Baltic", " (Hebrew)", " (Arabic)", " (Vietnamese)"};
    for (const char* suffix : suffixes)
        if (name.endsWith(QLatin1String(suffix))) {
            name.chop(qsizetype(strlen(suffix)));
            break;
        }
    return name;
}

class RtfReader {
public:
    RtfReader(const QByteArray& bytes, QTextDocument* document) : input_(bytes), document_(document) {}
    void read(qsizetype start);
    void finishDocument();

private:
    // tokenizer
    void readControl();
    void readText();
    qint64 readNumber(bool* present);
    void skipGroupBody();
    void openGroup();
    void closeGroup();
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void binaryData(qint64 count);

    // state
    Group& g() { return stack_.back(); }
    void enterDestination(Dest dest);
    void skipDestination();

    // text
    void addBytes(const char* bytes, qsizetype count);
    void flushBytes();
    void commitFontName();
    void addText(QStringView text);
    void addChar(char16_t c);
    int currentCodePage();
    const QTextCharFormat& currentFormat();
    void applyCharWord(Kw kw, bool hasParam, int param);
    void applyParaWord(Kw kw, bool hasParam, int param);

    // paragraphs, tables, output
    void endParagraph();
    void endCell();
    void endRow();
    void flushTable();
    void writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool intoCurrentBlock);
    QTextBlockFormat blockFormat(const Paragraph& paragraph) const;
    void emitParagraph(Paragraph&& paragraph);

    // fields, pictures
    void startField();
    void parseFieldInstruction(int field);
    void finishPicture();
    QImage decodePicture(QSize* displaySize);

    const QByteArray& input_;
    QTextDocument* document_;
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype pos_ = 0;
    bool done_ = false;
    bool finished_ = false;

    std::vector<Group> stack_;
    int overflowDepth_ = 0; // groups opened beyond kMaxGroupDepth
    bool starPending_ = false;
    int skipChars_ = 0; // characters still to drop after \uN

    int documentCodePage_ = 1252;
    int defaultFont_ = -1;
    std::unordered_map<int, FontEntry> fonts_;
    int fontTableCurrent_ = -1;
    QByteArray fontNameBytes_;
    std::vector<std::optional<QColor>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    std::string pendingBytes_; // cheaper than QByteArray for the many one-byte escapes
    int pendingCodePage_ = 0;
    // The code page of the last font asked about; the font table resets it.
    int codePageFont_ = INT_MIN, codePageDocument_ = 0, codePage_ = 0;

    CharState formatState_;
    QTextCharFormat format_;
    bool formatValid_ = false;

    Paragraph paragraph_;
    bool pageBreakPending_ = false;
    RowDefinition rowDefinition_;
    std::vector<TableRow> tableRows_;
    std::vector<TableCell> rowCells_;
    TableCell cell_;

    std::vector<Field> fields_;
    PictureData picture_;
    size_t pictureDepth_ = 0;
    int pictureCount_ = 0;

    QTextCursor cursor_;
    bool cursorBlockEmpty_ = true; // the cursor's block is fresh: the next paragraph goes into it
};

// ---------------------------------------------------------------- tokenizer

void RtfReader::read(qsizetype start) {
    data_ = input_.constData();
    size_ = input_.size();
    pos_ = start;
    document_->clear();
    document_->setUndoRedoEnabled(false);
    cursor_ = QTextCursor(document_);
    // One edit for the whole document: Qt then neither lays out nor rescans frames after every insertion.
    cursor_.beginEditBlock();
    stack_.reserve(64);
    stack_.push_back(Group{}); // outside the \rtf group
    while (pos_ < size_ && !done_) {
        const char c = data_[pos_];
        if (c == '{') {
            ++pos_;
            openGroup();
        } else if (c == '}') {
            ++pos_;
            closeGroup();
        } else if (c == '\\') {
            readControl();
        } else {
            readText();
        }
    }
    finishDocument(); // a cut-off file shows what was read
    cursor_.endEditBlock();
}

// The last paragraph mark of a document ends its last line rather than starting
// an empty one, so only a paragraph with content is still open here.
void RtfReader::finishDocument() {
    if (finished_)
        return;
    finished_ = true;
    flushBytes();
    if (!paragraph_.runs.empty()) {
        if (g().para.inTable)
            endCell();
        else
            endParagraph();
    }
    flushTable();
}

void RtfReader::readText() {
    // Plain bytes up to the next special character, taken at once.
    const qsizetype start = pos_;
    while (pos_ < size_) {
        const char c = data_[pos_];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++pos_;
    }
    qsizetype from = start;
    while (from < pos_ && skipChars_ > 0) {
        ++from;
        --skipChars_;
    }
    if (from < pos_)
        addBytes(data_ + from, pos_ - from);
    while (pos_ < size_ && (data_[pos_] == '\r' || data_[pos_] == '\n'))
        ++pos_;
}

qint64 RtfReader::readNumber(bool* present) {
    bool negative = false;
    if (pos_ < size_ && data_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    qint64 value = 0;
    int digits = 0;
    while (pos_ < size_ && isDigit(data_[pos_])) {
        if (digits < 18)
            value = value * 10 + (data_[pos_] - '0');
        ++digits;
        ++pos_;
    }
    *present = digits > 0;
    return negative ? -value : value;
}

void RtfReader::readControl() {
    ++pos_; // the backslash
    if (pos_ >= size_)
        return;
    const char c = data_[pos_];
    if (!isLetter(c)) {
        ++pos_;
        if (c == '\'') {
            const int hi = pos_ < size_ ? hexValue(data_[pos_]) : -1;
            const int lo = pos_ + 1 < size_ ? hexValue(data_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0)
                return; // a broken escape carries no character
            pos_ += 2;
            if (skipChars_ > 0) {
                --skipChars_;
                return;
            }
            const char byte = char(hi * 16 + lo);
            addBytes(&byte, 1);
            return;
        }
        if (c == '\r' || c == '\n') { // a backslash before a line end is a paragraph mark
            controlWord("par", false, 0);
            return;
        }
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        controlSymbol(c);
        return;
    }
    const qsizetype start = pos_;
    while (pos_ < size_ && isLetter(data_[pos_]) && pos_ - start < 32)
        ++pos_;
    const std::string_view word(data_ + start, size_t(pos_ - start));
    bool hasParam = false;
    const qint64 param = readNumber(&hasParam);
    if (pos_ < size_ && data_[pos_] == ' ')
        ++pos_;
    if (word == "bin") {
        binaryData(hasParam ? param : 0);
        return;
    }
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    controlWord(word, hasParam, clampInt(param, -1'000'000'000, 1'000'000'000));
}

void RtfReader::binaryData(qint64 count) {
    count = std::clamp<qint64>(count, 0, size_ - pos_);
    if (skipChars_ > 0)
        --skipChars_;
    else if (g().dest == Dest::Picture)
        picture_.data.append(data_ + pos_, qsizetype(count));
    pos_ += qsizetype(count);
}

// Steps over the rest of the current group, leaving pos_ on its closing brace.
void RtfReader::skipGroupBody() {
    int depth = 1;
    while (pos_ < size_) {
        const char c = data_[pos_];
        if (c == '{') {
            ++depth;
            ++pos_;
        } else if (c == '}') {
            if (--depth == 0)
                return;
            ++pos_;
        } else if (c == '\\') {
            ++pos_;
            if (pos_ + 3 <= size_ && memcmp(data_ + pos_, "bin", 3) == 0 &&
                (pos_ + 3 == size_ || !isLetter(data_[pos_ + 3]))) {
                pos_ += 3;
                bool present = false;
                const qint64 count = readNumber(&present);
                if (pos_ < size_ && data_[pos_] == ' ')
                    ++pos_;
                pos_ += qsizetype(std::clamp<qint64>(count, 0, size_ - pos_));
            } else if (pos_ < size_) {
                ++pos_; // escaped brace or backslash, or the first letter of a word
            }
        } else {
            ++pos_;
        }
    }
}

void RtfReader::openGroup() {
    flushBytes();
    starPending_ = false;
    skipChars_ = 0;
    if (int(stack_.size()) >= kMaxGroupDepth) {
        ++overflowDepth_;
        return;
    }
    Group child = stack_.back();
    stack_.push_back(std::move(child));
}

void RtfReader::closeGroup() {
    flushBytes();
    starPending_ = false;
    skipChars_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.size() <= 1) {
        done_ = true; // a stray closing brace outside the document
        return;
    }
    if (stack_.size() == 2) { // the \rtf group ends: its state applies to the last paragraph
        finishDocument();
        done_ = true;
        return;
    }
    const Group closing = stack_.back();
    if (closing.dest == Dest::FontTable && !fontNameBytes_.isEmpty())
        commitFontName(); // no semicolon
    stack_.pop_back();
    if (closing.dest == Dest::Picture && stack_.size() == pictureDepth_)
        finishPicture();
    if (closing.dest == Dest::FieldInstruction && closing.field >= 0 && g().dest != Dest::FieldInstruction)
        parseFieldInstruction(closing.field);
}

void RtfReader::enterDestination(Dest dest) {
    flushBytes();
    g().dest = dest;
}

void RtfReader::skipDestination() {
    enterDestination(Dest::Skip);
    skipGroupBody();
}

void RtfReader::controlSymbol(char symbol) {
    switch (symbol) {
    case '*':
        starPending_ = true;
        return;
    case '\\':
    case '{':
    case '}':
        addBytes(&symbol, 1);
        return;
    case '~':
        addChar(u'\u00A0');
        return;
    case '-':
        addChar(u'\u00AD');
        return;
    case '_':
        addChar(u'\u2011');
        return;
    case '\t':
        addChar(u'\t');
        return;
    default:
        return; // \| \: and the like carry nothing we show
    }
}

void RtfReader::controlWord(std::string_view word, bool hasParam, int param) {
    const auto& table = keywords();
    const auto found = table.find(word);
    const bool star = starPending_;
    starPending_ = false;
    if (found == table.end()) {
        if (star)
            skipDestination(); // an optional destination we do not know
        return;
    }
    const Kw kw = found->second;
    const Dest dest = g().dest;
    if (dest == Dest::Skip)
        return;
    flushBytes(); // the text so far is in the state before this word

    // Destinations first: they decide where the rest of the group goes.
    switch (kw) {
    case Kw::Rtf:
        return;
    case Kw::FontTable:
        enterDestination(Dest::FontTable);
        return;
    case Kw::ColorTable:
        enterDestination(Dest::ColorTable);
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        return;
    case Kw::Stylesheet:
    case Kw::SkipDest:
    case Kw::NonShapePicture:
        skipDestination();
        return;
    case Kw::Field:
        enterDestination(Dest::Ignore);
        startField();
        return;
    case Kw::FieldInst:
        if (g().field < 0)
            return skipDestination();
        enterDestination(Dest::FieldInstruction);
        return;
    case Kw::FieldResult: {
        enterDestination(Dest::Body);
        const int field = g().field;
        if (field >= 0 && !fields_[size_t(field)].href.isEmpty())
            g().chars.link = field;
        return;
    }
    case Kw::Picture:
        if (dest == Dest::Picture || dest == Dest::FontTable || dest == Dest::ColorTable)
            return skipDestination();
        enterDestination(Dest::Picture);
        picture_ = PictureData{};
        pictureDepth_ = stack_.size() - 1;
        return;
    case Kw::Object:
    case Kw::Shape:
        enterDestination(Dest::Ignore);
        return;
    case Kw::ObjResult:
    case Kw::ShapeResult:
    case Kw::ShapePicture:
    case Kw::Ud:
        enterDestination(Dest::Body);
        return;
    case Kw::PnText:
    case Kw::ListText:
        // They hold the bullet or number as the writer laid it out.
        if (dest == Dest::Body)
            return;
        return skipDestination();
    case Kw::Upr:
        enterDestination(Dest::Ignore);
        return;
    default:
        break;
    }
    if (star) {
        // A known word after \* that is not a destination: treat the group as optional.
        skipDestination();
        return;
    }

    switch (dest) {
    case Dest::FontTable:
        switch (kw) {
        case Kw::Font:
            fontTableCurrent_ = param;
            fonts_[param];
            fontNameBytes_.clear();
            return;
        case Kw::FontCharset:
            if (fontTableCurrent_ >= 0)
                fonts_[fontTableCurrent_].codePage = codePageForCharset(param);
            codePageFont_ = INT_MIN;
            return;
        case Kw::FontRoman:
        case Kw::FontSwiss:
        case Kw::FontModern:
        case Kw::FontScript:
        case Kw::FontDecor:
        case Kw::FontTech:
            if (fontTableCurrent_ >= 0) {
                static const std::unordered_map<Kw, QFont::StyleHint> hints = {
                    {Kw::FontRoman, QFont::Serif},      {Kw::FontSwiss, QFont::SansSerif},
                    {Kw::FontModern, QFont::Monospace}, {Kw::FontScript, QFont::Cursive},
                    {Kw::FontDecor, QFont::Decorative}, {Kw::FontTech, QFont::AnyStyle}};
                fonts_[fontTableCurrent_].hint = hints.at(kw);
            }
            return;
        default:
            return;
        }
    case Dest::ColorTable:
        switch (kw) {
        case Kw::Red:
            red_ = std::clamp(param, 0, 255);
            colorSet_ = true;
            return;
        case Kw::Green:
            green_ = std::clamp(param, 0, 255);
            colorSet_ = true;
            return;
        case Kw::Blue:
            blue_ = std::clamp(param, 0, 255);
            colorSet_ = true;
            return;
        default:
            return;
        }
    case Dest::Picture: {
        PictureData& p = picture_;
        switch (kw) {
        case Kw::PngBlip:
        case Kw::JpegBlip:
        case Kw::DiBitmap:
        case Kw::WBitmap:
        case Kw::WMetafile:
        case Kw::EmfBlip:
        case Kw::OtherPict:
            p.kind = kw;
            return;
        case Kw::PicW:
            p.picw = param;
            return;
        case Kw::PicH:
            p.pich = param;
            return;
        case Kw::PicWGoal:
            p.goalw = param;
            return;
        case Kw::PicHGoal:
            p.goalh = param;
            return;
        case Kw::PicScaleX:
            p.scalex = param;
            return;
        case Kw::PicScaleY:
            p.scaley = param;
            return;
        case Kw::WbmBitsPixel:
            p.bitsPixel = param;
            return;
        case Kw::WbmWidthBytes:
            p.widthBytes = param;
            return;
        default:
            return;
        }
    }
    case Dest::Skip:
        return;
    case Dest::Body:
    case Dest::Ignore:
    case Dest::FieldInstruction:
        break;
    }

    switch (kw) {
    case Kw::Ansi:
        documentCodePage_ = 1252;
        return;
    case Kw::Mac:
        documentCodePage_ = kCodePageMacRoman;
        return;
    case Kw::Pc:
        documentCodePage_ = 437;
        return;
    case Kw::Pca:
        documentCodePage_ = 850;
        return;
    case Kw::AnsiCpg:
        if (param > 0)
            documentCodePage_ = supportedCodePage(param);
        return;
    case Kw::DefFont:
        defaultFont_ = param;
        for (Group& group : stack_)
            if (group.chars.font < 0)
                group.chars.font = param;
        return;
    case Kw::DefTab: {
        QTextOption option = document_->defaultTextOption();
        option.setTabStopDistance(std::clamp(param, 15, 14400) / kTwipsPerPixel);
        document_->setDefaultTextOption(option);
        return;
    }
    case Kw::UcSkip:
        g().ucSkip = std::clamp(param, 0, 10);
        return;
    case Kw::Unicode: {
        flushBytes();
        char16_t unit = char16_t(param < 0 ? param + 65536 : param);
        // Symbol fonts written as Unicode land in the private-use block F0xx: the low byte is the glyph.
        if (unit >= 0xF020 && unit <= 0xF0FF) {
            const int codePage = currentCodePage();
            if (codePage == kCodePageSymbol || codePage == kCodePageWingdings)
                unit = (*byteTable(codePage))[unit & 0xFF];
        }
        addChar(unit);
        skipChars_ = g().ucSkip;
        return;
    }
    case Kw::Par:
        endParagraph();
        return;
    case Kw::Sect:
        endParagraph();
        return;
    case Kw::Page:
        // Text after a page break starts on a new page; an empty paragraph just takes the break.
        if (!paragraph_.runs.empty())
            endParagraph();
        pageBreakPending_ = true;
        return;
    case Kw::Line:
        addChar(u'\u2028');
        return;
    case Kw::Tab:
        addChar(u'\t');
        return;
    case Kw::EmDash:
        addChar(u'—');
        return;
    case Kw::EnDash:
        addChar(u'–');
        return;
    case Kw::Bullet:
        addChar(u'•');
        return;
    case Kw::LQuote:
        addChar(u'‘');
        return;
    case Kw::RQuote:
        addChar(u'’');
        return;
    case Kw::LDblQuote:
        addChar(u'“');
        return;
    case Kw::RDblQuote:
        addChar(u'”');
        return;
    case Kw::Cell:
        endCell();
        return;
    case Kw::Row:
        endRow();
        return;
    // Nested tables are shown flattened into their outer cell.
    case Kw::NestCell:
    case Kw::NestRow:
        endParagraph();
        return;
    case Kw::RowDefaults:
        rowDefinition_ = RowDefinition{};
        return;
    case Kw::RowLeft:
        rowDefinition_.left = param;
        return;
    case Kw::CellRight:
        if (rowDefinition_.cellRight.size() < 1000) {
            rowDefinition_.cellRight.push_back(param);
            rowDefinition_.cellShading.push_back(rowDefinition_.pendingShading);
        }
        rowDefinition_.pendingShading.reset();
        return;
    case Kw::CellShading:
        if (param > 0 && size_t(param) < colors_.size())
            rowDefinition_.pendingShading = colors_[size_t(param)];
        return;
    case Kw::BorderStyle:
        rowDefinition_.borders = true;
        return;
    default:
        break;
    }
    applyCharWord(kw, hasParam, param);
    applyParaWord(kw, hasParam, param);
}

void RtfReader::applyCharWord(Kw kw, bool hasParam, int param) {
    CharState& c = g().chars;
    const bool on = !hasParam || param != 0;
    switch (kw) {
    case Kw::Plain: {
        const int link = c.link;
        c = CharState{};
        c.font = defaultFont_;
        c.link = link;
        break;
    }
    case Kw::Bold:
        c.bold = on;
        break;
    case Kw::Italic:
        c.italic = on;
        break;
    case Kw::Underline:
        c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDotted:
        c.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineDash:
        c.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineWave:
        c.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::UnderlineNone:
        c.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::Strike:
        c.strike = on;
        break;
    case Kw::FontSize:
        c.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : kDefaultHalfPoints;
        break;
    case Kw::Font:
        flushBytes(); // the font may change the code page of the bytes that follow
        c.font = param;
        break;
    case Kw::ColorFore:
        c.foreground = param;
        break;
    case Kw::ColorBack:
    case Kw::Highlight:
        c.background = param;
        break;
    case Kw::Super:
        c.vertical = QTextCharFormat::AlignSuperScript;
        break;
    case Kw::Sub:
        c.vertical = QTextCharFormat::AlignSubScript;
        break;
    case Kw::NoSuperSub:
        c.vertical = QTextCharFormat::AlignNormal;
        c.raise = 0;
        break;
    case Kw::Up:
        c.raise = hasParam ? std::clamp(param, -1000, 1000) : 6;
        break;
    case Kw::Down:
        c.raise = -(hasParam ? std::clamp(param, -1000, 1000) : 6);
        break;
    case Kw::Caps:
        c.caps = on;
        break;
    case Kw::SmallCaps:
        c.smallCaps = on;
        break;
    case Kw::Hidden:
        c.hidden = on;
        break;
    default:
        break;
    }
}

void RtfReader::applyParaWord(Kw kw, bool hasParam, int param) {
    ParaState& p = g().para;
    const int twips = std::clamp(param, -31680, 31680); // 22 inches either way
    switch (kw) {
    case Kw::Pard:
        p = ParaState{};
        break;
    case Kw::AlignLeft:
        p.align = 0;
        break;
    case Kw::AlignCenter:
        p.align = 1;
        break;
    case Kw::AlignRight:
        p.align = 2;
        break;
    case Kw::AlignJustify:
        p.align = 3;
        break;
    case Kw::LeftIndent:
        p.leftIndent = twips;
        break;
    case Kw::RightIndent:
        p.rightIndent = twips;
        break;
    case Kw::FirstIndent:
        p.firstIndent = twips;
        break;
    case Kw::SpaceBefore:
        p.spaceBefore = std::max(0, twips);
        break;
    case Kw::SpaceAfter:
        p.spaceAfter = std::max(0, twips);
        break;
    case Kw::LineSpacing:
        p.lineSpacing = hasParam ? twips : 0;
        break;
    case Kw::LineMultiple:
        p.lineMultiple = !hasParam || param != 0;
        break;
    case Kw::TabRight:
        p.nextTabType = QTextOption::RightTab;
        break;
    case Kw::TabCenter:
        p.nextTabType = QTextOption::CenterTab;
        break;
    case Kw::TabDecimal:
        p.nextTabType = QTextOption::DelimiterTab;
        break;
    case Kw::TabPos:
        if (p.tabs.size() < 256) {
            QTextOption::Tab tab(std::max(0, twips), p.nextTabType);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = u'.';
            p.tabs.append(tab);
        }
        p.nextTabType = QTextOption::LeftTab;
        break;
    case Kw::InTable:
        p.inTable = !hasParam || param != 0;
        break;
    case Kw::PageBreakBefore:
        p.pageBreakBefore = !hasParam || param != 0;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- text

int RtfReader::currentCodePage() {
    const int font = g().chars.font >= 0 ? g().chars.font : defaultFont_;
    if (font == codePageFont_ && documentCodePage_ == codePageDocument_)
        return codePage_;
    int codePage = documentCodePage_;
    if (font >= 0) {
        const auto it = fonts_.find(font);
        if (it != fonts_.end() && it->second.codePage != 0)
            codePage = it->second.codePage;
    }
    codePageFont_ = font;
    codePageDocument_ = documentCodePage_;
    codePage_ = codePage;
    return codePage;
}

void RtfReader::addBytes(const char* bytes, qsizetype count) {
    switch (g().dest) {
    case Dest::Body:
    case Dest::FieldInstruction:
        break;
    case Dest::FontTable:
        for (qsizetype i = 0; i < count; ++i) {
            if (bytes[i] == ';') {
                commitFontName();
            } else if (fontNameBytes_.size() < 256) {
                fontNameBytes_.append(bytes[i]);
            }
        }
        return;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < count; ++i)
            if (bytes[i] == ';') {
                if (colors_.size() < 4096)
                    colors_.push_back(colorSet_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                                : std::nullopt);
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
        return;
    case Dest::Picture:
        for (qsizetype i = 0; i < count; ++i) {
            const int v = hexValue(bytes[i]);
            if (v < 0)
                continue;
            if (picture_.nibble < 0) {
                picture_.nibble = v;
            } else {
                picture_.data.append(char(picture_.nibble * 16 + v));
                picture_.nibble = -1;
            }
        }
        return;
    case Dest::Ignore:
    case Dest::Skip:
        return;
    }
    if (g().dest == Dest::Body && g().chars.hidden)
        return;
    const int codePage = currentCodePage();
    if (!pendingBytes_.empty() && pendingCodePage_ != codePage)
        flushBytes();
    pendingCodePage_ = codePage;
    pendingBytes_.append(bytes, size_t(count));
}

void RtfReader::commitFontName() {
    if (fontTableCurrent_ >= 0) {
        FontEntry& font = fonts_[fontTableCurrent_];
        font.family = cleanFamilyName(
            decodeCodePage(documentCodePage_, fontNameBytes_.constData(), fontNameBytes_.size()));
        if (font.codePage == kCodePageSymbol &&
            font.family.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
            font.codePage = kCodePageWingdings;
        codePageFont_ = INT_MIN;
    }
    fontNameBytes_.clear();
}

void RtfReader::flushBytes() {
    if (pendingBytes_.empty())
        return;
    const QString text = decodeCodePage(pendingCodePage_, pendingBytes_.data(), qsizetype(pendingBytes_.size()));
    pendingBytes_.clear();
    addText(text);
}

void RtfReader::addChar(char16_t c) {
    flushBytes();
    addText(QStringView(&c, 1));
}

void RtfReader::addText(QStringView text) {
    Group& group = g();
    if (group.dest == Dest::FieldInstruction) {
        if (group.field >= 0 && fields_[size_t(group.field)].instructionBytes.size() < 4096)
            fields_[size_t(group.field)].instructionBytes.append(text.toUtf8());
        return;
    }
    if (group.dest != Dest::Body || group.chars.hidden || text.isEmpty())
        return;
    const QTextCharFormat& format = currentFormat();
    if (paragraph_.runs.empty() || paragraph_.runs.back().picture || paragraph_.runs.back().format != format)
        paragraph_.runs.push_back(Run{QString(), format, false});
    QString& out = paragraph_.runs.back().text;
    out.reserve(out.size() + text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Characters that would break blocks or frames apart, or that Qt reserves, stay out.
        if (u < 0x20) {
            if (u == u'\t')
                out.append(ch);
            continue;
        }
        if (u == 0x2029) {
            out.append(QChar(0x2028));
            continue;
        }
        if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0xFEFF || u == 0xFFFF)
            continue;
        out.append(ch);
    }
}

const QTextCharFormat& RtfReader::currentFormat() {
    const CharState& c = g().chars;
    if (formatValid_ && c == formatState_)
        return format_;
    QTextCharFormat f;
    const int fontIndex = c.font >= 0 ? c.font : defaultFont_;
    // Text in symbol fonts is already turned into Unicode (bullets, Greek), so
    // it is drawn in the document's own face: the desktop's "Symbol" stand-ins
    // often lack those Unicode characters and would show nothing.
    if (const auto it = fonts_.find(fontIndex); it != fonts_.end() && !it->second.family.isEmpty() &&
                                                it->second.codePage != kCodePageSymbol &&
                                                it->second.codePage != kCodePageWingdings) {
        f.setFontFamilies(QStringList{it->second.family});
        if (it->second.hint != QFont::AnyStyle)
            f.setFontStyleHint(it->second.hint);
    }
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(c.underline));
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (c.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(c.vertical));
    else if (c.raise != 0)
        f.setBaselineOffset(std::clamp(100.0 * c.raise / std::max(1, c.halfPoints), -100.0, 100.0));
    if (c.foreground > 0 && size_t(c.foreground) < colors_.size() && colors_[size_t(c.foreground)])
        f.setForeground(*colors_[size_t(c.foreground)]);
    if (c.background > 0 && size_t(c.background) < colors_.size() && colors_[size_t(c.background)])
        f.setBackground(*colors_[size_t(c.background)]);
    if (c.link >= 0 && size_t(c.link) < fields_.size()) {
        f.setAnchor(true);
        f.setAnchorHref(fields_[size_t(c.link)].href);
        if (c.underline == QTextCharFormat::NoUnderline)
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (!f.hasProperty(QTextFormat::ForegroundBrush))
            f.setForeground(QColor(0, 0, 255));
    }
    format_ = f;
    formatState_ = c;
    formatValid_ = true;
    return format_;
}

// ---------------------------------------------------------------- paragraphs and tables

void RtfReader::endParagraph() {
    flushBytes();
    Paragraph paragraph = std::move(paragraph_);
    paragraph_ = Paragraph{};
    paragraph.para = g().para;
    paragraph.markFormat = currentFormat();
    paragraph.pageBreakBefore = pageBreakPending_ || paragraph.para.pageBreakBefore;
    pageBreakPending_ = false;
    if (paragraph.para.inTable) {
        cell_.paragraphs.push_back(std::move(paragraph));
        return;
    }
    flushTable();
    emitParagraph(std::move(paragraph));
}

void RtfReader::endCell() {
    flushBytes();
    Paragraph paragraph = std::move(paragraph_);
    paragraph_ = Paragraph{};
    paragraph.para = g().para;
    paragraph.para.inTable = true;
    paragraph.markFormat = currentFormat();
    cell_.paragraphs.push_back(std::move(paragraph));
    if (rowCells_.size() < 1000)
        rowCells_.push_back(std::move(cell_));
    cell_ = TableCell{};
}

void RtfReader::endRow() {
    flushBytes();
    if (!paragraph_.runs.empty() || !cell_.paragraphs.empty())
        endCell();
    if (tableRows_.size() < 100000)
        tableRows_.push_back(TableRow{rowDefinition_, std::move(rowCells_)});
    rowCells_.clear();
}

void RtfReader::flushTable() {
    if (!cell_.paragraphs.empty())
        endCell();
    if (!rowCells_.empty())
        endRow();
    if (tableRows_.empty())
        return;
    std::vector<TableRow> rows = std::move(tableRows_);
    tableRows_.clear();

    size_t columns = 0;
    const TableRow* widest = &rows.front();
    for (const TableRow& row : rows) {
        const size_t n = std::max(row.cells.size(), row.definition.cellRight.size());
        if (n > columns) {
            columns = n;
            widest = &row;
        }
    }
    columns = std::clamp<size_t>(columns, 1, 1000);

    QTextTableFormat tableFormat;
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(3);
    tableFormat.setBorderCollapse(true);
    tableFormat.setBorder(widest->definition.borders ? 1 : 0);
    tableFormat.setBorderBrush(QColor(Qt::black));
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setAlignment(Qt::AlignLeft);
    tableFormat.setLeftMargin(std::max(0, widest->definition.left) / kTwipsPerPixel);
    QList<QTextLength> widths;
    int previous = widest->definition.left;
    for (size_t i = 0; i < columns; ++i) {
        if (i < widest->definition.cellRight.size()) {
            const int right = widest->definition.cellRight[i];
            widths.append(QTextLength(QTextLength::FixedLength,
                                      std::clamp(right - previous, 15, 31680) / kTwipsPerPixel));
            previous = right;
        } else {
            widths.append(QTextLength(QTextLength::VariableLength, 0));
        }
    }
    tableFormat.setColumnWidthConstraints(widths);

    QTextTable* table = cursor_.insertTable(int(rows.size()), int(columns), tableFormat);
    for (size_t r = 0; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        for (size_t c = 0; c < row.cells.size() && c < columns; ++c) {
            QTextTableCell cell = table->cellAt(int(r), int(c));
            if (c < row.definition.cellShading.size() && row.definition.cellShading[c]) {
                QTextCharFormat cellFormat = cell.format();
                cellFormat.setBackground(*row.definition.cellShading[c]);
                cell.setFormat(cellFormat);
            }
            QTextCursor cellCursor = cell.firstCursorPosition();
            bool first = true;
            for (const Paragraph& paragraph : row.cells[c].paragraphs) {
                writeParagraph(cellCursor, paragraph, first);
                first = false;
            }
        }
    }
    cursor_.movePosition(QTextCursor::End);
    cursorBlockEmpty_ = true; // the block after the table waits for the next paragraph
}

QTextBlockFormat RtfReader::blockFormat(const Paragraph& paragraph) const {
    const ParaState& p = paragraph.para;
    QTextBlockFormat f;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                               Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignJustify};
    if (p.align != 0)
        f.setAlignment(alignments[p.align]);
    if (p.leftIndent)
        f.setLeftMargin(p.leftIndent / kTwipsPerPixel);
    if (p.rightIndent)
        f.setRightMargin(p.rightIndent / kTwipsPerPixel);
    if (p.firstIndent)
        f.setTextIndent(p.firstIndent / kTwipsPerPixel);
    if (p.spaceBefore)
        f.setTopMargin(p.spaceBefore / kTwipsPerPixel);
    if (p.spaceAfter)
        f.setBottomMargin(p.spaceAfter / kTwipsPerPixel);
    if (p.lineSpacing != 0) {
        if (p.lineMultiple && p.lineSpacing > 0)
            f.setLineHeight(std::min(1000.0, p.lineSpacing * 100.0 / 240.0),
                            QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing < 0)
            f.setLineHeight(-p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        else
            f.setLineHeight(p.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    }
    // RTF tab stops are measured from the paragraph's left edge; Qt measures
    // them from where a line starts. The first line counts, as that is where
    // list bullets and hanging labels sit.
    const qreal firstLineStart = (p.leftIndent + p.firstIndent) / kTwipsPerPixel;
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab tab : p.tabs) {
        tab.position = tab.position / kTwipsPerPixel - firstLineStart;
        if (tab.position > 0)
            tabs.append(tab);
    }
    // A hanging first line jumps to the left indent with its tab, as word processors lay it out.
    if (p.firstIndent < 0 && p.leftIndent > 0) {
        const qreal hang = -p.firstIndent / kTwipsPerPixel;
        bool before = false;
        for (const QTextOption::Tab& tab : tabs)
            before |= tab.position <= hang;
        if (!before)
            tabs.append(QTextOption::Tab(hang, QTextOption::LeftTab));
    }
    if (!tabs.isEmpty()) {
        std::sort(tabs.begin(), tabs.end(),
                  [](const auto& a, const auto& b) { return a.position < b.position; });
        f.setTabPositions(tabs);
    }
    if (paragraph.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

void RtfReader::writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool intoCurrentBlock) {
    const QTextBlockFormat format = blockFormat(paragraph);
    const QTextCharFormat& blockChars = paragraph.runs.empty() || paragraph.runs.front().picture
                                            ? paragraph.markFormat
                                            : paragraph.runs.front().format;
    if (intoCurrentBlock) {
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(blockChars);
    } else {
        cursor.insertBlock(format, blockChars);
    }
    for (const Run& run : paragraph.runs) {
        if (run.picture)
            cursor.insertImage(run.format.toImageFormat());
        else
            cursor.insertText(run.text, run.format);
    }
}

void RtfReader::emitParagraph(Paragraph&& paragraph) {
    writeParagraph(cursor_, paragraph, cursorBlockEmpty_);
    cursorBlockEmpty_ = false;
}

// ---------------------------------------------------------------- fields

void RtfReader::startField() {
    if (fields_.size() >= 100000)
        return;
    g().field = int(fields_.size());
    fields_.push_back(Field{});
}

void RtfReader::parseFieldInstruction(int field) {
    Field& f = fields_[size_t(field)];
    const QString instruction = QString::fromUtf8(f.instructionBytes).trimmed();
    if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return;
    // HYPERLINK "target" [\l "bookmark"] ...: the first quoted or bare argument is the target.
    QString target;
    bool bookmark = false;
    const QString rest = instruction.mid(9);
    for (qsizetype i = 0; i < rest.size();) {
        if (rest[i].isSpace()) {
            ++i;
            continue;
        }
        if (rest[i] == u'\\') {
            bookmark |= i + 1 < rest.size() && rest[i + 1] == u'l';
            i += 2;
            continue;
        }
        if (rest[i] == u'"') {
            const qsizetype end = rest.indexOf(u'"', i + 1);
            target = rest.mid(i + 1, end < 0 ? -1 : end - i - 1);
        } else {
            qsizetype end = i;
            while (end < rest.size() && !rest[end].isSpace())
                ++end;
            target = rest.mid(i, end - i);
        }
        break;
    }
    if (target.isEmpty())
        target = QStringLiteral("#");
    else if (bookmark)
        target.prepend(u'#');
    f.href = target;
}

// ---------------------------------------------------------------- pictures

QImage decodeWithQt(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

quint32 readLe32(const QByteArray& data, qsizetype at) {
    if (at + 4 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

// A packed device-independent bitmap becomes a BMP file by adding the file header.
QImage decodeDib(const QByteArray& dib) {
    if (dib.size() < 16)
        return {};
    const quint32 headerSize = readLe32(dib, 0);
    const int bitCount = uchar(dib[14]) | (uchar(dib[15]) << 8);
    const quint32 compression = readLe32(dib, 16);
    quint32 colorsUsed = readLe32(dib, 32);
    if (headerSize < 12 || headerSize > 4096 || colorsUsed > 65536)
        return {};
    if (headerSize == 12)
        colorsUsed = 0;
    const quint64 paletteEntries = colorsUsed ? colorsUsed : (bitCount <= 8 ? (1u << bitCount) : 0);
    const quint64 masks =
        (headerSize == 40 && (compression == 3 || compression == 6)) ? (compression == 3 ? 12 : 16) : 0;
    const quint64 offset = 14 + headerSize + masks + paletteEntries * (headerSize == 12 ? 3 : 4);
    const quint64 fileSize = 14 + quint64(dib.size());
    if (offset > fileSize)
        return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = char((fileSize >> (8 * i)) & 0xFF);
        file[10 + i] = char((offset >> (8 * i)) & 0xFF);
    }
    return decodeWithQt(file + dib, "BMP");
}

// A device-dependent bitmap: raw rows, top row first.
QImage decodeDdb(const PictureData& p) {
    const int w = p.picw, h = p.pich;
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxPicturePixels)
        return {};
    const qint64 stride = p.widthBytes > 0 ? p.widthBytes : (qint64(w) * p.bitsPixel + 15) / 16 * 2;
    if (stride <= 0 || stride * h > p.data.size())
        return {};
    const auto* bits = reinterpret_cast<const uchar*>(p.data.constData());
    if (p.bitsPixel == 1) {
        if (stride * 8 < w)
            return {};
        QImage image(w, h, QImage::Format_Mono);
        if (image.isNull())
            return {};
        image.setColor(0, qRgb(0, 0, 0));
        image.setColor(1, qRgb(255, 255, 255));
        for (int y = 0; y < h; ++y)
            memcpy(image.scanLine(y), bits + y * stride,
                   size_t(std::min<qint64>(stride, image.bytesPerLine())));
        return image;
    }
    if (p.bitsPixel == 24 || p.bitsPixel == 32) {
        const int bytes = p.bitsPixel / 8;
        if (stride < qint64(w) * bytes)
            return {};
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            const uchar* row = bits + y * stride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(row[x * bytes + 2], row[x * bytes + 1], row[x * bytes]);
        }
        return image;
    }
    return {};
}

QImage RtfReader::decodePicture(QSize* displaySize) {
    const PictureData& p = picture_;
    QImage image;
    bool bitmap = true; // picw/pich in pixels, else in hundredths of a millimetre
    switch (p.kind) {
    case Kw::PngBlip:
        image = decodeWithQt(p.data, "PNG");
        break;
    case Kw::JpegBlip:
        image = decodeWithQt(p.data, "JPEG");
        break;
    case Kw::DiBitmap:
        image = decodeDib(p.data);
        break;
    case Kw::WBitmap:
        image = decodeDdb(p);
        break;
    default:
        bitmap = false;
        break;
    }
    qint64 widthTwips = p.goalw, heightTwips = p.goalh;
    if (widthTwips <= 0) {
        if (!image.isNull())
            widthTwips = qint64(image.width()) * kTwipsPerPixel;
        else
            widthTwips = bitmap ? qint64(p.picw) * kTwipsPerPixel : qint64(p.picw) * 1440 / 2540;
    }
    if (heightTwips <= 0) {
        if (!image.isNull())
            heightTwips = qint64(image.height()) * kTwipsPerPixel;
        else
            heightTwips = bitmap ? qint64(p.pich) * kTwipsPerPixel : qint64(p.pich) * 1440 / 2540;
    }
    const qint64 scaleX = p.scalex > 0 ? p.scalex : 100, scaleY = p.scaley > 0 ? p.scaley : 100;
    const auto toPixels = [](qint64 twips, qint64 scale) {
        return int(
            std::clamp<qint64>(qRound64(double(twips) * scale / 100.0 / kTwipsPerPixel), 0, kMaxPictureSide));
    };
    *displaySize = QSize(toPixels(widthTwips, scaleX), toPixels(heightTwips, scaleY));
    return image;
}

void RtfReader::finishPicture() {
    if (g().dest != Dest::Body || g().chars.hidden)
        return;
    QSize size;
    QImage image = decodePicture(&size);
    if (size.isEmpty())
        return;
    if (image.isNull()) {
        // What we cannot draw keeps its place as an empty frame of the picture's size.
        image = QImage(std::min(size.width(), 1024), std::min(size.height(), 1024),
                       QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    }
    const QString name = QStringLiteral("rtfpict:%1").arg(++pictureCount_);
    document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    flushBytes();
    paragraph_.runs.push_back(Run{QString(), format, true});
}

} // namespace
} // namespace richedit

// ---------------------------------------------------------------- entry points

namespace {

qsizetype rtfStart(const QByteArray& bytes) {
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n' ||
                                bytes[i] == '\f' || bytes[i] == '\v'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf" ? i : -1;
}

} // namespace

bool looksLikeRtf(const QByteArray& bytes) {
    return rtfStart(bytes) >= 0;
}

bool readRtf(const QByteArray& bytes, QTextDocument* document) {
    const qsizetype start = rtfStart(bytes);
    if (start < 0)
        return false;
    richedit::RtfReader reader(bytes, document);
    reader.read(start);
    return true;
}

void readPlainText(const QByteArray& bytes, QTextDocument* document) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError())
        text = richedit::decodeCodePage(1250, view.data(), view.size());
    // Every kind of line end is one line break; characters Qt reserves for its own structure stay out.
    QString normalized;
    normalized.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'\r') {
            normalized.append(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (u == 0x2029 || u == 0x2028) {
            normalized.append(u'\n');
        } else if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0) {
            continue;
        } else {
            normalized.append(QChar(u));
        }
    }
    document->clear();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.insertText(normalized);
}

bool readRtfOrPlainText(const QByteArray& bytes, QTextDocument* document) {
    if (readRtf(bytes, document))
        return true;
    readPlainText(bytes, document);
    return false;
}
