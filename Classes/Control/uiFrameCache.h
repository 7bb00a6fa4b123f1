#pragma once

#include <list>
#include <map>
#include <string>

class TiXmlElement;

namespace engine {
class SpriteFrame;
class SpriteFrameCache;
}  // namespace engine

// One entry of the frame table: the name the frame leaves the engine's cache under, and how
// many loads hold it.
struct ResInfo {
  std::string releaseName;
  int count = 0;
};

// One load of a screen resource: type 1 = a single image as one frame (key: the frame name),
// 0 = a frame sheet (key: the sheet file).
struct SceneResInfo {
  int type = 0;
  std::string key;
};

// Reference counts over the engine's sprite-frame cache: which frames and sheets each screen
// resource loaded, so that a resource's frames can be released together and a frame shared by
// two resources stays until both let it go.
class uiFrameCache {
 public:
  uiFrameCache() = default;
  ~uiFrameCache();

  engine::SpriteFrame* spriteFrameByName(const std::string& name) const;

  // Loads and records the images listed under the element's "symbols" child: each child has
  // "type" (1 = image, else sheet), "name" and "file". Always true.
  bool load(const std::string& resource, const TiXmlElement* element);
  // An image as one frame under the name; nothing when the image does not load.
  void addFrame(const std::string& name, const std::string& file);
  // Every frame of a sheet (property list).
  void addFramesWithFile(const std::string& sheet);
  // One reference less; the last one removes the frame from the engine's cache.
  void releaseFrame(const std::string& name);
  void releaseFrameWithFile(const std::string& sheet);
  // Purges unused textures, then releases what the resource loaded; false when nothing was
  // recorded under the name.
  bool unLoad(const std::string& resource);

  // Reference count of a frame (0 when unknown), for tests and diagnostics.
  int frameCount(const std::string& name) const;

 private:
  std::map<std::string, ResInfo> m_frames;
  std::map<std::string, std::list<SceneResInfo>> m_resources;
};
