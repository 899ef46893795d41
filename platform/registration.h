// Makes the platform's components known to the layout loader: the standard
// controls, menus, common dialogs and the rich-text viewer, and the font
// substitutions they draw with. Call once before loading a layout.
#pragma once

void registerPlatformComponents();
