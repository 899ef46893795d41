/*
 * Registers every component group with the layout loader once per process; a static flag makes
 * later calls return at once, so both window start-up and the print commands may call it.
 */
#include "app/registration.h"

#include "controls/registration.h"
#include "docking/dock.h"
#include "layouts/resources.h"
#include "menus/registration.h"
#include "platform/registration.h"
#include "preview/previewform.h"
#include "print/richprint.h"

void registerAllComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    initLayoutResources();
    registerPlatformComponents();
    registerControlsComponents();
    registerDockingComponents();
    registerMenusComponents();
    registerPrintComponents();
    registerPreviewComponents();
}
