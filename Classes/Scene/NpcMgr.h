#pragma once

#include <cstddef>
#include <map>

class NPC;

// The process-wide registry of monster nodes by living id; it retains what it holds.
// Main thread only.
class NpcMgr {
 public:
  // Created on the first call; it lives for the process and is not destroyed at its exit, so
  // the nodes it still holds then never call into a closed Lua state.
  static NpcMgr* sharedNpcMgr();

  // Registers the node under its id, replacing (and releasing) a node of the same id; null is
  // logged and changes nothing.
  void add(NPC* npc);
  // Drops the entry of the node's id when it holds that very node; null is logged.
  void remove(NPC* npc);
  // Empties the registry.
  void removeALL();
  NPC* getNpcById(int id) const;
  // Clears the acted-out message of every registered node.
  void resetMessageNil();
  size_t count() const { return m_npcs.size(); }
  // Calls f(node) for every registered node.
  template <typename F>
  void forEach(F f) const {
    for (const auto& entry : m_npcs) f(entry.second);
  }

 private:
  NpcMgr() = default;
  std::map<int, NPC*> m_npcs;
};
