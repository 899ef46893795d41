// RTF reader: a tokenizer and a destination-aware state machine that builds a
// QTextDocument. Unknown words are ignored and unknown or optional destinations
// skipped, so any word processor's output reads; nothing in the input can make
// it crash, recurse without bound or read past the end.
#include "platform/richedit/rtfreader.h"

#include "platform/richedit/codepages.h"
#include "platform/richedit/rtfpictures.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richedit {
namespace {

// Deeper groups still show their text, in the format of the deepest kept group:
// their own formats are not read, a bound on memory and on work per brace.
constexpr int kMaxGroupDepth = 1000;
// Tables inside tables deeper than this are shown at this depth.
constexpr int kMaxTableDepth = 16;
// Cells one table may hold in Qt's grid (rows times columns); a table that
// would need more is shown as one paragraph per cell.
constexpr qint64 kMaxTableGridCells = 100'000;
// Cells all merges together may cover (each is work for Qt); merges beyond
// are left out, their text still in the cell it was merged into.
constexpr qint64 kMaxMergedCells = 20'000;
// Tables inside tables: Qt's layout work doubles with each level, so deeper
// ones, and those past a budget of that work, are shown as paragraphs.
constexpr int kMaxShownTableDepth = 6;
constexpr qint64 kMaxNestingCost = 256;
// Tables one document may hold as Qt tables; later ones are shown as paragraphs.
constexpr int kMaxTables = 5000;
constexpr int kDefaultHalfPoints = 24;

// clang-format off
enum class Kw {
    // destinations
    Rtf, FontTable, ColorTable, Stylesheet, SkipDest, Field, FieldInst, FieldResult, Picture, Object, ObjResult,
    ShapePicture, NonShapePicture, Shape, ShapeResult, PnText, ListText, Upr, Ud, ShapeInst, ShapeText, DrawObject,
    DrawTextBox, NestTableProps, Footnote,
    LastDestination = Footnote,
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
    Par, Line, Tab, Page, Sect, EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote, Bin, EmSpace,
    EnSpace, QmSpace, Column, LineBreakClear,
    // notes
    NoteMark, NoteIsEndnote, NotesOnlyEndnotes, FootnoteStyle, EndnoteStyle,
    // paragraphs
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify, LeftIndent, RightIndent, FirstIndent, SpaceBefore,
    SpaceAfter, LineSpacing, LineMultiple, TabPos, TabRight, TabCenter, TabDecimal, InTable, TableDepth,
    PageBreakBefore,
    // tables
    RowDefaults, Cell, Row, NestCell, NestRow, RowLeft, CellRight, CellShading, BorderStyle, BorderNone, BorderWidth,
    CellBorderTop, CellBorderLeft, CellBorderBottom, CellBorderRight, RowBorder, CellMergeFirst, CellMerge,
    CellVMergeFirst, CellVMerge, RowAlignLeft, RowAlignCenter, RowAlignRight,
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
        {"shpinst", Kw::ShapeInst}, {"shpgrp", Kw::Shape}, {"shptxt", Kw::ShapeText}, {"do", Kw::DrawObject},
        {"dptxbxtext", Kw::DrawTextBox}, {"nesttableprops", Kw::NestTableProps}, {"footnote", Kw::Footnote},
        // Destinations whose content is never part of the body text.
        {"info", Kw::SkipDest}, {"header", Kw::SkipDest}, {"headerl", Kw::SkipDest}, {"headerr", Kw::SkipDest},
        {"headerf", Kw::SkipDest}, {"footer", Kw::SkipDest}, {"footerl", Kw::SkipDest}, {"footerr", Kw::SkipDest},
        {"footerf", Kw::SkipDest}, {"annotation", Kw::SkipDest},
        {"atnid", Kw::SkipDest}, {"atnauthor", Kw::SkipDest}, {"atndate", Kw::SkipDest}, {"atnref", Kw::SkipDest},
        {"pn", Kw::SkipDest}, {"listtable", Kw::SkipDest}, {"listoverridetable", Kw::SkipDest},
        {"revtbl", Kw::SkipDest}, {"rsidtbl", Kw::SkipDest}, {"pgdsctbl", Kw::SkipDest}, {"filetbl", Kw::SkipDest},
        {"template", Kw::SkipDest}, {"xmlnstbl", Kw::SkipDest}, {"fchars", Kw::SkipDest}, {"lchars", Kw::SkipDest},
        {"ftnsep", Kw::SkipDest}, {"ftnsepc", Kw::SkipDest}, {"ftncn", Kw::SkipDest}, {"aftnsep", Kw::SkipDest},
        {"aftnsepc", Kw::SkipDest}, {"aftncn", Kw::SkipDest}, {"nonesttables", Kw::SkipDest},
        {"xe", Kw::SkipDest}, {"tc", Kw::SkipDest}, {"tcn", Kw::SkipDest}, {"txe", Kw::SkipDest},
        {"objdata", Kw::SkipDest},
        {"objclass", Kw::SkipDest}, {"objname", Kw::SkipDest}, {"themedata", Kw::SkipDest},
        {"colorschememapping", Kw::SkipDest}, {"datastore", Kw::SkipDest}, {"latentstyles", Kw::SkipDest},
        {"mmathPr", Kw::SkipDest}, {"userprops", Kw::SkipDest}, {"docvar", Kw::SkipDest},
        {"bkmkstart", Kw::SkipDest}, {"bkmkend", Kw::SkipDest}, {"blipuid", Kw::SkipDest},
        {"picprop", Kw::SkipDest}, {"comment", Kw::SkipDest}, {"private", Kw::SkipDest},
        // Lists, document properties, form fields, shape properties and the
        // like: skipped whether or not the writer marked them optional.
        {"list", Kw::SkipDest}, {"listlevel", Kw::SkipDest}, {"leveltext", Kw::SkipDest},
        {"levelnumbers", Kw::SkipDest}, {"listname", Kw::SkipDest}, {"listoverride", Kw::SkipDest},
        {"lfolevel", Kw::SkipDest}, {"listpicture", Kw::SkipDest}, {"liststylename", Kw::SkipDest},
        {"generator", Kw::SkipDest}, {"falt", Kw::SkipDest}, {"fname", Kw::SkipDest}, {"panose", Kw::SkipDest},
        {"fontemb", Kw::SkipDest}, {"fontfile", Kw::SkipDest}, {"title", Kw::SkipDest}, {"subject", Kw::SkipDest},
        {"author", Kw::SkipDest}, {"operator", Kw::SkipDest}, {"keywords", Kw::SkipDest},
        {"doccomm", Kw::SkipDest}, {"company", Kw::SkipDest}, {"category", Kw::SkipDest},
        {"manager", Kw::SkipDest}, {"hlinkbase", Kw::SkipDest}, {"creatim", Kw::SkipDest},
        {"revtim", Kw::SkipDest}, {"printim", Kw::SkipDest}, {"buptim", Kw::SkipDest}, {"nextfile", Kw::SkipDest},
        {"pnseclvl", Kw::SkipDest}, {"pntxta", Kw::SkipDest}, {"pntxtb", Kw::SkipDest}, {"rxe", Kw::SkipDest},
        {"pxe", Kw::SkipDest}, {"atrfstart", Kw::SkipDest}, {"atrfend", Kw::SkipDest}, {"atnicn", Kw::SkipDest},
        {"atnparent", Kw::SkipDest}, {"atntime", Kw::SkipDest}, {"formfield", Kw::SkipDest},
        {"ffname", Kw::SkipDest}, {"ffdeftext", Kw::SkipDest}, {"ffformat", Kw::SkipDest},
        {"ffhelptext", Kw::SkipDest}, {"ffstattext", Kw::SkipDest}, {"ffentrymcr", Kw::SkipDest},
        {"ffexitmcr", Kw::SkipDest}, {"ffl", Kw::SkipDest}, {"datafield", Kw::SkipDest}, {"sp", Kw::SkipDest},
        {"sn", Kw::SkipDest}, {"sv", Kw::SkipDest}, {"objalias", Kw::SkipDest}, {"objsect", Kw::SkipDest},
        {"objtime", Kw::SkipDest}, {"oleclsid", Kw::SkipDest}, {"mhtmltag", Kw::SkipDest},
        {"wgrffmtfilter", Kw::SkipDest}, {"xmlopen", Kw::SkipDest}, {"xmlclose", Kw::SkipDest},
        {"xmlattrname", Kw::SkipDest}, {"xmlattrvalue", Kw::SkipDest}, {"factoidname", Kw::SkipDest},
        {"password", Kw::SkipDest}, {"passwordhash", Kw::SkipDest}, {"protusertbl", Kw::SkipDest},
        {"pgptbl", Kw::SkipDest}, {"background", Kw::SkipDest}, {"fldtype", Kw::SkipDest},
        {"ebcstart", Kw::SkipDest}, {"ebcend", Kw::SkipDest}, {"mmath", Kw::SkipDest}, {"mmathPara", Kw::SkipDest},
        {"keycode", Kw::SkipDest}, {"gridtbl", Kw::SkipDest}, {"defchp", Kw::SkipDest}, {"defpap", Kw::SkipDest},
        {"objitem", Kw::SkipDest}, {"objtopic", Kw::SkipDest}, {"htmltag", Kw::SkipDest},
        {"oldcprops", Kw::SkipDest}, {"oldpprops", Kw::SkipDest},
        {"oldsprops", Kw::SkipDest}, {"oldtprops", Kw::SkipDest}, {"ftnalt", Kw::NoteIsEndnote}, {"chftn", Kw::NoteMark},
        {"fet", Kw::NotesOnlyEndnotes}, {"ftnnar", Kw::FootnoteStyle}, {"ftnnalc", Kw::FootnoteStyle},
        {"ftnnauc", Kw::FootnoteStyle}, {"ftnnrlc", Kw::FootnoteStyle}, {"ftnnruc", Kw::FootnoteStyle},
        {"aftnnar", Kw::EndnoteStyle}, {"aftnnalc", Kw::EndnoteStyle}, {"aftnnauc", Kw::EndnoteStyle},
        {"aftnnrlc", Kw::EndnoteStyle}, {"aftnnruc", Kw::EndnoteStyle},
        {"emspace", Kw::EmSpace}, {"enspace", Kw::EnSpace}, {"qmspace", Kw::QmSpace}, {"column", Kw::Column},
        {"lbr", Kw::LineBreakClear}, {"itap", Kw::TableDepth},
        {"brdrw", Kw::BorderWidth}, {"brdrnil", Kw::BorderNone}, {"clbrdrt", Kw::CellBorderTop},
        {"clbrdrl", Kw::CellBorderLeft}, {"clbrdrb", Kw::CellBorderBottom}, {"clbrdrr", Kw::CellBorderRight},
        {"trbrdrt", Kw::RowBorder}, {"trbrdrl", Kw::RowBorder}, {"trbrdrb", Kw::RowBorder},
        {"trbrdrr", Kw::RowBorder}, {"trbrdrh", Kw::RowBorder}, {"trbrdrv", Kw::RowBorder},
        {"clmgf", Kw::CellMergeFirst}, {"clmrg", Kw::CellMerge}, {"clvmgf", Kw::CellVMergeFirst},
        {"clvmrg", Kw::CellVMerge}, {"trql", Kw::RowAlignLeft}, {"trqc", Kw::RowAlignCenter},
        {"trqr", Kw::RowAlignRight},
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
    int tableDepth = 0; // \itap: 0 in the body, 1 in a table, 2 in a table in a table...
    bool pageBreakBefore = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    QList<QTextOption::Tab> tabs; // positions in twips
    bool operator==(const ParaState&) const = default;
};

struct Group {
    Dest dest = Dest::Body;
    CharState chars;
    ParaState para;
    int ucSkip = 1;
    int field = -1;          // the \field this group belongs to
    int shape = -1;          // stack index of the \shp group this group is in
    bool shapeText = false;  // the shape's text box was shown: its drawn result is not
    bool textBox = false;    // text of a text box: its own paragraphs
    bool note = false;       // inside a footnote
    bool tableProps = false; // \nesttableprops: row words describe the nested table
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
    bool rule = false; // a line under the paragraph: the one between the body and its notes
};

// One cell as a row definition describes it.
struct CellDefinition {
    int right = 0; // twips
    std::optional<QColor> shading;
    bool mergeFirst = false, merge = false;   // horizontal merge: first cell, merged into the one before
    bool vmergeFirst = false, vmerge = false; // vertical merge: first cell, merged into the one above
    std::array<int, 4> borders{-1, -1, -1,
                               -1}; // top, left, bottom, right: -1 unsaid, 0 none, else width in twips
};

struct RowDefinition {
    int left = 0;
    int align = 0; // 0 left, 1 centre, 2 right
    std::vector<CellDefinition> cells;
    CellDefinition pending; // the cell whose words come before its \cellx
    int borderSide = -1;    // the cell side the next border words describe; 4 for the row's own
    bool borders = false;   // some border is drawn
};

struct Table;

// What a cell holds: paragraphs and tables in their order.
struct CellBlock {
    Paragraph paragraph;
    std::unique_ptr<Table> table; // when set, the block is this table
};

struct TableCell {
    std::vector<CellBlock> blocks;
};

struct TableRow {
    std::shared_ptr<const RowDefinition> definition; // rows that share a definition share one copy
    std::vector<TableCell> cells;
};

// A row definition being written, and the copy rows share until it changes.
struct DefinitionSlot {
    RowDefinition value;
    std::shared_ptr<const RowDefinition> shared;
    RowDefinition& edit() {
        shared.reset();
        return value;
    }
    std::shared_ptr<const RowDefinition> snapshot() {
        if (!shared)
            shared = std::make_shared<const RowDefinition>(value);
        return shared;
    }
};

struct Table {
    std::vector<TableRow> rows;
};

// A table being read at one nesting depth.
struct TableLevel {
    Table table;
    std::vector<TableCell> rowCells;
    TableCell cell;
    DefinitionSlot definition; // for nested tables: from \nesttableprops
};

struct Field {
    QByteArray instructionBytes;
    QString href;        // set for hyperlinks
    char16_t symbol = 0; // set for SYMBOL fields
    bool hasResult = false;
    size_t depth = 0; // the stack size of the field's own group
};

// Footnotes and endnotes, shown after the body.
struct Note {
    bool endnote = false;
    std::vector<Paragraph> paragraphs;
};

// Bytes that end a stretch of plain text.
constexpr std::array<bool, 256> kTextStops = [] {
    std::array<bool, 256> table{};
    table['{'] = table['}'] = table['\\'] = table['\r'] = table['\n'] = true;
    return table;
}();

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
    bool canReadRun();
    void readRun();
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
    bool destinationWord(Kw kw, Dest dest);

