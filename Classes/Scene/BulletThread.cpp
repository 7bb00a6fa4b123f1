#include "Classes/Scene/BulletThread.h"

namespace zef {
namespace ue {

BulletThread* BulletThread::create(int bulletId) {
  auto* player = new BulletThread();
  player->m_BulletID = bulletId;
  player->autorelease();
  return player;
}

}  // namespace ue
}  // namespace zef
