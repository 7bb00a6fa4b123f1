#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Point.h"
#include "engine/base/WeakHandle.h"
#include "engine/scene/Layer.h"

class BaseAnimation;
class TiXmlElement;

namespace engine {
class Array;
class Dictionary;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace zef {
class Living;
namespace logic {
class GameLogicProtocol;
namespace message {
class BaseMessage;
class TimeLineMessage;
}  // namespace message
}  // namespace logic
namespace ue {
class BulletThread;
class NpcMessageAnalysis;
}  // namespace ue
}  // namespace zef

// Only stored and handed back by the layer.
class GameBoard;

// The battle layer: the scripts hand it every battle message, and it acts each one out (bullets,
// explosions, numbers, monster actions, camera requests); a shot timeline is replayed one time
// stamp every 0.03 s with one bullet player per shell, a monster turn with one player per
// monster. When a timeline is installed the layer takes over every message reachable from it;
// it frees those and the kept messages when the turn token passes (each once, while alive).
// Fighter, monster, bullet and effect nodes live in MidLayer, found by tag (living id + 200,
// bullet id + 3300, box or looping effect id + 5000). Main thread only.
class GameMap : public engine::Layer {
 public:
  GameMap();
  ~GameMap() override;

  // A new layer (constructed, not initialised with init(dictionary)), autoreleased.
  static GameMap* create();

  using engine::Layer::init;
  // Ignores the dictionary; clears the fall flag and the token wait, sets the camera's bullet
  // and living to -1, enables touch. Returns false.
  virtual bool init(engine::Dictionary* dictionary);

  // The single entry for a battle message (the flag is not read): reports it to the scripts
  // ("gamemap.addMessage") and acts it out by its type. A message whose class does not fit its
  // type, or one deleted already, is logged and skipped. The layer and MidLayer are held while
  // a message is handled, the message while it is acted out.
  virtual void addMessage(zef::logic::message::BaseMessage* message, bool flag);
  // What the replay players call: hands the message to the layer, if it still lives, held across
  // the call (the scripts may delete the message, or drop the layer, whose destructor frees the
  // messages it took over). False when the layer is gone after the call.
  static bool addMessageHeld(const engine::WeakHandle<GameMap>& layer, zef::logic::message::BaseMessage* message);
  // The tag of the actions that start a monster's shells at their stamps.
  static constexpr int kShellStartActionTag = 7101;

  // Ends a replayed turn: stops and drops the bullet players never started and the monster
  // shell starts still waiting (their shells' messages go with the turn), frees the turn's
  // messages that nothing plays any more, posts "kNotiBattleTimeLineAnalysisEnd", sends a
  // TOKEN_PASS token (m_IsPass = delay < 0) through the logic protocol; while m_isFallDown is
  // set it repeats every second.
  void passToken(float delay);
  // Frees every kept message once (while alive), except those a running player or the shot
  // being replayed still holds: they stay kept until a later pass or the layer's end.
  void deleteMessage();
  // Takes the message over (kept until the token passes); a message kept already stays once.
  void adoptMessage(zef::logic::message::BaseMessage* message);
  bool isKept(const zef::logic::message::BaseMessage* message) const;

  // ---- shot replay ----
  // Splits the current shot into one bullet player per shell and starts the replay.
  void preCreateBomb();
  // One replay step: one time stamp of the messages without a bullet.
  void analysisTimeLine3(float dt);
  // The shooter's attack animation has ended: shows the waiting bullets and starts them.
  void afterAvatarAnimation(int unused);
  // Starts one monster shell; the object is its NPC_BOMB_MSG record.
  void delayExecute(engine::Ref* record);
  // A bullet resumed after a speech: the token wait lasts while another bullet still waits.
  void bulletResumed();
  // Explosion hand-off at the end of a shell's last move (the object: its BOMB_BOMB message).
  void bombBomb(engine::Ref* message);
  // Listener of a monster bomb's explosion: posts "NPC_ATTACK_OVER".
  void bombBombedCallBack(BaseAnimation* animation, int index, bool finished);

  // ---- monster turn ----
  void analysisNPCTimeLineII(float dt);
  // Starts a player for every active entry of the table (on a copy of its keys).
  void testrunAction(float dt);
  void npcActionTimeOut(float dt);
  void destroyNpcAnalysis(float dt);
  // A player's timeline is played out; the count never goes below 0.
  void destroyTimeLine(int msgId);
  // The reaction to a monster's finished action (numbers, removal, moves, pose reset).
  void npcActionComplete(const char* action, zef::logic::message::BaseMessage* message);
  // Times the start of each shell of a monster attack.
  void analysisNPCBombMsg(zef::logic::message::TimeLineMessage* timeline);

