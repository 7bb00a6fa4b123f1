#pragma once

namespace zef {
namespace logic {

// The map registry handed to the games at set-up; it holds nothing.
class MapManager {
 public:
  static MapManager* sharedMapManager();

 private:
  MapManager() = default;
  MapManager(const MapManager&) = delete;
  MapManager& operator=(const MapManager&) = delete;
};

}  // namespace logic
}  // namespace zef
