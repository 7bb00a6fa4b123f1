#include "Classes/Logic/Map/GameTileMap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace zef {
namespace logic {

namespace {

// Debug lines of the walk; they are not written.
void debugLine(const char*, ...) {}

}  // namespace

Map::Map() = default;

Map::~Map() {
  engine::log("psss");
  setMoveEvent(nullptr);
  delete m_foreLayer;
  delete m_deadLayer;
}

Map* Map::create() { return new Map(); }

void Map::setMoveEvent(event::MoveEvent* moveEvent) {
  if (moveEvent == m_moveEvent) return;
  if (m_moveEvent != nullptr) {
    std::vector<Map*>& maps = m_moveEvent->m_maps;
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
  }
  m_moveEvent = moveEvent;
  if (moveEvent != nullptr) moveEvent->m_maps.push_back(this);
}

bool Map::init(std::string foreName, std::string deadName, bool canDig) {
  m_canDig = canDig;
  // A new load replaces whatever an earlier one left.
  delete m_foreLayer;
  delete m_deadLayer;
  m_foreLayer = nullptr;
  m_deadLayer = nullptr;
  m_bounds.setRect(0, 0, 0, 0);
  if (foreName.empty() ||
      !engine::FileUtils::getInstance()->isFileExist(
          engine::FileUtils::getInstance()->fullPathForFilename(foreName))) {
    // A map with a single layer always holds it as the fore layer.
    foreName = deadName;
    deadName.clear();
  }
  if (foreName.empty()) {
    engine::log("Map: no terrain picture to load");
    return false;
  }
  Tile* fore = new Tile();
  if (!fore->init(foreName.c_str(), canDig)) {
    delete fore;
    engine::log("Map: cannot load terrain picture %s", foreName.c_str());
    return false;
  }
  m_foreLayer = fore;
  m_bounds.setRect(0, 0, fore->getWidth(), fore->getHeight());

  if (!deadName.empty()) {
    Tile* dead = new Tile();
    if (!dead->init(deadName.c_str(), false)) {
      delete dead;
      engine::log("Map: cannot load terrain picture %s", deadName.c_str());
      return false;
    }
    m_deadLayer = dead;
    m_bounds.width = std::max(fore->getWidth(), dead->getWidth());
    m_bounds.height = std::max(fore->getHeight(), dead->getHeight());
  }
  return true;
}

bool Map::init(engine::Dictionary* names, bool canDig) {
  if (!names) {
    ENGINE_ASSERT(false, "map isn't null");
    return false;
  }
  return init(names->valueForKey("foreName")->getString(),
              names->valueForKey("deadName")->getString(), canDig);
}

bool Map::canMove(int x, int row) const {
  const int y = m_bounds.height - row;
  if (!isEmpty(x, y)) return false;
  return isOutMap(x, y);
}

bool Map::isRectangleEmpty(Rectangle rect) const {
  if (m_foreLayer && !m_foreLayer->cornersEmpty(rect.x, rect.y, rect.width, rect.height)) {
    return false;
  }
  return m_deadLayer ? m_deadLayer->cornersEmpty(rect.x, rect.y, rect.width, rect.height) : true;
}

bool Map::dig(int x, int y, Tile* brush, Tile* secondBrush) {
  bool diggable = false;
  const int row = m_bounds.height - y;
  if (m_foreLayer && m_foreLayer->getDigable()) {
    m_foreLayer->dig(x, row, brush, secondBrush);
    diggable = true;
  }
  if (m_deadLayer && m_deadLayer->getDigable()) {
    m_deadLayer->dig(x, row, brush, secondBrush);
    diggable = true;
  }
  return diggable;
}

void Map::print() const {
  if (m_foreLayer) m_foreLayer->printfPic();
  engine::log("\n\n\n\n");
  if (m_deadLayer) m_deadLayer->printfPic();
}

int Map::sampleColumns(int first, int last, int y, std::vector<engine::Point>& samples) const {
  int blocked = 0;
  for (int c = first; c <= last; ++c) {
    for (int sy = y + 8; sy >= y - 7; --sy) {
      if (isEmpty(c, sy)) continue;
      if (sy == y + 8) {
        ++blocked;
      } else {
        samples.emplace_back(static_cast<float>(c), static_cast<float>(sy));
      }
      break;
    }
  }
  return blocked;
}

void Map::move(int x, int y, int direction, int maxSteps) {
  event::MoveEvent* receiver = m_moveEvent;
  if (!receiver) return;
  // within these bounds no step of the walk leaves the int range
  if (x < -kWalkLimit || x > kWalkLimit || y < -kWalkLimit || y > kWalkLimit || direction < -kWalkLimit ||
      direction > kWalkLimit) {
    engine::log("Map::move: the start (%d,%d) or the direction %d lies beyond %d; no walk", x, y, direction,
                kWalkLimit);
    return;
  }
  const int top = m_bounds.height;
  int steps = 0;
  int falls = 0;
  bool falling = false;
  for (;;) {
    if (y - 7 > top) {
      // Every sample row lies above the layers: each pass until the window reaches them finds
      // no ground and falls 3 pixels. They are taken at once, in whole numbers (a pass at such a
      // height would round the float average and could stay where it is).
      const int passes = (y - 7 - top + 2) / 3;
      y -= 3 * passes;
      falls += passes;
      steps += passes;
      falling = true;
    }
    m_leftSamples.clear();
    m_rightSamples.clear();
    const int leftBlocked = sampleColumns(x - 8, x - 1, y, m_leftSamples);
    const int rightBlocked = sampleColumns(x, x + 7, y, m_rightSamples);

    float lx = static_cast<float>(x), ly = static_cast<float>(y);
    float rx = static_cast<float>(x), ry = static_cast<float>(y);
    if (!m_leftSamples.empty()) {
      float sx = 0, sy = 0;
      for (const engine::Point& s : m_leftSamples) {
        sx += s.x;
        sy += s.y;
      }
      lx = sx / static_cast<float>(m_leftSamples.size());
      ly = sy / static_cast<float>(m_leftSamples.size());
    }
    if (!m_rightSamples.empty()) {
      float sx = 0, sy = 0;
      for (const engine::Point& s : m_rightSamples) {
        sx += s.x;
        sy += s.y;
      }
      rx = sx / static_cast<float>(m_rightSamples.size());
      ry = sy / static_cast<float>(m_rightSamples.size());
    }
    const float angle = std::atan2(rx - lx, ry - ly) * 180.0f / 3.1415926f - 90.0f;

    const bool noGround = (leftBlocked == 0 && m_leftSamples.empty()) ||
                          (rightBlocked == 0 && m_rightSamples.empty());
    if (noGround) {
      ++falls;
      const int lower = y - 3;
      if (lower < 0) {
        debugLine("falldown x = %d,y = %f,angle = %f", x, static_cast<double>(lower), 0.0);
        receiver->fallDown(x, lower, 0.0f, falls);
        return;
      }
      falling = true;
      ly = ry = static_cast<float>(lower);
    } else if (falling) {
      const int landing = static_cast<int>((ly + ry) / 2);
      debugLine("falldown x = %d,y = %f,angle = %f", x, static_cast<double>(landing),
                static_cast<double>(angle));
      receiver->fallDown(x, landing, angle, falls);
      return;
    }

    if ((leftBlocked > 6 && direction == -1) || (rightBlocked > 6 && direction == 1)) {
      debugLine("move x = %f,y = %f,angle = %f", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(angle));
      receiver->livingMove(x, y, angle, steps);
      return;
    }

    const float nextX = static_cast<float>(x + direction);
    const float nextY = (ly + ry) / 2;
    ++steps;
    if (falling) {
      y = static_cast<int>(nextY);
      continue;
    }
    if (direction == 0) {
      debugLine("falldown x = %d,y = %d,angle = %f", x, y, static_cast<double>(angle));
      receiver->fallDown(x, y, angle, 0);
      return;
    }
    if (steps >= maxSteps) {
      if (maxSteps > 0) {
        receiver->livingMove(static_cast<int>(nextX), static_cast<int>(nextY), angle, maxSteps);
      } else {
        receiver->livingMove(x, y, angle, 0);
      }
      return;
    }
    falls = 0;
    x = static_cast<int>(nextX);
    y = static_cast<int>(nextY);
  }
}

void Map::moveWithMoveEvent(event::MoveEvent* moveEvent, int x, int y, bool right, int steps) {
  setMoveEvent(moveEvent);
  const int width = m_bounds.width;
  if (right) {
    if (width - x - steps > 11) {
      move(x, y, 1, steps);
    } else {
      move(width - 12, y, 1, 0);
    }
  } else {
    if (x - steps < 12) {
      move(12, y, -1, 0);
    } else {
      move(x, y, -1, steps);
    }
  }
}

int Map::wholeNumber(float value) { return engine::LuaEngine::toInteger(value); }

bool Map::walkStart(float x, float y, int& ix, int& iy, const char* who) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    engine::log("Map::%s: the fighter stands at (%f,%f), which is not a point; no walk", who, static_cast<double>(x),
                static_cast<double>(y));
    return false;
  }
  ix = wholeNumber(x);
  iy = wholeNumber(y);
  return true;
}

void Map::walkWithMargins(float x, float y, bool right, int steps) {
  int ix = 0, iy = 0;
  if (!walkStart(x, y, ix, iy, "moveWithAngle")) return;
  const int width = m_bounds.width;
  if (right) {
    if (wholeNumber(static_cast<float>(width) - x - static_cast<float>(steps)) > 11) {
      move(ix, iy, 1, steps);
    } else {
      move(width - 12, iy, 1, 0);
    }
  } else {
    if (wholeNumber(x - static_cast<float>(steps)) < 12) {
      move(12, iy, -1, 0);
    } else {
      move(ix, iy, -1, steps);
    }
  }
}

void Map::mapFallDown(event::MoveEvent* moveEvent, int x, int y, bool unused1, int unused2) {
  (void)unused1;
  (void)unused2;
  setMoveEvent(moveEvent);
  move(x, y, 0, 0);
}

}  // namespace logic
}  // namespace zef