    // text
    void addBytes(const char* bytes, qsizetype count);
    void flushBytes();
    void commitFontName();
    void addText(QStringView text);
    void appendRun(QStringView text, const QTextCharFormat& format);
    void addChar(char16_t c);
    int currentCodePage();
    const QTextCharFormat& currentFormat();
    void applyCharWord(Kw kw, bool hasParam, int param);
    void applyParaWord(Kw kw, bool hasParam, int param);
    bool applyTableWord(Kw kw, bool hasParam, int param);

    // paragraphs, tables, notes, output
    Paragraph takeParagraph();
    void endParagraph();
    void endCell(int level);
    void endRow(int level);
    int paragraphDepth();
    DefinitionSlot& definitionAt(int level);
    void openLevels(int depth);
    void closeLevelsAbove(int depth);
    void flushTable() { closeLevelsAbove(0); }
    QTextTable* writeTable(QTextCursor& cursor, Table& table, int depth);
    void writeTableFlat(QTextCursor& cursor, Table& table, bool intoCurrentBlock);
    bool writeBlocks(QTextCursor& cursor, std::vector<CellBlock>& blocks, bool intoCurrentBlock, int depth);
    void writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool intoCurrentBlock);
    QTextBlockFormat blockFormat(const Paragraph& paragraph) const;
    void emitParagraph(Paragraph&& paragraph);
    void flushEmptyLines();
    void startNote();
    void endNote();
    QString noteMark(bool endnote);
    bool endnoteFollows(qsizetype from) const;
    void writeNotes();

    // fields, pictures
    void startField();
    void parseFieldInstruction(int field);
    char16_t symbolFieldChar(const QString& arguments);
    void finishPicture();

    const QByteArray& input_;
    QTextDocument* document_;
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype pos_ = 0;
    bool done_ = false;
    bool finished_ = false;

    std::vector<Group> stack_;
    int overflowDepth_ = 0;        // groups opened beyond kMaxGroupDepth
    Group overflowSaved_;          // the deepest kept group's state, restored when the groups beyond close
    bool groupJustOpened_ = false; // nothing read since the last '{': where \* may stand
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
    int tableCodePage_ = INT_MIN; // the page of table_, looked up once for a run of the same page
    const ByteTable* table_ = nullptr;
    QString decoded_;
    // The code page of the last font asked about; the font table resets it.
    int codePageFont_ = INT_MIN, codePageDocument_ = 0, codePage_ = 0;

    CharState formatState_;
    QTextCharFormat format_;
    bool formatValid_ = false;
    std::vector<std::pair<CharState, QTextCharFormat>> formatCache_; // cleared when fonts or colours change
    struct BlockFormatEntry {
        ParaState para;
        bool pageBreakBefore, rule;
        QTextBlockFormat format;
    };
    std::vector<BlockFormatEntry> blockFormatCache_;
    size_t lastBlockFormat_ = 0;

    Paragraph paragraph_;
    bool pageBreakPending_ = false;
    DefinitionSlot rowDefinition_;   // the outermost table's
    int definitionLevel_ = 1;        // the table depth row words describe
    std::vector<TableLevel> levels_; // tables being read, outermost first
    qint64 gridCells_ = 0;           // cells of all tables in Qt's grids so far
    int tableCount_ = 0;             // tables in Qt's grids so far
    qint64 mergedCells_ = 0;         // cells covered by merges so far
    qint64 nestingCost_ = 0;         // layout work of the tables inside tables so far

    std::vector<Field> fields_;
    PictureData picture_;
    size_t pictureDepth_ = 0;
    int pictureCount_ = 0;

    // notes
    std::vector<Note> notes_;
    Paragraph bodyParagraph_; // the body's paragraph, put aside while a note is read
    size_t noteDepth_ = 0;    // the stack size of the note's group; 0 outside notes
    int footnoteCount_ = 0, endnoteCount_ = 0;
    int footnoteStyle_ = 0, endnoteStyle_ = 0; // 0 arabic, 1 a b c, 2 A B C, 3 i ii iii, 4 I II III
    int notesEndnotesOnly_ = 0;                // \fet
    QString pendingMark_;                      // the body's last note mark, for the note that follows
    bool pendingMarkEndnote_ = false;
    QString noteMarkText_; // the mark inside the current note

    int emptyLines_ = 0;        // lines of the last block when it holds only empty paragraphs
    int pendingEmptyLines_ = 0; // of those, the ones still to insert
    QTextCharFormat emptyLinesFormat_;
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
            if (pos_ + 1 < size_ && data_[pos_ + 1] == '\'' && canReadRun())
                readRun();
            else
                readControl();
            groupJustOpened_ = false;
        } else if (canReadRun()) {
            readRun();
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
    if (noteDepth_ > 0 && stack_.size() >= noteDepth_) // a cut-off note
        endNote();
    if (!paragraph_.runs.empty()) {
        if (paragraphDepth() > 0)
            endCell(paragraphDepth());
        else
            endParagraph();
    }
    flushTable();
    writeNotes();
    flushEmptyLines();
}

