// What assistive technology sees of a decorated popup: a menu whose children
// are its rows, the selected row focused, so a screen reader announces it.
#pragma once

// Registers the accessibility factory for the popup windows (once).
void installPopupAccessibility();
