#pragma once

#include <string>
#include <vector>

#include "Classes/Logic/Message/BaseMessage.h"

namespace engine {
class Array;
class Dictionary;
class Node;
}  // namespace engine

namespace zef {
namespace logic {
namespace message {

// Stage information of a monster battle (UPDATE_COPY_INFO); the arrays are not owned.
class UpdateCopyInfo : public BaseMessage {
 public:
  static UpdateCopyInfo* create() { return new UpdateCopyInfo(); }

  engine::Array* m_arrWinContent = nullptr;
  engine::Array* m_arrLoseContent = nullptr;
  engine::Array* m_arrUpdateContents = nullptr;
};

class CameraMoveInfo : public BaseMessage {
 public:
  static CameraMoveInfo* create() { return new CameraMoveInfo(); }

  int m_livingId = 0;
  int m_x = 0;
  int m_y = 0;
  float m_time = 0.0f;
};

class UpdateBoxInfo : public BaseMessage {
 public:
  static UpdateBoxInfo* create() { return new UpdateBoxInfo(); }

  void addBoxNode(engine::Node* node) { m_boxNode = node; }

  int m_uType = 0;
  int m_bId = 0;
  int m_bItemPid = 0;
  int m_x = 0;
  int m_y = 0;
  engine::Node* m_boxNode = nullptr;  // not owned
};

// The opening animation's names (engine strings, owned array).
class OpeningAnimation : public BaseMessage {
 public:
  OpeningAnimation();
  ~OpeningAnimation() override;

  static OpeningAnimation* create() { return new OpeningAnimation(); }

  void addName(const std::string& name);

  engine::Array* m_names;
  int m_sx = 0;
  int m_sy = 0;
  int m_dis = 0;
};

// Blood changes by living id (ADD_REDUCE_BLOOD); the dictionary is owned.
class BloodEffect : public BaseMessage {
 public:
  BloodEffect();
  ~BloodEffect() override;

  static BloodEffect* create() { return new BloodEffect(); }

  // Stores an engine integer holding value under the integer key id (replacing an earlier one).
  void addEffect(int id, int value);

  engine::Dictionary* m_effects;
};

class ShowTwoTeamMessage : public BaseMessage {
 public:
  static ShowTwoTeamMessage* create() { return new ShowTwoTeamMessage(); }

  void addShowPlayerId(int id) { m_vecShowPlayerId.push_back(id); }

  std::vector<int> m_vecShowPlayerId;
};

}  // namespace message
}  // namespace logic
}  // namespace zef
