// The command line's --dump-text: a document file's text as the viewer reads it.
#pragma once

#include <QString>

// Prints the whole text of `fileName` (CR LF line breaks) to stdout in UTF-8.
// Returns 0, or 1 after printing the error message to stderr.
int dumpTextCommand(const QString& fileName);
