#include "Classes/Scene/NpcMgr.h"

#include "Classes/Scene/NPC.h"
#include "engine/log/Log.h"

NpcMgr* NpcMgr::sharedNpcMgr() {
  // Never destroyed: nodes still registered at process exit do not call into their scripts.
  static NpcMgr* instance = new NpcMgr();
  return instance;
}

void NpcMgr::add(NPC* npc) {
  if (npc == nullptr) {
    engine::log("NpcMgr::add: no node, nothing added");
    return;
  }
  npc->retain();
  NPC*& slot = m_npcs[npc->getId()];
  NPC* previous = slot;
  slot = npc;
  // released last: its "onRemove" may reach the registry again
  if (previous != nullptr) previous->release();
}

void NpcMgr::remove(NPC* npc) {
  if (npc == nullptr) {
    engine::log("NpcMgr::remove: no node, nothing removed");
    return;
  }
  auto it = m_npcs.find(npc->getId());
  if (it == m_npcs.end() || it->second != npc) return;
  m_npcs.erase(it);
  npc->release();
}

void NpcMgr::removeALL() {
  std::map<int, NPC*> held;
  held.swap(m_npcs);
  for (auto& entry : held) entry.second->release();
}

NPC* NpcMgr::getNpcById(int id) const {
  auto it = m_npcs.find(id);
  return it != m_npcs.end() ? it->second : nullptr;
}

void NpcMgr::resetMessageNil() {
  for (auto& entry : m_npcs) entry.second->setNPCMessage(nullptr);
}
