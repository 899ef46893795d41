// Header and footer lines: column specs, macros, fitting a text to its
// column, where each column's text goes, and where the lines sit on the page.
#include "print/headerfooter.h"
#include "print_fixture.h"

#include <QDate>
#include <QPainter>

using namespace printtest;
using HeaderFooter::Alignment;

namespace {

// Every test here gets an A4 test printer at 600 dpi and a temporary settings path from
// PrintFixture.
struct HeaderFooterLines : PrintFixture {};

// An optional leading alignment sign comes first, then a width with surrounding spaces allowed. An
// empty, non-numeric or "nan" width falls back to the default passed in (7 here). An unknown first
// character such as "x" gives Left and the default width.
TEST(ColumnSpecs, AlignmentAndWidth) {
    struct Case {
        QString spec;
        Alignment alignment;
        double width;
    } cases[] = {
        {">100", Alignment::Right, 100},
        {"<40", Alignment::Left, 40},
        {"^60", Alignment::Centre, 60},
        {"100", Alignment::Left, 100},
        {"", Alignment::Left, 7},
        {"^", Alignment::Centre, 7},
        {">", Alignment::Right, 7},
        {">abc", Alignment::Right, 7},
        {"> 12.5 ", Alignment::Right, 12.5},
        {">   3.937", Alignment::Right, 3.937},
        {"x12", Alignment::Left, 7},
        {">nan", Alignment::Right, 7},
    };
    for (const Case& c : cases) {
        const HeaderFooter::ColumnSpec spec = HeaderFooter::parseColumnSpec(c.spec, 7);
        EXPECT_EQ(spec.alignment, c.alignment) << qPrintable(c.spec);
        EXPECT_DOUBLE_EQ(spec.width, c.width) << qPrintable(c.spec);
    }
}

// The width reads a comma as the decimal separator in the user's locale, and also reads the point
// form the program writes, even under German where a point groups thousands.
TEST(ColumnSpecs, WidthsReadTheUsersDecimalCommaAndThePointTheProgramWrites) {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_DOUBLE_EQ(HeaderFooter::parseColumnSpec(">25,4", 0).width, 25.4);
    EXPECT_DOUBLE_EQ(HeaderFooter::parseColumnSpec(">   3.937", 0).width, 3.937);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a point groups thousands there
    EXPECT_DOUBLE_EQ(HeaderFooter::parseColumnSpec(">   3.937", 0).width, 3.937);
    EXPECT_DOUBLE_EQ(HeaderFooter::parseColumnSpec(">1,5", 0).width, 1.5);
    // This plain TEST has no TearDown, so it restores the C locale itself.
    QLocale::setDefault(QLocale::c());
}

// n bars always give n+1 columns, and empty columns are kept.
TEST(ColumnSpecs, ColumnsSplitAtEveryBar) {
    EXPECT_EQ(HeaderFooter::splitColumns("a||b"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(HeaderFooter::splitColumns(""), QStringList{""});
    EXPECT_EQ(HeaderFooter::splitColumns("abc"), QStringList{"abc"});
    EXPECT_EQ(HeaderFooter::splitColumns("a|"), (QStringList{"a", ""}));
}

// Matching is case sensitive. An empty value removes the macro. When the value contains the macro
// itself, the text comes back unchanged rather than partly replaced.
TEST(Macros, ReplaceAllLeavesAMacroThatItsValueWouldBringBack) {
    struct Case {
        QString macro, value, text, expected;
    } cases[] = {
        {"{$PAGE}", "3", "Strana {$PAGE}", "Strana 3"},
        {"{$PAGE}", "3", "{$PAGE}/{$PAGE}", "3/3"},
        {"{$TITLE}", "{$TITLE}", "x {$TITLE}", "x {$TITLE}"},
        {"{$TITLE}", "a{$TITLE}b", "{$TITLE}", "{$TITLE}"},
        {"{$PAGE}", "", "[{$PAGE}]", "[]"},
        {"{$PAGE}", "3", "{$page}", "{$page}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRichPrinter::ReplaceAll(c.macro, c.value, c.text), c.expected) << qPrintable(c.text);
}

// Page 7 is set once, and each case sets only the title. PAGE is expanded before TITLE, so a title
// containing "{$PAGE}" stays literal. With no line set, {$LINE} gives "0".
TEST_F(HeaderFooterLines, MacrosExpandInTheirFixedOrder) {
    auto p = make();
    p->SetPageNumber(7);
    struct Case {
        QString title, text, expected;
    } cases[] = {
        {"", "Strana {$PAGE}", "Strana 7"},
        {"", "{$LINE}", "0"},
        {"", "{$page} {$Page}", "{$page} {$Page}"},
        {"{$TITLE}", "[{$TITLE}]", "[{$TITLE}]"},
        {"Heroin", "{$TITLE} - {$PAGE}", "Heroin - 7"},
        {"s. {$PAGE}", "{$TITLE}", "s. {$PAGE}"}, // a title never brings back an earlier macro
        {"", "{$DATE}", QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)},
    };
    for (const Case& c : cases) {
        p->SetTitle(c.title);
        EXPECT_EQ(p->ExpandMacros(c.text), c.expected) << qPrintable(c.text);
    }
    // The last title set was empty; with no printer, {$TITLE} reads "<Unknown>".
    Printer::instance().useNoPrinter();
    EXPECT_EQ(p->ExpandMacros("{$TITLE}"), "<Unknown>");
}

// For each limit, the result must be a prefix that fits (checked only when it is longer than one
// character), and adding one more character must exceed the limit.
TEST_F(HeaderFooterLines, FittingKeepsTheLongestPrefixThatFits) {
    auto p = make();
    const Canvas& canvas = Printer::instance().canvas();
    const QString text = "Kolem dokola látek";
    const int whole = canvas.textWidth(text);
    EXPECT_EQ(p->FitToWidth(text, whole), text);
    for (int width : {whole - 1, whole / 2, whole / 3, 1, 0}) {
        const QString fitted = p->FitToWidth(text, width);
        ASSERT_FALSE(fitted.isEmpty());
        EXPECT_TRUE(text.startsWith(fitted)) << qPrintable(fitted); // characters go at the end
        if (fitted.size() > 1) {
            EXPECT_LE(canvas.textWidth(fitted), width);
        }
        EXPECT_GT(canvas.textWidth(text.left(fitted.size() + 1)), width) << width;
    }
    // At least one character is always kept, even at width 0.
    EXPECT_EQ(p->FitToWidth(text, 0), "K");
    EXPECT_EQ(p->FitToWidth(text, -5), text); // widths compare unsigned
    Printer::instance().useNoPrinter();
    EXPECT_EQ(p->FitToWidth(text, 1), text); // nothing to measure with: kept whole
}

// The padding is integer-scaled from 6 px at 600 dpi. At 300 dpi, 300/600 is 0, so there is no
// padding. At 1200 dpi it is 12. At 600 dpi, 100 mm is 100/25.4*600 ≈ 2362.2, which gives 2362 px,
// and right-aligned text ends at 2362-6 = 2356.
TEST_F(HeaderFooterLines, TheFooterEndsPaddedBeforeTheColumnEdgeAtSixHundredDpi) {
    for (int dpi : {600, 300, 1200}) {
        Printer::instance().useTestDevice(a4(dpi));
        auto p = make();
        p->SetPageNumber(3);
        const auto columns = p->LayoutFormattedLine(">100", "Strana {$PAGE}");
        ASSERT_EQ(columns.size(), 1);
        const auto& c = columns[0];
        EXPECT_EQ(c.text, "Strana 3");
        EXPECT_EQ(c.columnX, p->LeftOffsetPx());
        EXPECT_EQ(c.columnWidth, p->ToDeviceX(100));
        const int padding = dpi / 600 * 6;
        EXPECT_EQ(c.textX + c.textWidth, p->LeftOffsetPx() + c.columnWidth - padding) << dpi;
        if (dpi == 600) {
            EXPECT_EQ(c.columnWidth, 2362);
            EXPECT_EQ(c.textX + c.textWidth, p->LeftOffsetPx() + 2356);
        }
    }
}

// Column x positions add up from LeftOffsetPx. Left text is padded by 6 px at this 600 dpi device.
// Centred text is placed at half the leftover width, using integer division. A format column with
// no matching text part gets an empty text.
TEST_F(HeaderFooterLines, ColumnsLieSideBySideFromTheTextAreasLeftEdge) {
    auto p = make();
    const auto columns = p->LayoutFormattedLine("<40|^60|>50", "A|B");
    ASSERT_EQ(columns.size(), 3);
    const int l = p->LeftOffsetPx();
    EXPECT_EQ(columns[0].columnX, l);
    EXPECT_EQ(columns[1].columnX, l + p->ToDeviceX(40));
    EXPECT_EQ(columns[2].columnX, l + p->ToDeviceX(40) + p->ToDeviceX(60));
    EXPECT_EQ(columns[0].text, "A");
    EXPECT_EQ(columns[0].textX, l + 6); // left text moves right by the padding
    EXPECT_EQ(columns[1].text, "B");
    const int w1 = p->ToDeviceX(60);
    EXPECT_EQ(columns[1].textX, columns[1].columnX + (w1 - columns[1].textWidth) / 2); // centred: no padding
    EXPECT_EQ(columns[2].text, "");
}

// The format sets the column count: extra text parts are dropped. An empty format gives one column
// of the default width 0, which still holds one character and gets no padding because the text is
// wider than the column.
TEST_F(HeaderFooterLines, TheFormatDecidesHowManyColumnsPrint) {
    auto p = make();
    auto columns = p->LayoutFormattedLine(">100", "x|y|z");
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0].text, "x");

    columns = p->LayoutFormattedLine("", "Strana");
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0].columnWidth, 0);
    EXPECT_EQ(columns[0].text, "S");                // at least one character
    EXPECT_EQ(columns[0].textX, p->LeftOffsetPx()); // wider than the column: no padding

