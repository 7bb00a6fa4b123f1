#include "engine/editbox/Keyboard.h"

namespace engine {

namespace {
Keyboard* g_keyboard = nullptr;
}

Keyboard* Keyboard::get() { return g_keyboard; }
void Keyboard::install(Keyboard* keyboard) { g_keyboard = keyboard; }

}  // namespace engine
