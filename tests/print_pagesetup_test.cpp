// Page setup: the dialog's options and flags, the dialog driven as a user
// drives it, the margins coming back through the record, and the settings kept
// in the per-user settings store.
#include "platform/graphics.h"
#include "print/pagesetupdialog.h"
#include "print_fixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

using namespace printtest;

namespace {

struct PageSetup : PrintFixture {
    void TearDown() override {
        // Cleared before the base teardown so the answer installed by run never carries over into
        // another test.
        TPageSetupDialog::setStandIn({});
        PrintFixture::TearDown();
    }
    // Runs the page setup with `answer` in place of the user.
    bool run(TRichPrinter& p, std::function<bool(TPageSetupDialog&)> answer) {
        TPageSetupDialog::setStandIn(std::move(answer));
        return p.PageSetup();
    }
    // Types into a spin box as a user would. Selecting the inner line edit's text first makes the
    // keystrokes replace the old value instead of adding to it. interpretText then commits the
    // typed text to value() at once, without waiting for focus to leave.
    static void type(QDoubleSpinBox* edit, const QString& text) {
        edit->setFocus();
        edit->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(edit, text);
        edit->interpretText();
    }
};

// Each row sets the dialog options and reads back the stored options and the flag word for the
// page setup. The second row shows poDisableMargins beating poMargins: poMargins is dropped and
// the word is the same 0x10 as poDisableMargins alone. Empty options give 0, and the last row's
// 0x202 is the poMargins word 0x2 combined with 0x200.
TEST_F(PageSetup, OptionsBecomeTheDialogsFlags) {
    using P = TRichPrinter;
    struct Case {
        P::TPageOptions given, stored;
        quint32 flags;
    } cases[] = {
        {P::poMargins, P::poMargins, 0x2},
        {P::poDisableMargins | P::poMargins, P::poDisableMargins, 0x10},
        {P::poDisableMargins, P::poDisableMargins, 0x10},
        {{}, {}, 0},
        {P::poDisableOrientation | P::poDisablePaper | P::poDisablePrinter,
         P::poDisableOrientation | P::poDisablePaper | P::poDisablePrinter, 0x320},
        {P::poMargins | P::poDisablePaper, P::poMargins | P::poDisablePaper, 0x202},
    };
    auto p = make();
    for (const Case& c : cases) {
        p->SetOptions_Dialog(c.given);
        EXPECT_EQ(p->Options_Dialog(), c.stored) << int(c.given);
        EXPECT_EQ(p->PageSetupFlags(), c.flags) << int(c.given);
    }
}

// The margins from make() are 25, 30, 15 and 25 mm (left, top, right, bottom). The record holds
// them as hundredths (2500, 3000, 1500, 2500), while the edits show the plain unit values.
TEST_F(PageSetup, TheDialogShowsTheMarginsInTheCurrentUnitAndOpensCentred) {
    auto p = make();
    p->SetOptions_Dialog(TRichPrinter::poMargins);
    bool asked = false;
    run(*p, [&](TPageSetupDialog& d) {
        asked = true;
        // 0x200A is the poMargins word 0x2 plus 0x2000 and 0x8. The inches test below finds 0x4 in
        // the 0xC bits in place of 0x8.
        EXPECT_EQ(d.record().flags, 0x200Au);
        EXPECT_EQ(d.record().marginLeft, 2500);
        EXPECT_EQ(d.record().marginTop, 3000);
        EXPECT_EQ(d.record().marginRight, 1500);
        EXPECT_EQ(d.record().marginBottom, 2500);
        EXPECT_DOUBLE_EQ(d.marginEdit(0)->value(), 25);
        EXPECT_DOUBLE_EQ(d.marginEdit(1)->value(), 30);
        EXPECT_DOUBLE_EQ(d.marginEdit(2)->value(), 15);
        EXPECT_DOUBLE_EQ(d.marginEdit(3)->value(), 25);
        EXPECT_TRUE(d.marginsGroup()->isEnabled());
        EXPECT_TRUE(d.isVisible());
        const QRect frame = d.frameGeometry();
        // Centred across the screen but placed a third of the way down. For a 1920 by 1080 screen
        // and a 400 by 300 frame, x = (1920 - 400) / 2 = 760 and y = (1080 - 300) / 3 = 260.
        EXPECT_EQ(frame.x(), (systemMetric(Metric::ScreenWidth) - frame.width()) / 2);
        EXPECT_EQ(frame.y(), (systemMetric(Metric::ScreenHeight) - frame.height()) / 3);
        return false;
    });
    EXPECT_TRUE(asked);
}

// The 30 mm top margin is 1.1811 inches, which the record keeps as 1181 thousandths. The edit
// shows three decimals to match, and even a cancelled dialog leaves MarginTop at 1.181 after the
// round trip.
TEST_F(PageSetup, InInchesTheRecordHoldsThousandths) {
    auto p = make();
    p->SetMeasureUnit(TRichPrinter::muInches);
    run(*p, [&](TPageSetupDialog& d) {
        EXPECT_EQ(d.record().flags & 0xC, 0x4u);
        EXPECT_EQ(d.record().marginTop, 1181);
        EXPECT_EQ(d.marginEdit(1)->decimals(), 3);
        return false;
    });
    EXPECT_DOUBLE_EQ(p->MarginTop(), 1.181);
}

// Each disable option turns off its group box. The record's flags are the option words plus 0x2000
// and the millimetre bit 0x8.
TEST_F(PageSetup, DisabledPartsOfTheDialogCannotBeEdited) {
    auto p = make();
    p->SetOptions_Dialog(TRichPrinter::poDisableMargins | TRichPrinter::poDisableOrientation |
                         TRichPrinter::poDisablePaper | TRichPrinter::poDisablePrinter);
    run(*p, [&](TPageSetupDialog& d) {
        EXPECT_EQ(d.record().flags, 0x2000u | 0x8 | 0x10 | 0x100 | 0x200 | 0x20);
        EXPECT_FALSE(d.marginsGroup()->isEnabled());
        EXPECT_FALSE(d.orientationGroup()->isEnabled());
        EXPECT_FALSE(d.paperGroup()->isEnabled());
        EXPECT_FALSE(d.printerGroup()->isEnabled());
        return true;
    });
}

// Cancelling still writes the record's rounded values back. 20.004 becomes 2000.4 hundredths,
// which rounds to 2000, giving 20.0. MarginRight was never touched and keeps its 15.
TEST_F(PageSetup, ACancelledDialogStillRoundsTheMarginsToTheRecordsUnits) {
    auto p = make();
    p->SetMarginLeft(10.125);
    p->SetMarginTop(20.004);
    EXPECT_FALSE(run(*p, [](TPageSetupDialog&) { return false; }));
    EXPECT_DOUBLE_EQ(p->MarginLeft(), 10.12); // 1012.5 hundredths round to the even 1012
    EXPECT_DOUBLE_EQ(p->MarginTop(), 20.0);
    EXPECT_DOUBLE_EQ(p->MarginRight(), 15);
}

// A value set in the dialog passes through the same setters as code. So 1 mm, which lies inside
// the printer's unprintable edge, comes back raised to GutterLeft.
TEST_F(PageSetup, RecordMarginsPassTheClampingSetters) {
    auto p = make();
    run(*p, [](TPageSetupDialog& d) {
        d.marginEdit(0)->setValue(1); // inside the printer's gutter
        return true;
    });
    EXPECT_NEAR(p->MarginLeft(), p->GutterLeft(), 1e-9);
}

// Typing 12.34 and 40, clicking Landscape and confirming reaches both the engine's margins and the
// shared printer's orientation. The top margin was left alone and keeps its 30.
TEST_F(PageSetup, ConfirmedChoicesReachTheEngineAndThePrinter) {
    auto p = make();
    const bool confirmed = run(*p, [&](TPageSetupDialog& d) {
        type(d.marginEdit(0), "12.34");
        type(d.marginEdit(3), "40");
        QTest::mouseClick(d.landscapeButton(), Qt::LeftButton);
        EXPECT_TRUE(d.landscapeButton()->isChecked());
        return true;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_DOUBLE_EQ(p->MarginLeft(), 12.34);
    EXPECT_DOUBLE_EQ(p->MarginBottom(), 40);
    EXPECT_DOUBLE_EQ(p->MarginTop(), 30);
    EXPECT_EQ(p->Orientation(), TRichPrinter::poLandscape);
    EXPECT_EQ(Printer::instance().orientation(), Printer::Landscape);
}

// After a cancel, both the landscape click and the switch to the PDF output are dropped. The
// engine stays portrait and the printer keeps the fixture's name.
TEST_F(PageSetup, ACancelledDialogKeepsThePrinterAsItWas) {
    auto p = make();
    run(*p, [&](TPageSetupDialog& d) {
        QTest::mouseClick(d.landscapeButton(), Qt::LeftButton);
        d.printerBox()->setCurrentIndex(d.printerBox()->findData(Printer::PdfDevice));
        return false;
    });
    EXPECT_EQ(p->Orientation(), TRichPrinter::poPortrait);
    EXPECT_EQ(Printer::instance().printerName(), "Test printer");
}

// Confirming the PDF output replaces the shared printer, whose x resolution then reads 600.
TEST_F(PageSetup, ChoosingThePdfOutputSwitchesThePrinter) {
    auto p = make();
    run(*p, [&](TPageSetupDialog& d) {
        d.printerBox()->setCurrentIndex(d.printerBox()->findData(Printer::PdfDevice));
        return true;
    });
    EXPECT_EQ(Printer::instance().printerName(), Printer::PdfDevice);
    EXPECT_EQ(Printer::instance().resolutionX(), 600);
    // The margins were clamped against the new printer's gutters.
    EXPECT_GE(p->MarginLeft(), p->GutterLeft());
}

// A 150 mm right margin fits the test printer's A4 but not A5. After confirming, it is held to at
// most the A5 width less the left gutter; the tiny tolerance allows for floating-point rounding.
TEST_F(PageSetup, MarginsStayPrintableOnTheNewlyChosenPaper) {
    auto p = make();
    p->SetMarginRight(60);
    run(*p, [&](TPageSetupDialog& d) {
        d.printerBox()->setCurrentIndex(d.printerBox()->findData(Printer::PdfDevice));
        d.paperBox()->setCurrentIndex(d.paperBox()->findData(int(QPageSize::A5)));
        d.marginEdit(2)->setValue(150); // fits A4, not A5 148 mm across
        return true;
    });
    EXPECT_LE(p->MarginRight(), p->PhysicalPageWidth() - p->GutterLeft() + 1e-9);
    EXPECT_NEAR(p->PhysicalPageWidth(), 148, 0.5);
}

// With no printer the record has no device names and the printer box has no selection. A confirmed
// margin still applies, and no printer gets installed along the way.
TEST_F(PageSetup, WithoutAPrinterTheMarginsCanStillBeSet) {
    Printer::instance().useNoPrinter();
    auto p = make();
    run(*p, [](TPageSetupDialog& d) {
        EXPECT_FALSE(d.record().deviceNames.has_value());
        EXPECT_EQ(d.printerBox()->currentIndex(), -1);
        d.marginEdit(2)->setValue(20);
        return true;
    });
    EXPECT_DOUBLE_EQ(p->MarginRight(), 20);
    EXPECT_FALSE(Printer::instance().isInstalled());
}

// beginDoc puts the shared printer into a job, so PageSetup must throw ELinePrinter; reaching the
// line after run counts as a failure.
TEST_F(PageSetup, RefusesWhilePrinting) {
    auto p = make();
    Printer::instance().beginDoc();
    try {
        run(*p, [](TPageSetupDialog&) { return true; });
        ADD_FAILURE() << "page setup ran while printing";
    } catch (const ELinePrinter& e) {
        EXPECT_EQ(e.message(), "Unable to change orientation while printing");
    }
}

// ---- the settings store

struct StoredSettings : PageSetup {
    // Writes a raw binary value under the margins key, creating the key if needed. ASSERT_TRUE in
    // a void helper only returns from the helper, so a failed open skips the write and marks the
    // test failed without ending it.
    void put(const QString& name, const QByteArray& bytes) {
        SettingsAccess store;
        ASSERT_TRUE(store.OpenKey("RichPrint.Settings\\Marges", true));
        store.WriteBinaryData(name, bytes);
    }
    void putText(const QString& name, const QString& text) {
        SettingsAccess store;
        ASSERT_TRUE(store.OpenKey("RichPrint.Settings\\Marges", true));
        store.WriteString(name, text);
    }
    // The eight bytes of the IEEE double in little-endian order, the form saved margins take in
    // the store.
    static QByteArray le(double v) {
        QByteArray b(8, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    // Arguments go left, top, bottom, right, the order in which the values are written, not the
    // usual left, top, right, bottom.
    void putMargins(double l, double t, double b, double r) {
        put("MarginLeft", le(l));
        put("MarginTop", le(t));
        put("MarginBottom", le(b));
        put("MarginRight", le(r));
    }
    // Reads the store file straight from disk, not through SettingsAccess, so it sees only what
    // has actually been written out. A file that cannot be opened gives nullopt, and the key path
    // is split at backslashes into nested keys.
    std::optional<SettingsStore::Value> stored(const QString& key, const QString& name) {
        QFile f(SettingsStore::fileName());
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return SettingsStore::valueIn(SettingsStore::parse(f.readAll()), key.split('\\'), name);
    }
};

// Margins are saved as 8-byte binary doubles, while the unit and orientation are saved as decimal
// text. As the two saves show, CodeMeasurement is 1 for millimetres and 0 for inches, and
// CodeDirection is 0 for landscape and 1 for portrait.
TEST_F(StoredSettings, SavedMarginsAreLittleEndianDoublesWithTextCodes) {
    auto p = make();
    p->SetMarginLeft(12.5);
    p->SetOrientation(TRichPrinter::poLandscape);
    p->SaveSettings();
    const auto left = stored("RichPrint.Settings\\Marges", "MarginLeft");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->type, SettingsStore::ValueType::Binary);
    EXPECT_EQ(left->data, QByteArray::fromHex("0000000000002940")); // 12.5
    // The margins that were not set are saved with their defaults of 30, 25 and 15.
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "MarginTop")->data, le(30));
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "MarginBottom")->data, le(25));
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "MarginRight")->data, le(15));
    const auto unit = stored("RichPrint.Settings\\Marges", "CodeMeasurement");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->type, SettingsStore::ValueType::Text);
    EXPECT_EQ(unit->data, "1");
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "CodeDirection")->data, "0");

    p->SetMeasureUnit(TRichPrinter::muInches);
    p->SetOrientation(TRichPrinter::poPortrait);
    p->SaveSettings();
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "CodeMeasurement")->data, "0");
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "CodeDirection")->data, "1");
}

