#pragma once

#include "engine/base/Ref.h"

namespace zef {
namespace ue {

// The player of one shell's flight messages within a replayed shot. Only what the layer's pool
// needs is here so far (the replay itself comes with the shot timeline player).
class BulletThread : public engine::Ref {
 public:
  static BulletThread* create(int bulletId);

  int getBulletID() const { return m_BulletID; }
  void setBulletID(int id) { m_BulletID = id; }

 private:
  int m_BulletID = 0;
};

}  // namespace ue
}  // namespace zef
