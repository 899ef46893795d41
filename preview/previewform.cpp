/*
 * Drives a print preview window. It loads its layout, sizes itself from the screen and the page's
 * aspect ratio, and paints pages taken from store_ into a pixmap, either one page or four per
 * window in compact mode. When the screen has room and there are several pages, a second window
 * (TPreview2) opens beside it. That window shows the next page or the next four, and the first
 * window drives its labels, image and bitmap directly. Buttons, keys and the page edit move
 * store_'s current page index and repaint through FormPaint, whose flags showLastStored_ and
 * reload_ choose the page drawn and whether it is read afresh. Rulers are drawn on an overlay
 * above each window, and printing sends the stored pages to the printer as one job.
 */
#include "preview/previewform.h"

#include "controls/arrowbutton.h"
#include "layouts/resources.h"
#include "platform/application.h"
#include "platform/bitbtn.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/panel.h"
#include "platform/printer.h"
#include "preview/previewcontrols.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <cmath>

namespace {
// Shared by both windows' sizing, as page height over width; 0 means none was set, and sizeWindow
// then assumes width = 0.707 × height.
double& aspectRatio() {
    static double ratio = 0.0;
    return ratio;
}
// Called after every Refresh when set; setPaintObserver replaces it.
std::function<void()>& paintObserver() {
    static std::function<void()> observer;
    return observer;
}
// The QPointer empties itself when the form is destroyed, so Instance() never returns a deleted
// form.
QPointer<TRichPreviewForm>& openPreview() {
    static QPointer<TRichPreviewForm> form;
    return form;
}
// Rounds halves to even, as all the window's sizing does.
int rnd(double v) {
    return int(std::nearbyint(v));
}
// Five wide with three decimals, e.g. 1.25 gives "1.250"; used for the zoom and its step.
QString numberField(double value) {
    return QStringLiteral("%1").arg(value, 5, 'f', 3);
}
// Right-aligned in four characters, e.g. 7 gives "   7"; trimmed where the second window's label
// shows it.
QString pageField(int n) {
    return QStringLiteral("%1").arg(n, 4);
}
QRect screenRect(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 800, 800);
}
struct Hourglass {
    // The wait cursor is restored when the object leaves scope, also when an exception passes
    // through.
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Sizes a preview window (either one) from the screen and the page's proportions.
struct WindowSizing {
    int width, height, clientWidth, clientHeight;
    QRect pageArea;
    bool narrow = false, tooNarrowForZoom = false;
};
WindowSizing sizeWindow(const QRect& screen, int panelSlack) {
    WindowSizing s{};
    const double ratio = aspectRatio();
    int h0 = rnd(screen.height() * 0.95);
    int clientHeight = h0 - 27;
    int w0 = ratio == 0.0 ? rnd((clientHeight * 0.98 - 87) * 0.707) : rnd((clientHeight * 0.98 - 87) / ratio);
    // The window is 2% wider than the page width, so the check uses that wider figure.
    if (screen.width() < rnd(w0 * 1.0204)) {
        // A page too wide for the screen: the width fills the screen and the
        // height shrinks so that the page keeps its proportions.
        w0 = rnd(screen.width() * 0.98);
        const double imageHeight = ratio == 0.0 ? w0 / 0.707 : w0 * ratio;
        clientHeight = rnd((imageHeight + 87) / 0.98);
        h0 = clientHeight + 27;
    }
    s.height = h0;
    s.clientHeight = h0 - 27;
    s.width = rnd(w0 * 1.0204);
    s.clientWidth = s.width - 8;
    // Narrow means the client width cannot hold the button panel's panelSlack pixels plus the 2%
    // margin; the form then hides the zoom controls. With 417 the window only widens far enough
    // for 310 pixels.
    if (s.clientWidth < rnd(s.clientWidth * 0.02) + panelSlack) {
        s.narrow = true;
        if (panelSlack == 417 && s.clientWidth < rnd(s.clientWidth * 0.02) + 310) {
            s.width = rnd((s.clientWidth * 0.02 + 310) * 1.0204);
            s.clientWidth = s.width - 8;
        } else if (panelSlack != 417) {
            s.width = rnd((s.clientWidth * 0.02 + panelSlack) * 1.0204);
            s.clientWidth = s.width - 8;
        }
    }
    // The page area is inset by 1% plus fixed offsets and leaves 87 pixels at the bottom for the
    // panel.
    s.pageArea = QRect(rnd(s.clientWidth * 0.01) + 18, rnd(s.clientHeight * 0.01) + 16,
                       rnd(s.clientWidth * 0.98) - 18, rnd(s.clientHeight * 0.98) - 87);
    return s;
}
} // namespace

namespace {
class RulerOverlay;
RulerOverlay* makeRulers(QWidget* client, TRichPreviewForm* form, TLabel* unitLabel);
} // namespace

// ---------------------------------------------------------------- TRichPreviewForm

