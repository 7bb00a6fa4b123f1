/*
 * Swaps the held handler id; setting the same id again must not release it.
 */
#include "Classes/UE/Widget/ScriptHandlerSlot.h"

#include "engine/lua/LuaEngine.h"

void ScriptHandlerSlot::set(int handler) {
  if (handler == m_handler) return;
  if (m_handler != 0) engine::LuaEngine::releaseHandler(m_handler);
  m_handler = handler;
}
