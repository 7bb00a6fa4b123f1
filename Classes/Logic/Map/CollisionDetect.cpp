#include "Classes/Logic/Map/CollisionDetect.h"

#include <cmath>
#include <cstring>

#include "engine/log/Log.h"

namespace zef {
namespace logic {

CollisionDetect::CollisionDetect() = default;
CollisionDetect::~CollisionDetect() = default;

bool CollisionDetect::init(const char* folder) {
  m_mapData.reset(new MapData());
  return m_mapData->init(folder);
}

bool CollisionDetect::isInMap(const engine::Point& point) const {
  if (!m_mapData) return false;
  return point.x >= 0 && point.x < m_mapData->getMapWidth() && point.y >= 0 &&
         point.y < m_mapData->getMapHeight();
}

bool CollisionDetect::isEmpty(const engine::Point& point) const {
  if (!m_mapData) return true;
  return m_mapData->getPointValue(static_cast<int>(point.x), static_cast<int>(point.y)) != 1;
}

void CollisionDetect::digMap(const engine::Point& point, const char* brushFile) {
  if (!m_mapData) return;
  m_mapData->digMap(static_cast<int>(point.x), static_cast<int>(point.y), brushFile);
}

int CollisionDetect::bombMoveResult(float x, float y) const {
  const int width = m_mapData ? m_mapData->getMapWidth() : 0;
  const int height = m_mapData ? m_mapData->getMapHeight() : 0;
  if (x > width || x < 0 || y < 0) return 1;
  if (y > height) return 0;
  return isEmpty(engine::Point(x, y)) ? 0 : 2;
}

int CollisionDetect::sampleColumns(int first, int last, int y, int* count, float* sumX,
                                   float* sumY) const {
  int blocked = 0;
  for (int c = first; c <= last; ++c) {
    for (int sy = y + 10; sy >= y - 9; --sy) {
      if (m_mapData->getPointValue(c, sy) != 1) continue;
      if (sy == y + 10) {
        ++blocked;
      } else {
        ++*count;
        *sumX += static_cast<float>(c);
        *sumY += static_cast<float>(sy);
      }
      break;
    }
  }
  return blocked;
}

CollisionDetect::WalkStep CollisionDetect::walkStep(int x, int y, int direction) const {
  WalkStep result;
  if (!m_mapData) return result;
  int falls = 0;
  bool falling = false;
  for (;;) {
    int leftCount = 0, rightCount = 0;
    float lsx = 0, lsy = 0, rsx = 0, rsy = 0;
    const int leftBlocked = sampleColumns(x - 16, x - 1, y, &leftCount, &lsx, &lsy);
    const int rightBlocked = sampleColumns(x, x + 15, y, &rightCount, &rsx, &rsy);
    const float lx = leftCount ? lsx / static_cast<float>(leftCount) : static_cast<float>(x);
    const float ly = leftCount ? lsy / static_cast<float>(leftCount) : static_cast<float>(y);
    const float rx = rightCount ? rsx / static_cast<float>(rightCount) : static_cast<float>(x);
    const float ry = rightCount ? rsy / static_cast<float>(rightCount) : static_cast<float>(y);
    const float angle = std::atan2(rx - lx, ry - ly) * 180.0f / 3.1415926f - 90.0f;
    engine::log("Collision----|%d  %d", leftCount, rightCount);
    engine::log("Collision----|%f   %f    %f    %f", static_cast<double>(lx),
                static_cast<double>(ly), static_cast<double>(rx), static_cast<double>(ry));
    engine::log("Collision----|%f", static_cast<double>(angle));

    if ((leftBlocked == 0 && leftCount == 0) || (rightBlocked == 0 && rightCount == 0)) {
      ++falls;
      y -= 3;
      if (y < 0) {
        // Fell out of the bottom of the map: no ground will come.
        result.kind = WalkStep::FALL;
        result.x = x;
        result.y = y;
        result.angle = 0.0f;
        result.fallCount = falls;
        return result;
      }
      falling = true;
      continue;
    }
    const int mean = static_cast<int>((ly + ry) / 2);
    if (falling) {
      result.kind = WalkStep::FALL;
      result.x = x;
      result.y = mean;
      result.angle = angle;
      result.fallCount = falls;
      return result;
    }
    if ((leftBlocked > 14 && direction == -1) || (rightBlocked > 14 && direction == 1)) {
      return result;
    }
    result.kind = WalkStep::MOVE;
    result.x = x + direction;
    result.y = mean;
    result.angle = angle;
    return result;
  }
}

char* split(char* text, const char* delimiters) { return std::strtok(text, delimiters); }

}  // namespace logic
}  // namespace zef
