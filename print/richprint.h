// The print engine component of the main window. Printing, preview and page
// setup arrive with their own work; for now the commands are accepted and
// do nothing.
#pragma once

#include <QObject>

class TRichEdit;

class TRichPrinter : public QObject {
    Q_OBJECT
public:
    explicit TRichPrinter(QObject* parent = nullptr) : QObject(parent) {}
    void PrintRichText(TRichEdit* richEdit, int firstPageNumber);
    void Preview(TRichEdit* richEdit);
    bool PageSetup();
};

void registerPrintComponents();
