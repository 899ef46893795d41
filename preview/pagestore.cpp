/*
 * Records each page the engine formats into an in-memory picture, drawn through a QPainter and a
 * Canvas that becomes the engine's drawing surface. EndPage writes that picture to a file named
 * after the page index, either as is or deflated, and advances the page index. The calls
 * alternate: BeginPageRecording, engine drawing, then EndPage. OpenPage, ReadPlainPage and
 * LoadPage read a page back, and the delete helpers walk the file names upward until one is
 * missing. runPreview drives a whole run, with a shared, replaceable error box reporting save
 * failures.
 */
#include "preview/pagestore.h"

#include "platform/settingsstore.h"
#include "preview/previewform.h"
#include "preview/zlibstreams.h"
#include "print/richprint.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>

namespace {
PageStore::ErrorBox& errorBox() {
    // A function-local static, so a box installed with setErrorBox applies to every store.
    static PageStore::ErrorBox box = [](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QString(), text, QMessageBox::Ok);
    };
    return box;
}

bool canOpen(const QString& name) {
    // Existence is tested by opening for reading; QFile closes the file when it goes out of scope.
    QFile f(name);
    return f.open(QIODevice::ReadOnly);
}

struct Hourglass {
    // Restores the cursor even when the guarded code throws.
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

PageStore::ErrorBox PageStore::setErrorBox(ErrorBox box) {
    // Returns the previous box so a caller can put it back.
    ErrorBox old = std::move(errorBox());
    errorBox() = std::move(box);
    return old;
}

PageStore::~PageStore() {
    if (painter_)
        painter_->end();
}

Canvas* PageStore::BeginPageRecording() {
    int dpiX = 600, dpiY = 600;
    QSize frame(4960, 7016);
    // The defaults apply only without an engine. The fallback asks for device units in one inch:
    // 1.0 in inch mode, or 25.4 in millimetre mode.
    if (engine_) {
        engine_->SetPreviewRun(true);
        try {
            dpiX = Printer::instance().resolutionX();
            dpiY = Printer::instance().resolutionY();
        } catch (const EPrinter&) {
            // No printer: the engine's fallback resolution.
            dpiX = engine_->ToDeviceX(engine_->MeasureUnit() == TRichPrinter::muInches ? 1.0 : 25.4);
            dpiY = engine_->ToDeviceY(engine_->MeasureUnit() == TRichPrinter::muInches ? 1.0 : 25.4);
        }
        frame = QSize(engine_->ToDeviceX(engine_->PhysicalPageWidth()),
                      engine_->ToDeviceY(engine_->PhysicalPageHeight()));
    }
    // The font goes from page to page: the engine's font is the surface's own,
    // so the last page's canvas hands it on.
    QFont font;
    TColor color = clBlack;
    if (canvas_) {
        font = canvas_->font();
        color = canvas_->fontColor();
    } else if (engine_) {
        font = engine_->HeaderFooterFont();
        color = engine_->HeaderFooterFontColor();
    }
    // An unfinished page's painter is ended before its picture is replaced.
    if (painter_)
        painter_->end();
    painter_.reset();
    recording_ = std::make_unique<PageImage>(dpiX, dpiY, frame);
    painter_ = std::make_unique<QPainter>(recording_.get());
    canvas_ = std::make_unique<Canvas>(recording_.get());
    canvas_->setPainter(painter_.get());
    canvas_->font() = font;
    canvas_->setFontColor(color);
    if (engine_)
        engine_->SetDrawingSurface(canvas_.get());
    return canvas_.get();
}

void PageStore::EndPage() {
    if (painter_)
        painter_->end();
    painter_.reset();
    // The canvas stays (without a device) until the next page takes its font.
    if (canvas_) {
        canvas_->setPainter(nullptr);
        canvas_->setDevice(nullptr);
    }
    // The plain name is kept even when compressing; RemoveTemporaryPlainFile deletes that name.
    pageFileName_ = PlainName(current_);
    const int index = current_;
    // Taking the recording leaves recording_ null until the next BeginPageRecording. Without a
    // recording, an empty file or an empty byte array is stored.
    std::unique_ptr<PageImage> recording = std::move(recording_);
    // The index moves on whatever happens below, so a page that cannot be
    // saved is only missing from the preview.
    last_ = index;
    ++current_;
    // An uncompressed save failure is only reported, while a compressed one also throws.
    if (!compress_) {
        QFile file(pageFileName_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            errorBox()(QStringLiteral("Can not save the page information (MetaFiles)"));
            return;
        }
        if (recording)
            recording->save(&file);
        return;
    }
    // Compressed pages go straight from memory into their ".CPR" file: the
    // plain recording never needs to touch the disk.
    QByteArray bytes;
    if (recording) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        recording->save(&buffer);
    }
    std::unique_ptr<TFileStream> dest;
    try {
        dest = std::make_unique<TFileStream>(StoredName(index), TFileStream::fmCreate);
    } catch (const EFOpenError&) {
        errorBox()(QStringLiteral("Can not save the page information (MetaFiles)"));
        // Nothing can be stored in this folder: the formatting ends here.
        throw EFOpenError(pageFileName_);
    }
    TCompress c;
    c.Dest = std::move(dest);
    c.Zlib = std::make_unique<TCompressionStream>(TCompressionStream::clFastest, *c.Dest);
    c.Zlib->Write(bytes.constData(), bytes.size());
}

