// TRichPreviewForm: the print preview window. It shows the pages the engine
// stores as they arrive, then lets the user page through them one or four at
// a time, zoom, print pages or four-page sheets, and deletes the page files
// when it closes. TPreview2 is its companion to the right, showing the
// following page(s) when the screen is wide enough.
#pragma once

#include "platform/tform.h"
#include "preview/pagestore.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <memory>

class TLabel;
class TImage;
class TBitBtn;
class TPanel;
class TEdit;
class TMaskEdit;
class TCheckBox;
class TScrollBox;
class TArrowButton;
class TPrintDialog;
class TPreview2;

class TRichPreviewForm : public TForm {
    Q_OBJECT
public:
    explicit TRichPreviewForm(QWidget* parent = nullptr);
    ~TRichPreviewForm() override;

    // The open preview window, if any.
    static TRichPreviewForm* Instance();
    // Height over width of the page; both windows size themselves from it.
    static void SetPageAspectRatio(double ratio);
    static double PageAspectRatio();

    PageStore& Store() { return store_; }
    void SetPagePixels(int width, int height) { pageWidthPx_ = width, pageHeightPx_ = height; }
    void SetPageUnits(int unit, double width, double height) {
        unit_ = unit, pageWidth_ = width, pageHeight_ = height;
    }
    // Paints the page(s) now (the engine calls it after each stored page).
    void Refresh();
    // Sees every finished paint of the page images (benchmarks time the first one).
    static void setPaintObserver(std::function<void()> observer);

    int CurrentPageIndex() const { return store_.CurrentPageIndex(); }
    int LastPageIndex() const { return store_.LastPageIndex(); }
    bool Compact() const { return compact_; }
    double ZoomFactor() const { return zoom_; }
    double ZoomStep() const { return step_; }
    TPreview2* SecondWindow() const { return second_; }
    bool Closing() const { return closing_; }
    const QPixmap& WindowBitmap() const { return bitmap_; }
    int PrintFirst() const { return printFirst_; }
    int PrintLast() const { return printLast_; }
    // A ruler's divisions, the length each stands for and their spacing in pixels.
    struct RulerScale {
        int divisions, value, spacing;
    };
    static RulerScale rulerScale(double length, int unit, int imageLength);

    TLabel* Label5 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label8 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;
    TPanel* Panel1 = nullptr;
    TEdit* Edit1 = nullptr;
    TMaskEdit* MaskEdit1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TArrowButton* ArrowButton1 = nullptr;
    TArrowButton* ArrowButton2 = nullptr;
    TBitBtn* SpeedButton1 = nullptr;
    TBitBtn* SpeedButton2 = nullptr;
    TBitBtn* SpeedButton3 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;

public slots:
    void FormActivate();
    void FormPaint();
    void FormClose(TForm::TCloseAction* action);
    void ArrowButton1Click();
    void ArrowButton2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();
    void MaskEdit1Change();
    void Label7DblClick();
    void Image1MouseDown(kdl::TMouseButton button, kdl::TShiftState shift, int x, int y);
    void Edit1KeyUp(int key);
    void CheckBox1Click();
    void FormKeyPress(QChar* key);

    // Keys the form sees before its controls.
    void FormKeyDown(int key);

public:
    // Draws the rulers on the given window's canvas (this one or the second).
    // `visible` (when not empty) limits the drawing to that part of the target.
    QPixmap DrawRulers(QWidget* target, TLabel* unitLabel, const QRegion& visible = QRegion());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void paintSingle();
    void paintCompact();
    void fitToZoom(bool second);
    void enableNext(bool on);
    void enablePrevious(bool on);
    void showSecondLabels(bool on);
    void clearSecond();
    void paintWithSecond();
    // The shown page(s): with the second window's page beside it unless compact.
    void paintShown();
    void setImage(bool second);
    bool allOnScreen() const;
    void zoomRepaint();
    void printPages();

    PageStore store_;
    QPointer<TPreview2> second_;
    QPixmap bitmap_;
    std::unique_ptr<PageImage> cached_;
    bool showLastStored_ = true, reload_ = true, notYetPainted_ = true, compact_ = false;
    double zoom_ = 1.0, step_ = 0.25;
    double pageWidth_ = 0, pageHeight_ = 0;
    int pageWidthPx_ = 0, pageHeightPx_ = 0;
    int printFirst_ = 0, printLast_ = 0;
    int unit_ = 0;
    bool closing_ = false;
    QElapsedTimer refreshClock_;
};

class TPreview2 : public TForm {
    Q_OBJECT
public:
    explicit TPreview2(TRichPreviewForm* owner);

    TLabel* Label5 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    QPixmap bitmap;

    void FormActivate();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window has no close command: it goes only with the preview window.
    void closeEvent(QCloseEvent* event) override;

private:
    TRichPreviewForm* owner_;
};

void registerPreviewComponents();