// The printer is turned back to portrait before b is made, so b's landscape can only come from the
// store. MarginLeft 25 is a's unchanged default, saved and loaded along with the changed values.
TEST_F(StoredSettings, WhatOneComponentSavesAnotherLoads) {
    auto a = make();
    a->SetMarginTop(33.25);
    a->SetMarginRight(18);
    a->SetOrientation(TRichPrinter::poLandscape);
    a->SaveSettings();
    Printer::instance().setOrientation(Printer::Portrait);
    auto b = make();
    b->LoadSettings();
    EXPECT_DOUBLE_EQ(b->MarginTop(), 33.25);
    EXPECT_DOUBLE_EQ(b->MarginRight(), 18);
    EXPECT_DOUBLE_EQ(b->MarginLeft(), 25);
    EXPECT_EQ(b->Orientation(), TRichPrinter::poLandscape);
}

// The stored 1.0, 1.2, 1.0 and 0.6 come back unchanged in inches. 0.0787401575 is 2 / 25.4, so the
// border offset also follows the unit that was loaded first.
TEST_F(StoredSettings, StoredInchesSwitchTheUnitBeforeTheMarginsAreSet) {
    putText("CodeMeasurement", "0");
    putMargins(1.0, 1.2, 1.0, 0.6);
    auto p = make();
    p->LoadSettings();
    EXPECT_EQ(p->MeasureUnit(), TRichPrinter::muInches);
    EXPECT_DOUBLE_EQ(p->MarginLeft(), 1.0);
    EXPECT_DOUBLE_EQ(p->MarginTop(), 1.2);
    EXPECT_DOUBLE_EQ(p->MarginBottom(), 1.0);
    EXPECT_DOUBLE_EQ(p->MarginRight(), 0.6);
    EXPECT_NEAR(p->BorderOffset(), 0.0787401575, 1e-9);    // converted with the unit
    EXPECT_EQ(p->Orientation(), TRichPrinter::poPortrait); // no "CodeDirection": portrait
}

