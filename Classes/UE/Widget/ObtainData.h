#pragma once

#include <string>

#include "engine/base/Ref.h"

// One obtained item: its name, its picture file and how many were received. A new record is
// autoreleased at once; whoever keeps it retains it (an engine array does).
class ObtainData : public engine::Ref {
 public:
  ObtainData() { autorelease(); }

  std::string name;
  std::string picturePath;
  int count = 0;
};
