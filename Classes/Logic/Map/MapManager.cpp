#include "Classes/Logic/Map/MapManager.h"

namespace zef {
namespace logic {

MapManager* MapManager::sharedMapManager() {
  static MapManager* instance = new MapManager();
  return instance;
}

}  // namespace logic
}  // namespace zef
