#include "app/registration.h"

#include "controls/decorative.h"
#include "docking/dock.h"
#include "layouts/resources.h"
#include "menus/decomenus.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/menuitems.h"
#include "platform/richedit/trichedit.h"
#include "platform/stdctrls.h"
#include "print/richprint.h"

void registerAllComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    initLayoutResources();
    registerFontSubstitutions();
    registerStandardControls();
    registerMenuComponents();
    registerDialogComponents();
    registerDockingComponents();
    registerMenuBarComponents();
    registerDecorativeControls();
    registerPrintComponents();
    ComponentRegistry::instance().add<TRichEdit>("TRichEdit");
}
