// The main window's "Náhled" command: it previews the viewer's document; a
// second "Náhled" brings the open preview forward; closing the main window
// closes the preview, which deletes its page files.
#include "app/mainform.h"
#include "app/registration.h"
#include "platform/application.h"
#include "platform/bitbtn.h"
#include "platform/menuitems.h"
#include "platform/printer.h"
#include "platform/settingsstore.h"
#include "preview/previewform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PreviewCommand : ::testing::Test {
    // Sets up a three-page document in the temporary folder, the settings file, a test printer and
    // the temporary folder as the current one, where the page files go.
    void SetUp() override {
        registerAllComponents();
        previous = TApplication::setReporter([this](const QString&, const QString& m) { reports << m; });
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir("data");
        QFile f(dir.path() + "/data/0.rtf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
        // Pages are separated by \pagebb before pages 1 and 2, giving three pages numbered 0 to 2.
        for (int p = 0; p < 3; ++p)
            rtf += (p > 0 ? "\\pard\\pagebb " : "") + QByteArray("Strana ") + QByteArray::number(p) + "\\par ";
        f.write(rtf + "}");
        f.close();
        // Points the main window at the temporary folder that holds data/0.rtf.
        TForm1::SetExecutableFolder(dir.path());
        SettingsStore::setFileName(dir.filePath("config/settings.json"));
        Printer::TestDevice device;
        device.sheet = QSize(4961, 7016);
        device.offset = QPoint(142, 142);
        // The printable area is the sheet less the 142-pixel offset on each side: 4961 - 284 wide,
        // 7016 - 284 high.
        device.printable = QSize(4961 - 284, 7016 - 284);
        Printer::instance().useTestDevice(device);
        oldDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        // The form is deleted before the current folder is restored, so what it does as it goes
        // still happens in the temporary folder.
        delete form;
        QDir::setCurrent(oldDir);
        TForm1::SetExecutableFolder(QString());
        TApplication::setReporter(previous);
        SettingsStore::setFileName(QString());
        Printer::instance().useNoPrinter();
    }
    // Runs the command the way the menu would, by finding the item by its caption and clicking it.
    void preview() { form->MainMenu1->FindItem(QString::fromUtf8("Náhled"))->Click(); }
    static QStringList pageFiles() {
        return QDir::current().entryList({"PreviewMetafile*"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    QString oldDir;
    TForm1* form = nullptr;
    TApplication::Reporter previous;
    QStringList reports;
};

TEST_F(PreviewCommand, PreviewsTheViewerOnceAndClosesWithTheProgram) {
    form = new TForm1;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    preview();
    TRichPreviewForm* f = TRichPreviewForm::Instance();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    // Three pages: the last index is 2, and each page has its own page file.
    EXPECT_EQ(f->LastPageIndex(), 2);
    EXPECT_EQ(pageFiles().size(), 3);
    // Keeps the first page's bytes so the second command can be shown to leave the file untouched.
    const QByteArray first = [] {
        QFile p("PreviewMetafile0.CPR");
        return p.open(QIODevice::ReadOnly) ? p.readAll() : QByteArray();
    }();

    preview(); // the open preview comes forward; its pages stay as they are
    EXPECT_EQ(TRichPreviewForm::Instance(), f);
    EXPECT_EQ(pageFiles().size(), 3);
    QFile p("PreviewMetafile0.CPR");
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.readAll(), first);
    p.close();

    form->close();
    // Runs the pending deleteLater calls, so the preview is really gone before its instance and
    // files are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TRichPreviewForm::Instance());
    EXPECT_TRUE(pageFiles().isEmpty());
    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join('\n'));
}

// Closing the preview with its button hands the keyboard back to
// the main window, also where no window manager does it.
TEST_F(PreviewCommand, ClosingThePreviewMakesTheMainWindowActiveAgain) {
    form = new TForm1;
    // The main form is registered as such so that closing the preview can hand activation back to
    // it.
    TApplication::SetMainForm(form);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    preview();
    TRichPreviewForm* f = TRichPreviewForm::Instance();
    ASSERT_TRUE(f);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TRichPreviewForm::Instance());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::activeWindow(), form);
    // Cleared because TearDown deletes the form, and no later test should see it as the main form.
    TApplication::SetMainForm(nullptr);
}

} // namespace
