#pragma once

#include <string>

#include "Classes/Logic/Living.h"

namespace engine {
class Dictionary;
class String;
}  // namespace engine

namespace zef {
namespace logic {

// The scripted monster of monster battles. This holds the names and state the battle reports
// read; the monster's behaviour is completed with the monsters.
class Monster : public Living {
 public:
  Monster();
  ~Monster() override;

  virtual int getBloodState() const { return m_bloodState; }
  virtual void setBloodState(int state) { m_bloodState = state; }
  virtual const char* getMonsterFile() const { return m_monsterFile.c_str(); }
  virtual void setMonsterFile(const char* name) { m_monsterFile = name ? name : ""; }
  virtual const char* getMoveAnim() const { return m_moveAnim.c_str(); }
  virtual void setMoveAnim(const char* name) { m_moveAnim = name ? name : ""; }
  virtual const char* getBornAnim() const { return m_bornAnim.c_str(); }
  virtual void setBornAnim(const char* name) { m_bornAnim = name ? name : ""; }
  virtual const char* getDeadAnim() const { return m_deadAnim.c_str(); }
  virtual void setDeadAnim(const char* name) { m_deadAnim = name ? name : ""; }
  virtual const char* getAttackAnim() const { return m_attackAnim.c_str(); }
  virtual void setAttackAnim(const char* name) { m_attackAnim = name ? name : ""; }
  virtual const char* getBeAttackedAnim() const { return m_beAttackedAnim.c_str(); }
  virtual void setBeAttackedAnim(const char* name) { m_beAttackedAnim = name ? name : ""; }
  virtual const char* getStopAnim() const { return m_stopAnim.c_str(); }
  virtual void setStopAnim(const char* name) { m_stopAnim = name ? name : ""; }

  // Keeps the dictionary (integer keys, engine strings; not retained: the caller keeps it
  // alive) and sets the names of keys 0 to 6: file, move, born, dead, stop, attack, be-attacked.
  void setActionAnims(engine::Dictionary* anims);
  // The dictionary's string for the key, or null.
  engine::String* getAnimation(int key) const;

 private:
  engine::Dictionary* m_actionAnims = nullptr;  // not owned
  int m_bloodState = 0;
  std::string m_monsterFile;
  std::string m_moveAnim;
  std::string m_bornAnim;
  std::string m_deadAnim;
  std::string m_attackAnim;
  std::string m_beAttackedAnim;
  std::string m_stopAnim;
};

}  // namespace logic
}  // namespace zef
