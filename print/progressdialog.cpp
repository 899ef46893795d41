/*
 * Builds the progress window from a layout resource and finds its four labels by name, which the
 * print engine then fills in. The window stays on top and takes no focus, so it never pulls the
 * keyboard away from the user's window.
 */
#include "print/progressdialog.h"

#include "layouts/resources.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/registration.h"

#include <QCoreApplication>

TRichPrntProgDlg::TRichPrntProgDlg(QWidget* parent) : TForm(parent) {
    initLayoutResources();
    registerPlatformComponents();
    LayoutLoader::load(this, QStringLiteral(":/layouts/progress.json"));
    lblStatus = componentOf<TLabel>(this, "lblStatus");
    lblTitle = componentOf<TLabel>(this, "lblTitle");
    lblPageNumDesc = componentOf<TLabel>(this, "lblPageNumDesc");
    lblPageNumber = componentOf<TLabel>(this, "lblPageNumber");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

// A hidden window is left alone. Otherwise it is painted at once and only this widget's pending
// update requests are delivered, so no input or timer events run in the middle of a print run.
void TRichPrntProgDlg::RepaintNow() {
    if (!isVisible())
        return;
    repaint();
    // Let the window system take the new picture without running any other event.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}
