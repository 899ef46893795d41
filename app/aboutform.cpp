/*
 * Keeps the single About window reachable through a file-wide pointer that each new window sets
 * and that only the window it still names clears on destruction; ShowAbout runs the modal loop and
 * hides the window whether the loop returns or throws.
 */
#include "app/aboutform.h"

#include "platform/application.h"
#include "platform/layoutloader.h"

namespace {
TForm2* g_instance = nullptr;
}

TForm2::TForm2(QWidget* parent) : TForm(parent) {
    LayoutLoader::load(this, QStringLiteral(":/layouts/about.json"));
    g_instance = this;
    Created();
}

TForm2::~TForm2() {
    if (g_instance == this)
        g_instance = nullptr;
}

TForm2* TForm2::Instance() {
    return g_instance;
}

void TForm2::ShowAbout() {
    try {
        ShowModal();
    } catch (...) {
        hide();
        throw;
    }
    hide();
}

void TForm2::BitBtn1Click() {
    close();
}

void TForm2::Label3MouseDown(kdl::TMouseButton, kdl::TShiftState shift, int, int) {
    // Exactly Shift, Ctrl and the left button: no Alt, no other button, not a double click.
    if (shift == (kdl::ssShift | kdl::ssCtrl | kdl::ssLeft))
        TApplication::ShowMessage(QStringLiteral("I like MARIJUANA very much!"));
}
