/*
 * Registers the preview's components once, after the layout resources and the platform and control
 * components, then makes runPreview the printer's preview handler.
 */
#include "preview/pagestore.h"
#include "preview/previewcontrols.h"
#include "preview/previewform.h"

#include "controls/registration.h"
#include "layouts/resources.h"
#include "platform/registration.h"
#include "print/richprint.h"

void registerPreviewComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    initLayoutResources();
    registerPlatformComponents();
    registerControlsComponents();
    registerPreviewControls();
    TRichPrinter::setPreviewHandler(&runPreview);
}
