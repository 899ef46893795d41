// Shared by the print engine's tests: stand-in printers of known geometry,
// and a fixture that puts one in place and leaves no printer behind.
#pragma once

#include "platform/printer.h"
#include "platform/settingsstore.h"
#include "print/richprint.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace printtest {

// An A4 sheet at `dpi`, with a printable area `gutter` pixels in from each
// edge at 600 dpi (scaled to the resolution).
inline Printer::TestDevice a4(int dpi, int gutterAt600 = 142) {
    Printer::TestDevice d;
    d.dpiX = d.dpiY = dpi;
    d.sheet = QSize(4961 * dpi / 600, 7016 * dpi / 600);
    const int g = gutterAt600 * dpi / 600;
    d.offset = QPoint(g, g);
    d.printable = QSize(d.sheet.width() - 2 * g, d.sheet.height() - 2 * g);
    return d;
}

struct PrintFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(configDir.isValid());
        SettingsStore::setFileName(configDir.filePath("kolemdokola/settings.json"));
        Printer::instance().useTestDevice(a4(600));
    }
    void TearDown() override {
        if (Printer::instance().printing())
            Printer::instance().abort();
        Printer::instance().useNoPrinter();
        SettingsStore::setFileName(QString());
        QLocale::setDefault(QLocale::c());
    }
    std::unique_ptr<TRichPrinter> make() { return std::make_unique<TRichPrinter>(); }

    QTemporaryDir configDir;
};

} // namespace printtest
