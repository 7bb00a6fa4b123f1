#pragma once

namespace zef {

class Living;

// What decides a computer fighter's turn.
class AIBrain {
 public:
  virtual ~AIBrain() = default;
  // Decides, records and submits the whole turn against the target.
  virtual void thinking(Living* target) = 0;
};

}  // namespace zef
