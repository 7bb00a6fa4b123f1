#pragma once

// The battle message classes under the names the game module registers them with (global
// scope, short names), and the container types of their fields under their script names
// (vector<int>, list<int>, list<BaseMessage*>, list<Point>). Included by the generated glue only.

#include <list>
#include <vector>

#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"

using std::list;
using std::vector;

using zef::logic::MessageCenter;

using zef::logic::message::AddPlayerMessage;
using zef::logic::message::AttackedMessage;
using zef::logic::message::BaseMessage;
using zef::logic::message::BloodEffect;
using zef::logic::message::BombInfoMessage;
using zef::logic::message::BombPointMessage;
using zef::logic::message::BufferGuidelineMessage;
using zef::logic::message::BufferMessageAddBlood;
using zef::logic::message::BufferMessageAttackGain;
using zef::logic::message::BufferMessageAttackRoundAdd;
using zef::logic::message::BufferMessageCloaking;
using zef::logic::message::BufferMessageFrozen;
using zef::logic::message::BufferMessageIce;
using zef::logic::message::CameraMoveInfo;
using zef::logic::message::CreateNPC;
using zef::logic::message::CreateNPCMessage;
using zef::logic::message::FallMessage;
using zef::logic::message::MoveMessage;
using zef::logic::message::NPCAnimationMsg;
using zef::logic::message::NPCFallMessage;
using zef::logic::message::NPCSayMessage;
using zef::logic::message::NPCTimeWaitMessage;
using zef::logic::message::NpcAttackedMessage;
using zef::logic::message::NpcMoveMessage;
using zef::logic::message::NpcTimeLineActivate;
using zef::logic::message::OpeningAnimation;
using zef::logic::message::PVEGameOverMessage;
using zef::logic::message::PVPGameOverMessage;
using zef::logic::message::RemoveEffectMessage;
using zef::logic::message::RemovePlayerMessage;
using zef::logic::message::SayMessage;
using zef::logic::message::ShootMessage;
using zef::logic::message::ShowTwoTeamMessage;
using zef::logic::message::SimpleMessage;
using zef::logic::message::TimeLineMessage;
using zef::logic::message::TokenMessage;
using zef::logic::message::UpdateBoxInfo;
using zef::logic::message::UpdateCopyInfo;
using zef::logic::message::UpdateNPCInfoMsg;
using zef::logic::message::UpdatePlayerInfoMessage;
using zef::logic::message::UsePropsStatusMessage;
