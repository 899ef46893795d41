/*
 * Routes each open request through a replaceable function held in a function-local static; while
 * none is set, the URL goes to QDesktopServices, parsed in tolerant mode.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString&)>& opener() {
    static std::function<bool(const QString&)> f;
    return f;
}
} // namespace

bool ShellOpen(const QString& url) {
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

void setShellOpener(std::function<bool(const QString&)> f) {
    opener() = std::move(f);
}
