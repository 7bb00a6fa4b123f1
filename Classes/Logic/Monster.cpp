/*
 * Builds and tears down a scripted monster and stores what is attached to it: two lists, a walk,
 * an attack and a table of animation names. create() gives a bare object and init() must follow,
 * because the add methods refuse entries while the lists are null. The walk and attack set here
 * take this monster as their owner and are the ones its turn later runs.
 */
#include "Classes/Logic/Monster.h"

#include "Classes/Logic/Monster/Attack.h"
#include "Classes/Logic/Monster/BehaviourEvent.h"
#include "Classes/Logic/Monster/Move.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

Monster::Monster() = default;

Monster::~Monster() {
  ENGINE_SAFE_RELEASE_NULL(m_behaviours);
  ENGINE_SAFE_RELEASE_NULL(m_behaviourEvents);
  ENGINE_SAFE_RELEASE_NULL(m_moveAction);
  ENGINE_SAFE_RELEASE_NULL(m_attackAction);
}

Monster* Monster::create() { return new Monster(); }

// A second call drops this monster's references to the old lists and starts again with empty ones.
bool Monster::init() {
  ENGINE_SAFE_RELEASE_NULL(m_behaviours);
  ENGINE_SAFE_RELEASE_NULL(m_behaviourEvents);
  m_behaviours = new engine::Array();
  m_behaviourEvents = new engine::Array();
  return true;
}

void Monster::addBehaviour(Behaviour* behaviour) {
  if (m_behaviours == nullptr || behaviour == nullptr) {
    engine::log("Monster::addBehaviour: monster %d %s; not added", getId(),
                m_behaviours == nullptr ? "is not initialised" : "was given no behaviour");
    return;
  }
  m_behaviours->addObject(behaviour);
}

void Monster::addBehaviourEvents(BehaviourEvent* event) {
  if (m_behaviourEvents == nullptr || event == nullptr) {
    engine::log("Monster::addBehaviourEvents: monster %d %s; not added", getId(),
                m_behaviourEvents == nullptr ? "is not initialised" : "was given no event");
    return;
  }
  m_behaviourEvents->addObject(event);
}

void Monster::setMoveAction(Move* move) {
  if (move == m_moveAction) return;
  // The new walk is retained before the old one is released, so tearing down the old walk cannot
  // take the new one with it.
  ENGINE_SAFE_RETAIN(move);
  ENGINE_SAFE_RELEASE(m_moveAction);
  m_moveAction = move;
  if (move != nullptr) move->setOwner(this);
}

void Monster::setAttackAction(Attack* attack) {
  if (attack == m_attackAction) return;
  ENGINE_SAFE_RETAIN(attack);
  ENGINE_SAFE_RELEASE(m_attackAction);
  m_attackAction = attack;
  if (attack != nullptr) attack->setOwner(this);
}

void Monster::setActionAnims(engine::Dictionary* anims) {
  // Stored before the loop because getAnimation() reads the member, not the argument. A null
  // dictionary stops here and leaves the names as they were.
  m_actionAnims = anims;
  if (anims == nullptr) return;
  for (int key = 0; key <= 6; ++key) {
    engine::String* name = getAnimation(key);
    // A key without a string keeps its earlier name: with only keys 0 and 5 present, just the file
    // and attack names change.
    if (name == nullptr) continue;
    const char* text = name->getCString();
    switch (key) {
      case 0: setMonsterFile(text); break;
      case 1: setMoveAnim(text); break;
      case 2: setBornAnim(text); break;
      case 3: setDeadAnim(text); break;
      case 4: setStopAnim(text); break;
      case 5: setAttackAnim(text); break;
      case 6: setBeAttackedAnim(text); break;
    }
  }
}

engine::String* Monster::getAnimation(int key) const {
  if (m_actionAnims == nullptr || m_actionAnims->keyType() != engine::Dictionary::KeyType::Int) {
    return nullptr;
  }
  return dynamic_cast<engine::String*>(m_actionAnims->objectForKey(key));
}

int Monster::calcHurt(Living* target) {
  (void)target;
  return 100;
}

void Monster::executeAction(int action, const std::string& argument) {
  (void)argument;
  if (action == 6) return;  // known, without effect
}

}  // namespace logic
}  // namespace zef
