#pragma once

// The battle message classes, the message center and the recorder under the names the game
// module registers them with: messages and the center at global scope by their short names.
// Included by the generated glue only.

#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"

using zef::logic::MessageCenter;
using zef::logic::message::AttackedMessage;
using zef::logic::message::BaseMessage;
using zef::logic::message::BombInfoMessage;
using zef::logic::message::BombPointMessage;
using zef::logic::message::FallMessage;
using zef::logic::message::MoveMessage;
using zef::logic::message::NPCSayMessage;
using zef::logic::message::NPCTimeWaitMessage;
using zef::logic::message::NpcMoveMessage;
using zef::logic::message::PVEGameOverMessage;
using zef::logic::message::PVPGameOverMessage;
using zef::logic::message::SimpleMessage;
using zef::logic::message::TimeLineMessage;
using zef::logic::message::TokenMessage;
using zef::logic::message::UpdatePlayerInfoMessage;
using zef::logic::message::UsePropsStatusMessage;