// Most of a document is body text: plain bytes and \'hh escapes, read here in
// one loop straight into the pending bytes while nothing else can change.
bool RtfReader::canReadRun() {
    const Group& group = g();
    return skipChars_ == 0 && group.dest == Dest::Body && !group.chars.hidden;
}

void RtfReader::readRun() {
    const int codePage = currentCodePage();
    if (!pendingBytes_.empty() && pendingCodePage_ != codePage)
        flushBytes();
    pendingCodePage_ = codePage;
    const char* const data = data_;
    const qsizetype size = size_;
    const qsizetype start = pos_;
    qsizetype p = start;
    bool text = false, escape = false; // line ends alone are not text
    while (p < size) {
        const unsigned char c = static_cast<unsigned char>(data[p]);
        if (!kTextStops[c]) {
            qsizetype end = p + 1;
            while (end < size && !kTextStops[static_cast<unsigned char>(data[end])])
                ++end;
            pendingBytes_.append(data + p, size_t(end - p));
            p = end;
            text = true;
        } else if (c == '\r' || c == '\n') {
            ++p;
        } else if (c == '\\' && p + 3 < size && data[p + 1] == '\'') {
            const int hi = hexValue(data[p + 2]), lo = hexValue(data[p + 3]);
            if (hi < 0 || lo < 0)
                break; // a broken escape: the control reader steps over it
            pendingBytes_.push_back(char(hi * 16 + lo));
            p += 4;
            escape = true;
        } else {
            break;
        }
    }
    if (p == start) { // nothing this loop takes: the general readers do
        if (data[p] == '\\')
            readControl();
        else
            readText();
        return;
    }
    if (text || escape)
        groupJustOpened_ = false;
    if (text)
        starPending_ = false;
    pos_ = p;
}