TRichPreviewForm::TRichPreviewForm(QWidget* parent) : TForm(parent), store_(compressPreviewSetting()) {
    // Types must be registered before the loader creates components by type name.
    registerPreviewComponents();
    LayoutLoader::load(this, QStringLiteral(":/layouts/preview.json"));
    // The layout must define each of these names with the matching type, since the pointers are
    // used directly afterwards.
    Label5 = componentOf<TLabel>(this, "Label5");
    Label10 = componentOf<TLabel>(this, "Label10");
    Label1 = componentOf<TLabel>(this, "Label1");
    Label3 = componentOf<TLabel>(this, "Label3");
    Label2 = componentOf<TLabel>(this, "Label2");
    Label9 = componentOf<TLabel>(this, "Label9");
    Label7 = componentOf<TLabel>(this, "Label7");
    Label6 = componentOf<TLabel>(this, "Label6");
    Label8 = componentOf<TLabel>(this, "Label8");
    ScrollBox1 = componentOf<TScrollBox>(this, "ScrollBox1");
    Image1 = componentOf<TImage>(this, "Image1");
    Panel1 = componentOf<TPanel>(this, "Panel1");
    Edit1 = componentOf<TEdit>(this, "Edit1");
    MaskEdit1 = componentOf<TMaskEdit>(this, "MaskEdit1");
    CheckBox1 = componentOf<TCheckBox>(this, "CheckBox1");
    ArrowButton1 = componentOf<TArrowButton>(this, "ArrowButton1");
    ArrowButton2 = componentOf<TArrowButton>(this, "ArrowButton2");
    SpeedButton1 = componentOf<TBitBtn>(this, "SpeedButton1");
    SpeedButton2 = componentOf<TBitBtn>(this, "SpeedButton2");
    SpeedButton3 = componentOf<TBitBtn>(this, "SpeedButton3");
    BitBtn1 = componentOf<TBitBtn>(this, "BitBtn1");
    PrintDialog1 = componentOf<TPrintDialog>(this, "PrintDialog1");
    // The overlay is a child of the client widget, which owns it.
    makeRulers(ClientWidget(), this, Label5);
    // While the engine stores pages faster than anyone can watch, the window
    // shows the page just stored at most every 40 ms; the first page at once.
    store_.SetRefresh([this] {
        if (!refreshClock_.isValid() || refreshClock_.elapsed() >= 40) {
            Refresh();
            // The clock restarts only when a page was actually shown, so the 40 ms are counted
            // from the last display.
            refreshClock_.start();
        }
    });
    // Set before FormCreate so Instance() already finds this form while it sets up.
    openPreview() = this;
    FormCreate();
    show();
}

TRichPreviewForm::~TRichPreviewForm() {
    // Clears the slot only if it still holds this form.
    if (openPreview() == this)
        openPreview() = nullptr;
}

TRichPreviewForm* TRichPreviewForm::Instance() {
    return openPreview().data();
}
void TRichPreviewForm::SetPageAspectRatio(double ratio) {
    aspectRatio() = ratio;
}
double TRichPreviewForm::PageAspectRatio() {
    return aspectRatio();
}

void TRichPreviewForm::FormCreate() {
    Label10->SetVisible(false);
    const WindowSizing s = sizeWindow(screenRect(this), 417);
    // With showLastStored_ set, paintSingle draws the page before the current index and numbers it
    // by the index itself, so the window follows the pages as they are stored.
    store_.SetCurrentPageIndex(0);
    SetHeight(s.height);
    SetClientHeight(s.clientHeight);
    SetWidth(s.width);
    SetClientWidth(s.clientWidth);
    // In a narrow window the zoom controls are hidden.
    for (TControl* c : {static_cast<TControl*>(Label8), static_cast<TControl*>(Label7),
                        static_cast<TControl*>(Label6), static_cast<TControl*>(MaskEdit1)})
        c->SetVisible(!s.narrow);
    ScrollBox1->setGeometry(s.pageArea);
    Image1->setGeometry(0, 0, s.pageArea.width(), s.pageArea.height());
    // The panel sits 3 pixels below the page area, since bottom() + 1 is its lower edge.
    Panel1->setGeometry(0, s.pageArea.bottom() + 1 + 3, s.pageArea.width() + 22, Panel1->height());
    Edit1->move(Panel1->x() + 79, Panel1->y() + 4);
    bitmap_ = QPixmap(s.pageArea.size());
    bitmap_.fill(Qt::white);
    Image1->SetPicture(bitmap_);
    showLastStored_ = true;
    zoom_ = 1.0;
    step_ = 0.25;
    MaskEdit1->SetText(numberField(step_));
    Label7->SetCaption(numberField(zoom_));
    // reload_ makes the next paint read the page from the store instead of reusing cached_.
    reload_ = true;
    cached_ = std::make_unique<PageImage>();
}

void TRichPreviewForm::setPaintObserver(std::function<void()> observer) {
    paintObserver() = std::move(observer);
}

void TRichPreviewForm::Refresh() {
    FormPaint();
    // repaint paints at once, before the observer runs.
    if (isVisible())
        repaint();
    if (paintObserver())
        paintObserver()();
}

