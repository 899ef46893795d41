/*
 * Registers each platform component class with ComponentRegistry under its class name. Font
 * substitutions are set up first and the dialog components last, and a static flag makes every
 * later call return at once.
 */
#include "platform/registration.h"

#include "platform/bevel.h"
#include "platform/bitbtn.h"
#include "platform/components.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/imagelist.h"
#include "platform/label.h"
#include "platform/menuitems.h"
#include "platform/panel.h"
#include "platform/richedit/trichedit.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"

void registerPlatformComponents() {
    static bool done = false;
    if (done)
        return;
    // The flag is set before anything is registered, so a repeat call returns at once and no name
    // is added twice.
    done = true;
    registerFontSubstitutions();
    auto& r = ComponentRegistry::instance();
    r.add<TPanel>("TPanel");
    r.add<TImageList>("TImageList");
    r.add<TTreeView>("TTreeView");
    r.add<TStatusBar>("TStatusBar");
    r.add<TLabel>("TLabel");
    r.add<TImage>("TImage");
    r.add<TBevel>("TBevel");
    r.add<TBitBtn>("TBitBtn");
    r.add<TMenuItem>("TMenuItem");
    r.add<TMainMenu>("TMainMenu");
    r.add<TPopupMenu>("TPopupMenu");
    r.add<TRichEdit>("TRichEdit");
    registerDialogComponents();
}
