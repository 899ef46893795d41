#include "app/printcommand.h"

#include "app/mainform.h"
#include "app/registration.h"
#include "platform/exceptions.h"
#include "platform/printer.h"
#include "platform/richedit/trichedit.h"
#include "print/richprint.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {
// Shows the document as the main window would and prints it with the main
// window's print engine on the printer already chosen.
void printDocument(int topic, const QString& file) {
    registerAllComponents();
    TForm1 form;
    if (!file.isEmpty())
        form.RichEdit1->LoadFromFile(file);
    else
        form.SelectTopic(topic < 0 ? 0 : topic);
    form.RichPrinter1->SetShowProgress(false); // no windows from the command line
    form.RichPrinter1->PrintRichText(form.RichEdit1, 1);
}

int fail(const std::exception& e) {
    const auto* ours = dynamic_cast<const Exception*>(&e);
    std::fprintf(stderr, "kolemdokola: %s\n", ours ? qPrintable(ours->message()) : e.what());
    return 1;
}
} // namespace

int printToPrinterCommand(const QString& printerName, int topic, const QString& file) {
    try {
        Printer::instance().setPrinter({printerName, QString(), printerName}, std::nullopt);
        printDocument(topic, file);
    } catch (const std::exception& e) {
        return fail(e);
    }
    return 0;
}

int printPdfCommand(const QString& output, int topic, const QString& file) {
    const QFileInfo target(output);
    // The job writes into a file beside the target, which takes its place only when the job succeeded.
    QTemporaryFile partial(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!partial.open()) {
        std::fprintf(stderr, "kolemdokola: cannot write %s\n", qPrintable(output));
        return 1;
    }
    partial.close();
    try {
        Printer::DeviceSettings settings;
        settings.outputFileName = partial.fileName();
        Printer::instance().setPrinter(
            {QString::fromLatin1(Printer::PdfDevice), QString(), partial.fileName()}, settings);
        printDocument(topic, file);
    } catch (const std::exception& e) {
        return fail(e);
    }
    QFile::remove(output);
    if (!QFile::rename(partial.fileName(), output)) {
        std::fprintf(stderr, "kolemdokola: cannot write %s\n", qPrintable(output));
        return 1;
    }
    partial.setAutoRemove(false);
    // A new file as any other the user makes (the temporary one was private).
    QFile::setPermissions(output, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    return 0;
}
