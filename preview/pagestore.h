// The preview's pages on disk: each page the engine formats is recorded as a
// picture, saved as "PreviewMetafile<n>" in the current directory or, when
// compression is on, deflated (from memory) into "PreviewMetafile<n>.CPR". Pages
// are loaded back one at a time to be shown or printed, and deleted when the
// preview closes.
#pragma once

#include "platform/printer.h"
#include "print/previewsink.h"

#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class TRichPrinter;
class TRichEdit;

// A page recording: a picture that reports the printer's resolution and the
// page frame as its metrics, so fonts and text measure as on the printer.
class PageImage : public RecordingDevice {
public:
    PageImage(int dpiX = 600, int dpiY = 600, QSize frame = {}) : RecordingDevice(dpiX, dpiY, frame) {}
};

class PageStore : public PreviewSink {
public:
    static constexpr int MaxPageFiles = 10001;

    explicit PageStore(bool compress) : compress_(compress) {}
    ~PageStore() override;

    bool Compress() const { return compress_; }
    int CurrentPageIndex() const { return current_; }
    void SetCurrentPageIndex(int index) { current_ = index; }
    int LastPageIndex() const { return last_; }
    void SetLastPageIndex(int index) { last_ = index; }

    // The engine whose header/footer font and page frame new recordings take.
    void SetEngine(TRichPrinter* engine) { engine_ = engine; }
    void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

    // Opens a new page recording; its canvas becomes the engine's drawing surface.
    Canvas* BeginPageRecording() override;
    // Saves the recorded page as the current page's file and advances the page index.
    void EndPage() override;
    void Refresh() override {
        if (refresh_)
            refresh_();
    }

    // The page image of page `n` (inflating its compressed file), or nullptr
    // when its file does not exist. ECompressionError for a damaged compressed file.
    std::unique_ptr<PageImage> LoadPage(int n);
    // Reads page n's file (inflating it) without making the picture; false when absent.
    bool OpenPage(int n);
    // The page bytes OpenPage read: the recording's own format.
    const QByteArray& PageBytes() const { return pageBytes_; }
    std::unique_ptr<PageImage> ReadPlainPage() const;
    // With compression on, deletes the plain file of the name last built.
    void RemoveTemporaryPlainFile();
    // Deletes the page files 0, 1, 2 ... up to the first one missing (at most 10,001 names).
    void DeletePageFiles();
    // Deletes the plain page files 0, 1, 2 ... up to the first missing one.
    static void DeletePlainPageFiles();

    static QString PlainName(int n) { return QStringLiteral("PreviewMetafile") + QString::number(n); }
    QString StoredName(int n) const { return compress_ ? PlainName(n) + QStringLiteral(".CPR") : PlainName(n); }
    QString PageFileName() const { return pageFileName_; }

    // How "Can not save the page information (MetaFiles)" is shown (tests record it).
    using ErrorBox = std::function<void(const QString&)>;
    static ErrorBox setErrorBox(ErrorBox box);

private:
    bool compress_;
    int current_ = 0, last_ = 0;
    TRichPrinter* engine_ = nullptr;
    std::function<void()> refresh_;
    QString pageFileName_;
    QByteArray pageBytes_;
    std::unique_ptr<PageImage> recording_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<Canvas> canvas_;
};

// The engine's preview operation: formats the control's text into page files
// while the preview window shows them. Installed into the engine by
// registerPreviewComponents().
void runPreview(TRichPrinter& engine, TRichEdit* richEdit);
// Whether the preview compresses its page files, as the settings store says (true when unsaid).
bool compressPreviewSetting();
