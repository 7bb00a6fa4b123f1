#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Classes/Logic/Message/Messages.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

using namespace zef::logic::message;

namespace {

void expectBaseDefaults(const BaseMessage* message, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(message->m_MessageType, BaseMessage::STOP);
  EXPECT_EQ(message->m_MessageSenderID, -1);
  EXPECT_EQ(message->m_TimesTamp, -1);
  EXPECT_EQ(message->m_BombId, -1);
  EXPECT_FALSE(message->m_isUIShowDefaultRight);
  EXPECT_TRUE(message->m_isActivate);
  EXPECT_EQ(message->retainCount(), 1u);
}

}  // namespace

TEST(MessageFamily, EveryCreateGivesTheBaseDefaultsAndNoType) {
  std::vector<std::pair<const char*, std::function<BaseMessage*()>>> factories = {
      {"BaseMessage", [] { return BaseMessage::create(); }},
      {"SimpleMessage", [] { return SimpleMessage::create(); }},
      {"TokenMessage", [] { return TokenMessage::create(); }},
      {"MoveMessage", [] { return MoveMessage::create(); }},
      {"NpcMoveMessage", [] { return NpcMoveMessage::create(); }},
      {"FallMessage", [] { return FallMessage::create(); }},
      {"SayMessage", [] { return SayMessage::create(); }},
      {"NPCSayMessage", [] { return NPCSayMessage::create(); }},
      {"NPCTimeWaitMessage", [] { return NPCTimeWaitMessage::create(); }},
      {"ShootMessage", [] { return ShootMessage::create(); }},
      {"AddPlayerMessage", [] { return AddPlayerMessage::create(); }},
      {"RemovePlayerMessage", [] { return RemovePlayerMessage::create(); }},
      {"TimeLineMessage", [] { return TimeLineMessage::create(); }},
      {"BombPointMessage", [] { return BombPointMessage::create(); }},
      {"BombInfoMessage", [] { return BombInfoMessage::create(); }},
      {"PVPGameOverMessage", [] { return PVPGameOverMessage::create(); }},
      {"PVEGameOverMessage", [] { return PVEGameOverMessage::create(); }},
      {"AttackedMessage", [] { return AttackedMessage::create(); }},
      {"NpcAttackedMessage", [] { return NpcAttackedMessage::create(); }},
      {"UpdatePlayerInfoMessage", [] { return UpdatePlayerInfoMessage::create(); }},
      {"UpdateNPCInfoMsg", [] { return UpdateNPCInfoMsg::create(); }},
      {"UsePropsStatusMessage", [] { return UsePropsStatusMessage::create(); }},
      {"CreateNPC", [] { return CreateNPC::create(); }},
      {"CreateNPCMessage", [] { return CreateNPCMessage::create(); }},
      {"NPCAnimationMsg", [] { return NPCAnimationMsg::create(); }},
      {"NPCFallMessage", [] { return NPCFallMessage::create(); }},
      {"UpdateCopyInfo", [] { return UpdateCopyInfo::create(); }},
      {"CameraMoveInfo", [] { return CameraMoveInfo::create(); }},
      {"UpdateBoxInfo", [] { return UpdateBoxInfo::create(); }},
      {"OpeningAnimation", [] { return OpeningAnimation::create(); }},
      {"NpcTimeLineActivate", [] { return NpcTimeLineActivate::create(); }},
      {"BloodEffect", [] { return BloodEffect::create(); }},
      {"ShowTwoTeamMessage", [] { return ShowTwoTeamMessage::create(); }},
      {"BufferMessageAddBlood", [] { return BufferMessageAddBlood::create(); }},
      {"BufferMessageAttackGain", [] { return BufferMessageAttackGain::create(); }},
      {"BufferMessageAttackRoundAdd", [] { return BufferMessageAttackRoundAdd::create(); }},
      {"BufferMessageCloaking", [] { return BufferMessageCloaking::create(); }},
      {"BufferMessageFrozen", [] { return BufferMessageFrozen::create(); }},
      {"BufferMessageIce", [] { return BufferMessageIce::create(); }},
      {"BufferGuidelineMessage", [] { return BufferGuidelineMessage::create(); }},
      {"RemoveEffectMessage", [] { return RemoveEffectMessage::create(); }},
      {"BufferDamageBonus", [] { return BufferDamageBonus::create(); }},
      {"TestMessage", [] { return TestMessage::create(); }},
  };
  for (auto& factory : factories) {
    BaseMessage* message = factory.second();
    expectBaseDefaults(message, factory.first);
    message->release();
  }
  // nothing went to the autorelease pool
  EXPECT_EQ(engine::AutoreleasePool::getInstance()->size(), 0u);
}

