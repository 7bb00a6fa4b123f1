/*
 * Picks the layer class by exact, case-sensitive name, tolerating a null one.
 */
#include "Classes/Control/CreateLayer.h"

#include <cstring>

#include "Classes/Control/Tips.h"

LayerBase* CreateLayer(const char* name) {
  if (name && std::strcmp(name, "tips") == 0) return new Tips();
  return new LayerBase();
}
