// The main window's "Nastavení tisku..." command: it runs the print engine's
// page setup with the margins and options the window's layout gives.
#include "app/mainform.h"
#include "app/registration.h"
#include "platform/application.h"
#include "platform/menuitems.h"
#include "platform/printer.h"
#include "platform/settingsstore.h"
#include "print/pagesetupdialog.h"
#include "print/richprint.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PageSetupCommand : ::testing::Test {
    void SetUp() override {
        registerAllComponents();
        // Messages are collected in `reports` instead of going to the previous reporter, so a test
        // can assert that the command reported nothing.
        previous =
            TApplication::setReporter([this](const QString&, const QString& message) { reports << message; });
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("data");
        TForm1::SetExecutableFolder(dir.path());
        SettingsStore::setFileName(dir.filePath("config/settings.json"));
        Printer::instance().useNoPrinter();
    }
    void TearDown() override {
        delete form;
        TForm1::SetExecutableFolder(QString());
        TApplication::setReporter(previous);
        TPageSetupDialog::setStandIn({});
        SettingsStore::setFileName(QString());
    }
    // Call start before choose, since choose reaches the command through the form's menu.
    void start() {
        form = new TForm1;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void choose() { form->MainMenu1->FindItem(QString::fromUtf8("Nastavení tisku..."))->Click(); }

    QTemporaryDir dir;
    TForm1* form = nullptr;
    TApplication::Reporter previous;
    QStringList reports;
};

TEST_F(PageSetupCommand, ShowsTheWindowsMarginsAndKeepsWhatTheUserConfirms) {
    start();
    int asked = 0;
    TPageSetupDialog::setStandIn([&](TPageSetupDialog& d) {
        ++asked;
        EXPECT_EQ(d.record().flags, 0x200Au);
        EXPECT_EQ(d.record().marginLeft, 2500);
        EXPECT_EQ(d.record().marginTop, 3000);
        EXPECT_EQ(d.record().marginRight, 1500);
        EXPECT_EQ(d.record().marginBottom, 2500);
        EXPECT_TRUE(d.marginsGroup()->isEnabled());
        d.marginEdit(0)->setValue(32.5);
        return true;
    });
    choose();
    EXPECT_EQ(asked, 1);
    EXPECT_DOUBLE_EQ(form->RichPrinter1->MarginLeft(), 32.5);
    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join('\n'));

    // The window's engine does not save its margins: the store stays untouched.
    TPageSetupDialog::setStandIn([&](TPageSetupDialog& d) {
        EXPECT_DOUBLE_EQ(d.marginEdit(0)->value(), 32.5);
        return false;
    });
    choose();
    // The settings file is checked by path, so any save by the command would make it exist.
    EXPECT_FALSE(QFile::exists(SettingsStore::fileName()));
}

} // namespace