// Codes parse as integers, with a 0x or 0X prefix read as hexadecimal, and missing or unparseable
// text counts as 1. The value 1 gives millimetres or portrait; any other number, such as 0, 2 or
// 7, gives inches or landscape.
TEST_F(StoredSettings, TextCodesReadAsIntegersWithHexadecimalAndADefaultOfOne) {
    struct Case {
        const char* unitText; // nullptr: not stored
        const char* directionText;
        TRichPrinter::TMeasureUnit unit;
        TRichPrinter::TPrinterOrientation orientation;
    } cases[] = {
        {"0x1", "0X1", TRichPrinter::muMillimeters, TRichPrinter::poPortrait},
        {"0x0", "0", TRichPrinter::muInches, TRichPrinter::poLandscape},
        {nullptr, nullptr, TRichPrinter::muMillimeters, TRichPrinter::poPortrait},
        {"abc", "", TRichPrinter::muMillimeters, TRichPrinter::poPortrait},
        {"2", "7", TRichPrinter::muInches, TRichPrinter::poLandscape},
        {" 1 ", "1", TRichPrinter::muMillimeters, TRichPrinter::poPortrait},
    };
    for (const Case& c : cases) {
        QFile::remove(SettingsStore::fileName());
        // Portrait is reset each round, so a landscape result can only come from the stored code
        // and not from the previous case.
        Printer::instance().setOrientation(Printer::Portrait);
        if (c.unitText)
            putText("CodeMeasurement", c.unitText);
        if (c.directionText)
            putText("CodeDirection", c.directionText);
        putMargins(1, 1, 1, 1);
        auto p = make();
        p->LoadSettings();
        EXPECT_EQ(p->MeasureUnit(), c.unit) << (c.unitText ? c.unitText : "(none)");
        EXPECT_EQ(p->Orientation(), c.orientation) << (c.directionText ? c.directionText : "(none)");
    }
}

