/*
 * Registers the menu bar, the decorated popup and system menus and the item bitmaps with the
 * component registry under their class names.
 */
#include "menus/registration.h"

#include "menus/decopopupmenu.h"
#include "menus/decosystemmenu.h"
#include "menus/menubar.h"
#include "menus/menuitembitmaps.h"
#include "platform/components.h"

void registerMenusComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TMenuBar>("TMenuBar");
    r.add<TDecoPopupMenu>("TDecoPopupMenu");
    r.add<TDecoSystemMenu>("TDecoSystemMenu");
    r.add<TMenuItemBitmaps>("TMenuItemBitmaps");
}
