// Makes the decorated menus and the menu bar known to the layout loader.
#pragma once

void registerMenusComponents();
