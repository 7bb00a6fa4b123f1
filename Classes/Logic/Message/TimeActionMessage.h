#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Message/TimeLineMessage.h"

namespace zef {
namespace logic {

class MessageCenter;
class Monster;

// The timeline recorder: while a shot, an AI turn or a monster turn is simulated, every
// reported event becomes a message stamped with the frame counter in the current line; the
// merge passes re-time the line and submit hands it to the message center.
//
// Ownership: the current line and its messages belong to the recorder until the line is handed
// over (submit, getMessage, getTimeActionLine, setTimeActionLine). A handed-over line stays the
// current line until a new line starts, and its new holder may destroy it: the line then tells
// the recorder, which records into a new line from then on. A line that was never handed over
// is destroyed with its messages when a new line starts or the recorder goes.
//
// Script events (effect status, hit motions, monster state and speech, the player-info report of
// a fall or an update): whatever is read after the call is held across it or read before it, and
// an operation whose recorder the scripts deleted meanwhile stops there with a log.
class TimeActionMessage : public IAction, private message::LineRecorder {
 public:
  explicit TimeActionMessage(MessageCenter* center);
  ~TimeActionMessage() override;

  // IAction
  void addBoold(int livingId, int value) override;
  void makeDamage(int livingId, int value, bool critical, BombObject* shell) override;
  void createBomb(BombInfo* kind, BombObject* shell, float angle) override;
  void bombMove(BombObject* shell) override;
  // The explosion message (it stays in the line), or null without a line or shell.
  message::BombInfoMessage* bombBomb(BombObject* shell) override;
  void bombOutSide(BombObject* shell) override;
  void fallDown(Living* living, int time, BombObject* shell) override;
  void die(int livingId) override;
  void livingMove(Living* living) override;
  void sendMsg(message::BaseMessage* message) override;
  void turnBegin(int livingId, bool control) override;
  void stopMove(Living* living) override;
  void gameOverMsg(message::BaseMessage* message) override;
  void updatePlayerInfo(Living* living) override;
  void UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) override;

  // Own operations (in this order after the interface's)
  virtual message::TimeLineMessage* getTimeActionLine();
  virtual void setTimeActionLine(message::TimeLineMessage* line);
  virtual bool getisAIHarm() const { return m_isAIHarm; }
  virtual void setisAIHarm(bool harm) { m_isAIHarm = harm; }
  virtual void makeDamage(Living* living, int damage, bool critical, BombObject* shell);
  virtual void npcBombBomb(BombObject* shell);
  virtual void createNPCBomb(BombInfo* kind, BombObject* shell, float angle, int count);
  virtual void addNPC(Monster* monster);
  virtual void npcMove(Monster* monster);
  virtual void npcFallDown(Monster* monster, int time);
  virtual void npcSay() {}
  virtual void SummonNpc(Monster* monster);
  virtual void npcAttack(int playerId, int senderId, int value, bool critical);
  virtual void attackNpc(int playerId, int senderId, int value, bool critical, BombObject* shell);

  // Lines and frames
  void createMessageWithType(unsigned int type);
  void createMessage();
  void createNewLine(unsigned int type, int stamp, int sender);
  void LazyCreateMsg();
  // The current line (null when none); the caller may pass it on.
  message::TimeLineMessage* getMessage();
  void addMsg(message::BaseMessage* message);
  void removMsg(message::BaseMessage* message);
  // A new TAKE_TIME_LINE filler, not added anywhere (the caller owns it).
  message::BaseMessage* addTakeTimeLine();
  void updateFrame() { ++m_frame; }
  int getFrameId() const { return m_frame; }
  void setFrameId(int frame) { m_frame = frame; }
  int increaseFrameId() { return ++m_frame; }
  void WillDeleteLine();
  void DeleteLine();

  // Merge passes over the current line
  void MergeTheFallDownMsg();
  void MergeTheMoveMsg();
  void MergeBombBursts();
  void MergeBombTriadic();
  void MergeBombBurstsAndTriadic();
  void MergeBombBurstsWithFrame();
  void MergeBombBurstsAndTriadicWithFrame();

  // Hands the line over to the message center (see the class comment); with a shooter, the
  // shot's damage-bonus messages are added first.
  void submit(Living* shooter);
  void addEffectMsg(Living* shooter);

  // Fighter events that need a line
  void addUniqueSkillMsg(int livingId, int value);
  void copyOver(bool win);

  // Monster events
  void npcChangeDir(Monster* monster);
  void npcStop(Living* living);
  void npcShortAttack(int targetId, Monster* monster, int value, bool critical);
  void npcDeath(Monster* monster);
  void npcAnim(Monster* monster, int key);
  void updateNpcInfo(Monster* monster);
  void npcTimeWait(float seconds);
  void npcSayDelay(int speakerId, const std::string& text, float delay);
  void npcSay(Monster* monster, bool isDead, BombObject* shell);

  // Ids of the livings struck by the submitted shots, each once (not cleared between turns).
  std::vector<int>& getAttackedIds() { return m_attackedIds; }
  MessageCenter* getMessageCenter() const { return m_center; }
  // Submits through another center from now on.
  void setMessageCenter(MessageCenter* center) { m_center = center; }

 private:
  // LineRecorder: called by a line that is being destroyed.
  void lineDestroyed(message::TimeLineMessage* line) override;
  // Makes a new current line; the previous one is released or let go (see the class comment).
  void startLine(unsigned int type);
  void letGoOfLine();
  // Stamps the message with the frame counter and appends it to the current line.
  void record(message::BaseMessage* message);
  // Appends the message to the current line as it is, remembering its engine id (and that of a
  // fall's state report) so that a message destroyed elsewhere meanwhile is not destroyed again.
  void append(message::BaseMessage* message);
  void remember(const message::BaseMessage* message);
  // False for a message appended here that has been destroyed since.
  bool stillThere(const message::BaseMessage* message) const;
  // Sends at once through the message center.
  void sendNow(message::BaseMessage* message);
  // Destroys each of the messages once, unless the current line still lists it.
  void destroyRemoved(const std::vector<message::BaseMessage*>& removed);
  // The monster's hit motion as the scripts answer it; false when the scripts deleted this
  // recorder during the question (nothing of it may be touched then).
  bool askBeAttackMotion(int livingId, std::string& motion);
  // After a script call: false (logged) when the scripts deleted this recorder meanwhile.
  static bool stillHere(const std::weak_ptr<const bool>& life, const char* event);

  int m_frame = 0;
  MessageCenter* m_center;  // not owned
  int m_lineMark = 0;
  std::vector<int> m_attackedIds;
  message::TimeLineMessage* m_line = nullptr;
  bool m_isAIHarm = false;
  bool m_lineHandedOver = false;
  // Engine ids of the messages appended to the current line, by address.
  std::unordered_map<const message::BaseMessage*, unsigned int> m_entryIds;
  // Lives as long as the recorder: a recorder the scripts made may be deleted by them inside one
  // of its own script events, and each operation that raises one checks a weak copy afterwards.
  std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};

}  // namespace logic
}  // namespace zef
