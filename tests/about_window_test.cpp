// The About window: its content and place, opening it from the main window
// modally, the hidden message behind the π, the mail link and the picture clip.
#include "app/aboutform.h"
#include "app/mainform.h"
#include "app/registration.h"
#include "controls/aslink.h"
#include "controls/mflabel.h"
#include "controls/picclip.h"
#include "platform/application.h"
#include "platform/bitbtn.h"
#include "platform/exceptions.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menuitems.h"
#include "platform/picture.h"
#include "platform/shell.h"
#include "platform/treeview.h"

#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The fixture swaps the application's message reporter and shell opener for recorders into
// messages and opened, so tests can check what would be shown or opened without a real dialog or
// browser. Each test gets a fresh TForm2.
struct About : ::testing::Test {
    void SetUp() override {
        registerAllComponents();
        // The previous messenger is saved so TearDown can restore it. Otherwise later tests would
        // report into a lambda holding this destroyed fixture.
        previousMessenger = TApplication::setMessenger(
            [this](const QString& title, const QString& text) { messages << title + "|" + text; });
        // Returning true tells the caller the URL was opened.
        setShellOpener([this](const QString& url) {
            opened << url;
            return true;
        });
        about = new TForm2;
    }
    void TearDown() override {
        delete about;
        TApplication::setMessenger(previousMessenger);
        setShellOpener({});
    }
    // Runs `during` once the About window is shown modally, then closes it with its button.
    void whileOpen(TForm2* form, const std::function<void()>& during) {
        // ShowAbout blocks until the window closes, so the work is queued to run once the modal
        // loop processes events. The final button click ends that loop; without it the test would
        // never return.
        QTimer::singleShot(0, form, [=] {
            during();
            QTest::mouseClick(form->findChild<TBitBtn*>("BitBtn1"), Qt::LeftButton);
        });
        form->ShowAbout();
    }

    TForm2* about = nullptr;
    QStringList messages, opened;
    TApplication::Reporter previousMessenger;
};

TEST_F(About, WindowHasItsContentAndPlace) {
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->ClientWidth(), 286);
    EXPECT_EQ(about->ClientHeight(), 407);
    EXPECT_EQ(about->BorderStyle(), TForm::bsToolWindow);
    EXPECT_EQ(about->BorderIcons(), TForm::TBorderIcons());
    auto* banner = about->findChild<TImage*>("Image2");
    auto* picture = about->findChild<TImage*>("Image1");
    ASSERT_TRUE(banner && picture);
    EXPECT_EQ(banner->geometry(), QRect(4, 0, 279, 85));
    EXPECT_EQ(picture->geometry(), QRect(12, 84, 260, 225));
    // The picture is loaded but held without a bitmap.
    EXPECT_FALSE(picture->Picture().bitmap); // the JPEG, decoded
    auto* close = about->findChild<TBitBtn*>("BitBtn1");
    EXPECT_EQ(close->Caption(), QString::fromUtf8("Zavřít"));
    EXPECT_EQ(close->ModalResult(), TForm::mrAbort);
    EXPECT_EQ(close->Hint(), "Fuck\n   it");
    EXPECT_TRUE(close->ShowHint());
    EXPECT_EQ(about->findChild<TLabel*>("Label3")->ShownCaption(), QString(QChar(0x03C0)));
    auto* link = about->findChild<TASLink*>("ASLink1");
    EXPECT_TRUE(link->URL().startsWith("mailto:"));

    // The banner's white shows the black window; the picture is drawn whole.
    const QImage shot = about->ClientWidget()->grab().toImage();
    // Grabbing the client widget captures the painted content without the window frame.
    EXPECT_EQ(QColor(shot.pixel(4, 84)), QColor(Qt::black)); // the banner's lower-left pixel
    EXPECT_EQ(QColor(shot.pixel(2, 50)), QColor(Qt::black));
}

// The window is shown modally twice. Both shots must be identical, and each frame centre must lie
// within 2 pixels (Manhattan distance) of the screen's available-area centre.
TEST_F(About, OpensTwiceCentredWithTheSameContent) {
    QList<QImage> shots;
    QList<QPoint> centres;
    for (int i = 0; i < 2; ++i) {
        whileOpen(about, [&] {
            EXPECT_TRUE(about->isVisible());
            // The title bar shows whether the window is active: compare active windows.
            EXPECT_TRUE(QTest::qWaitForWindowActive(about));
            shots << about->grab().toImage();
            centres << about->frameGeometry().center();
        });
        EXPECT_FALSE(about->isVisible());
    }
    ASSERT_EQ(shots.size(), 2);
    EXPECT_EQ(shots[0], shots[1]);
    const QPoint screenCentre = about->screen()->availableGeometry().center();
    for (const QPoint& c : centres)
        EXPECT_LE((c - screenCentre).manhattanLength(), 2) << c.x() << "," << c.y();
}