void RtfReader::readText() {
    // Plain bytes up to the next special character, taken at once.

    const qsizetype start = pos_;
    const char* const data = data_; // locals: the loop keeps them in registers
    const qsizetype size = size_;
    qsizetype end = start;
    while (end < size && !kTextStops[static_cast<unsigned char>(data[end])])
        ++end;
    pos_ = end;
    if (pos_ > start) {
        groupJustOpened_ = false;
        starPending_ = false;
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
    groupJustOpened_ = true;
    skipChars_ = 0;
    if (int(stack_.size()) >= kMaxGroupDepth) {
        // Groups beyond the limit share the deepest kept group's state; it is
        // put back when the last of them closes, so nothing leaks out of them.
        if (overflowDepth_++ == 0)
            overflowSaved_ = stack_.back();
        return;
    }
    Group child = stack_.back();
    child.textBox = false;
    child.tableProps = false;
    stack_.push_back(std::move(child));
}

void RtfReader::closeGroup() {
    flushBytes();
    starPending_ = false;
    groupJustOpened_ = false;
    skipChars_ = 0;
    if (overflowDepth_ > 0) {
        if (--overflowDepth_ == 0) {
            stack_.back() = overflowSaved_;
            formatValid_ = false;
        }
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
    if (closing.dest == Dest::FontTable || closing.dest == Dest::ColorTable) {
        formatCache_.clear(); // formats name fonts and colours
        formatValid_ = false;
    }
    // A text box's last paragraph ends with it.
    if (closing.textBox && !paragraph_.runs.empty())
        endParagraph();
    if (noteDepth_ > 0 && stack_.size() == noteDepth_) {
        endNote();
        return;
    }
    stack_.pop_back();
    if (closing.tableProps && !g().tableProps)
        definitionLevel_ = 1;
    if (closing.dest == Dest::Picture && stack_.size() == pictureDepth_)
        finishPicture();
    if (closing.dest == Dest::FieldInstruction && closing.field >= 0 && g().dest != Dest::FieldInstruction)
        parseFieldInstruction(closing.field);
    if (closing.field >= 0 && fields_[size_t(closing.field)].depth == stack_.size() + 1) {
        // A SYMBOL field whose result is empty shows its character.
        const Field& field = fields_[size_t(closing.field)];
        if (field.symbol && !field.hasResult)
            addChar(field.symbol);
    }
}

void RtfReader::enterDestination(Dest dest) {
    flushBytes();
    g().dest = dest;
}

void RtfReader::skipDestination() {
    // Beyond the depth limit the group has no state of its own to mark.
    if (overflowDepth_ == 0)
        enterDestination(Dest::Skip);
    skipGroupBody();
}

void RtfReader::controlSymbol(char symbol) {
    switch (symbol) {
    case '*':
        // Marks an optional destination only as the first thing in a group;
        // elsewhere writers leave it stray and it means nothing.
        if (groupJustOpened_)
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

// Where a destination word sends the rest of its group.
bool RtfReader::destinationWord(Kw kw, Dest dest) {
    // Destinations that show text do so only where text is shown or in the wrappers around them.
    const bool showable = dest == Dest::Body || dest == Dest::Ignore;
    switch (kw) {
    case Kw::Rtf:
        return true;
    case Kw::FontTable:
        enterDestination(Dest::FontTable);
        return true;
    case Kw::ColorTable:
        enterDestination(Dest::ColorTable);
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        return true;
    case Kw::Stylesheet:
    case Kw::SkipDest:
    case Kw::NonShapePicture:
        skipDestination();
        return true;
    case Kw::Field:
        // A field inside another field's instruction (mail merge) adds nothing to the body.
        if (!showable)
            skipDestination();
        else {
            enterDestination(Dest::Ignore);
            startField();
        }
        return true;
    case Kw::FieldInst:
        if (g().field < 0 || fields_[size_t(g().field)].depth != stack_.size() - 1)
            skipDestination();
        else
            enterDestination(Dest::FieldInstruction);
        return true;
    case Kw::FieldResult: {
        if (!showable) {
            skipDestination();
            return true;
        }
        enterDestination(Dest::Body);
        const int field = g().field;
        if (field >= 0 && !fields_[size_t(field)].href.isEmpty())
            g().chars.link = field;
        return true;
    }
    case Kw::Picture:
        if (dest == Dest::Picture || dest == Dest::FontTable || dest == Dest::ColorTable)
            skipDestination();
        else {
            enterDestination(Dest::Picture);
            picture_ = PictureData{};
            pictureDepth_ = stack_.size() - 1;
        }
        return true;
    case Kw::Object:
    case Kw::Upr:
    case Kw::ShapeInst:
        if (!showable)
            skipDestination();
        else
            enterDestination(Dest::Ignore);
        return true;
    case Kw::Shape:
        if (!showable)
            return skipDestination(), true;
        enterDestination(Dest::Ignore);
        g().shape = int(stack_.size()) - 1;
        g().shapeText = false;
        return true;
    case Kw::DrawObject:
        // An old-style drawing: only its text box shows.
        if (!showable || g().shapeText)
            skipDestination();
        else
            enterDestination(Dest::Ignore);
        return true;
    case Kw::ShapeResult:
        // A shape's drawn form: shown when its text box was not.
        if (!showable || g().shapeText)
            skipDestination();
        else
            enterDestination(Dest::Body);
        return true;
    case Kw::ObjResult:
    case Kw::ShapePicture:
    case Kw::Ud:
        if (!showable)
            skipDestination();
        else
            enterDestination(Dest::Body);
        return true;
    case Kw::ShapeText:
    case Kw::DrawTextBox:
        // A text box shows as paragraphs of its own where its shape is anchored.
        if (!showable) {
            skipDestination();
            return true;
        }
        if (!paragraph_.runs.empty())
            endParagraph();
        enterDestination(Dest::Body);
        g().textBox = true;
        if (g().shape >= 0 && size_t(g().shape) < stack_.size())
            stack_[size_t(g().shape)].shapeText = true;
        return true;
    case Kw::NestTableProps:
        if (!showable)
            return skipDestination(), true;
        enterDestination(Dest::Ignore);
        g().tableProps = true;
        return true;
    case Kw::Footnote:
        if (dest != Dest::Body || noteDepth_ > 0 || notes_.size() >= 100000)
            skipDestination();
        else
            startNote();
        return true;
    case Kw::PnText:
    case Kw::ListText:
        // They hold the bullet or number as the writer laid it out.
        if (dest != Dest::Body)
            skipDestination();
        return true;
    default:
        return false;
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
    if (kw <= Kw::LastDestination) {
        if (overflowDepth_ > 0) {
            // Beyond the depth limit a group has no state of its own: text it
            // would show stays where it is, anything else is stepped over.
            const bool shown = kw == Kw::FieldResult || kw == Kw::ObjResult || kw == Kw::ShapeResult ||
                               kw == Kw::ShapePicture || kw == Kw::Ud || kw == Kw::Rtf ||
                               ((kw == Kw::PnText || kw == Kw::ListText) && dest == Dest::Body);
            if (!shown)
                skipGroupBody();
            return;
        }
        destinationWord(kw, dest);
        return;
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
            p.kind = PictureKind::Png;
            return;
        case Kw::JpegBlip:
            p.kind = PictureKind::Jpeg;
            return;
        case Kw::DiBitmap:
            p.kind = PictureKind::Dib;
            return;
        case Kw::WBitmap:
            p.kind = PictureKind::Ddb;
            return;
        case Kw::WMetafile:
        case Kw::EmfBlip:
        case Kw::OtherPict:
            p.kind = PictureKind::Other;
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
        formatCache_.clear();
        formatValid_ = false;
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
        if (overflowDepth_ == 0)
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
            // Other symbol fonts draw it themselves.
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
    case Kw::EmSpace:
        addChar(u'\u2003');
        return;
    case Kw::EnSpace:
        addChar(u'\u2002');
        return;
    case Kw::QmSpace:
        addChar(u'\u2005');
        return;
    case Kw::Column:
        // Columns are not laid out: a column break starts a new line.
        addChar(u'\u2028');
        return;
    case Kw::LineBreakClear: {
        // A line break that clears floating pictures. Writers may pair it with a
        // plain \line for older readers: the pair is one break.
        const auto followedByLine = [&] {
            qsizetype i = pos_;
            while (i < size_ && (data_[i] == ' ' || data_[i] == '\r' || data_[i] == '\n'))
                ++i;
            return i + 5 <= size_ && memcmp(data_ + i, "\\line", 5) == 0 &&
                   (i + 5 == size_ || !isLetter(data_[i + 5]));
        };
        const bool afterLine = pendingBytes_.empty() && !paragraph_.runs.empty() &&
                               !paragraph_.runs.back().picture &&
                               paragraph_.runs.back().text.endsWith(QChar(0x2028));
        if (!afterLine && !followedByLine())
            addChar(u'\u2028');
        return;
    }
    case Kw::NoteMark:
        if (noteDepth_ > 0) {
            if (noteMarkText_.isEmpty())
                noteMarkText_ = noteMark(notes_.back().endnote);
            addText(noteMarkText_);
        } else {
            pendingMarkEndnote_ = endnoteFollows(pos_);
            pendingMark_ = noteMark(pendingMarkEndnote_);
            addText(pendingMark_);
        }
        return;
    case Kw::NotesOnlyEndnotes:
        notesEndnotesOnly_ = param;
        return;
    case Kw::FootnoteStyle:
    case Kw::EndnoteStyle: {
        const std::string_view style = word.substr(kw == Kw::FootnoteStyle ? 4 : 5);
        const int value = style == "alc"   ? 1
                          : style == "auc" ? 2
                          : style == "rlc" ? 3
                          : style == "ruc" ? 4
                                           : 0;
        (kw == Kw::FootnoteStyle ? footnoteStyle_ : endnoteStyle_) = value;
        return;
    }
    default:
        break;
    }
    if (applyTableWord(kw, hasParam, param))
        return;
    // Beyond the depth limit groups share one state: their formats would leak into each other.
    if (overflowDepth_ > 0)
        return;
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
        p.tableDepth = !hasParam || param != 0 ? std::max(1, p.tableDepth) : 0;
        break;
    case Kw::TableDepth:
        p.tableDepth = std::clamp(param, 0, kMaxTableDepth);
        break;
    case Kw::PageBreakBefore:
        p.pageBreakBefore = !hasParam || param != 0;
        break;
    default:
        break;
    }
}

// Cell and row ends and the row definition's words; false for other words.
bool RtfReader::applyTableWord(Kw kw, bool hasParam, int param) {
    const auto nestedLevel = [&] { return std::max(2, paragraphDepth()); };
    switch (kw) {
    case Kw::Cell:
        endCell(1);
        return true;
    case Kw::Row:
        endRow(1);
        return true;
    case Kw::NestCell:
        endCell(nestedLevel());
        return true;
    case Kw::NestRow:
        endRow(nestedLevel());
        return true;
    case Kw::RowDefaults:
        definitionLevel_ = g().tableProps ? nestedLevel() : 1;
        definitionAt(definitionLevel_).edit() = RowDefinition{};
        return true;
    default:
        break;
    }
    if (kw < Kw::RowLeft || kw > Kw::RowAlignRight)
        return false;
    RowDefinition& row = definitionAt(definitionLevel_).edit();
    CellDefinition& cell = row.pending;
    switch (kw) {
    case Kw::RowLeft:
        row.left = std::clamp(param, -31680, 31680);
        break;
    case Kw::CellRight:
        if (row.cells.size() < 1000) {
            cell.right = std::clamp(param, -31680, 31680);
            row.cells.push_back(cell);
        }
        row.pending = CellDefinition{};
        row.borderSide = -1;
        break;
    case Kw::CellShading:
        if (param > 0 && size_t(param) < colors_.size())
            cell.shading = colors_[size_t(param)];
        break;
    case Kw::CellBorderTop:
    case Kw::CellBorderLeft:
    case Kw::CellBorderBottom:
    case Kw::CellBorderRight:
        row.borderSide = int(kw) - int(Kw::CellBorderTop);
        cell.borders[size_t(row.borderSide)] = 15; // a side named gets a line until told otherwise
        break;
    case Kw::RowBorder:
        row.borderSide = 4;
        break;
    case Kw::BorderStyle:
        if (row.borderSide >= 0 && row.borderSide < 4 && cell.borders[size_t(row.borderSide)] == 0)
            cell.borders[size_t(row.borderSide)] = 15;
        row.borders = true;
        break;
    case Kw::BorderNone:
        if (row.borderSide >= 0 && row.borderSide < 4)
            cell.borders[size_t(row.borderSide)] = 0;
        break;
    case Kw::BorderWidth:
        if (row.borderSide >= 0 && row.borderSide < 4 && cell.borders[size_t(row.borderSide)] != 0)
            cell.borders[size_t(row.borderSide)] = std::clamp(hasParam ? param : 15, 1, 1440);
        break;
    case Kw::CellMergeFirst:
        cell.mergeFirst = true;
        break;
    case Kw::CellMerge:
        cell.merge = true;
        break;
    case Kw::CellVMergeFirst:
        cell.vmergeFirst = true;
        break;
    case Kw::CellVMerge:
        cell.vmerge = true;
        break;
    case Kw::RowAlignLeft:
        row.align = 0;
        break;
    case Kw::RowAlignCenter:
        row.align = 1;
        break;
    case Kw::RowAlignRight:
        row.align = 2;
        break;
    default:
        break;
    }
    return true;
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
        // Symbol fonts are known by name, whatever charset the writer gave them;
        // another font with the symbol charset draws its own glyphs.
        if (const int byName = codePageForFontName(font.family))
            font.codePage = byName;
        else if (font.codePage == kCodePageSymbol)
            font.codePage = kCodePageFontGlyphs;
        codePageFont_ = INT_MIN;
    }
    fontNameBytes_.clear();
}

void RtfReader::flushBytes() {
    if (pendingBytes_.empty())
        return;
    // A lead byte left without its trail reads as in the document's own single-byte page.
    const int fallback = isDoubleByteCodePage(documentCodePage_) ? 1252 : documentCodePage_;
    const qsizetype size = qsizetype(pendingBytes_.size());
    if (pendingCodePage_ != tableCodePage_) {
        tableCodePage_ = pendingCodePage_;
        table_ = byteTable(pendingCodePage_);
    }
    if (const ByteTable* table = table_) {
        // Single-byte pages into a buffer kept between calls: no allocation per piece of text.
        decoded_.resize(size);
        char16_t* out = reinterpret_cast<char16_t*>(decoded_.data());
        for (qsizetype i = 0; i < size; ++i)
            out[i] = (*table)[static_cast<unsigned char>(pendingBytes_[size_t(i)])];
        pendingBytes_.clear();
        addText(decoded_);
        return;
    }
    const QString text = decodeCodePage(pendingCodePage_, pendingBytes_.data(), size, fallback);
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
    if (group.field >= 0)
        fields_[size_t(group.field)].hasResult = true;
    const QTextCharFormat& format = currentFormat();
    if (currentCodePage() == kCodePageWingdings) {
        // The picture font's glyphs with no Unicode look-alike are drawn by the font itself.
        const auto isGlyph = [](char16_t c) { return c > 0xF020 && c <= 0xF0FF; };
        const char16_t* chars = text.utf16();
        qsizetype from = 0;
        while (from < text.size()) {
            const bool glyph = isGlyph(chars[from]);
            qsizetype to = from + 1;
            while (to < text.size() && isGlyph(chars[to]) == glyph)
                ++to;
            if (glyph) {
                QTextCharFormat own = format;
                const int font = g().chars.font >= 0 ? g().chars.font : defaultFont_;
                if (const auto it = fonts_.find(font); it != fonts_.end() && !it->second.family.isEmpty())
                    own.setFontFamilies(QStringList{it->second.family});
                appendRun(text.sliced(from, to - from), own);
            } else {
                appendRun(text.sliced(from, to - from), format);
            }
            from = to;
        }
        return;
    }
    appendRun(text, format);
}

void RtfReader::appendRun(QStringView text, const QTextCharFormat& format) {
    if (paragraph_.runs.empty() || paragraph_.runs.back().picture || paragraph_.runs.back().format != format)
        paragraph_.runs.push_back(Run{QString(), format, false});
    QString& out = paragraph_.runs.back().text;
    // Whole stretches at once; characters that would break blocks or frames
    // apart, or that Qt reserves, stay out.
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = chars[i];
        const bool odd = (u < 0x20 && u != u'\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 ||
                         u == 0xFFFC || u == 0xFEFF || u == 0xFFFF;
        if (!odd)
            continue;
        out.append(QStringView(chars + from, i - from));
        if (u == 0x2029)
            out.append(QChar(0x2028));
        from = i + 1;
    }
    out.append(QStringView(chars + from, n - from));
}

const QTextCharFormat& RtfReader::currentFormat() {
    const CharState& c = g().chars;
    if (formatValid_ && c == formatState_)
        return format_;
    // The same format object for the same state: Qt then matches it to its
    // stored copy by pointer instead of comparing every property.
    for (const auto& [state, format] : formatCache_)
        if (state == c) {
            format_ = format;
            formatState_ = c;
            formatValid_ = true;
            return format_;
        }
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
    if (formatCache_.size() >= 64)
        formatCache_.clear();
    formatCache_.emplace_back(c, f);
    return format_;
}

// ---------------------------------------------------------------- paragraphs and tables

Paragraph RtfReader::takeParagraph() {
    flushBytes();
    Paragraph paragraph = std::move(paragraph_);
    paragraph_ = Paragraph{};
    paragraph.para = g().para;
    paragraph.markFormat = currentFormat();
    paragraph.pageBreakBefore = pageBreakPending_ || paragraph.para.pageBreakBefore;
    pageBreakPending_ = false;
    return paragraph;
}

// The table depth of the paragraph being read; notes are read flat.
int RtfReader::paragraphDepth() {
    return noteDepth_ > 0 ? 0 : g().para.tableDepth;
}

void RtfReader::endParagraph() {
    Paragraph paragraph = takeParagraph();
    if (noteDepth_ > 0) {
        notes_.back().paragraphs.push_back(std::move(paragraph));
        return;
    }
    const int depth = paragraph.para.tableDepth;
    closeLevelsAbove(depth);
    if (depth == 0) {
        emitParagraph(std::move(paragraph));
        return;
    }
    openLevels(depth);
    levels_.back().cell.blocks.push_back(CellBlock{std::move(paragraph), nullptr});
}

void RtfReader::endCell(int level) {
    if (noteDepth_ > 0)
        return endParagraph();
    Paragraph paragraph = takeParagraph();
    closeLevelsAbove(level);
    openLevels(level);
    TableLevel& table = levels_.back();
    // The cell's last paragraph. After a table Qt keeps an empty block anyway.
    if (!paragraph.runs.empty() || table.cell.blocks.empty() || !table.cell.blocks.back().table)
        table.cell.blocks.push_back(CellBlock{std::move(paragraph), nullptr});
    if (table.rowCells.size() < 1000) {
        table.rowCells.push_back(std::move(table.cell));
    } else {
        // Cells past the widest row we build join the last one: their text stays.
        auto& last = table.rowCells.back().blocks;
        for (CellBlock& block : table.cell.blocks)
            last.push_back(std::move(block));
    }
    table.cell = TableCell{};
}

void RtfReader::endRow(int level) {
    if (noteDepth_ > 0)
        return endParagraph();
    flushBytes();
    closeLevelsAbove(level);
    openLevels(level);
    if (!paragraph_.runs.empty() || !levels_.back().cell.blocks.empty())
        endCell(level);
    TableLevel& table = levels_.back();
    if (!table.rowCells.empty())
        table.table.rows.push_back(TableRow{definitionAt(level).snapshot(), std::move(table.rowCells)});
    table.rowCells.clear();
}

DefinitionSlot& RtfReader::definitionAt(int level) {
    if (level <= 1)
        return rowDefinition_;
    openLevels(level);
    return levels_[size_t(level - 1)].definition;
}

void RtfReader::openLevels(int depth) {
    while (int(levels_.size()) < std::min(depth, kMaxTableDepth))
        levels_.emplace_back();
}

// Finishes the tables deeper than depth: each goes into the cell that holds it,
// the outermost into the document.
void RtfReader::closeLevelsAbove(int depth) {
    while (int(levels_.size()) > depth) {
        TableLevel level = std::move(levels_.back());
        levels_.pop_back();
        if (!level.cell.blocks.empty())
            level.rowCells.push_back(std::move(level.cell));
        if (!level.rowCells.empty())
            level.table.rows.push_back(
                TableRow{levels_.empty() ? rowDefinition_.snapshot() : level.definition.snapshot(),
                         std::move(level.rowCells)});
        if (definitionLevel_ > int(levels_.size()))
            definitionLevel_ = 1;
        if (level.table.rows.empty())
            continue;
        if (levels_.empty()) {
            flushEmptyLines();
            writeTable(cursor_, level.table, 1);
            emptyLines_ = 0;
            cursor_.movePosition(QTextCursor::End);
            cursorBlockEmpty_ = true; // the block after the table waits for the next paragraph
        } else {
            levels_.back().cell.blocks.push_back(
                CellBlock{Paragraph{}, std::make_unique<Table>(std::move(level.table))});
        }
    }
}

namespace {

// A cell as placed in Qt's grid, with the cells merged into it.
struct PlacedCell {
    int row = 0, column = 0, rows = 1, columns = 1;
    const CellDefinition* definition = nullptr;
    std::vector<TableCell*> parts;
};

void setCellBorder(QTextTableCellFormat& format, int side, int twips) {
    const qreal width = twips <= 0 ? 0 : std::max(1.0, twips / kTwipsPerPixel);
    const auto style = twips <= 0 ? QTextFrameFormat::BorderStyle_None : QTextFrameFormat::BorderStyle_Solid;
    const QBrush brush(Qt::black);
    switch (side) {
    case 0:
        format.setTopBorder(width);
        format.setTopBorderStyle(style);
        format.setTopBorderBrush(brush);
        break;
    case 1:
        format.setLeftBorder(width);
        format.setLeftBorderStyle(style);
        format.setLeftBorderBrush(brush);
        break;
    case 2:
        format.setBottomBorder(width);
        format.setBottomBorderStyle(style);
        format.setBottomBorderBrush(brush);
        break;
    default:
        format.setRightBorder(width);
        format.setRightBorderStyle(style);
        format.setRightBorderBrush(brush);
        break;
    }
}

} // namespace

// Writes a table at the cursor. Columns come from the cell edges (\cellx) of
// all its rows, so a cell as wide as two cells of another row spans both;
// merged cells become spanning cells. Returns nullptr when the table was too
// large for a grid and was written as paragraphs.
QTextTable* RtfReader::writeTable(QTextCursor& cursor, Table& table, int depth) {
    std::vector<TableRow>& rows = table.rows;
    // The edges of every row, each cell at least one twip wide.
    std::vector<int> edges;
    bool byEdges = true;
    size_t widest = 1;
    for (const TableRow& row : rows) {
        widest = std::max(widest, row.cells.size());
        if (row.definition->cells.size() < row.cells.size())
            byEdges = false;
    }
    const auto rightEdge = [](int previous, const CellDefinition& cell) {
        return std::max(cell.right, previous + 1);
    };
    // Every table needs a grid at least as wide as its widest row. Qt lays a
    // table inside a table out about twice for each pass over the outer one.
    const qint64 nestingCost = depth > 1 ? qint64(1) << std::min(depth - 2, 40) : 0;
    if (tableCount_ >= kMaxTables || gridCells_ + qint64(rows.size()) * qint64(widest) > kMaxTableGridCells ||
        depth > kMaxShownTableDepth || nestingCost_ + nestingCost > kMaxNestingCost) {
        writeTableFlat(cursor, table, false);
        return nullptr;
    }
    if (byEdges) {
        const RowDefinition* previousDefinition = nullptr;
        size_t previousCells = 0;
        for (const TableRow& row : rows) {
            if (row.definition.get() == previousDefinition && row.cells.size() <= previousCells)
                continue; // the same edges again
            previousDefinition = row.definition.get();
            previousCells = row.cells.size();
            int previous = row.definition->left;
            edges.push_back(previous);
            for (size_t i = 0; i < row.cells.size(); ++i) {
                previous = rightEdge(previous, row.definition->cells[i]);
                edges.push_back(previous);
            }
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        byEdges = edges.size() >= 2 && edges.size() <= 1001;
    }
    const int columns = byEdges ? int(edges.size()) - 1 : int(std::min<size_t>(widest, 1000));
    const qint64 gridCells = qint64(rows.size()) * columns;
    if (gridCells_ + gridCells > kMaxTableGridCells) {
        // Too large for Qt's grid to stay quick: every cell's text as a paragraph.
        writeTableFlat(cursor, table, false);
        return nullptr;
    }
    gridCells_ += gridCells;
    nestingCost_ += nestingCost;
    ++tableCount_;
    const auto edgeColumn = [&](int edge) {
        return int(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
    };

    std::vector<PlacedCell> placed;
    std::vector<int> above(size_t(columns), -1), here(size_t(columns), -1); // placed cell per column
    for (size_t r = 0; r < rows.size(); ++r) {
        TableRow& row = rows[r];
        std::fill(here.begin(), here.end(), -1);
        int previous = row.definition->left;
        int last = -1; // the row's last placed cell
        for (size_t i = 0; i < row.cells.size() && i < size_t(columns); ++i) {
            const CellDefinition* definition =
                i < row.definition->cells.size() ? &row.definition->cells[i] : nullptr;
            int first = int(i), end = int(i) + 1;
            if (byEdges) {
                const int right = rightEdge(previous, *definition);
                first = edgeColumn(previous);
                end = edgeColumn(right);
                previous = right;
            }
            const auto claim = [&](int index) {
                for (int c = first; c < end; ++c)
                    here[size_t(c)] = index;
            };
            if (definition && definition->merge && last >= 0 && !definition->mergeFirst) {
                PlacedCell& cell = placed[size_t(last)];
                cell.columns = std::max(cell.columns, end - cell.column);
                cell.parts.push_back(&row.cells[i]);
                claim(last);
                continue;
            }
            if (definition && definition->vmerge && !definition->vmergeFirst && above[size_t(first)] >= 0 &&
                placed[size_t(above[size_t(first)])].column == first) {
                const int index = above[size_t(first)];
                PlacedCell& cell = placed[size_t(index)];
                cell.rows = int(r) - cell.row + 1;
                cell.parts.push_back(&row.cells[i]);
                claim(index);
                last = index;
                continue;
            }
            placed.push_back(PlacedCell{int(r), first, 1, end - first, definition, {&row.cells[i]}});
            last = int(placed.size()) - 1;
            claim(last);
        }
        std::swap(above, here);
    }

    const RowDefinition& firstRow = *rows.front().definition;
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setBorderCollapse(true);
    bool borders = false;
    int left = INT_MAX;
    for (const TableRow& row : rows) {
        borders |= row.definition->borders;
        left = std::min(left, row.definition->left);
    }
    format.setBorder(borders ? 1 : 0);
    format.setBorderBrush(QColor(Qt::black));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    format.setAlignment(alignments[std::clamp(firstRow.align, 0, 2)]);
    if (firstRow.align == 0)
        format.setLeftMargin(std::max(0, left) / kTwipsPerPixel);
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c) {
        if (byEdges) {
            widths.append(
                QTextLength(QTextLength::FixedLength,
                            std::clamp(edges[size_t(c) + 1] - edges[size_t(c)], 15, 31680) / kTwipsPerPixel));
        } else {
            widths.append(QTextLength(QTextLength::VariableLength, 0));
        }
    }
    format.setColumnWidthConstraints(widths);

    QTextTable* qtable = cursor.insertTable(int(rows.size()), columns, format);
    for (const PlacedCell& cell : placed) {
        const qint64 covered = qint64(cell.rows) * cell.columns - 1;
        if (covered > 0 && mergedCells_ + covered <= kMaxMergedCells) {
            qtable->mergeCells(cell.row, cell.column, cell.rows, cell.columns);
            mergedCells_ += covered;
        }
    }
    for (const PlacedCell& placedCell : placed) {
        QTextTableCell cell = qtable->cellAt(placedCell.row, placedCell.column);
        if (const CellDefinition* definition = placedCell.definition) {
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            bool changed = false;
            if (definition->shading) {
                cellFormat.setBackground(*definition->shading);
                changed = true;
            }
            for (int side = 0; side < 4; ++side)
                if (definition->borders[size_t(side)] >= 0) {
                    setCellBorder(cellFormat, side, definition->borders[size_t(side)]);
                    changed = true;
                }
            if (changed)
                cell.setFormat(cellFormat);
        }
        QTextCursor cellCursor = cell.firstCursorPosition();
        bool fresh = true;
        for (size_t part = 0; part < placedCell.parts.size(); ++part) {
            std::vector<CellBlock>& blocks = placedCell.parts[part]->blocks;
            // Merged-away cells hold an empty paragraph: nothing to add.
            if (part > 0 && blocks.size() == 1 && !blocks[0].table && blocks[0].paragraph.runs.empty())
                continue;
            fresh = writeBlocks(cellCursor, blocks, fresh, depth);
        }
    }
    return qtable;
}

void RtfReader::writeTableFlat(QTextCursor& cursor, Table& table, bool intoCurrentBlock) {
    for (TableRow& row : table.rows)
        for (TableCell& cell : row.cells)
            for (CellBlock& block : cell.blocks) {
                if (block.table) {
                    writeTableFlat(cursor, *block.table, intoCurrentBlock);
                } else {
                    writeParagraph(cursor, block.paragraph, intoCurrentBlock);
                }
                intoCurrentBlock = false;
            }
}

// Writes a cell's paragraphs and tables; true when the cursor is left in an empty block after a table.
bool RtfReader::writeBlocks(QTextCursor& cursor, std::vector<CellBlock>& blocks, bool intoCurrentBlock,
                            int depth) {
    for (CellBlock& block : blocks) {
        if (block.table) {
            // Continue after the table, in the empty block Qt keeps there.
            if (QTextTable* table = writeTable(cursor, *block.table, depth + 1)) {
                cursor = table->lastCursorPosition();
                cursor.movePosition(QTextCursor::NextBlock);
                intoCurrentBlock = true;
            } else {
                intoCurrentBlock = false;
            }
            continue;
        }
        writeParagraph(cursor, block.paragraph, intoCurrentBlock);
        intoCurrentBlock = false;
    }
    return intoCurrentBlock;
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
    if (paragraph.rule)
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, 30));
    return f;
}

void RtfReader::writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool intoCurrentBlock) {
    // One block format object per paragraph state, as with character formats.
    const QTextBlockFormat* cached = nullptr;
    const auto matches = [&](const BlockFormatEntry& entry) {
        return entry.pageBreakBefore == paragraph.pageBreakBefore && entry.rule == paragraph.rule &&
               entry.para == paragraph.para;
    };
    if (lastBlockFormat_ < blockFormatCache_.size() && matches(blockFormatCache_[lastBlockFormat_])) {
        cached = &blockFormatCache_[lastBlockFormat_].format; // most paragraphs look like the one before
    } else {
        for (size_t i = 0; i < blockFormatCache_.size(); ++i)
            if (matches(blockFormatCache_[i])) {
                cached = &blockFormatCache_[i].format;
                lastBlockFormat_ = i;
                break;
            }
    }
    if (!cached) {
        if (blockFormatCache_.size() >= 32)
            blockFormatCache_.clear();
        blockFormatCache_.push_back(BlockFormatEntry{paragraph.para, paragraph.pageBreakBefore,
                                                     paragraph.rule, blockFormat(paragraph)});
        cached = &blockFormatCache_.back().format;
        lastBlockFormat_ = blockFormatCache_.size() - 1;
    }
    const QTextBlockFormat format = *cached;
    const QTextCharFormat& blockChars = paragraph.runs.empty() || paragraph.runs.front().picture
                                            ? paragraph.markFormat
                                            : paragraph.runs.front().format;
    if (intoCurrentBlock) {
        // A block already there (a table cell's first, the one after a table) keeps
        // Qt's default format unless the paragraph has its own; its character format
        // sets only an empty line's height. Merged, not set: the first block of a
        // table cell carries the cell's own format.
        if (!format.properties().isEmpty() || !cursor.blockFormat().properties().isEmpty())
            cursor.setBlockFormat(format);
        if (paragraph.runs.empty() || paragraph.runs.front().picture)
            cursor.mergeBlockCharFormat(blockChars);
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

void RtfReader::flushEmptyLines() {
    if (pendingEmptyLines_ == 0)
        return;
    cursor_.insertText(QString(pendingEmptyLines_, QChar(0x2028)), emptyLinesFormat_);
    pendingEmptyLines_ = 0;
}

void RtfReader::emitParagraph(Paragraph&& paragraph) {
    // A run of empty paragraphs with nothing above or below them looks the same
    // as empty lines in one block, and costs Qt far less: up to a bound per block,
    // each further one is a line break in the block before.
    const ParaState& p = paragraph.para;
    const bool plainEmpty = paragraph.runs.empty() && !paragraph.pageBreakBefore && !paragraph.rule &&
                            p.spaceBefore == 0 && p.spaceAfter == 0 && p.lineSpacing == 0;
    if (plainEmpty && emptyLines_ > 0 && emptyLines_ < 1000 && paragraph.markFormat == emptyLinesFormat_) {
        ++emptyLines_;
        ++pendingEmptyLines_; // inserted together
        return;
    }
    flushEmptyLines();
    writeParagraph(cursor_, paragraph, cursorBlockEmpty_);
    cursorBlockEmpty_ = false;
    emptyLines_ = plainEmpty ? 1 : 0;
    if (plainEmpty)
        emptyLinesFormat_ = paragraph.markFormat;
}

// ---------------------------------------------------------------- notes

// Footnotes and endnotes are read aside and shown after the body, under a
// short line: footnotes first, then endnotes, each starting with its number.

QString RtfReader::noteMark(bool endnote) {
    const int number = endnote ? ++endnoteCount_ : ++footnoteCount_;
    const int style = endnote ? endnoteStyle_ : footnoteStyle_;
    if (style == 1 || style == 2) { // a ... z, aa ... zz, ...
        const char16_t letter = char16_t((style == 1 ? u'a' : u'A') + (number - 1) % 26);
        return QString((number - 1) / 26 + 1, QChar(letter));
    }
    if ((style == 3 || style == 4) && number < 4000) {
        static const std::pair<int, const char*> numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        QString roman;
        int rest = number;
        for (const auto& [value, text] : numerals)
            for (; rest >= value; rest -= value)
                roman += QLatin1String(text);
        return style == 4 ? roman.toUpper() : roman;
    }
    return QString::number(number);
}

// Whether the note whose words start at from is an endnote (\ftnalt among its leading words).
bool RtfReader::endnoteFollows(qsizetype from) const {
    if (notesEndnotesOnly_ == 1)
        return true;
    // From a mark in the body, the note is the next \footnote not far on.
    const QByteArrayView rest(data_ + from, std::min<qsizetype>(size_ - from, 4096));
    const qsizetype note = rest.indexOf(QByteArrayView("\\footnote"));
    if (note < 0)
        return false;
    qsizetype i = from + note + 9;
    for (int words = 0; words < 64 && i < size_; ++words) {
        while (i < size_ && (data_[i] == ' ' || data_[i] == '\r' || data_[i] == '\n'))
            ++i;
        if (i + 1 >= size_ || data_[i] != '\\' || !isLetter(data_[i + 1]))
            return false;
        const qsizetype start = ++i;
        while (i < size_ && isLetter(data_[i]))
            ++i;
        if (std::string_view(data_ + start, size_t(i - start)) == "ftnalt")
            return true;
        while (i < size_ && (isDigit(data_[i]) || data_[i] == '-'))
            ++i;
    }
    return false;
}

void RtfReader::startNote() {
    flushBytes();
    const bool endnote = endnoteFollows(std::max<qsizetype>(0, pos_ - 10));
    noteMarkText_ = !pendingMark_.isEmpty() && pendingMarkEndnote_ == endnote ? pendingMark_ : QString();
    pendingMark_.clear();
    notes_.push_back(Note{endnote, {}});
    bodyParagraph_ = std::move(paragraph_);
    paragraph_ = Paragraph{};
    g().dest = Dest::Body;
    noteDepth_ = stack_.size();
}

void RtfReader::endNote() {
    flushBytes();
    if (!paragraph_.runs.empty())
        endParagraph();
    stack_.resize(noteDepth_ - 1);
    noteDepth_ = 0;
    paragraph_ = std::move(bodyParagraph_);
    bodyParagraph_ = Paragraph{};
}

void RtfReader::writeNotes() {
    bool any = false;
    for (const Note& note : notes_)
        any |= !note.paragraphs.empty();
    if (!any)
        return;
    Paragraph rule;
    rule.rule = true;
    rule.markFormat = currentFormat();
    emitParagraph(std::move(rule));
    for (const bool endnotes : {false, true})
        for (Note& note : notes_)
            if (note.endnote == endnotes)
                for (Paragraph& paragraph : note.paragraphs)
                    emitParagraph(std::move(paragraph));
}

// ---------------------------------------------------------------- fields

void RtfReader::startField() {
    if (fields_.size() >= 100000)
        return;
    g().field = int(fields_.size());
    fields_.push_back(Field{});
    fields_.back().depth = stack_.size();
}

// SYMBOL code [\f "font"] [\u] [\a] [\j] [\h] [\s size]: the character it shows, 0 when none.
char16_t RtfReader::symbolFieldChar(const QString& arguments) {
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < arguments.size() && arguments[i].isSpace())
            ++i;
    };
    const auto argument = [&] { // a quoted or bare word
        skipSpaces();
        QString value;
        if (i < arguments.size() && arguments[i] == u'"') {
            const qsizetype end = arguments.indexOf(u'"', i + 1);
            value = arguments.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? arguments.size() : end + 1;
        } else {
            const qsizetype start = i;
            while (i < arguments.size() && !arguments[i].isSpace())
                ++i;
            value = arguments.mid(start, i - start);
        }
        return value;
    };
    const QString codeText = argument();
    bool ok = false;
    const uint code = codeText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? codeText.mid(2).toUInt(&ok, 16)
                          : codeText.toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0xFFFF)
        return 0;
    QString fontName;
    bool unicode = false;
    while (i < arguments.size()) {
        skipSpaces();
        if (i + 1 >= arguments.size() || arguments[i] != u'\\')
            break;
        const QChar option = arguments[i + 1].toLower();
        i += 2;
        if (option == u'f')
            fontName = argument();
        else if (option == u's')
            argument();
        else if (option == u'u')
            unicode = true;
    }
    if (unicode || code > 0xFF)
        return char16_t(code);
    int codePage = fontName.isEmpty() ? currentCodePage() : codePageForFontName(cleanFamilyName(fontName));
    if (codePage == 0)
        codePage = documentCodePage_;
    const char byte = char(code);
    const QString text = decodeCodePage(codePage, &byte, 1, 1252);
    return text.isEmpty() ? 0 : text[0].unicode();
}

void RtfReader::parseFieldInstruction(int field) {
    Field& f = fields_[size_t(field)];
    const QString instruction = QString::fromUtf8(f.instructionBytes).trimmed();
    if (instruction.startsWith(QLatin1String("SYMBOL"), Qt::CaseInsensitive)) {
        f.symbol = symbolFieldChar(instruction.mid(6));
        return;
    }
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

void RtfReader::finishPicture() {
    if (g().dest != Dest::Body || g().chars.hidden)
        return;
    QSize size;
    QImage image = decodePicture(picture_, &size);
    if (size.isEmpty())
        return;
    if (image.isNull()) {
        // What we cannot draw keeps its place as an empty frame of the picture's size.
        image = placeholderPicture(size);
        if (image.isNull())
            return;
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

bool readRtfOrPlainText(const QByteArray& bytes, QTextDocument* document) {
    if (readRtf(bytes, document))
        return true;
    readPlainText(bytes, document);
    return false;
}