  zef::logic::message::TimeLineMessage* getCurrentTimeLine() const { return m_currentTimeLine; }
  unsigned int getKeptMessageCount() const { return static_cast<unsigned int>(m_keptMessages.size()); }

  // ---- properties (stored as given, nothing retained) ----
  virtual zef::Living* getOwnerPlayer() { return m_OwnerPlayer; }
  virtual void setOwnerPlayer(zef::Living* player) { m_OwnerPlayer = player; }
  virtual engine::Node* getNodeGunsight() { return m_NodeGunsight; }
  virtual void setNodeGunsight(engine::Node* node) { m_NodeGunsight = node; }
  // Null once the layer set here has been destroyed.
  virtual engine::Layer* getMidLayer() { return m_MidLayer.get(); }
  virtual void setMidLayer(engine::Layer* layer) { m_MidLayer.reset(layer); }
  virtual engine::Node* getParallaxNode() { return m_ParallaxNode; }
  virtual void setParallaxNode(engine::Node* node) { m_ParallaxNode = node; }
  virtual bool getIsWattingTokenPass() { return m_IsWattingTokenPass; }
  virtual void setIsWattingTokenPass(bool waiting) { m_IsWattingTokenPass = waiting; }
  virtual int getCurrentPlayerID() { return m_CurrentPlayerID; }
  virtual void setCurrentPlayerID(int id) { m_CurrentPlayerID = id; }
  virtual bool getm_CurrentIsNpc() { return m_CurrentIsNpc; }
  virtual void setm_CurrentIsNpc(bool isNpc) { m_CurrentIsNpc = isNpc; }
  virtual unsigned int getNpcLineTimeOut() { return m_NpcLineTimeOut; }
  virtual void setNpcLineTimeOut(unsigned int seconds) { m_NpcLineTimeOut = seconds; }
  // Null once the protocol set here has been destroyed.
  virtual zef::logic::GameLogicProtocol* getGameLogicProtocol();
  virtual void setGameLogicProtocol(zef::logic::GameLogicProtocol* protocol);
  virtual GameBoard* getGameBoard() { return m_GameBoard; }
  virtual void setGameBoard(GameBoard* board) { m_GameBoard = board; }
  virtual bool getHasControl() { return m_HasControl; }
  virtual void setHasControl(bool control) { m_HasControl = control; }
  virtual engine::Layer* getLayerOperator() { return m_LayerOperator; }
  virtual void setLayerOperator(engine::Layer* layer) { m_LayerOperator = layer; }
  virtual bool getIsSameTeam() { return m_IsSameTeam; }
  virtual void setIsSameTeam(bool same) { m_IsSameTeam = same; }
  // The layer holds the dictionary installed here (retained; the previous one released).
  virtual engine::Dictionary* getTimeLineQueue() { return m_TimeLineQueue; }
  virtual void setTimeLineQueue(engine::Dictionary* queue);
  virtual engine::Sprite* getSpriteFore() { return m_SpriteFore; }
  virtual void setSpriteFore(engine::Sprite* sprite) { m_SpriteFore = sprite; }
  virtual bool getIsGameOver() { return m_IsGameOver; }
  virtual void setIsGameOver(bool over) { m_IsGameOver = over; }
  // Nothing sets them: null.
  engine::RenderTexture* getForeRender() const { return m_ForeRender; }
  engine::Sprite* getDeadSprite() const { return m_DeadSprite; }

  // ---- pools and owned containers ----
  // The first player of the bullet (in pool order, up to the first empty slot), or null.
  zef::ue::BulletThread* getBulletInPool(int bulletId);
  // The first free monster player (NpcId -1), or null.
  zef::ue::NpcMessageAnalysis* getNpcMsgAnalysisInPool();
  engine::Array* getBulletPool() const { return m_bulletPool; }
  engine::Array* getPendingBullets() const { return m_pendingBullets; }
  engine::Array* getWaitingEffects() const { return m_waitingEffects; }
  engine::Array* getActiveEffects() const { return m_activeEffects; }
  engine::Dictionary* getNpcTimeLineDic() const { return m_npcTimeLineDic; }
  // Adds a monster player to the pool; the pool holds a reference to it.
  void addNpcAnalysis(zef::ue::NpcMessageAnalysis* player);
  const std::vector<zef::ue::NpcMessageAnalysis*>& getNpcAnalysisPool() const { return m_npcAnalysisPool; }