// Each case sends a press and a release straight to the π label. Only a single left-button press
// with exactly Shift and Ctrl held must record the message; extra Alt, the right button or a
// double-click event must not.
TEST_F(About, OnlyShiftCtrlAndTheLeftButtonShowTheMessage) {
    about->show();
    auto* pi = about->findChild<TLabel*>("Label3");
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        bool doubleClick;
        bool shows;
    } cases[] = {
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, false, true},
        {Qt::LeftButton, Qt::ShiftModifier, false, false},
        {Qt::LeftButton, Qt::ControlModifier, false, false},
        {Qt::LeftButton, Qt::NoModifier, false, false},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, false, false},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, false, false},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, true,
         false}, // the second press of a double click
    };
    for (const auto& c : cases) {
        messages.clear();
        const QPoint at(3, 5);
        // A double click is simulated by sending the press as MouseButtonDblClick instead of
        // MouseButtonPress.
        QMouseEvent press(c.doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                          pi->mapToGlobal(at), c.button, c.button, c.keys);
        QApplication::sendEvent(pi, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pi->mapToGlobal(at), c.button, Qt::NoButton,
                            c.keys);
        QApplication::sendEvent(pi, &release);
        // The fixture's messenger records each message as title and text joined by "|".
        EXPECT_EQ(messages, c.shows ? QStringList{TApplication::Title() + "|I like MARIJUANA very much!"}
                                    : QStringList{})
            << int(c.keys) << " " << c.button << " " << c.doubleClick;
    }
    about->hide();
}

// Both the menu item and the hover label must open the About window as the active modal widget,
// and the main window must ignore input meanwhile.
TEST_F(About, MainWindowOpensItModallyFromMenuAndLabel) {
    TForm1 form;
    TApplication::SetMainForm(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.FocusTree();
    QTreeWidgetItem* selected = form.TreeView1->Selected();
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"menu", [&] { form.MainMenu1->FindItem("O programu...")->Click(); }},
        {"label", [&] { QTest::mouseClick(form.findChild<TMFLabel*>("MFLabel1"), Qt::LeftButton); }},
    };
    // Without the About window, the same click does select the other topic.
    const QPoint elsewhere = form.TreeView1->viewport()->mapTo(
        &form, form.TreeView1->NodeRect(form.TreeView1->ItemByAbsoluteIndex(61)).center());
    // This is the control case: outside modality, this click selects item 61. The later unchanged
    // selection therefore shows that modality, not a missed click, blocked it.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, elsewhere);
    ASSERT_EQ(form.TreeView1->AbsoluteIndex(form.TreeView1->Selected()), 61);
    // The original selection is put back so each way starts from the same state.
    form.TreeView1->Select(selected);
    for (const auto& way : ways) {
        bool sawModal = false;
        // The timer fires inside the modal loop that the open call enters. It records modality,
        // tries the blocked click, then closes the window.
        QTimer::singleShot(0, about, [&] {
            sawModal = about->isVisible() && QApplication::activeModalWidget() == about;
            // The main window takes no input meanwhile: a click on another topic does nothing.
            QTreeWidgetItem* other = form.TreeView1->ItemByAbsoluteIndex(61);
            // Through the window system, as a user's click comes (a widget-level click skips modality).
            const QPoint at =
                form.TreeView1->viewport()->mapTo(&form, form.TreeView1->NodeRect(other).center());
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseClick(about->findChild<TBitBtn*>("BitBtn1"), Qt::LeftButton);
        });
        // open returns only after the queued lambda has closed the About window.
        way.open();
        EXPECT_TRUE(sawModal) << way.way;
        EXPECT_FALSE(about->isVisible()) << way.way;
        EXPECT_EQ(form.TreeView1->Selected(), selected) << way.way;
    }
    // The main form is cleared because the local form is destroyed when the test ends.
    TApplication::SetMainForm(nullptr);
}

