// Makes the compiled-in layouts and pictures available as resources.
#pragma once

void initLayoutResources();