  // ---- touch: priority 100, not swallowing; the layer claims no touch ----
  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  void touchCancelled(engine::Touch* touch, engine::Event* event) override;

  // ---- fall and monster hooks ----
  // Clears m_isFallDown; the node is not read.
  void afterAIFALL(engine::Node* node);
  // Calls "fallDown" on a monster node.
  void afterNpcFall(engine::Node* node);
  // The end of a monster's fall move (a call-back that holds the node).
  void afterNpcFallAction(engine::Ref* node);

  // ---- camera (the scripts move the view) ----
  // Sends "game.battle.moveCameraToPos" {x, y, t}: t is the whole seconds of the time.
  void moveCameraToPos(const engine::Point& point, float time);
  // Moves the camera to the fighter's point, unless the id is -1, the point is (0, 0) or higher
  // than 5000.
  void setCameraToPlayer(int livingId, float time);
  // Where to look at a fighter: its node's position, raised by 0.8 x the hot height for a
  // monster; (0, 0) when there is no such node.
  engine::Point getPlayerPostion(int livingId);
  // The MidLayer child with tag living id + 200, or null.
  engine::Node* getPlayerNode(int livingId);
  void moveCameraEnd() {}
  void midMapPointHandler(const engine::Point& point) { (void)point; }

  // ---- hooks that do nothing ----
  void onPowerUp() {}
  void guideLineAction(float dt) { (void)dt; }
  void drawGuideLine(const std::vector<engine::Point>& points) { (void)points; }
  void showPlayerPos(float dt) { (void)dt; }
  void scheduleEffectShow(float dt) { (void)dt; }
  void analysisNPCBombTimeLine(float dt) { (void)dt; }
  void onAnimationFinish(engine::Node* node) { (void)node; }
  void onNirvanaAnimationOver1() {}
  void onNirvanaAnimationOver(BaseAnimation* animation, int index, bool finished);
  void afertFallDead(engine::Node* node) { (void)node; }
  void addPlayer(const engine::Point& point, int id);
  void addPlayer(const engine::Point& point, int id, const std::string& name, bool a, bool b, int c);
  void DigHole(engine::Sprite* fore, engine::Sprite* hole, engine::Sprite* rim, const engine::Point& point);
  void maskFore(engine::Sprite* fore, engine::Sprite* mask, const engine::Point& point);
  void maskForeBorder(engine::Sprite* fore, engine::Sprite* mask, const engine::Point& point);
  engine::Sprite* createMask(engine::Sprite* brush, engine::Sprite* fore, const engine::Point& point);
  int setBombOffset() { return 0; }

  // ---- state the scripts read and write ----
  bool m_hasCreateBomb = false;
  bool m_isDragMap = false;
  bool m_isTimeLineMsg = false;
  bool m_isFallDown = false;
  int m_cameraFallowBombId = 0;
  int m_camereaFlowLiving = 0;
  engine::Point m_lastCameraPos{0, 0};
  int m_damageBonusCount = 0;
  int m_npcAnalysisCount = 0;
  unsigned int m_nextNpcMsgId = 0;

  // Particle-effect elements by id, shared by every layer (filled by the effect loader).
  static std::map<int, TiXmlElement*> m_mapParticleEffect;

 private:
  void keep(zef::logic::message::BaseMessage* message);
  // Takes over the message and everything reachable from it (entries of lines, sub-lines,
  // newborn timelines, fall reports), bounded in depth.
  void takeOver(zef::logic::message::BaseMessage* message, int depth);
  // Adds to `held` the message and what is reachable from it.
  static void collectReachable(zef::logic::message::BaseMessage* message, int depth,
                               std::set<const zef::logic::message::BaseMessage*>& held);
  // The messages a started bullet player, a monster player or the running shot still plays.
  std::set<const zef::logic::message::BaseMessage*> heldMessages() const;
  bool shotStillPlaying() const;