// Wrong types raise 'Invalid data type': text where a double is due, binary of 4 or 9 bytes
// instead of 8, binary where a code's text is due, and an infinite margin. An absent margin raises
// 'Failed to get data' instead. Each arrange writes the four margins first, then overwrites one
// value, using the comma operator.
TEST_F(StoredSettings, MissingOrMistypedValuesRaiseTheirMessages) {
    struct Case {
        std::function<void(StoredSettings&)> arrange;
        QString message;
    } cases[] = {
        {[](StoredSettings& s) { s.putMargins(10, 10, 10, 10), s.putText("MarginLeft", "10"); },
         "Invalid data type for 'MarginLeft'"},
        {[](StoredSettings& s) { s.putMargins(10, 10, 10, 10), s.put("MarginTop", QByteArray(4, '\0')); },
         "Invalid data type for 'MarginTop'"},
        {[](StoredSettings& s) { s.putMargins(10, 10, 10, 10), s.put("MarginBottom", QByteArray(9, '\0')); },
         "Invalid data type for 'MarginBottom'"},
        {[](StoredSettings& s) {
             s.put("MarginLeft", le(10)), s.put("MarginTop", le(10)), s.put("MarginBottom", le(10));
         },
         "Failed to get data for 'MarginRight'"},
        {[](StoredSettings& s) { s.putMargins(10, 10, 10, 10), s.put("CodeMeasurement", "1"); },
         "Invalid data type for 'CodeMeasurement'"},
        {[](StoredSettings& s) { s.putMargins(10, 10, 10, 10), s.put("CodeDirection", QByteArray(1, '\1')); },
         "Invalid data type for 'CodeDirection'"},
        {[](StoredSettings& s) { s.putMargins(10, qInf(), 10, 10); }, "Invalid data type for 'MarginTop'"},
    };
    for (const Case& c : cases) {
        QFile::remove(SettingsStore::fileName());
        c.arrange(*this);
        auto p = make();
        try {
            p->LoadSettings();
            ADD_FAILURE() << "no error for " << qPrintable(c.message);
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The error leaves the page setup before its dialog.
        bool shown = false;
        p->SetSaveMargins(true);
        EXPECT_THROW(run(*p, [&](TPageSetupDialog&) { return shown = true; }), ERegistryException);
        EXPECT_FALSE(shown);
    }
}

TEST_F(StoredSettings, ADamagedFileReadsAsNoSettingsAndIsKeptAsideOnTheNextSave) {
    // Four kinds of damage: bytes that are not JSON, an array at the top, a keys entry that is not
    // an object, and a margins key whose values are not an object. Loading keeps the margin of 9
    // set beforehand, either silently or with the missing-MarginLeft error. Saving writes a fresh
    // store that a second engine reads back, and the damaged content is kept under the .damaged
    // name.
    for (const QByteArray& damage :
         {QByteArray("\x00\xff{\"keys\":", 9), QByteArray("[1,2]"), QByteArray("{\"keys\":5}"),
          QByteArray("{\"keys\":{\"RichPrint.Settings\":{\"keys\":{\"Marges\":{\"values\":7}}}}}")}) {
        // The file is written directly here, so the store's folder is created first.
        QDir().mkpath(QFileInfo(SettingsStore::fileName()).absolutePath());
        QFile f(SettingsStore::fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damage);
        f.close();
        auto p = make();
        p->SetMarginLeft(9);
        try {
            p->LoadSettings();
        } catch (const ERegistryException& e) {
            // A store whose margins key holds no values reports the first missing one.
            EXPECT_EQ(e.message(), "Failed to get data for 'MarginLeft'");
        }
        EXPECT_DOUBLE_EQ(p->MarginLeft(), 9);
        p->SaveSettings();
        auto q = make();
        q->LoadSettings();
        EXPECT_DOUBLE_EQ(q->MarginLeft(), 9);
    }
    EXPECT_TRUE(QFile::exists(SettingsStore::fileName() + ".damaged"));
}

// With no store file, loading creates RichPrint.Settings but not Marges and raises no error. 900
// pixels at 600 dpi is 1.5 inches, or 38.1 mm, so the default left margin of 25 is raised to that
// gutter. The orientation follows the landscape printer.
TEST_F(StoredSettings, LoadingCreatesTheEmptyKeyAndKeepsTheMarginsReclamped) {
    auto p = make();
    Printer::instance().useTestDevice(a4(600, 900)); // 38.1 mm gutters
    Printer::instance().setOrientation(Printer::Landscape);
    p->LoadSettings();
    SettingsAccess store;
    EXPECT_TRUE(store.KeyExists("RichPrint.Settings"));
    EXPECT_FALSE(store.KeyExists("RichPrint.Settings\\Marges"));
    EXPECT_NEAR(p->MarginLeft(), 38.1, 1e-9);
    EXPECT_EQ(p->Orientation(), TRichPrinter::poLandscape);
}

TEST_F(StoredSettings, AStoreThatCannotBeWrittenReportsTheValue) {
    // A plain file named blocker cannot serve as a folder, so every write fails. Each message
    // names the first value that call tries to write.
    QFile blocker(configDir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore::setFileName(
        configDir.filePath("blocker/settings.json")); // a file where a folder should be
    auto p = make();
    try {
        p->SaveSettings();
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.message(), "Failed to set data for 'MarginLeft'");
    }
    try {
        p->StoreCompressPreview();
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.message(), "Failed to set data for 'CompressPreview'");
    }
}

