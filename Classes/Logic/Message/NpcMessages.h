#pragma once

#include <list>
#include <string>

#include "Classes/Logic/Message/BaseMessage.h"
#include "engine/base/Point.h"
#include "engine/base/Size.h"

namespace engine {
class Array;
}

namespace zef {
namespace logic {
namespace message {

class TimeLineMessage;

class CreateNPC : public BaseMessage {
 public:
  static CreateNPC* create() { return new CreateNPC(); }

  int m_npcId = 0;
  engine::Point m_postion;
};

// A monster joins the battle (ADD_NPC).
class CreateNPCMessage : public BaseMessage {
 public:
  static CreateNPCMessage* create() { return new CreateNPCMessage(); }

  void setNpcFile(const std::string& file) { m_NpcFile = file; }
  void setBornAnim(const std::string& anim) { m_BornAnim = anim; }
  void setName(const std::string& name) { m_name = name; }
  void setAfterBorn(TimeLineMessage* line) { m_afterBorn = line; }
  void addAction(const std::string& action) { m_actions.push_back(action); }

  std::string m_NpcFile;
  std::string m_BornAnim;
  int m_NPCNumber = 0;
  int m_MaxHP = 0;
  int m_CurrentHP = 0;
  engine::Point m_Point;
  bool m_IsRight = false;
  TimeLineMessage* m_afterBorn = nullptr;  // not owned
  int m_Team = 0;
  std::string m_name;
  engine::Size m_hotSize;
  bool m_DisplayHead = false;
  bool m_isNullAi = false;
  std::list<std::string> m_actions;
};

// A monster animation (NPC_ANIM) or death (NPC_DEATH).
class NPCAnimationMsg : public BaseMessage {
 public:
  static NPCAnimationMsg* create() { return new NPCAnimationMsg(); }

  std::string m_action;
  TimeLineMessage* m_TimesMessage = nullptr;  // not owned
  int x = 0;
  int y = 0;
  std::string m_animation;
};

// Activates held monster timelines (NPC_TIMELINE_ACTIVATE). m_timeLines is owned.
class NpcTimeLineActivate : public BaseMessage {
 public:
  NpcTimeLineActivate();
  ~NpcTimeLineActivate() override;

  static NpcTimeLineActivate* create() { return new NpcTimeLineActivate(); }

  // Appends an engine integer holding the id.
  void addTimeLine(int id);

  engine::Array* m_timeLines;
  bool m_activateAll = true;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