void TRichPreviewForm::changeEvent(QEvent* event) {
    TForm::changeEvent(event);
    // Only activation of this window counts, not deactivation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TRichPreviewForm::FormActivate() {
    setFocus();
    const int last = LastPageIndex();
    // FormPaint clears notYetPainted_; from then on, every activation returns to the first page in
    // browsing mode, leaving the live display.
    if (!notYetPainted_) {
        Label10->SetVisible(true);
        store_.SetCurrentPageIndex(0);
        showLastStored_ = false;
        reload_ = true;
        Label2->SetEnabled(false);
        Label9->SetEnabled(false);
        enableNext(true);
        // The second window is created only once, and only when there are at least two pages.
        if (!second_ && last > 0) {
            const QRect screen = screenRect(this);
            // Centres the pair of windows, e.g. on a 1920-pixel screen with width 644, left =
            // rnd((1920 − 1288) × 0.5) = 316.
            const int left = std::max(0, rnd((screen.width() - 2 * Width()) * 0.5));
            SetLeft(left);
            // If both windows fit from that left edge, the second one opens; otherwise the single
            // window is centred.
            if (screen.width() >= 2 * Width() + left) {
                second_ = new TPreview2(this);
                second_->show();
                second_->FormActivate(); // placed beside once the window system has it
                activateWindow();
                setFocus();
            } else {
                SetLeft(rnd((screen.width() - Width()) * 0.5));
            }
        }
        paintShown();
        // DrawRulers draws only once this caption is set.
        SetCaption(QStringLiteral("Náhled"));
    }
    // The page number can be typed only when there is more than one page.
    Edit1->SetReadOnly(last < 1);
    CheckBox1->SetVisible(last >= 1);
    if (last >= 1) {
        // Signals from the box are blocked while it is set to mirror compact_.
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(compact_);
    }
    // With two windows in single mode and at most two pages, everything is already shown, so both
    // directions are disabled.
    if (last <= 1 && !compact_ && second_) {
        enableNext(false);
        enablePrevious(false);
    }
    ClientWidget()->update();
}

void TRichPreviewForm::enableNext(bool on) {
    ArrowButton2->SetEnabled(on);
    Label1->SetEnabled(on);
    Label3->SetEnabled(on);
}
void TRichPreviewForm::enablePrevious(bool on) {
    ArrowButton1->SetEnabled(on);
    Label2->SetEnabled(on);
    Label9->SetEnabled(on);
}
void TRichPreviewForm::showSecondLabels(bool on) {
    if (second_) {
        second_->Label1->SetVisible(on);
        second_->Label2->SetVisible(on);
    }
}
void TRichPreviewForm::clearSecond() {
    if (!second_)
        return;
    // A fresh white bitmap at the second image's size blanks that window.
    second_->bitmap = QPixmap(second_->Image1->size());
    second_->bitmap.fill(Qt::white);
    second_->Image1->SetPicture(second_->bitmap);
}

// Paints the current index here and the next one in the second window, keeping the index.
void TRichPreviewForm::paintWithSecond() {
    const int index = CurrentPageIndex();
    FormPaint();
    // If there is no next page, the second window is blanked and its labels hidden.
    if (index + 1 <= LastPageIndex()) {
        store_.SetCurrentPageIndex(index + 1);
        FormPaint();
    } else {
        clearSecond();
        showSecondLabels(false);
    }
    // FormPaint sends odd indexes to the second window, so the even index is put back afterwards.
    store_.SetCurrentPageIndex(index);
}

void TRichPreviewForm::fitToZoom(bool second) {
    TScrollBox* box = second ? second_->ScrollBox1 : ScrollBox1;
    TImage* image = second ? second_->Image1 : Image1;
    // The tolerance absorbs rounding from repeated steps like 0.1. At zoom 1 or below, the image
    // fills the box without scroll bars.
    if (zoom_ <= 1.00001) {
        box->SetRanges(0, 0);
        image->resize(ScrollBox1->size());
    } else {
        // Both windows scale from the first window's box, which TPreview2::FormActivate copies.
        // For example, zoom 1.5 on 605×892 gives 908×1338 (907.5 rounds to even).
        const int w = rnd(zoom_ * ScrollBox1->width()), h = rnd(ScrollBox1->height() * zoom_);
        box->SetRanges(w, h);
        image->resize(w, h);
    }
    QPixmap& bmp = second ? second_->bitmap : bitmap_;
    // The bitmap follows the first window's image size; the painters fill the new pixmap white
    // before drawing.
    if (bmp.size() != Image1->size())
        bmp = QPixmap(Image1->size());
}

void TRichPreviewForm::setImage(bool second) {
    if (second)
        second_->Image1->SetPicture(second_->bitmap);
    else
        Image1->SetPicture(bitmap_);
}

void TRichPreviewForm::FormPaint() {
    // Once closing, no painting happens, including from the store's refresh callback.
    if (closing_)
        return;
    if (compact_)
        paintCompact();
    else
        paintSingle();
    notYetPainted_ = false;
    ClientWidget()->update();
    if (second_)
        second_->ClientWidget()->update();
}

namespace {
void drawPage(QPixmap& target, const PageImage& page, const QRect& rect, QSize pagePx) {
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Uses the page's pixel size when known, else the picture's bounding size; nothing is drawn if
    // both are empty.
    const QSize frame = pagePx.isEmpty() ? page.boundingRect().size() : pagePx;
    if (frame.isEmpty())
        return;
    p.translate(rect.topLeft());
    // Stretches the frame onto rect on each axis separately, e.g. a 1000-wide frame into a
    // 500-wide rect scales by 0.5.
    p.scale(double(rect.width()) / frame.width(), double(rect.height()) / frame.height());
    p.drawPicture(0, 0, page);
}
} // namespace

