#include "platform/dialogs.h"

#include "platform/components.h"
#include "platform/finddialog.h"
#include "platform/printer.h"

#include <QApplication>
#include <QPointer>
#include <QPrintDialog>

namespace {
std::function<bool()>& printStandIn() {
    static std::function<bool()> f;
    return f;
}
} // namespace

void TPrintDialog::setStandIn(std::function<bool()> answer) {
    printStandIn() = std::move(answer);
}

bool TPrintDialog::Execute() {
    if (printStandIn())
        return printStandIn()();
    // The dialog works on the printer object itself, so the printer, copies
    // and range chosen stay for the job.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QPrintDialog dialog(&Printer::instance().qPrinter(), owner);
    if (maxPage_ > 0) {
        dialog.setMinMax(minPage_, maxPage_);
        dialog.setFromTo(fromPage_, toPage_);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    const int answer = dialog.exec();
    // The window the dialog came from takes the keyboard back, also where no
    // window manager hands the activation on.
    if (owner && owner->isVisible())
        owner->activateWindow();
    if (answer != QDialog::Accepted)
        return false;
    printRange_ = dialog.printRange() == QAbstractPrintDialog::PageRange ? prPageNums : prAllPages;
    if (printRange_ == prPageNums)
        fromPage_ = dialog.fromPage(), toPage_ = dialog.toPage();
    Printer::instance().takeDialogChoice();
    return true;
}

void registerDialogComponents() {
    ComponentRegistry::instance().add<TPrintDialog>("TPrintDialog");
    ComponentRegistry::instance().add<TFindDialog>("TFindDialog");
}
