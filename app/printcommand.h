// The command line's --print-pdf: prints a topic or a document file into a PDF
// file exactly as "Tiskni" prints the shown document, without any window.
#pragma once

#include <QString>

// Prints `file` (when not empty) or topic `topic` into `output`. Returns 0, or
// 1 after printing the error message; a failed run leaves no output file.
int printPdfCommand(const QString& output, int topic, const QString& file);

// Prints `file` (when not empty) or topic `topic` on the system printer
// `printerName` (a print queue). Returns 0, or 1 after printing the error message.
int printToPrinterCommand(const QString& printerName, int topic, const QString& file);