    // After SetDefaultColumnWidth(50), both "^" and ">abc" take 50, while "100" keeps its own
    // width with left padding.
    p->SetDefaultColumnWidth(50);
    columns = p->LayoutFormattedLine("^|>abc|100", "a|b|c");
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].columnWidth, p->ToDeviceX(50));
    EXPECT_EQ(columns[0].textX, columns[0].columnX + (columns[0].columnWidth - columns[0].textWidth) / 2);
    EXPECT_EQ(columns[1].columnWidth, p->ToDeviceX(50));
    EXPECT_EQ(columns[1].textX + columns[1].textWidth, columns[1].columnX + columns[1].columnWidth - 6);
    EXPECT_EQ(columns[2].columnWidth, p->ToDeviceX(100));
    EXPECT_EQ(columns[2].textX, columns[2].columnX + 6);
}

// Macros are expanded per column after splitting, so a bar in the title does not start a new
// column.
TEST_F(HeaderFooterLines, ATitleWithABarStaysInItsColumn) {
    auto p = make();
    p->SetTitle("A|B");
    const auto columns = p->LayoutFormattedLine("<100|<50", "{$TITLE}|x");
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].text, "A|B");
    EXPECT_EQ(columns[1].text, "x");
}

// Switching to inches rewrites the default footer's 100 mm as 3.937 in a fixed-width field with
// three decimals and a point, even under Czech. Reading it back still gives 2362 px, and switching
// back to millimetres gives "> 100.000".
TEST_F(HeaderFooterLines, AFormatRewrittenInInchesStillReadsUnderACzechLocale) {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto p = make();
    p->SetMeasureUnit(TRichPrinter::muInches);
    ASSERT_EQ(p->FooterFormat(), ">   3.937");
    const auto columns = p->LayoutFormattedLine(p->FooterFormat(), "Strana 1");
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0].columnWidth, 2362); // 3.937 inches, not the default width 0
    p->SetMeasureUnit(TRichPrinter::muMillimeters);
    EXPECT_EQ(p->FooterFormat(), "> 100.000");
    EXPECT_EQ(p->LayoutFormattedLine(p->FooterFormat(), "x")[0].columnWidth, 2362);
}

