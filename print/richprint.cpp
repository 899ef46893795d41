#include "print/richprint.h"

#include "platform/components.h"

void TRichPrinter::PrintRichText(TRichEdit*, int) {}
void TRichPrinter::Preview(TRichEdit*) {}
bool TRichPrinter::PageSetup() { return false; }

void registerPrintComponents() { ComponentRegistry::instance().add<TRichPrinter>("TRichPrinter"); }
