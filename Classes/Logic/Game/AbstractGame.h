#pragma once

#include "engine/base/Ref.h"

namespace zef {

class Living;

namespace logic {
class ActionMessage;
class IAction;
class MessageCenter;
class TimeActionMessage;
namespace message {
class PVPGameOverMessage;
}
}  // namespace logic

// One battle: the two reporting channels (the immediate sender and the timeline recorder) with
// the switch between them, and the wind, gravity and air every shell reads at launch. The
// scripts drive the turns and the end of the battle.
//
// Set-up: setMessageCenter, then initGame (in the game kinds). The channels belong to the game.
// The game holds a reference to its message center and one to the center its channels deliver
// to (bound at initGame), so a script that lets go of a center (or deletes its value) while the
// game lives frees nothing the game still reports to; both go with the game.
class AbstractGame : public engine::Ref {
 public:
  // The kind of battle; the system uses 1, 2, 20 and 21.
  using GameType = int;

  AbstractGame();
  ~AbstractGame() override;

  // The timeline recorder while a shot is being recorded, the immediate sender otherwise (none
  // before initGame).
  logic::IAction* getAction() const;
  logic::TimeActionMessage* getTimeAction() const { return m_timeActionMessage; }
  // True when the channel is one of a live game's two (its delete from the scripts is refused).
  static bool isGameChannel(const logic::IAction* channel);
  void timeActionStart() { m_startTimeAction = true; }
  void timeActionOver() { m_startTimeAction = false; }

  virtual bool getStartTimeAction() const { return m_startTimeAction; }
  // Where both channels deliver; must come before initGame. Retains the center and releases the
  // one held before (which the channels keep while they are bound to it).
  virtual void setMessageCenter(logic::MessageCenter* center);
  virtual int getOwnerRid() const { return m_ownerRid; }
  virtual void setOwnerRid(int rid) { m_ownerRid = rid; }
  virtual void startGame() = 0;
  virtual void exitGame() = 0;
  virtual void updateAllLivingInfo() = 0;
  // None here.
  virtual Living* getControlPlayerById(int id);
  virtual void killLving(Living* killer, Living* killed) = 0;
  virtual bool isGameOver() = 0;
  // None here (not over).
  virtual logic::message::PVPGameOverMessage* checkGameOver();
  virtual void setPlayerInfo() = 0;
  virtual void onNewRound(int round) = 0;

  GameType getGameType() const { return m_gameType; }
  void setGameType(GameType type) { m_gameType = type; }
  logic::MessageCenter* getMessageCenter() const { return m_messageCenter; }

  float m_wind = 0.0f;
  float m_gravity = -9.8f;
  float m_air = 1.0f;
  int max_count = 0;
  int current_count = 0;

 protected:
  // Creates both channels bound to the message center. A game that has them keeps them (the
  // fighters point at them) and binds them to the current center, with a log.
  bool initChannels();
  static void holdCenter(logic::MessageCenter*& slot, logic::MessageCenter* center);
  // The fighter whose side decides the PVP result; retained while held.
  void holdOwnLiving(Living* living);

  logic::ActionMessage* m_actionMessage = nullptr;
  logic::TimeActionMessage* m_timeActionMessage = nullptr;
  bool m_startTimeAction = false;
  logic::MessageCenter* m_messageCenter = nullptr;  // retained
  logic::MessageCenter* m_channelCenter = nullptr;  // retained: the one the channels deliver to
  int m_ownerRid = 0;
  Living* m_ownLiving = nullptr;
  GameType m_gameType = 20;
};

}  // namespace zef
