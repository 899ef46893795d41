// Start-up: the application object, the main window, the message loop; and
// the command-line options.
#include "app/aboutform.h"
#include "app/dumptext.h"
#include "app/mainform.h"
#include "app/printcommand.h"
#include "app/searchcommand.h"
#include "app/registration.h"
#include "platform/application.h"
#include "platform/richedit/trichedit.h"

#include <QTimer>
#include <cstdio>

namespace {

const char* const kUsage =
    "Usage: kolemdokola [options]\n"
    "A reader for the encyclopedia \"Kolem dokola látek\".\n\n"
    "Options:\n"
    "  --topic N            start with topic N (0-61) selected\n"
    "  --find TEXT          with --topic: start with the first hit of TEXT in the topic selected\n"
    "  --search TEXT        print the topics that hold TEXT, best first (topic, caption, hits), and exit\n"
    "  --screenshot FILE    show the main window, save a picture of it to FILE (PNG) and exit\n"
    "  --dump-text FILE     print the text of the document FILE as the viewer reads it, and exit\n"
    "  --print-pdf OUT.pdf [--topic N | FILE]\n"
    "                       print topic N (default 0) or the document FILE into OUT.pdf, and exit\n"
    "  --print-to PRINTER [--topic N | FILE]\n"
    "                       the same on the system's print queue PRINTER\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

// Topic -1 means no topic was given.
struct Options {
    int topic = -1;
    QString screenshot;
    QString dumpText;
    QString printPdf;
    QString printTo;
    QString document; // a document file named on the command line
    QString find;
    QString search;
    // Kept apart from search, so that --search with an empty text still runs the search command.
    bool hasSearch = false;
};

// Exits with status 2, so a usage mistake can be told apart from a command that ran and failed
// with 1.
[[noreturn]] void usageError(const QString& message) {
    std::fprintf(stderr, "kolemdokola: %s\nTry 'kolemdokola --help'.\n", qPrintable(message));
    std::exit(2);
}

// Reads the arguments left to right, so a repeated option keeps its last value. The first bare
// argument is the document, and a second one is rejected as unknown. The checks after the loop
// judge only the combination, so the order of the options does not matter.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Takes the next argument as this option's value and moves i past it, so a value beginning
        // with a dash is never read as an option; a trailing --topic ends with "--topic needs a
        // topic number".
        auto value = [&](const char* what) {
            if (i + 1 >= argc)
                usageError(QStringLiteral("%1 needs %2").arg(arg, QLatin1String(what)));
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--version") {
            std::printf("kolemdokola %s\n", KDL_VERSION);
            std::exit(0);
        } else if (arg == "--topic") {
            const QString v = value("a topic number");
            bool ok = false;
            const int n = v.toInt(&ok);
            // Rejects text that is not a whole number as well as values out of range, e.g. "7x"
            // and 62.
            if (!ok || n < 0 || n > 61)
                usageError(QStringLiteral("bad topic '%1': give a number from 0 to 61").arg(v));
            o.topic = n;
        } else if (arg == "--find") {
            o.find = value("a text to find");
        } else if (arg == "--search") {
            o.search = value("a text to search for");
            o.hasSearch = true;
        } else if (arg == "--screenshot") {
            o.screenshot = value("a file name");
        } else if (arg == "--dump-text") {
            o.dumpText = value("a file name");
        } else if (arg == "--print-pdf") {
            o.printPdf = value("a PDF file name");
        } else if (arg == "--print-to") {
            o.printTo = value("a printer name");
        } else if (arg.startsWith("-platform") || arg == "-display") {
            ++i; // Qt's own options
        } else if (!arg.startsWith('-') && o.document.isEmpty()) {
            o.document = arg;
        } else {
            usageError(QStringLiteral("unknown option '%1'").arg(arg));
        }
    }
    // A document file is allowed only with one of the print commands, and never together with
    // --topic.
    if (!o.document.isEmpty() && o.printPdf.isEmpty() && o.printTo.isEmpty())
        usageError(QStringLiteral("a document file can only be given with --print-pdf or --print-to"));
    if (!o.find.isEmpty() && o.topic < 0)
        usageError(QStringLiteral("--find needs --topic"));
    if (!o.document.isEmpty() && o.topic >= 0)
        usageError(QStringLiteral("give either --topic or a document file"));
    return o;
}

} // namespace

// Commands that print text run under a bare QCoreApplication and return before any window exists.
// The checks go in a fixed order, so --search wins over --dump-text, which wins over printing and
// the window.
int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (options.hasSearch) {
        QCoreApplication app(argc, argv);
        return searchCommand(options.search);
    }
    if (!options.dumpText.isEmpty()) {
        QCoreApplication app(argc, argv);
        return dumpTextCommand(options.dumpText);
    }

    // Printing from the command line needs no screen.
    if ((!options.printPdf.isEmpty() || !options.printTo.isEmpty()) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed only after the platform variable may have been set, so an offscreen run takes
    // effect; --print-pdf is handled before --print-to when both are given.
    TApplication app(argc, argv);
    if (!options.printPdf.isEmpty())
        return printPdfCommand(options.printPdf, options.topic, options.document);
    if (!options.printTo.isEmpty())
        return printToPrinterCommand(options.printTo, options.topic, options.document);
    // Must come before the forms, whose constructors load their layouts; it returns at once if it
    // already ran.
    registerAllComponents();
    TForm1* form = nullptr;
    TForm2* about = nullptr;
    try {
        form = new TForm1;
        about = new TForm2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kolemdokola: %s\n", e.what());
        return 1;
    }
    TApplication::SetMainForm(form);
    if (options.topic >= 0)
        form->SelectTopic(options.topic);
    form->show();
    form->FocusTree();
    // Parsing guarantees that --find comes with --topic, so options.topic here is a topic number
    // from 0 to 61.
    if (!options.find.isEmpty())
        form->ShowTopicWithHit(options.topic, options.find);

    if (!options.screenshot.isEmpty()) {
        // Save once the shown document has been laid out and painted.
        QTimer::singleShot(0, form, [form, file = options.screenshot] {
            // Runs from a zero-delay timer, so only once the event loop has started. Handling the
            // pending events first lets the document be laid out and painted before the grab, and
            // the exit code set below becomes the return value of exec.
            QCoreApplication::processEvents();
            const bool ok = form->grab().save(file, "PNG");
            if (!ok)
                std::fprintf(stderr, "kolemdokola: cannot write %s\n", qPrintable(file));
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    const int rc = app.exec();
    // The About window goes first; its destructor clears the shared instance pointer, so nothing
    // reaches a deleted window through it.
    delete about;
    delete form;
    return rc;
}
