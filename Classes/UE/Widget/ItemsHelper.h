#pragma once

#include "engine/base/Ref.h"

// Item picture paths under "Items/" by item category. One instance per process.
class ItemsHelper : public engine::Ref {
 public:
  static ItemsHelper* shareItemsHelper();

  // The picture of an item: the category's path made from (category, folder, name), or the
  // fallback picture (a build setting) when the category has no rule, the name is null or the
  // file does not exist. The text lives in an autoreleased engine string (until the pool
  // drains at the end of the frame).
  const char* getPic_Path(int category, int folder, const char* name, int variant);

  static const char* fallbackPicture();
};
