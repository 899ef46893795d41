// Shared by the preview's tests: a fixture that works in a folder of its own
// (page files go to the current one) with the test printer, records error
// boxes and reports, and runs a preview of a given text.
#pragma once

#include "print_fixture.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/richedit/trichedit.h"
#include "preview/pagestore.h"
#include "preview/previewform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace previewtest {
using namespace printtest;

inline QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline void writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
inline QStringList pageFiles() {
    return QDir::current().entryList({"PreviewMetafile*"}, QDir::Files, QDir::Name);
}

// Works in a directory of its own (page files go to the current one) with the test printer.
struct PreviewFixture : PrintFixture {
    void SetUp() override {
        PrintFixture::SetUp();
        registerPreviewComponents();
        ASSERT_TRUE(workDir.isValid());
        oldDir = QDir::currentPath();
        QDir::setCurrent(workDir.path());
        oldBox = PageStore::setErrorBox([this](const QString& m) { errors << m; });
        oldReporter = TApplication::setReporter([this](const QString&, const QString& m) { reports << m; });
    }
    void TearDown() override {
        if (TRichPreviewForm* f = TRichPreviewForm::Instance()) {
            f->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        TPrintDialog::setStandIn({});
        PageStore::setErrorBox(oldBox);
        TApplication::setReporter(oldReporter);
        QDir::setCurrent(oldDir);
        PrintFixture::TearDown();
    }
    static QByteArray paragraphs(int count) {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 0; i < count; ++i)
            rtf += "Odstavec " + QByteArray::number(i) + " s textem.\\par ";
        return rtf + "}";
    }
    // Text for about `pages` pages (an A4 page takes some 50 of these lines).
    static QByteArray pagesOfText(int pages) {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int p = 0; p < pages; ++p)
            rtf += (p > 0 ? "\\pard\\pagebb " : "") + QByteArray("Strana ") + QByteArray::number(p) + "\\par ";
        return rtf + "}";
    }
    TRichPreviewForm* preview(const QByteArray& rtf, bool compress = true) {
        engine = make();
        engine->SetShowProgress(false);
        engine->SetCompressPreview(compress);
        viewer.LoadFromBytes(rtf);
        engine->Preview(&viewer);
        TRichPreviewForm* f = TRichPreviewForm::Instance();
        if (f) {
            f->activateWindow();
            f->FormActivate();
        }
        return f;
    }

    QTemporaryDir workDir;
    QString oldDir;
    PageStore::ErrorBox oldBox;
    TApplication::Reporter oldReporter;
    QStringList errors, reports;
    std::unique_ptr<TRichPrinter> engine;
    TRichEdit viewer;
};

} // namespace previewtest
