// The application object: its title, its main form, and the default error
// report that shows an exception escaping an event handler and goes on.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class TForm;

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // The executable's file name up to its first full stop, every character
    // after the first in lower case.
    static QString Title();
    static QString titleFromExecutable(const QString& fileName);

    // The main form: closing it ends the program. The program says which form it is.
    static TForm* MainForm();
    static void SetMainForm(TForm* form);

    // Runs fn; an exception leaving it goes to the default error report.
    static void guarded(const std::function<void()>& fn);
    static void HandleException(const std::exception& e);
    // Replaces how the report is shown (tests record instead of opening a box).
    using Reporter = std::function<void(const QString& title, const QString& message)>;
    static Reporter setReporter(Reporter reporter);

    // A plain message box: no icon, one OK button, titled with the application's
    // title, centred on the screen, modal over the active window.
    static void ShowMessage(const QString& message);
    // The same box with its own title.
    static void ShowMessage(const QString& title, const QString& message);
    // Replaces how plain messages are shown (tests record instead of opening a box).
    static Reporter setMessenger(Reporter messenger);

    bool notify(QObject* receiver, QEvent* event) override;
};
