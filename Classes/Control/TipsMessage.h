#pragma once

#include <string>

#include "engine/base/Ref.h"

// Answer of a message box: the box as sender, 0 for confirm or acknowledge, 1 for cancel.
using SEL_TipsAnswer = void (engine::Ref::*)(engine::Ref* sender, int answer);
#define tips_answer_selector(_SELECTOR) static_cast<SEL_TipsAnswer>(&_SELECTOR)

// One pending message of a message box.
struct TipsMessage {
  std::string text;
  bool twoButtons = false;
  engine::Ref* target = nullptr;  // not retained; none = no callback
  SEL_TipsAnswer answer = nullptr;
};
