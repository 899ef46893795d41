/*
 * Registers each decorative control type with the component registry under its class name, so that
 * a layout can create it by that string. The types are added one after another in a single call
 * that must run before any layout naming them is loaded.
 */
#include "controls/registration.h"

#include "controls/advancedpanel.h"
#include "controls/arrowbutton.h"
#include "controls/aslink.h"
#include "controls/controlstatusbar.h"
#include "controls/gradientcaption.h"
#include "controls/mflabel.h"
#include "controls/picclip.h"
#include "controls/rtflabel.h"
#include "controls/windowhook.h"
#include "platform/components.h"

void registerControlsComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TAdvancedPanel>("TAdvancedPanel");
    r.add<TMFLabel>("TMFLabel");
    r.add<TRTFLabel>("TRTFLabel");
    r.add<TGradientCaption>("TGradientCaption");
    r.add<TWindowHook>("TWindowHook");
    r.add<TASLink>("TASLink");
    r.add<TControlStatusBar>("TControlStatusBar");
    r.add<TPicClip>("TPicClip");
    r.add<TArrowButton>("TArrowButton");
}