// The bytes are cleared first, so a missing page leaves them empty. If the second open fails, the
// function still returns true, with no bytes.
bool PageStore::OpenPage(int n) {
    pageFileName_ = PlainName(n);
    pageBytes_.clear();
    const QString stored = StoredName(n);
    if (!canOpen(stored))
        return false;
    if (!compress_) {
        QFile file(stored);
        if (file.open(QIODevice::ReadOnly))
            pageBytes_ = file.readAll();
        return true;
    }
    TCompress c;
    c.Source = std::make_unique<TFileStream>(stored, TFileStream::fmOpenRead);
    c.Zlib = std::make_unique<TDecompressionStream>(*c.Source);
    // Inflates chunk by chunk until Read returns zero or less.
    for (;;) {
        const int64_t got = c.Zlib->Read(c.Buffer, TCompress::CopyBufferSize);
        if (got <= 0)
            break;
        pageBytes_.append(c.Buffer, qsizetype(got));
    }
    return true;
}

std::unique_ptr<PageImage> PageStore::ReadPlainPage() const {
    // QBuffer needs a non-const array, so the const method works on a copy.
    QByteArray bytes = pageBytes_;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto image = std::make_unique<PageImage>();
    if (!image->load(&buffer))
        return nullptr;
    return image;
}

std::unique_ptr<PageImage> PageStore::LoadPage(int n) {
    if (!OpenPage(n))
        return nullptr;
    return ReadPlainPage();
}

void PageStore::RemoveTemporaryPlainFile() {
    pageBytes_.clear();
    // Only the compressed mode has a separate plain file, and the bytes are dropped in either
    // mode.
    if (compress_ && !pageFileName_.isEmpty() && QFile::exists(pageFileName_))
        QFile::remove(pageFileName_);
}

void PageStore::DeletePageFiles() {
    Hourglass hourglass;
    // Stops at the first stored name that cannot be opened, after at most MaxPageFiles names. An
    // existing file that cannot be removed throws EInOutError.
    for (int i = 0; i < MaxPageFiles; ++i) {
        const QString name = StoredName(i);
        if (!canOpen(name))
            break;
        if (!QFile::remove(name))
            throw EInOutError(QStringLiteral("I/O error: %1").arg(name));
    }
}

void PageStore::DeletePlainPageFiles() {
    // Works on plain names whatever the compression mode. It stops silently at the first file that
    // is missing or cannot be removed, with no upper bound.
    for (int i = 0;; ++i) {
        const QString name = PlainName(i);
        if (!canOpen(name) || !QFile::remove(name))
            break;
    }
}

bool compressPreviewSetting() {
    // A missing key, a missing value or any Exception counts as compressed. A stored value is true
    // when it reads as nonzero.
    try {
        SettingsAccess store;
        if (!store.OpenKey(QStringLiteral("RichPrint.Settings"), false) ||
            !store.OpenKey(QStringLiteral("Compress"), false))
            return true;
        if (!store.ValueExists(QStringLiteral("CompressPreview")))
            return true;
        return store.ReadIntegerText(QStringLiteral("CompressPreview"), 1) != 0;
    } catch (const Exception&) {
        return true;
    }
}

void runPreview(TRichPrinter& engine, TRichEdit* richEdit) {
    // One preview at a time: a second one would write over the open one's page files.
    if (TRichPreviewForm* open = TRichPreviewForm::Instance()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<TRichPreviewForm> form;
    try {
        engine.StoreCompressPreview();
        // A page width of zero or less gives an aspect of 0 rather than a division.
        const double aspect = engine.PhysicalPageWidth() > 0
                                  ? engine.PhysicalPageHeight() / engine.PhysicalPageWidth()
                                  : 0.0;
        TRichPreviewForm::SetPageAspectRatio(aspect);
        // QPointer turns null if the form is deleted during the run, which the checks below rely
        // on.
        form = new TRichPreviewForm();
        PageStore& store = form->Store();
        store.SetEngine(&engine);
        engine.SetPreviewSink(&store);
        // The first page's recording opens before printing, so the engine has a surface from its
        // first draw.
        store.BeginPageRecording();
        form->SetPagePixels(engine.ToDeviceX(engine.PhysicalPageWidth()),
                            engine.ToDeviceY(engine.PhysicalPageHeight()));
        form->Refresh();
        form->SetPageUnits(engine.MeasureUnit() == TRichPrinter::muInches ? 1 : 0,
                           engine.PhysicalPageWidth(), engine.PhysicalPageHeight());
        engine.PrintRichText(richEdit, 1);
        engine.SetDrawingSurface(nullptr);
        if (form)
            form->Refresh(); // the last page stored, whatever the pace of showing them was
    } catch (const std::exception&) {
        // After a failure, the engine leaves preview mode and the plain page files are deleted.
        engine.SetDrawingSurface(nullptr);
        engine.SetPreviewRun(false);
        PageStore::DeletePlainPageFiles();
    }
    // The engine is detached from the store whether or not the run succeeded.
    engine.SetPreviewSink(nullptr);
    if (form) {
        form->Store().SetEngine(nullptr);
        // Browsing starts with the window's activation; a window that stayed
        // active through the run (no progress window took it) starts now.
        if (form->isActiveWindow())
            form->FormActivate();
        else
            form->activateWindow();
    }
    QGuiApplication::restoreOverrideCursor();
}