// Each width is converted, including the comma form 50,8, while a column without a width is kept
// as "^".
TEST_F(HeaderFooterLines, AUnitSwitchRewritesEveryColumnOfAFormat) {
    auto p = make();
    p->SetHeaderFormat("<25.4|^|>50,8");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    p->SetMeasureUnit(TRichPrinter::muInches);
    EXPECT_EQ(p->HeaderFormat(), "<   1.000|^|>   2.000");
}

// The header is centred in the top margin, within half a pixel. The footer is centred, using
// integer division, in the bottom margin below the text area, and both stay inside their bands.
TEST_F(HeaderFooterLines, HeaderAndFooterSitInTheMiddleOfTheirBands) {
    for (const Printer::TestDevice& device : {a4(600), a4(300)}) {
        Printer::instance().useTestDevice(device);
        auto p = make();
        const int lh = p->LineHeight();
        const int top = p->TopOffsetPx(), bottomOfText = p->TopOffsetPx() + p->AreaHeightPx();
        EXPECT_NEAR(p->HeaderRow(), (top - lh) / 2.0, 0.5);
        EXPECT_LE(p->HeaderRow() + lh, top);
        EXPECT_EQ(p->FooterRow(), bottomOfText + (p->BottomOffsetPx() - lh) / 2);
        EXPECT_GE(p->FooterRow(), bottomOfText);
        EXPECT_LE(p->FooterRow() + lh, bottomOfText + p->BottomOffsetPx());
    }
}

// With the test device, the line drawn between beginDoc and endDoc is captured as page 0. With no
// printer, the same call must not throw.
TEST_F(HeaderFooterLines, PrintingALineDrawsOnThePrinterAndNeverFailsWithoutOne) {
    auto p = make();
    Printer::instance().beginDoc();
    p->PrintFormattedLine(">100", "Strana {$PAGE}", p->FooterRow());
    Printer::instance().endDoc();
    ASSERT_TRUE(Printer::instance().testPage(0));
    EXPECT_GT(Printer::instance().testPage(0)->size(), 0u);

    Printer::instance().useNoPrinter();
    EXPECT_NO_THROW(p->PrintFormattedLine(">100", "Strana {$PAGE}", 100));
}

} // namespace