// Writes made between BeginUpdate and EndUpdate are held back. Reading the file directly finds
// neither value until EndUpdate writes them both.
TEST_F(StoredSettings, ValuesWrittenInOneUpdateReachTheFileTogether) {
    SettingsAccess store;
    ASSERT_TRUE(store.OpenKey("RichPrint.Settings\\Marges", true));
    store.BeginUpdate();
    store.WriteString("CodeMeasurement", "0");
    store.WriteBinaryData("MarginLeft", le(1));
    EXPECT_FALSE(stored("RichPrint.Settings\\Marges", "CodeMeasurement"));
    EXPECT_FALSE(stored("RichPrint.Settings\\Marges", "MarginLeft"));
    store.EndUpdate();
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "CodeMeasurement")->data, "0");
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "MarginLeft")->data, le(1));
}

// The preview switch starts on and is stored as the text 1 or 0 under its own Compress key.
TEST_F(StoredSettings, ThePreviewSwitchIsStoredUnderCompress) {
    auto p = make();
    p->StoreCompressPreview();
    EXPECT_EQ(stored("RichPrint.Settings\\Compress", "CompressPreview")->data, "1");
    p->SetCompressPreview(false);
    p->StoreCompressPreview();
    EXPECT_EQ(stored("RichPrint.Settings\\Compress", "CompressPreview")->data, "0");
}

// By default a confirmed page setup never touches the store, so no file exists afterwards. With
// SetSaveMargins(true) it loads the stored margins before the dialog and saves after it:
// MarginRight holds the edited 21 and MarginLeft the loaded 11.
TEST_F(StoredSettings, PageSetupLoadsAndSavesOnlyWhenAskedTo) {
    auto p = make();
    run(*p, [](TPageSetupDialog& d) {
        d.marginEdit(0)->setValue(20);
        return true;
    });
    EXPECT_FALSE(QFile::exists(SettingsStore::fileName()));

    putMargins(11, 12, 13, 14);
    p->SetSaveMargins(true);
    run(*p, [](TPageSetupDialog& d) {
        EXPECT_DOUBLE_EQ(d.marginEdit(0)->value(), 11); // loaded before the dialog
        d.marginEdit(2)->setValue(21);
        return true;
    });
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "MarginRight")->data, le(21));
    EXPECT_EQ(stored("RichPrint.Settings\\Marges", "MarginLeft")->data, le(11));
}

} // namespace
