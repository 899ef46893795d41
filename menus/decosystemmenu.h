// TDecoSystemMenu: the window's system menu as a decorated popup. For now it
// only keeps its options.
#pragma once

#include "menus/decopopupmenu.h"

class TDecoSystemMenu : public TDecoPopupMenu {
    Q_OBJECT
public:
    using TDecoPopupMenu::TDecoPopupMenu;
};