// With add set, the type's scheme is prefixed to the caption. Without it, the caption is used as
// it stands. An empty caption or a disabled URL opens nothing.
TEST_F(About, LinkBuildsItsUrlAndOpensItOnClick) {
    const struct {
        TASLink::TURLType type;
        bool add, enabled;
        const char* caption;
        QStringList expected;
    } cases[] = {
        {TASLink::utHttp, true, true, "www.example.com", {"http://www.example.com"}},
        {TASLink::utMailto, true, true, "someone@example.com", {"mailto:someone@example.com"}},
        {TASLink::utFtp, false, true, "ftp.example.com/file", {"ftp.example.com/file"}},
        {TASLink::utHttp, true, true, "", {}},
        {TASLink::utHttp, true, false, "www.example.com", {}},
    };
    for (const auto& c : cases) {
        opened.clear();
        TASLink link;
        link.SetURLType(c.type);
        link.SetURLTypeAdd(c.add);
        link.SetURLEnabled(c.enabled);
        link.SetCaption(c.caption);
        int clicks = 0;
        // OnClick is counted apart from the opener, so each case checks that the click handler
        // runs even when nothing is opened.
        QObject::connect(&link, &TASLink::OnClick, [&] { ++clicks; });
        link.show();
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(opened, c.expected) << c.caption;
        EXPECT_EQ(clicks, 1); // the click event runs either way
    }
}

// On entering, the font colour becomes the link colour. On leaving, the exact earlier RGB must
// come back, not a default or rounded colour.
TEST_F(About, LinkColourUnderThePointerIsRestoredExactly) {
    TASLink link;
    FontSpec f;
    f.color = rgbColor(12, 34, 56);
    link.SetFont(f);
    link.SetLinkColor(clRed);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(link.Font().color, clRed);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.Font().color, rgbColor(12, 34, 56));
}

// Each 16-pixel cell of the 64 x 32 grid has its own colour: red is the column times 40 and green
// is the row times 100. With 4 columns, cell 5 is row 1, column 1, giving (40, 100, 7).
TEST_F(About, PictureClipCells) {
    QImage grid(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            grid.setPixel(x, y, qRgb(x / 16 * 40, y / 16 * 100, 7));
    TPicClip clip;
    clip.SetPicture(TPicture{QPixmap::fromImage(grid), true, {}});
    clip.SetCols(4);
    clip.SetRows(2);
    EXPECT_EQ(clip.CellCount(), 8);
    // Cell size is the picture size divided by columns and rows: 64/4 = 16 and 32/2 = 16.
    EXPECT_EQ(clip.Width(), 16);
    EXPECT_EQ(clip.Height(), 16);
    const QImage cell5 = clip.GraphicCell(5).toImage();
    EXPECT_EQ(cell5.size(), QSize(16, 16));
    EXPECT_EQ(QColor(cell5.pixel(3, 3)), QColor(40, 100, 7)); // column 1 of row 1
    try {
        // With 8 cells, valid indexes run from 0 to 7, so 8 must throw with the index in its
        // message.
        clip.GraphicCell(8);
        ADD_FAILURE() << "no error for cell 8";
    } catch (const EListError& e) {
        EXPECT_EQ(e.message(), "List index out of bounds (8)");
    }
    EXPECT_THROW(clip.GraphicCell(-1), EListError);
    // Widths of 0 and 65 leave the column count at 4. A width of 32 gives 64/32 = 2 columns.
    clip.SetWidth(0);
    EXPECT_EQ(clip.Cols(), 4);
    clip.SetWidth(65);
    EXPECT_EQ(clip.Cols(), 4);
    clip.SetWidth(32);
    EXPECT_EQ(clip.Cols(), 2);
    // The picture's lower-left pixel's colour is the mask: transparent wherever it is.
    EXPECT_EQ(clip.MaskColor(), rgbColor(0, 100, 7));
    // With 2 columns, cell 2 is column 0 of row 1, whose colour equals the mask, so it is
    // transparent. Cell 0 is (0, 0, 7) and stays opaque.
    EXPECT_EQ(qAlpha(clip.GraphicCell(2).toImage().pixel(0, 0)), 0); // column 0 of row 1 at two columns
    EXPECT_EQ(qAlpha(clip.GraphicCell(0).toImage().pixel(0, 0)), 255);
    clip.SetMasked(false);
    EXPECT_EQ(qAlpha(clip.GraphicCell(2).toImage().pixel(0, 0)), 255);
}

// The real picture must decode to 260 x 225. The empty, truncated and garbage inputs must each
// give a null image, and the input size is printed to tell which case failed.
TEST(Jpeg, DecodesTheAboutPictureAndRefusesBrokenData) {
    QFile file(QStringLiteral(KDL_SOURCE_DIR "/layouts/bitmaps/about_picture.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QImage image = decodeJpeg(data);
    EXPECT_EQ(image.size(), QSize(260, 225));
    const QByteArray cases[] = {QByteArray(), data.left(200), QByteArray("\xFF\xD8\xFF\xE0 not a jpeg"),
                                QByteArray(1000, 'x')};
    for (const QByteArray& broken : cases)
        EXPECT_TRUE(decodeJpeg(broken).isNull()) << broken.size();
    // A picture that cannot be had leaves the image empty; the window still opens.
    EXPECT_TRUE(loadPictureResource("no_such_picture").isNull());
}

} // namespace
