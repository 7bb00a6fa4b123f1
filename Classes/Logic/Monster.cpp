#include "Classes/Logic/Monster.h"

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace zef {
namespace logic {

Monster::Monster() = default;

Monster::~Monster() = default;

void Monster::setActionAnims(engine::Dictionary* anims) {
  m_actionAnims = anims;
  if (anims == nullptr) return;
  for (int key = 0; key <= 6; ++key) {
    engine::String* name = getAnimation(key);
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

}  // namespace logic
}  // namespace zef
