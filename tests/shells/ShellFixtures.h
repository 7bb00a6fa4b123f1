#pragma once

// Terrain, fighters and a plain shell for the shell tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "TerrainPictures.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

namespace shelltest {

// Map-space picture: solid(x, y) for 0 <= x < width and 1 <= y <= height (row = height - y).
inline terrain_test::Picture terrainPicture(int width, int height, const std::function<bool(int, int)>& solid) {
  terrain_test::Picture p(width, height, true);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (solid(x, height - row)) p.set(x, row, 90, 60, 30, 255);
    }
  }
  return p;
}

// A fighter with the fighter kinds' own operations doing nothing; walks and falls it is told of
// are kept.
class Fighter : public zef::Living {
 public:
  Fighter(int id, float px, float py) {
    setId(id);
    setXY(px, py);
  }
  void move(int mx, int my, float angle, int moveStep) {
    moves.push_back({mx, my, angle, moveStep});
    setXY(static_cast<float>(mx), static_cast<float>(my));
  }
  void fallDown(int fx, int fy, float angle, int fallCount) override {
    falls.push_back({fx, fy, angle, fallCount});
    setXY(static_cast<float>(fx), static_cast<float>(fy));
  }
  void attack() {}
  void moveToRight(bool, int) {}
  void collideObjects(engine::Array*) {}
  void fire(float, float, int, int) {}
  void pass() {}
  bool takeDamage(int) { return false; }
  void turnBegin() {}
  void UpdatePlayerInfo() {}

  struct Report {
    int x, y;
    float angle;
    int count;
  };
  std::vector<Report> moves;
  std::vector<Report> falls;
};

// A shell whose flight ends are counted.
class PlainShell : public zef::BombObject {
 public:
  void bomb(engine::Array* fighters) override {
    ++bombs;
    lastFighters = fighters != nullptr ? static_cast<int>(fighters->count()) : -1;
  }
  void outSide() override { ++outsides; }
  int bombs = 0;
  int outsides = 0;
  int lastFighters = -2;
};

// A test with a fresh picture folder; maps made here are released at the end.
class TerrainTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = terrain_test::makeTempFolder();
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    for (zef::logic::Map* map : m_maps) map->release();
    engine::setLogToStderr(true);
    terrain_test::removeTree(m_folder);
  }
  std::string writePicture(const std::string& name, const terrain_test::Picture& picture) {
    const std::string path = m_folder + "/" + name;
    terrain_test::writeFile(path, terrain_test::encodePng(picture));
    return path;
  }
  zef::logic::Map* loadMap(int width, int height, const std::function<bool(int, int)>& solid) {
    const std::string path = writePicture("fore" + std::to_string(m_maps.size()) + ".png",
                                          terrainPicture(width, height, solid));
    zef::logic::Map* map = zef::logic::Map::create();
    m_maps.push_back(map);
    EXPECT_TRUE(map->init(path, "", true));
    return map;
  }
  // width x height, ground up to y = groundY.
  zef::logic::Map* flatMap(int width, int height, int groundY) {
    return loadMap(width, height, [groundY](int, int y) { return y <= groundY; });
  }

  std::string m_folder;
  std::vector<zef::logic::Map*> m_maps;
};

}  // namespace shelltest