TEST(MessageFamily, ClassDefaultsThatAreNotZero) {
  std::unique_ptr<MoveMessage> move(MoveMessage::create());
  EXPECT_EQ(move->m_moveStep, 1);
  std::unique_ptr<FallMessage> fall(FallMessage::create());
  EXPECT_EQ(fall->m_moveStep, 1);
  EXPECT_EQ(fall->m_msg, nullptr);
  std::unique_ptr<BombInfoMessage> bomb(BombInfoMessage::create());
  EXPECT_TRUE(bomb->m_isCanDig);
  EXPECT_EQ(bomb->m_motionType, 1);
  std::unique_ptr<AddPlayerMessage> player(AddPlayerMessage::create());
  EXPECT_EQ(player->m_nLevel, 1);
  EXPECT_TRUE(player->m_isBoy);
  std::unique_ptr<NpcAttackedMessage> attack(NpcAttackedMessage::create());
  EXPECT_TRUE(attack->m_isBloodEffect);
  std::unique_ptr<UsePropsStatusMessage> props(UsePropsStatusMessage::create());
  EXPECT_EQ(props->m_nUsePropsId, -1);
  EXPECT_EQ(props->m_szCannotUsePorps, "");
  std::unique_ptr<UpdateNPCInfoMsg> info(UpdateNPCInfoMsg::create());
  EXPECT_EQ(info->m_showState, 2);
  ASSERT_NE(info->getInfoDic(), nullptr);
  EXPECT_EQ(info->getInfoDic()->count(), 0u);
  std::unique_ptr<TimeLineMessage> line(TimeLineMessage::create());
  EXPECT_EQ(line->m_kind, TimeLineMessage::TL_MOVE);
  EXPECT_TRUE(line->m_MessageList.empty());
}

TEST(MessageFamily, OwnedContainersLiveAndDieWithTheirMessage) {
  auto* info = UpdatePlayerInfoMessage::create();
  engine::Dictionary* dic = info->getInfoDic();
  dic->retain();
  EXPECT_EQ(dic->retainCount(), 2u);
  info->release();
  EXPECT_EQ(dic->retainCount(), 1u);  // the message gave its reference back
  dic->release();

  auto* blood = BloodEffect::create();
  blood->addEffect(4, 10);
  blood->addEffect(4, -25);
  blood->addEffect(2, 7);
  EXPECT_EQ(blood->m_effects->count(), 2u);
  EXPECT_EQ(static_cast<engine::Integer*>(blood->m_effects->objectForKey(4))->getValue(), -25);
  blood->release();

  auto* opening = OpeningAnimation::create();
  opening->addName("red");
  opening->addName("blue");
  ASSERT_EQ(opening->m_names->count(), 2u);
  EXPECT_EQ(static_cast<engine::String*>(opening->m_names->objectAtIndex(1))->getString(), "blue");
  opening->release();

  auto* activate = NpcTimeLineActivate::create();
  activate->addTimeLine(38);
  EXPECT_EQ(static_cast<engine::Integer*>(activate->m_timeLines->objectAtIndex(0))->getValue(), 38);
  activate->release();

  auto* attack = NpcAttackedMessage::create();
  attack->attackLivingAdd(3);
  attack->damagesAdd(120);
  attack->isCritsgAdd(1);
  attack->isNPCsAdd(0);
  EXPECT_EQ(attack->m_attackLivings, std::list<int>{3});
  EXPECT_EQ(attack->m_damages, std::list<int>{120});
  EXPECT_EQ(attack->m_isCrits, std::list<int>{1});
  EXPECT_EQ(attack->m_isNPCs, std::list<int>{0});
  attack->release();
  engine::AutoreleasePool::getInstance()->clear();
}

TEST(MessageFamily, TimelineListsWithoutOwning) {
  auto* line = TimeLineMessage::create();
  auto* a = SimpleMessage::create();
  auto* b = BaseMessage::create();
  line->add(a);
  line->add(b);
  line->add(a);
  line->add(nullptr);  // refused: lines never hold an empty entry
  EXPECT_EQ(line->m_MessageList.size(), 3u);

  line->remove(a);  // every entry of it
  EXPECT_EQ(line->m_MessageList, std::list<BaseMessage*>{b});
  auto* stranger = BaseMessage::create();
  line->remove(stranger);
  EXPECT_EQ(line->m_MessageList, std::list<BaseMessage*>{b});

  const unsigned int idA = a->getID();
  const unsigned int idB = b->getID();
  line->release();  // frees the list only
  EXPECT_TRUE(BaseMessage::isAlive(a, idA));
  EXPECT_TRUE(BaseMessage::isAlive(b, idB));
  b->m_MessageType = BaseMessage::DEATH;  // still usable
  a->release();
  b->release();
  stranger->release();
  EXPECT_FALSE(BaseMessage::isAlive(a, idA));
}

TEST(MessageFamily, StampOrderIsStableAndUnstampedComesFirst) {
  std::vector<std::unique_ptr<BaseMessage>> owned;
  std::list<BaseMessage*> list;
  const int stamps[] = {3, 0, -1, 3, 0, -1, 2};
  for (int i = 0; i < 7; ++i) {
    owned.emplace_back(BaseMessage::create());
    owned.back()->m_TimesTamp = stamps[i];
    owned.back()->m_MessageSenderID = i;  // recorded order
    list.push_back(owned.back().get());
  }
  list.sort(zef::logic::MessageCmp);
  std::vector<int> order;
  for (BaseMessage* message : list) order.push_back(message->m_MessageSenderID);
  EXPECT_EQ(order, (std::vector<int>{2, 5, 1, 4, 6, 0, 3}));
}
