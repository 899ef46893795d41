#include "platform/dialogs.h"

#include "platform/components.h"
#include "platform/finddialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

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
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void registerDialogComponents() {
    ComponentRegistry::instance().add<TPrintDialog>("TPrintDialog");
    ComponentRegistry::instance().add<TFindDialog>("TFindDialog");
}
