#include "layouts/resources.h"

#include <QtCore/qglobal.h>

// Called from outside any namespace, as Q_INIT_RESOURCE requires; the call
// also keeps the linker from dropping the resources of a static library.
static void initKdlLayouts() { Q_INIT_RESOURCE(kdl_layouts); }

void initLayoutResources() {
    static bool done = false;
    if (!done) {
        done = true;
        initKdlLayouts();
    }
}