  // Dispatch parts by type (GameMapDispatch.cpp, GameMapNpcDispatch.cpp).
  void dispatch(zef::logic::message::BaseMessage* message);
  void dispatchNpc(zef::logic::message::BaseMessage* message);
  void turnStart(zef::logic::message::BaseMessage* message);
  void shellCreation(zef::logic::message::BaseMessage* message);
  void shellFlight(zef::logic::message::BaseMessage* message);
  void shellBomb(zef::logic::message::BaseMessage* message);
  void npcShellBomb(zef::logic::message::BaseMessage* message);
  void shellOutside(zef::logic::message::BaseMessage* message);
  void damageBonus(zef::logic::message::BaseMessage* message);
  void cameraMove(zef::logic::message::BaseMessage* message);
  void boxInfo(zef::logic::message::BaseMessage* message);
  void openingAnimation(zef::logic::message::BaseMessage* message);
  void playerAddBlood(zef::logic::message::BaseMessage* message);
  void addReduceBlood(zef::logic::message::BaseMessage* message);
  void npcBorn(zef::logic::message::BaseMessage* message, bool timeline);
  void addNpc(zef::logic::message::BaseMessage* message);
  void npcAttack(zef::logic::message::BaseMessage* message);
  void npcEffectAttack(zef::logic::message::BaseMessage* message);
  void npcTimeLineActivate(zef::logic::message::BaseMessage* message);
  // NPC_REMOVE: "DeadRemove" on a monster node, then the removal event for any node.
  void npcRemove(int livingId);
  // Removes the first active effect of the bullet from the scene and the array.
  void removeFirstEffect(int bulletId);
  // A monster player taken from the pool, or made and pooled when `make`.
  zef::ue::NpcMessageAnalysis* takeNpcPlayer(bool make);
  void prepareNpcPlayer(zef::ue::NpcMessageAnalysis* player, int livingId,
                        zef::logic::message::TimeLineMessage* line);
  zef::ue::BulletThread* bulletPlayerFor(int bulletId);
  // A blood number over the node at z-order 3000 in MidLayer.
  void showBlood(engine::Node* target, int value, bool critical, int livingId, bool setLiving);
  // Adds the node to MidLayer, or moves it there when it has a parent already.
  void putInMid(engine::Node* node, int zOrder, int tag);
  // The end of the monster turn's bookkeeping: table emptied, listeners dropped.
  void endNpcTurn();
  // The destructor's part: no listener of a node or effect may point at the layer or its
  // players once it is gone.
  void clearListenersOnUs();
  // Drops the listeners of the monster nodes and opening titles that point at the player.
  void clearListenersOn(const engine::Ref* player);
  bool isUsOrOurPlayer(const engine::Ref* target) const;
  // Takes the effects' emitters out of the scene and releases the array.
  static void dropEffects(engine::Array*& effects);

  struct KeptMessage {
    zef::logic::message::BaseMessage* message;
    unsigned int id;  // engine id when kept: tells a destroyed message from a new one
  };

  zef::Living* m_OwnerPlayer = nullptr;
  engine::Node* m_NodeGunsight = nullptr;
  engine::WeakHandle<engine::Layer> m_MidLayer;
  engine::Node* m_ParallaxNode = nullptr;
  bool m_IsWattingTokenPass = false;
  int m_CurrentPlayerID = 0;
  bool m_CurrentIsNpc = false;
  unsigned int m_NpcLineTimeOut = 35;
  zef::logic::message::TimeLineMessage* m_currentTimeLine = nullptr;
  unsigned int m_currentTimeLineId = 0;  // engine id of the current line when it came
  engine::Dictionary* m_npcTimeLineDic = nullptr;
  engine::WeakHandle<zef::logic::GameLogicProtocol> m_GameLogicProtocol;
  engine::RenderTexture* m_ForeRender = nullptr;
  engine::Sprite* m_DeadSprite = nullptr;
  engine::Array* m_pendingBullets = nullptr;
  engine::Array* m_waitingEffects = nullptr;
  engine::Array* m_activeEffects = nullptr;
  std::vector<KeptMessage> m_keptMessages;
  std::unordered_map<const zef::logic::message::BaseMessage*, size_t> m_keptIndex;
  // The scripts passed the token while the shot still played: its end sends none.
  bool m_shotTokenPassed = false;
  // A newborn's timeline handed over from the turn's table counts toward the turn's end.
  bool m_bornFromTable = false;
  // The opening titles this layer put on the stage (each loses its listener and leaves the
  // stage when the layer goes); titles already gone are dropped when a new one starts.
  std::vector<engine::WeakHandle<engine::Node>> m_openAnimations;
  engine::Array* m_bulletPool = nullptr;
  std::vector<zef::ue::NpcMessageAnalysis*> m_npcAnalysisPool;  // each retained
  GameBoard* m_GameBoard = nullptr;
  bool m_HasControl = false;
  engine::Layer* m_LayerOperator = nullptr;
  bool m_IsSameTeam = false;
  engine::Dictionary* m_TimeLineQueue = nullptr;
  engine::Sprite* m_SpriteFore = nullptr;
  bool m_IsGameOver = false;
};