void TRichPreviewForm::paintSingle() {
    if (second_)
        showSecondLabels(true);
    const int index = CurrentPageIndex();
    const int p = showLastStored_ ? index - 1 : index;
    if (p >= 0 && store_.OpenPage(p)) {
        std::unique_ptr<PageImage> page;
        // reload_ reads the page from the store and keeps a copy; otherwise the last copy is drawn
        // again, e.g. when zooming.
        if (reload_) {
            page = store_.ReadPlainPage();
            if (page)
                cached_ = std::make_unique<PageImage>(*page);
        } else if (cached_) {
            page = std::make_unique<PageImage>(*cached_);
        }
        // With a second window, odd indexes are drawn there and even ones here, which
        // paintWithSecond relies on.
        const bool second = (index % 2 == 1) && second_;
        fitToZoom(second);
        QPixmap& target = second ? second_->bitmap : bitmap_;
        target.fill(Qt::white);
        if (page)
            drawPage(target, *page, QRect(0, 0, Image1->width(), Image1->height()),
                     QSize(pageWidthPx_, pageHeightPx_));
        // In either case the number shown is the drawn page p plus one.
        const QString number = pageField(showLastStored_ ? index : index + 1);
        if (second)
            second_->Label2->SetCaption(number.trimmed());
        else
            Edit1->SetText(number);
        // Shows the total page count.
        Label10->SetCaption(QStringLiteral("(%1)").arg(LastPageIndex() + 1));
        setImage(second);
        // The store's temporary file for the opened page is removed once drawn.
        store_.RemoveTemporaryPlainFile();
    }
}

void TRichPreviewForm::paintCompact() {
    const int index = CurrentPageIndex();
    // Indexes r 0–3 fill this window's quadrants and 4–7 the second window's.
    const int count = second_ ? 8 : 4;
    for (int r = 0; r < count; ++r) {
        const int p = index + r - (showLastStored_ ? 1 : 0);
        // Stops at the first page that cannot be opened, so later quadrants stay white.
        if (p < 0 || !store_.OpenPage(p))
            break;
        std::unique_ptr<PageImage> page;
        if (reload_) {
            page = store_.ReadPlainPage();
            if (page)
                cached_ = std::make_unique<PageImage>(*page);
        } else if (cached_) {
            page = std::make_unique<PageImage>(*cached_);
        }
        const bool second = r >= 4;
        fitToZoom(second);
        QPixmap& target = second ? second_->bitmap : bitmap_;
        // Each window's bitmap is cleared once, before its first quadrant.
        if (r == 0 || r == 4)
            target.fill(Qt::white);
        const int w = target.width(), h = target.height();
        // rnd rounds halves to even, e.g. width 605 gives w2 = 302, so the left quadrants end at x
        // 301 and the right ones start at 302.
        const int w2 = rnd(w * 0.5), h2 = rnd(h * 0.5);
        const QRect quads[4] = {QRect(QPoint(0, 0), QPoint(w2 - 1, h2 - 1)),
                                QRect(QPoint(w2, 0), QPoint(w - 1, h2 - 1)),
                                QRect(QPoint(0, h2), QPoint(w2 - 1, h - 1)),
                                QRect(QPoint(w2, h2), QPoint(w - 1, h - 1))};
        if (page)
            drawPage(target, *page, quads[r % 4], QSize(pageWidthPx_, pageHeightPx_));
        if (!second) {
            Edit1->SetText(pageField(showLastStored_ ? index : index + 1));
        } else {
            // f is the one-based number of the second window's first page. As each page is drawn
            // the caption grows, e.g. from index 0: "5", then "5-6", "5-7".
            const int f = index + 5 - (showLastStored_ ? 1 : 0);
            const int drawn = p + 1;
            second_->Label2->SetCaption(f == drawn ? QString::number(f)
                                                   : QStringLiteral("%1-%2").arg(f).arg(drawn));
        }
        Label10->SetCaption(QStringLiteral("(%1)").arg(LastPageIndex() + 1));
        setImage(second);
        store_.RemoveTemporaryPlainFile();
    }
}

// ---------------------------------------------------------------- rulers

namespace {
// Lies over a window's client area and draws the rulers above everything else.
class RulerOverlay : public QWidget {
public:
    RulerOverlay(QWidget* client, TRichPreviewForm* form, TLabel* unitLabel)
        : QWidget(client), form_(form), unitLabel_(unitLabel) {
        // Clicks pass through the overlay to the controls beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(client->rect());
        // The event filter keeps the overlay the size of the client area as it resizes.
        client->installEventFilter(this);
        // Raised above the siblings that exist when it is created.
        raise();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    // The rulers belong to the window's own surface, so the controls on it
    // (the button panel, the page area, the labels) cover them.
    void paintEvent(QPaintEvent*) override {
        // Visible child controls are cut out of the painted region, so the rulers appear only on
        // the bare surface.
        QRegion surface(rect());
        for (QObject* child : parentWidget()->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && w != this && !w->isWindow() && w->isVisible())
                surface -= w->geometry();
        }
        // The second window's overlay also gets the owner form, so both windows use the first
        // window's page area and page size.
        form_->DrawRulers(this, unitLabel_, surface);
    }

private:
    TRichPreviewForm* form_;
    TLabel* unitLabel_;
};
RulerOverlay* makeRulers(QWidget* client, TRichPreviewForm* form, TLabel* unitLabel) {
    return new RulerOverlay(client, form, unitLabel);
}
} // namespace

