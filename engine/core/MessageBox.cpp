#include "engine/core/MessageBox.h"

#include "engine/log/Log.h"

namespace engine {

void messageBox(const char* text, const char* title) {
  log("[MessageBox] %s: %s", title ? title : "", text ? text : "");
}

}  // namespace engine
