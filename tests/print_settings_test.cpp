// The print engine's settings: defaults, conversions between lengths and
// printer pixels, gutters with and without a printer, margin clamping, the
// unit switch, the guards while printing and the header and footer font.
#include "platform/components.h"
#include "platform/layoutloader.h"
#include "platform/tform.h"
#include "print_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <cmath>

using namespace printtest;

namespace {

// The fixture's make() gives a TRichPrinter, and devices are switched through Printer::instance()
// with useTestDevice or useNoPrinter. The engine asks the device on each query, which
// GuttersFollowTheDevice shows by switching devices after construction.
struct PrintSettings : PrintFixture {};

TEST_F(PrintSettings, PublishesItsPropertiesInTheOrderLayoutsApplyThem) {
    // The unit comes first, so that a layout's lengths are read in the layout's unit.
    const QStringList expected = {
        "MeasureUnit",  "CompressPreview", "SaveMargins",  "BitmapLogo",        "MarginTop",
        "MarginBottom", "MarginLeft",      "MarginRight",  "LogoTop",           "LogoLeft",
        "LogoWidth",    "LogoHeight",      "Header",       "HeaderFormat",      "Footer",
        "FooterFormat", "PageBorders",     "ShowProgress", "Font_HeaderFooter", "Orientation",
        "Title",        "BorderOffset",    "GutterTop",    "GutterBottom",      "GutterLeft",
        "GutterRight",  "Options_Dialog",  "PaperLength",  "PaperWidth"};
    // Starting at propertyOffset skips the properties inherited from base classes, so only
    // TRichPrinter's own are compared, in declaration order.
    const QMetaObject& meta = TRichPrinter::staticMetaObject;
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names << meta.property(i).name();
    EXPECT_EQ(names, expected);
    // These six have no setter, because gutters and paper size are read from the device, so a
    // layout cannot write them.
    for (const char* readOnly :
         {"GutterTop", "GutterBottom", "GutterLeft", "GutterRight", "PaperLength", "PaperWidth"})
        EXPECT_FALSE(meta.property(meta.indexOfProperty(readOnly)).isWritable()) << readOnly;
}

TEST_F(PrintSettings, ConstructionGivesTheDefaults) {
    // These are set beforehand so that the empty title and portrait checked at the end prove a
    // reset, not values that were never set.
    Printer::instance().setTitle("old job");
    Printer::instance().setOrientation(Printer::Landscape);
    auto p = make();
    EXPECT_EQ(p->MeasureUnit(), TRichPrinter::muMillimeters);
    EXPECT_TRUE(p->CompressPreview());
    EXPECT_FALSE(p->SaveMargins());
    EXPECT_TRUE(p->BitmapLogo().isNull());
    EXPECT_EQ(p->MarginTop(), 30);
    EXPECT_EQ(p->MarginBottom(), 25);
    EXPECT_EQ(p->MarginLeft(), 25);
    EXPECT_EQ(p->MarginRight(), 15);
    EXPECT_EQ(p->LogoTop(), 0);
    EXPECT_EQ(p->LogoLeft(), 0);
    EXPECT_EQ(p->LogoWidth(), 25);
    EXPECT_EQ(p->LogoHeight(), 20);
    EXPECT_EQ(p->Header(), "{$TITLE}");
    EXPECT_EQ(p->HeaderFormat(), ">100");
    EXPECT_EQ(p->Footer(), "Page {$PAGE}");
    EXPECT_EQ(p->FooterFormat(), ">100");
    EXPECT_EQ(p->PageBorders(), TRichPrinter::TPageBorders());
    EXPECT_TRUE(p->ShowProgress());
    EXPECT_EQ(p->Font_HeaderFooter().name, "Courier New");
    EXPECT_EQ(p->HeaderFooterFont().pointSize(), 10);
    EXPECT_FALSE(p->HeaderFooterFont().bold());
    EXPECT_EQ(p->BorderOffset(), 2);
    EXPECT_EQ(p->DefaultColumnWidth(), 0);
    EXPECT_EQ(p->Options_Dialog(), TRichPrinter::TPageOptions(TRichPrinter::poMargins));
    EXPECT_EQ(p->PageSetupFlags(), 0u); // until the options pass their setter
    EXPECT_EQ(p->PaperLength(), 0);
    EXPECT_EQ(p->PaperWidth(), 0);
    // Title and orientation live in the printer object, which construction resets.
    EXPECT_EQ(p->Title(), "");
    EXPECT_EQ(Printer::instance().title(), "");
    EXPECT_EQ(Printer::instance().orientation(), Printer::Portrait);
}

TEST_F(PrintSettings, TheMainWindowsLayoutGivesItsEngineTheStoredValues) {
    // KDL_SOURCE_DIR is joined to the literal at compile time, so the layout is read from the
    // source tree.
    QFile file(QStringLiteral(KDL_SOURCE_DIR "/layouts/main.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject item;
    // Only the entry named RichPrinter1 is kept. If the file has none, item stays empty and the
    // assertion below stops the test.
    for (const QJsonValue& child :
         QJsonDocument::fromJson(file.readAll()).object().value("children").toArray())
        if (child.toObject().value("name") == "RichPrinter1")
            item = child.toObject();
    ASSERT_FALSE(item.isEmpty());
    registerPrintComponents();
    TForm form;
    // The item is loaded inside a minimal form that holds only that child, so no other component
    // of the main window is created.
    LayoutLoader::loadJson(&form,
                           QJsonDocument(QJsonObject{{"name", "F"}, {"children", QJsonArray{item}}}).toJson(),
                           "main.json");
    auto* p = form.findChild<TRichPrinter*>("RichPrinter1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->MarginTop(), 30);
    EXPECT_EQ(p->MarginBottom(), 25);
    EXPECT_EQ(p->MarginLeft(), 25);
    EXPECT_EQ(p->MarginRight(), 15);
    EXPECT_EQ(p->Footer(), "Strana {$PAGE}");
    EXPECT_EQ(p->FooterFormat(), ">100");
    EXPECT_EQ(p->Header(), "{$TITLE}");
    EXPECT_EQ(p->Font_HeaderFooter().name, "Courier New");
    EXPECT_EQ(p->HeaderFooterFont().pointSize(), 10); // -13 pixels at 96 per inch
    EXPECT_EQ(p->Options_Dialog(), TRichPrinter::TPageOptions(TRichPrinter::poMargins));
    // Unlike right after construction, the flags here match poMargins, because the loader wrote
    // Options_Dialog.
    EXPECT_EQ(p->PageSetupFlags(), TRichPrinter::PSD_MARGINS);
    EXPECT_EQ(p->MeasureUnit(), TRichPrinter::muMillimeters);
    EXPECT_FALSE(p->SaveMargins());
    EXPECT_TRUE(p->CompressPreview());
    EXPECT_EQ(p->Title(), "");
}

TEST_F(PrintSettings, LengthsBecomePixelsWithTheDevicesResolutionHalvesToEven) {
    // Pixels are the length in inches times the dpi, rounded half to even. 100 mm at 600 dpi is
    // 2362.2, giving 2362. 1/128 inch at 320 dpi is exactly 2.5, giving 2. 3/128 is 7.5, giving 8.
    // -2.5 gives -2.
    struct Case {
        int dpi;
        TRichPrinter::TMeasureUnit unit;
        double length;
        int pixels;
    } cases[] = {
        {600, TRichPrinter::muMillimeters, 100, 2362}, {300, TRichPrinter::muMillimeters, 100, 1181},
        {600, TRichPrinter::muInches, 1, 600},         {320, TRichPrinter::muInches, 1.0 / 128, 2}, // 2.5
        {320, TRichPrinter::muInches, 3.0 / 128, 8},                                                // 7.5
        {320, TRichPrinter::muInches, -1.0 / 128, -2},
    };
    for (const Case& c : cases) {
        // Each case starts from the 600 dpi A4 device, overrides both resolutions, and then builds
        // a new engine on it.
        Printer::TestDevice device = a4(600);
        device.dpiX = device.dpiY = c.dpi;
        Printer::instance().useTestDevice(device);
        auto p = make();
        p->SetMeasureUnit(c.unit);
        EXPECT_EQ(p->ToDeviceX(c.length), c.pixels) << c.dpi << " " << c.length;
        EXPECT_EQ(p->ToDeviceY(c.length), c.pixels) << c.dpi << " " << c.length;
    }
    // X stays at 600 dpi while Y drops to 300. The same 600 pixels are then one inch across (25.4
    // mm) but two inches down (50.8 mm): each axis uses its own resolution.
    Printer::TestDevice device = a4(600);
    device.dpiY = 300;
    Printer::instance().useTestDevice(device);
    auto p = make();
    EXPECT_DOUBLE_EQ(p->ToUnitsX(600), 25.4);
    EXPECT_DOUBLE_EQ(p->ToUnitsY(600), 50.8);
    EXPECT_EQ(p->ToDeviceY(25.4), 300);
}

TEST_F(PrintSettings, WithoutAPrinterTheFixedSheetAndSixHundredDpiApply) {
    Printer::instance().useNoPrinter();
    auto p = make();
    // Without a printer the engine falls back to a fixed sheet. In millimetres it is 210 by 297
    // with gutters of 6, 6, 7 and 6. In inches it is 8.5 by 11 with quarter-inch gutters. The two
    // rows are separate sheets, not one sheet converted, since 210 mm is not 8.5 inches.
    struct Case {
        TRichPrinter::TMeasureUnit unit;
        double sheetW, sheetH, printW, printH, top, left, bottom, right;
    } cases[] = {{TRichPrinter::muMillimeters, 210, 297, 198, 284, 6, 6, 7, 6},
                 {TRichPrinter::muInches, 8.5, 11, 8, 10.5, 0.25, 0.25, 0.25, 0.25}};
    for (const Case& c : cases) {
        p->SetMeasureUnit(c.unit);
        EXPECT_DOUBLE_EQ(p->PhysicalPageWidth(), c.sheetW);
        EXPECT_DOUBLE_EQ(p->PhysicalPageHeight(), c.sheetH);
        EXPECT_DOUBLE_EQ(p->PrintableWidth(), c.printW);
        EXPECT_DOUBLE_EQ(p->PrintableHeight(), c.printH);
        EXPECT_DOUBLE_EQ(p->GutterTop(), c.top);
        EXPECT_DOUBLE_EQ(p->GutterLeft(), c.left);
        EXPECT_DOUBLE_EQ(p->GutterBottom(), c.bottom);
        EXPECT_DOUBLE_EQ(p->GutterRight(), c.right);
    }
    p->SetMeasureUnit(TRichPrinter::muMillimeters);
    // 25.4 mm becoming 600 pixels shows the fallback resolution of 600 per inch.
    EXPECT_EQ(p->ToDeviceX(25.4), 600);
    EXPECT_DOUBLE_EQ(p->ToUnitsY(600), 25.4);
    // The engine answers here without raising, although the printer object itself raises on
    // title() with no printer, as the printer tests show.
    EXPECT_EQ(p->Title(), "<Unknown>");
    EXPECT_EQ(p->Orientation(), TRichPrinter::poPortrait);
    // Setting what lives in the printer changes nothing and raises nothing.
    EXPECT_NO_THROW(p->SetTitle("x"));
    EXPECT_NO_THROW(p->SetOrientation(TRichPrinter::poLandscape));
    EXPECT_EQ(p->Orientation(), TRichPrinter::poPortrait);
    FontSpec font{"Arial", 20};
    EXPECT_NO_THROW(p->SetFont_HeaderFooter(font));
    EXPECT_EQ(p->Font_HeaderFooter().name, "Courier New");
    // With no device to measure the font on, the line height is 10.
    EXPECT_EQ(p->LineHeight(), 10);
}

TEST_F(PrintSettings, GuttersFollowTheDevice) {
    // The default device's left and top gutters are 142 pixels at 600 dpi, about 6.011 mm.
    auto p = make();
    EXPECT_NEAR(p->GutterLeft(), 142 / 600.0 * 25.4, 1e-9);
    EXPECT_NEAR(p->GutterTop(), 142 / 600.0 * 25.4, 1e-9);
    // The right gutter is not stored. It is the sheet width less the printable width and the left
    // gutter.
    EXPECT_NEAR(p->GutterRight(), p->PhysicalPageWidth() - p->PrintableWidth() - p->GutterLeft(), 1e-12);
    // No gutters: the printable area is the sheet.
    Printer::instance().useTestDevice(a4(600, 0));
    EXPECT_DOUBLE_EQ(p->GutterLeft(), 0);
    EXPECT_NEAR(p->GutterBottom(), 0, 1e-9);
    EXPECT_NEAR(p->PhysicalPageWidth(), 4961 / 600.0 * 25.4, 1e-9);
}

TEST_F(PrintSettings, EachMarginIsClampedBetweenItsGutterAndTheFarEdge) {
    auto p = make();
    // 142 pixels at 600 dpi in millimetres, the default device's left and top gutter.
    const double gutter = 142 / 600.0 * 25.4;
    // A margin is clamped to at least its own gutter and at most the sheet's extent less the
    // opposite gutter. MarginTop 1 becomes about 6.011, MarginTop 500 becomes the sheet height
    // less the bottom gutter, and 40 stays 40.
    struct Case {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"MarginTop", 1, gutter},
        {"MarginTop", 500, p->PhysicalPageHeight() - p->GutterBottom()},
        {"MarginTop", 40, 40},
        {"MarginBottom", 0, p->GutterBottom()},
        {"MarginBottom", 1000, p->PhysicalPageHeight() - p->GutterTop()},
        {"MarginLeft", -3, gutter},
        {"MarginLeft", 300, p->PhysicalPageWidth() - p->GutterRight()},
        {"MarginRight", 2, p->GutterRight()},
        {"MarginRight", 211, p->PhysicalPageWidth() - p->GutterLeft()},
        {"MarginRight", 20.5, 20.5},
    };
    for (const Case& c : cases) {
        // Writing through setProperty reports success even when the value is clamped, so the value
        // written and the value read back can differ.
        ASSERT_TRUE(p->setProperty(c.name, c.value));
        EXPECT_NEAR(p->property(c.name).toDouble(), c.expected, 1e-9) << c.name << " " << c.value;
    }
}

TEST_F(PrintSettings, OppositeMarginsAreNotCheckedAgainstEachOther) {
    auto p = make();
    // 150 mm on each side of a 210 mm sheet leaves no room. Each margin is checked only against
    // the gutters, so both are kept and the text area width comes out zero or negative.
    p->SetMarginLeft(150);
    p->SetMarginRight(150);
    EXPECT_EQ(p->MarginLeft(), 150);
    EXPECT_EQ(p->MarginRight(), 150);
    EXPECT_LE(p->AreaWidthPx(), 0);
}

TEST_F(PrintSettings, TheTextAreaStartsAtTheMarginLessTheGutter) {
    auto p = make();
    EXPECT_EQ(p->LeftOffsetPx(), 449); // 25 mm less the 142-pixel gutter: 448.55 pixels
    // The offsets are measured from the printable area's edge, so the gutter is subtracted before
    // the conversion to pixels.
    EXPECT_EQ(p->TopOffsetPx(), p->ToDeviceY(30 - p->GutterTop()));
    // 4677 and 6732 are the default device's printable width and height in pixels. For example,
    // 4677 is the 4961-pixel sheet less two 142-pixel gutters. The text area is what the two
    // offsets leave of it.
    EXPECT_EQ(p->AreaWidthPx(), 4677 - p->LeftOffsetPx() - p->RightOffsetPx());
    EXPECT_EQ(p->AreaHeightPx(), 6732 - p->TopOffsetPx() - p->BottomOffsetPx());
}

TEST_F(PrintSettings, TheBottomBandAlwaysHoldsAFooterLine) {
    // Two resolutions and one device with no gutters, so the band rule is checked where the line
    // height in pixels differs and where the bottom margin clamps all the way to zero.
    for (const Printer::TestDevice& device : {a4(600), a4(300), a4(600, 0)}) {
        Printer::instance().useTestDevice(device);
        auto p = make();
        p->SetMarginBottom(0); // clamped to the gutter: no band of its own
        ASSERT_GT(p->LineHeight(), 10);
        // With no margin band left, the bottom offset is raised to exactly one line height, so the
        // footer still has room.
        EXPECT_EQ(p->BottomOffsetPx(), p->LineHeight());
        p->SetMarginBottom(25);
        // With a real 25 mm margin, the offset only has to be at least one line.
        EXPECT_GE(p->BottomOffsetPx(), p->LineHeight());
    }
}

TEST_F(PrintSettings, SwitchingToInchesConvertsEveryLengthAndTheFormats) {
    auto p = make();
    // Column width and logo top get non-default values so that their conversion can be seen: 10 mm
    // becomes 0.3937 inches and 5 mm becomes 0.19685.
    p->SetDefaultColumnWidth(10);
    p->SetLogoTop(5);
    p->SetMeasureUnit(TRichPrinter::muInches);
    EXPECT_EQ(p->MeasureUnit(), TRichPrinter::muInches);
    // Each length is divided by 25.4: 30 mm is 1.1811 inches, 25 mm is 0.98425, 15 mm is 0.59055
    // and 2 mm is 0.07874.
    EXPECT_NEAR(p->MarginTop(), 1.1811023622, 1e-9);
    EXPECT_NEAR(p->MarginBottom(), 0.9842519685, 1e-9);
    EXPECT_NEAR(p->MarginLeft(), 0.9842519685, 1e-9);
    EXPECT_NEAR(p->MarginRight(), 0.5905511811, 1e-9);
    EXPECT_NEAR(p->BorderOffset(), 0.0787401575, 1e-9);
    EXPECT_NEAR(p->DefaultColumnWidth(), 0.3937007874, 1e-9);
    EXPECT_NEAR(p->LogoWidth(), 0.9842519685, 1e-9);
    EXPECT_NEAR(p->LogoHeight(), 0.7874015748, 1e-9);
    EXPECT_NEAR(p->LogoTop(), 0.1968503937, 1e-9);
    // The number after the alignment sign is a width in the current unit. 100 mm becomes 3.937
    // inches, written with three decimals, right-aligned in eight characters.
    EXPECT_EQ(p->FooterFormat(), ">   3.937");
    EXPECT_EQ(p->HeaderFormat(), ">   3.937");
    // Gutters come from the device, so in inches the left one is simply 142 over 600.
    EXPECT_NEAR(p->GutterLeft(), 142 / 600.0, 1e-12);

    // The same unit again converts nothing.
    p->SetMeasureUnit(TRichPrinter::muInches);
    // A second division by 25.4 would show here as about 0.0465.
    EXPECT_NEAR(p->MarginTop(), 1.1811023622, 1e-9);
    EXPECT_EQ(p->FooterFormat(), ">   3.937");

    // 1.1811 times 25.4 returns to 30 within the tolerance. The format was already rounded to
    // 3.937, and 3.937 times 25.4 is 99.9998, which prints as 100.000 with three decimals.
    p->SetMeasureUnit(TRichPrinter::muMillimeters);
    EXPECT_NEAR(p->MarginTop(), 30, 1e-9);
    EXPECT_NEAR(p->MarginRight(), 15, 1e-9);
    EXPECT_EQ(p->FooterFormat(), "> 100.000"); // 3.937 inches back in millimetres
}

TEST_F(PrintSettings, AUnitSwitchClampsInTheNewUnit) {
    auto p = make();
    // The device changes after construction, and the unit switch itself clamps against the new
    // gutters: 600 pixels at 600 dpi is one inch.
    Printer::instance().useTestDevice(a4(600, 600)); // one-inch gutters
    p->SetMeasureUnit(TRichPrinter::muInches);
    EXPECT_NEAR(p->MarginRight(), 1.0, 1e-12); // 15 mm is less than the inch of gutter
    // 30 mm is 1.18 inches, above the one-inch gutter, so the top margin is only converted.
    EXPECT_NEAR(p->MarginTop(), 1.1811023622, 1e-9);
}

TEST_F(PrintSettings, ReapplySettingsReclampsForTheCurrentPrinter) {
    auto p = make();
    // 900 pixels at 600 dpi is 1.5 inches, or 38.1 mm.
    Printer::instance().useTestDevice(a4(600, 900)); // 38.1 mm gutters
    // Changing the device alone does not touch the stored margins.
    EXPECT_EQ(p->MarginLeft(), 25);
    // ReapplySettings clamps each margin again against the current device, so 25, 30 and 15 mm are
    // all raised to the 38.1 mm gutter.
    p->ReapplySettings();
    EXPECT_NEAR(p->MarginLeft(), 38.1, 1e-9);
    EXPECT_NEAR(p->MarginTop(), 38.1, 1e-9);
    EXPECT_NEAR(p->MarginRight(), 38.1, 1e-9);
}

TEST_F(PrintSettings, WhilePrintingTheGuardedSettingsRefuseAndKeepTheirValues) {
    auto p = make();
    p->SetTitle("before");
    // beginDoc puts the printer object into its printing state, which the guarded setters refuse
    // under.
    Printer::instance().beginDoc();
    struct Case {
        const char* property;
        QVariant value;
        const char* message;
    } cases[] = {
        {"MarginTop", 40.0, "Unable to change top margin while printing"},
        {"MarginBottom", 40.0, "Unable to change bottom margin while printing"},
        {"MarginLeft", 40.0, "Unable to change left margin while printing"},
        {"MarginRight", 40.0, "Unable to change right margin while printing"},
        {"Title", "after", "Unable to change title while printing"},
        {"Orientation", int(TRichPrinter::poLandscape), "Unable to change orientation while printing"},
    };
    for (const Case& c : cases) {
        // The value is read before the write, so a change that sticks despite the exception is
        // caught by the check after the catch.
        const QVariant before = p->property(c.property);
        try {
            const QMetaObject& meta = TRichPrinter::staticMetaObject;
            meta.property(meta.indexOfProperty(c.property)).write(p.get(), c.value);
            // Reached only if the write returned without throwing.
            ADD_FAILURE() << c.property << " changed while printing";
        } catch (const ELinePrinter& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(p->property(c.property), before) << c.property;
    }
    // ReapplySettings leaves everything alone while printing.
    EXPECT_NO_THROW(p->ReapplySettings());
    Printer::instance().endDoc();
    // endDoc lifts the guard, so the same kind of change is accepted again.
    EXPECT_NO_THROW(p->SetMarginTop(40));
}

TEST_F(PrintSettings, AUnitSwitchWhilePrintingStoresTheUnitAndFailsAtTheTopMargin) {
    auto p = make();
    Printer::instance().beginDoc();
    try {
        // The unit is stored before the lengths are converted, and the conversion stops at its
        // first guarded setter, the top margin. So the engine reports inches while MarginTop,
        // BorderOffset and FooterFormat keep their millimetre numbers.
        p->SetMeasureUnit(TRichPrinter::muInches);
        ADD_FAILURE() << "no error";
    } catch (const ELinePrinter& e) {
        EXPECT_EQ(e.message(), "Unable to change top margin while printing");
    }
    EXPECT_EQ(p->MeasureUnit(), TRichPrinter::muInches);
    EXPECT_EQ(p->MarginTop(), 30);
    EXPECT_EQ(p->BorderOffset(), 2);
    EXPECT_EQ(p->FooterFormat(), ">100");
}

TEST_F(PrintSettings, ALineErrorIsAPrinterError) {
    try {
        // A handler for EPrinter catches ELinePrinter, so code that catches printer errors also
        // sees line errors, with their message intact.
        throw ELinePrinter("x");
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.message(), "x");
    }
}

TEST_F(PrintSettings, TheHeaderFontIsTheSurfacesFontAndNeverWhite) {
    auto p = make();
    FontSpec white{"Arial", 12};
    // A white header font is stored and put on the canvas as black. Other colours, such as the red
    // below, are kept as given.
    white.color = clWhite;
    white.bold = true;
    p->SetFont_HeaderFooter(white);
    EXPECT_EQ(p->Font_HeaderFooter().color, clBlack);
    EXPECT_EQ(Printer::instance().canvas().fontColor(), clBlack);
    // Not a copy: the printer's canvas holds the font.
    EXPECT_EQ(Printer::instance().canvas().font().family(), p->HeaderFooterFont().family());
    EXPECT_TRUE(Printer::instance().canvas().font().bold());
    // HeaderFooterFont returns a reference to the canvas's own font object, so any change to one
    // is a change to the other.
    EXPECT_EQ(&p->HeaderFooterFont(), &Printer::instance().canvas().font());

    FontSpec red{"Arial", 12};
    red.color = clRed;
    p->SetFont_HeaderFooter(red);
    EXPECT_EQ(p->Font_HeaderFooter().color, clRed);
}

TEST_F(PrintSettings, TheLineHeightFollowsTheFontAndTheDevice) {
    auto p = make();
    // The line height on the default 600 dpi device with the default 10-point font.
    const int at600 = p->LineHeight();
    FontSpec big{"Courier New", 20};
    p->SetFont_HeaderFooter(big);
    // 20 points is twice 10, so the height must grow by more than half.
    EXPECT_GT(p->LineHeight(), at600 * 3 / 2);
    Printer::instance().useTestDevice(a4(300));
    // At 300 dpi the 10-point font gives about half the 600 dpi height, with 4 pixels allowed for
    // rounding.
    p->SetFont_HeaderFooter(FontSpec{"Courier New", 10});
    EXPECT_NEAR(p->LineHeight() * 2, at600, 4);
}

TEST_F(PrintSettings, TitleAndOrientationLiveInThePrinterObject) {
    auto p = make();
    p->SetTitle("Heroin");
    EXPECT_EQ(Printer::instance().title(), "Heroin");
    // A title set directly on the printer object is what the engine's getter returns, so the
    // engine keeps no copy of its own.
    Printer::instance().setTitle("Kokain");
    EXPECT_EQ(p->Title(), "Kokain");
    p->SetOrientation(TRichPrinter::poLandscape);
    EXPECT_EQ(Printer::instance().orientation(), Printer::Landscape);
    Printer::instance().setOrientation(Printer::Portrait);
    EXPECT_EQ(p->Orientation(), TRichPrinter::poPortrait);
}

TEST_F(PrintSettings, AbsurdLengthsGiveBoundedPixels) {
    auto p = make();
    // Results saturate at the int range instead of overflowing, and a NaN length gives 0.
    EXPECT_EQ(p->ToDeviceX(1e300), INT_MAX);
    EXPECT_EQ(p->ToDeviceX(-1e300), INT_MIN);
    EXPECT_EQ(p->ToDeviceX(std::nan("")), 0);
}

} // namespace
