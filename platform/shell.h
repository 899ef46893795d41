// Opening a document or link with the desktop's default program.
#pragma once

#include <QString>
#include <functional>

// Hands `url` to the desktop; true when the desktop took it.
bool ShellOpen(const QString& url);
// Replaces the desktop (tests record instead of opening); an empty function restores it.
void setShellOpener(std::function<bool(const QString& url)> opener);
