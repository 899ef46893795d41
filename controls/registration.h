// Makes the decorative controls known to the layout loader.
#pragma once

void registerControlsComponents();
