#pragma once

#include <map>
#include <string>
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

// The battle layer: the scripts hand it every battle message; it holds a turn's line and
// messages until the turn token passes, then destroys them and sends the token to the logic.
// Fighter, monster, bullet and effect nodes live in MidLayer, found by tag (living id + 200,
// bullet id + 3300). Main thread only.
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

  // The single entry for a battle message (flag: reserved for the players). A line (TIMELINE,
  // AI_TIMELINE, NPC_TIMELINE) becomes the current line and is kept with its messages; any
  // other message is kept alone. A message handed over twice is kept once.
  virtual void addMessage(zef::logic::message::BaseMessage* message, bool flag);
  // Ends a replayed turn: destroys every kept message, posts "kNotiBattleTimeLineAnalysisEnd",
  // and sends a TOKEN_PASS token (m_IsPass = delay < 0) through the logic protocol.
  void passToken(float delay);
  // Destroys every kept message once, the entries the current line holds by now among them (a
  // message destroyed elsewhere meanwhile is skipped).
  void deleteMessage();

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
  // Keeps every entry of the line (and the state report of each fall).
  void keepLineEntries(zef::logic::message::TimeLineMessage* line);
  // The destructor's part: no listener of a node or effect may point at the layer or its
  // players once it is gone.
  void clearListenersOnUs();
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