bool TRichPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool focusHere = focus && focus->window() == this;
        // A key counts when it reaches this window's focused widget, or the form itself when
        // nothing in this window has focus; each press then reaches FormKeyDown at most once.
        if (w && w->window() == this && isEnabled() && (w == focus || (w == this && !focusHere))) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            TApplication::guarded([&] { FormKeyDown(key); });
        }
    }
    // The base filter still decides, so the event is not consumed here.
    return TForm::eventFilter(watched, event);
}

void TRichPreviewForm::paintEvent(QPaintEvent* event) {
    TForm::paintEvent(event);
}

TRichPreviewForm::RulerScale TRichPreviewForm::rulerScale(double length, int unit, int imageLength) {
    // Divisions are whole inches for unit 1, else whole tens of the length unit; there is always
    // at least one.
    const double u = unit == 1 ? 1 : 10;
    const int n = std::max(1, int(length / u));
    const int v = rnd(length / n);
    // Example with 210 and unit mm: n = 21, v = 10, spacing s = rnd(605 × 1 / 21) = 29 pixels.
    const int s = rnd(imageLength * (n * v / length) / n);
    return {n, v, s};
}

QPixmap TRichPreviewForm::DrawRulers(QWidget* target, TLabel* unitLabel, const QRegion& visible) {
    // Draws nothing without a page width or before FormActivate sets the caption; the returned
    // pixmap is always empty.
    if (pageWidth_ <= 0 || Caption() != QStringLiteral("Náhled"))
        return {};
    unitLabel->SetCaption(unit_ == 1 ? QStringLiteral("inch") : QStringLiteral("mm"));
    QPainter p(target);
    if (!visible.isEmpty())
        p.setClipRegion(visible);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QApplication::palette().color(QPalette::Button));
    p.setPen(QColor(0x80, 0x80, 0x80));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    p.setFont(font);
    // Rulers line up with the first window's scroll box.
    const int T = ScrollBox1->y(), L = ScrollBox1->x();
    const int ih = Image1->height(), iw = Image1->width();
    auto ruler = [&](bool vertical, double length, int imageLength) {
        const RulerScale scale = rulerScale(length, unit_, imageLength);
        const int n = scale.divisions, v = scale.value, s = scale.spacing;
        if (vertical) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(QRect(QPoint(0, T), QPoint(21, T + imageLength + 6)));
            p.drawLine(11, T, 11, T + imageLength);
        } else {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(QRect(QPoint(L, 0), QPoint(L + imageLength + 6, 21)));
            p.drawLine(L, 11, L + imageLength, 11);
        }
        // Ticks run from 0 to n + 1. For inches every tick after 0 is numbered, otherwise every
        // second one, labelled i × v.
        for (int i = 0; i <= n + 1; ++i) {
            p.setPen(Qt::black);
            if (vertical)
                p.drawLine(5, T + i * s, 16, T + i * s);
            else
                p.drawLine(L + i * s, 5, L + i * s, 16);
            if (i > 0 && (i % 2 == 0 || unit_ == 1)) {
                const QString text = QString::number(i * v);
                const QFontMetrics fm(font);
                if (vertical)
                    p.drawText(5, T + i * s - 5 + fm.ascent(), text);
                else
                    p.drawText(L + i * s - 5, fm.ascent(), text);
            }
        }
    };
    ruler(true, pageHeight_, ih);
    ruler(false, pageWidth_, iw);
    return {};
}

// ---------------------------------------------------------------- navigation

void TRichPreviewForm::paintShown() {
    // Two windows in single mode paint as a pair; every other case is one FormPaint.
    if (!compact_ && second_)
        paintWithSecond();
    else
        FormPaint();
}

void TRichPreviewForm::ArrowButton2Click() {
    showLastStored_ = false;
    reload_ = true;
    const int last = LastPageIndex();
    int index = CurrentPageIndex();
    // A step is one screenful: 1 or 2 pages in single mode, 4 or 8 in compact mode.
    const int step = compact_ ? (second_ ? 8 : 4) : (second_ ? 2 : 1);
    index += step;
    // Only single mode clamps to the last page; a compact sheet may start at any multiple of the
    // step.
    if (!compact_)
        index = std::min(index, last);
    store_.SetCurrentPageIndex(index);
    if (compact_) {
        if (index >= step)
            enablePrevious(true);
        if (index <= 0)
            enablePrevious(false);
        // Example: one window, compact, last index 9. At index 4, 4 + 3 < 9 keeps Next on; at
        // index 8, 11 < 9 turns it off.
        enableNext(index + step - 1 < last);
        if (second_) {
            // The second window's first page is index + 4; past the last page it is blanked.
            if (index + step - 4 > last) {
                showSecondLabels(false);
                clearSecond();
            } else {
                showSecondLabels(true);
            }
        }
        FormPaint();
    } else {
        enablePrevious(true);
        // With two windows, Next turns off once the pair reaches the last page.
        enableNext(!(index == last || (second_ && index + 1 >= last)));
        paintShown();
    }
}

void TRichPreviewForm::ArrowButton1Click() {
    showLastStored_ = false;
    reload_ = true;
    const int last = LastPageIndex();
    // The index is clamped to the last page before stepping back, and never goes below 0.
    int index = std::min(CurrentPageIndex(), last);
    const int step = compact_ ? (second_ ? 8 : 4) : (second_ ? 2 : 1);
    index = std::max(0, index - step);
    store_.SetCurrentPageIndex(index);
    enablePrevious(index != 0);
    enableNext(true);
    if (second_ && last > 3)
        showSecondLabels(true);
    paintShown();
}

