#pragma once
// The stock layer factory of the layout layers.

#include "Classes/Control/LayerBase.h"

// A Tips for "tips", a plain LayerBase for any other name or none. The caller owns the one
// reference (the layer is not autoreleased).
LayerBase* CreateLayer(const char* name);
