#pragma once

// Every battle message class.
#include "Classes/Logic/Message/AttackMessages.h"
#include "Classes/Logic/Message/BaseMessage.h"
#include "Classes/Logic/Message/BombMessages.h"
#include "Classes/Logic/Message/BufferMessages.h"
#include "Classes/Logic/Message/MoveMessages.h"
#include "Classes/Logic/Message/NpcMessages.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Message/SpeechMessages.h"
#include "Classes/Logic/Message/StageMessages.h"
#include "Classes/Logic/Message/TimeLineMessage.h"
