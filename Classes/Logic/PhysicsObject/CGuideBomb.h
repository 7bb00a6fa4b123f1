#pragma once

#include <vector>

#include "Classes/Logic/PhysicsObject/SimpleBomb.h"

namespace zef {

// The guided shell: it flies like an ordinary shell until a target comes within a 300 x 300
// square around it; from then on it ignores wind, gravity and air and flies straight at the
// point where that target stood, reaching it in 20 steps unless something is hit before. After
// guidance starts, one position in five is recorded. Its explosion and its leaving the map are
// the ordinary shell's (an explosion ignores the bomb point; the fighters always come from
// "game.getLivingList").
class CGuideBomb : public SimpleBomb {
 public:
  CGuideBomb();
  ~CGuideBomb() override;

  void startMoving() override;

  // The candidate targets, filled by the creator before the flight (ordered by fighter id,
  // smallest first); the list does not own them.
  void addTarget(Living* target);
  void clearTargets() { m_targets.clear(); }
  const std::vector<Living*>& getTargets() const { return m_targets; }

  // Half the side of the seek square.
  static constexpr int kSeekHalf = 150;

 private:
  std::vector<Living*> m_targets;  // not owned
};

}  // namespace zef