bool TRichPreviewForm::allOnScreen() const {
    const int last = LastPageIndex();
    if (!compact_)
        return last <= (second_ ? 1 : 0);
    return last <= (second_ ? 7 : 3);
}

void TRichPreviewForm::FormKeyDown(int key) {
    showLastStored_ = false;
    const int last = LastPageIndex();
    switch (key) {
    case Qt::Key_Home:
        reload_ = true;
        store_.SetCurrentPageIndex(0);
        enableNext(true);
        enablePrevious(false);
        if (compact_ && second_ && last > 3)
            showSecondLabels(true);
        if (allOnScreen())
            enableNext(false), enablePrevious(false);
        paintShown();
        break;
    case Qt::Key_End: {
        reload_ = true;
        int index;
        // End lands on a screenful's start: in single mode the last index, or with two windows the
        // last rounded down to even (7 gives 6). In compact mode it is the last multiple of 4 or
        // 8, e.g. last 19 gives 16.
        if (!compact_)
            index = second_ ? last - last % 2 : last;
        else
            index = second_ ? int(last * 0.125) * 8 : (last / 4) * 4;
        store_.SetCurrentPageIndex(index);
        enableNext(false);
        enablePrevious(index > 0);
        if (compact_ && second_) {
            if (last <= 3) {
                showSecondLabels(false);
            } else if (last > 7 && last < index + 4) {
                showSecondLabels(false);
                clearSecond();
            }
        }
        if (allOnScreen())
            enableNext(false), enablePrevious(false);
        paintShown();
        break;
    }
    case Qt::Key_PageUp:
        // PageUp and PageDown act only while the matching arrow button is enabled.
        if (ArrowButton2->Enabled())
            ArrowButton2Click();
        break;
    case Qt::Key_PageDown:
        if (ArrowButton1->Enabled())
            ArrowButton1Click();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        QScrollBar* bar = ScrollBox1->horizontalScrollBar();
        // Scrolls by one single step; the bar keeps the value within its range.
        bar->setValue(bar->value() + (key == Qt::Key_Left ? -1 : 1) * bar->singleStep());
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        QScrollBar* bar = ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() + (key == Qt::Key_Up ? -1 : 1) * bar->singleStep());
        break;
    }
    default:
        break;
    }
}

void TRichPreviewForm::FormKeyPress(QChar* key) {
    // Letters work in either case: l zooms in, p prints, s zooms out.
    const QChar c = key->toLower();
    if (c == u'l')
        SpeedButton2Click();
    else if (c == u'p')
        SpeedButton1Click();
    else if (c == u's')
        SpeedButton3Click();
}

void TRichPreviewForm::Edit1KeyUp(int) {
    // Only text the user changed is acted on.
    if (!Edit1->Modified())
        return;
    const QString text = Edit1->Text();
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    long long n = 0;
    // Reads leading spaces then digits; once n reaches 10^9 further digits are ignored, which
    // keeps n in range and far past any page. Empty text gives 0, which is rejected.
    while (i < text.size() && text[i].isDigit() && n < 1000000000)
        n = n * 10 + text[i++].digitValue();
    const int last = LastPageIndex();
    // Compact mode with one window accepts no number; the edit is reset to "1".
    if (compact_ && !second_) {
        Edit1->SetText(QStringLiteral("1"));
        return;
    }
    if (n < 1 || n > last + 1)
        return;
    showLastStored_ = false;
    reload_ = true;
    if (compact_) {
        // Jumps to the nearest eight-page sheet start, e.g. n 13: 1.625 rounds to 2, giving 17; n
        // 4: 0.5 rounds to 0, giving 1.
        int f = rnd(n * 0.125) * 8 + 1;
        f = std::clamp(f, 1, last + 1);
        Edit1->SetText(QString::number(f));
        store_.SetCurrentPageIndex(f - 1);
        FormPaint();
    } else if (!second_) {
        store_.SetCurrentPageIndex(int(n) - 1);
        FormPaint();
    } else if (n % 2 == 1) {
        store_.SetCurrentPageIndex(int(n) - 1);
        FormPaint();
        if (n == last + 1) {
            clearSecond();
            showSecondLabels(false);
        } else {
            showSecondLabels(true);
            store_.SetCurrentPageIndex(int(n));
            FormPaint();
            store_.SetCurrentPageIndex(int(n) - 1);
        }
    } else {
        store_.SetCurrentPageIndex(int(n) - 2);
        FormPaint();
        store_.SetCurrentPageIndex(int(n) - 1);
        FormPaint();
        store_.SetCurrentPageIndex(int(n) - 2);
    }
    enablePrevious(CurrentPageIndex() > 0);
    enableNext(CurrentPageIndex() < last);
}

// ---------------------------------------------------------------- zoom

void TRichPreviewForm::zoomRepaint() {
    // Two windows in single mode are re-read as a pair; otherwise FormPaint uses reload_ as the
    // caller set it.
    if (!compact_ && second_) {
        reload_ = true;
        paintWithSecond();
    } else {
        FormPaint();
    }
    ScrollBox1->setToolTip(QString());
    Image1->SetHint(zoom_ > 1 ? QStringLiteral("Klikni pravým tlačítkem myši pro originální velikost náhledu")
                              : QString());
}

