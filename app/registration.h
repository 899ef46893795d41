// Makes every component class known to the layout loader.
#pragma once

void registerAllComponents();
