#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/base/Point.h"
#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

// The picture of a battle's destructible terrain, held in a render texture, with craters and
// masks drawn into it by blending on the GPU (nothing is read back). Points are in the
// picture's own pixels, origin at its lower left corner. Main (rendering) thread only.
class MapHandle : public engine::Node {
 public:
  // Null (logged) when the picture cannot be loaded.
  static MapHandle* create(const std::string& path);
  // Copies the picture into the terrain texture; the node itself is not initialised.
  explicit MapHandle(const std::string& path);
  ~MapHandle() override;
  // The node's initialisation; false when the terrain could not be made.
  bool init() override;

  // The terrain sprite: the terrain texture, flipped vertically.
  engine::Sprite* getForeMap() const { return m_foreMap; }
  engine::RenderTexture* getForeTexture() const { return m_foreTexture; }
  const std::string& getPath() const { return m_path; }

  // A crater centred on the point: the hole's shape erased, then the rim painted over the
  // terrain that is left. A picture that cannot be loaded skips its step (logged).
  void digHole(const std::string& holePath, const std::string& rimPath, const engine::Point& point);
  void digHole(engine::Sprite* hole, engine::Sprite* rim, const engine::Point& point);
  // Paints the picture centred on the point where terrain exists.
  void placeMask(const std::string& path, const engine::Point& point);
  void placeMask(engine::Sprite* picture, const engine::Point& point);

  // The brush cut to the terrain's alpha around the point, as a new autoreleased sprite; null
  // for a null terrain or brush, or a brush of zero size (logged).
  engine::Sprite* createMask(engine::Sprite* brush, engine::Sprite* terrain, const engine::Point& point);
  // Erases the mask's shape from the terrain texture (the terrain argument is not used).
  void maskFore(engine::Sprite* terrain, engine::Sprite* mask, const engine::Point& point);
  // Lays the mask over the terrain texture (the terrain argument is not used).
  void maskForeBorder(engine::Sprite* terrain, engine::Sprite* mask, const engine::Point& point);

 private:
  void drawIntoTerrain(engine::Sprite* mask, const engine::Point& point, unsigned int src, unsigned int dst);
  static engine::Sprite* loadPicture(const std::string& path, const char* role);
  // Draws the brush cut to the terrain into the scratch texture; false for a null brush or
  // terrain, or a brush of zero size (logged).
  static bool drawMask(engine::RenderTexture* scratch, engine::Sprite* brush, engine::Sprite* terrain,
                       const engine::Point& point);
  // The mask of a dig or placement, drawn into a scratch texture of the brush's size that the
  // handle keeps for the next crater (null when there is nothing to draw).
  engine::Sprite* keptMask(engine::Sprite* brush, const engine::Point& point);
  static bool brushSize(engine::Sprite* brush, int& w, int& h);

  engine::RenderTexture* m_foreTexture = nullptr;  // retained
  std::string m_path;
  engine::Sprite* m_foreMap = nullptr;  // retained
  // Scratch textures by size (retained), a few at most.
  std::map<std::pair<int, int>, engine::RenderTexture*> m_scratch;
};