void TRichPreviewForm::SpeedButton2Click() {
    Hourglass hourglass;
    zoom_ += step_;
    SpeedButton3->SetEnabled(zoom_ > 1);
    Label7->SetCaption(numberField(zoom_));
    showLastStored_ = false;
    // Only compact mode re-reads pages; single mode redraws the cached page larger.
    reload_ = compact_;
    zoomRepaint();
}

void TRichPreviewForm::SpeedButton3Click() {
    Hourglass hourglass;
    zoom_ -= step_;
    // Zoom never goes below 1, where the shrink button is disabled.
    if (zoom_ < 1.0)
        zoom_ = 1.0;
    SpeedButton3->SetEnabled(zoom_ != 1.0);
    Label7->SetCaption(numberField(zoom_));
    showLastStored_ = false;
    reload_ = compact_;
    zoomRepaint();
}

void TRichPreviewForm::Label7DblClick() {
    const QString hint = Image1->Hint();
    zoom_ = 1.0;
    Label7->SetCaption(numberField(zoom_));
    SpeedButton3->SetEnabled(false);
    zoomRepaint();
    // zoomRepaint clears the hint at zoom 1, so the hint from before the reset is put back.
    Image1->SetHint(hint);
}

void TRichPreviewForm::Image1MouseDown(kdl::TMouseButton button, kdl::TShiftState, int, int) {
    if (button != kdl::mbRight)
        return;
    zoom_ = 1.0;
    Label7->SetCaption(numberField(zoom_));
    SpeedButton3->SetEnabled(false);
    zoomRepaint();
}

void TRichPreviewForm::MaskEdit1Change() {
    bool ok = false;
    const double v = MaskEdit1->Text().trimmed().toDouble(&ok);
    // Unparsable text (QString uses '.' as the decimal point) sets the step to 0.1.
    step_ = ok ? v : 0.1;
}

// ---------------------------------------------------------------- compact, print, close

void TRichPreviewForm::CheckBox1Click() {
    compact_ = CheckBox1->isChecked();
    // Changing mode restarts from the first page.
    store_.SetCurrentPageIndex(0);
    showLastStored_ = false;
    reload_ = true;
    const int last = LastPageIndex();
    if (!compact_)
        enableNext(true);
    // Compact with two windows: with at most four pages the second window is blank, and only more
    // than eight pages leave anything to page through.
    if (compact_ && second_) {
        if (last <= 3) {
            showSecondLabels(false);
            clearSecond();
        }
        if (last > 7) {
            enableNext(true);
        } else {
            enableNext(false);
            enablePrevious(false);
        }
    }
    paintShown();
}

void TRichPreviewForm::SpeedButton1Click() {
    showLastStored_ = false;
    reload_ = true;
    Hourglass hourglass;
    const int remembered = CurrentPageIndex();
    // The destructor restores the page index on every exit from printPages, including an
    // exception.
    struct Restore {
        TRichPreviewForm* form;
        int index;
        ~Restore() { form->store_.SetCurrentPageIndex(index); }
    } restore{this, remembered};
    printPages();
}

void TRichPreviewForm::printPages() {
    const int last = LastPageIndex();
    // Compact mode counts sheets of four pages, e.g. 10 pages give (10 + 3) / 4 = 3.
    const int maximum = compact_ ? (last + 1 + 3) / 4 : last + 1;
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(maximum);
    PrintDialog1->SetFromPage(1);
    PrintDialog1->SetToPage(maximum);
    // The arrow cursor shows over the wait cursor while the dialog is open.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool ok = PrintDialog1->Execute();
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        return;
    if (PrintDialog1->PrintRange() == TPrintDialog::prPageNums) {
        // The chosen range is clamped to the available pages, with the last never before the
        // first.
        printFirst_ = std::clamp(PrintDialog1->FromPage(), 1, maximum);
        printLast_ = std::clamp(PrintDialog1->ToPage(), printFirst_, maximum);
    } else {
        printFirst_ = 1;
        printLast_ = maximum;
    }
    Printer& printer = Printer::instance();
    const QSize pagePx(pageWidthPx_, pageHeightPx_);
    auto stretch = [&](const PageImage& page, const QRect& rect) {
        QPainter* p = printer.canvas().painter();
        // Pages are stretched from their known pixel size; without a painter or that size nothing
        // is drawn.
        if (!p || pagePx.isEmpty())
            return;
        p->save();
        p->translate(rect.topLeft());
        p->scale(double(rect.width()) / pagePx.width(), double(rect.height()) / pagePx.height());
        p->drawPicture(0, 0, page);
        p->restore();
    };
    // The chosen pages (or sheets) go out as one job, a page each: as jobs of
    // their own, a PDF file would keep only the last of them.
    bool started = false;
    auto nextSheet = [&] {
        if (!started) {
            printer.beginDoc();
            started = true;
        } else {
            printer.newPage();
        }
    };
    try {
        if (!compact_) {
            for (int k = printFirst_; k <= printLast_; ++k) {
                // Each printed page is also shown in the window as it goes out.
                store_.SetCurrentPageIndex(k - 1);
                FormPaint();
                std::unique_ptr<PageImage> page = store_.LoadPage(k - 1);
                if (page) {
                    nextSheet();
                    stretch(*page, QRect(0, 0, pageWidthPx_, pageHeightPx_));
                    store_.RemoveTemporaryPlainFile();
                }
            }
        } else {
            // Compact sheets use the top 95% of the page height. For 2480×3508 this gives hp 3333,
            // w2 1240 and h2 = rnd(1666.5) = 1666, since halves round to even.
            const int wp = pageWidthPx_, hp = rnd(pageHeightPx_ * 0.95);
            const int w2 = rnd(wp * 0.5), h2 = rnd(hp * 0.5);
            const QRect quads[4] = {QRect(0, 0, w2, h2), QRect(w2, 0, wp - w2, h2), QRect(0, h2, w2, hp - h2),
                                    QRect(w2, h2, wp - w2, hp - h2)};
            for (int s = printFirst_; s <= printLast_; ++s) {
                // Sheet s holds pages 4(s − 1) to 4(s − 1) + 3; a sheet is started even if some of
                // them are missing.
                nextSheet();
                for (int q = 0; q < 4; ++q) {
                    std::unique_ptr<PageImage> page = store_.LoadPage(4 * (s - 1) + q);
                    if (page)
                        stretch(*page, quads[q]);
                    store_.RemoveTemporaryPlainFile();
                }
            }
        }
        if (started)
            printer.endDoc();
    } catch (...) {
        // An open job is aborted before the exception goes on to the caller.
        if (printer.printing())
            printer.abort();
        throw;
    }
}

