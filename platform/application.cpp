/*
 * Implements TApplication: a title taken from the executable name, a process-wide pointer to the
 * main form, and two replaceable functions that show errors and plain messages. Exceptions thrown
 * from event handlers are caught in notify or guarded, turned into text by messageOf and passed to
 * the current reporter, after which processing goes on. Both functions are function-local statics
 * made on first use, so setReporter and setMessenger replace them for the whole process.
 */
#include "platform/application.h"

#include "platform/exceptions.h"
#include "platform/tform.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTranslator>

namespace {
// A QPointer, so MainForm returns null once the form is destroyed.
QPointer<TForm> g_mainForm;

TApplication::Reporter& reporter() {
    static TApplication::Reporter r = [](const QString& title, const QString& message) {
        QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    };
    return r;
}

TApplication::Reporter& messenger() {
    static TApplication::Reporter m = [](const QString& title, const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, title, message, QMessageBox::Ok, QApplication::activeWindow());
        // The box is sized first so its width and height are known, then centred on its screen's
        // available area, or the primary screen's.
        box.adjustSize();
        if (const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
        }
        box.exec();
    };
    return m;
}

QString messageOf(const std::exception& e) {
    // The program's own Exception supplies its message; any other exception gives its what() text
    // in the local 8-bit encoding.
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromLocal8Bit(e.what());
}
} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(Title());
    // The standard dialogs (print, message boxes) speak Czech like the rest of the program.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

QString TApplication::titleFromExecutable(const QString& fileName) {
    // Example: '/opt/app/EDITOR.bin' gives 'EDITOR', then 'Editor'.
    const QString base = QFileInfo(fileName).fileName().section('.', 0, 0);
    if (base.isEmpty())
        return base;
    return base.left(1) + base.mid(1).toLower();
}

QString TApplication::Title() {
    return titleFromExecutable(
        QCoreApplication::arguments().value(0, QCoreApplication::applicationFilePath()));
}

TForm* TApplication::MainForm() {
    return g_mainForm;
}

void TApplication::SetMainForm(TForm* form) {
    g_mainForm = form;
}

void TApplication::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

void TApplication::HandleException(const std::exception& e) {
    reporter()(Title(), messageOf(e));
}

TApplication::Reporter TApplication::setReporter(Reporter r) {
    // The previous reporter is returned so a caller can put it back.
    Reporter old = std::move(reporter());
    reporter() = std::move(r);
    return old;
}

void TApplication::ShowMessage(const QString& message) {
    messenger()(Title(), message);
}

void TApplication::ShowMessage(const QString& title, const QString& message) {
    messenger()(title, message);
}

TApplication::Reporter TApplication::setMessenger(Reporter m) {
    Reporter old = std::move(messenger());
    messenger() = std::move(m);
    return old;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
        // Reporting the exception counts as handling the event.
        return true;
    }
}