void TRichPreviewForm::BitBtn1Click() {
    close();
}

void TRichPreviewForm::closeEvent(QCloseEvent* event) {
    TForm::closeEvent(event);
}

void TRichPreviewForm::FormClose(TForm::TCloseAction* action) {
    // closing_ stops FormPaint, so nothing draws while the store's files are deleted.
    closing_ = true;
    if (openPreview() == this)
        openPreview() = nullptr;
    store_.DeletePageFiles();
    bitmap_ = QPixmap();
    cached_.reset();
    *action = caFree;
    // The main window takes the keyboard back before this one goes, also
    // where no window manager would hand the activation on.
    const auto hasKeyboard = [](QWidget* w) {
        return w && (w->isActiveWindow() || (w->windowHandle() && w->windowHandle() == QGuiApplication::focusWindow()));
    };
    TForm* main = TApplication::MainForm();
    if (main && main != this && main->isVisible() && (hasKeyboard(this) || hasKeyboard(second_)))
        main->activateWindow();
    // TPreview2::closeEvent lets the close through only when the owner's Closing() is true.
    if (second_)
        second_->close();
}

// ---------------------------------------------------------------- TPreview2

TPreview2::TPreview2(TRichPreviewForm* owner) : TForm(owner), owner_(owner) {
    // A top-level window of its own, though owned by the first form and destroyed with it.
    setWindowFlag(Qt::Window);
    LayoutLoader::load(this, QStringLiteral(":/layouts/preview2.json"));
    Label5 = componentOf<TLabel>(this, "Label5");
    ScrollBox1 = componentOf<TScrollBox>(this, "ScrollBox1");
    Image1 = componentOf<TImage>(this, "Image1");
    Panel1 = componentOf<TPanel>(this, "Panel1");
    Label1 = componentOf<TLabel>(this, "Label1");
    Label2 = componentOf<TLabel>(this, "Label2");
    const WindowSizing s = sizeWindow(screenRect(this), 417);
    SetHeight(s.height);
    SetClientHeight(s.clientHeight);
    SetWidth(s.width);
    SetClientWidth(s.clientWidth);
    ScrollBox1->setGeometry(s.pageArea);
    Image1->setGeometry(0, 0, s.pageArea.width(), s.pageArea.height());
    // The panel's vertical place is taken over from the owner's panel in FormActivate.
    Panel1->setGeometry(0, s.pageArea.bottom() + 1 + 4, s.pageArea.width() + 22, Panel1->height());
    bitmap = QPixmap(s.pageArea.size());
    bitmap.fill(Qt::white);
    Image1->SetPicture(bitmap);
    // The rulers here come from the owner's page area and page size.
    new RulerOverlay(ClientWidget(), owner, Label5);
    FormActivate();
}

void TPreview2::FormActivate() {
    // Placed just right of the owner at the same size, with the page area and image copied from
    // it.
    SetLeft(owner_->Left() + owner_->Width());
    SetTop(owner_->Top());
    SetWidth(owner_->Width());
    SetHeight(owner_->Height());
    ScrollBox1->setGeometry(owner_->ScrollBox1->geometry());
    Image1->resize(owner_->Image1->size());
    Panel1->setGeometry(Panel1->x(), owner_->Panel1->y(), owner_->Panel1->width(), Panel1->height());
}

void TPreview2::changeEvent(QEvent* event) {
    TForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TPreview2::keyPressEvent(QKeyEvent*) {
    // A key here hands the keyboard back to the owner and reruns its activation, which returns to
    // the first page once something has been painted.
    owner_->activateWindow();
    owner_->setFocus();
    owner_->FormActivate();
}

void TPreview2::closeEvent(QCloseEvent* event) {
    // The user cannot close this window alone; it closes only with its owner.
    if (!owner_->Closing()) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

void TPreview2::paintEvent(QPaintEvent* event) {
    TForm::paintEvent(event);
}
