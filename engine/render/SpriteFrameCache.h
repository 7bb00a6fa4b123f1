#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// The shared sprite frames by name, filled from property-list atlases:
//
//   "frames" -> name -> { "frame": "{{x,y},{w,h}}", "offset": "{x,y}", "rotated": bool,
//                         "sourceSize": "{w,h}" }
//   "metadata" -> { "textureFileName": picture, relative to the list's folder }
//
// Without "textureFileName" the picture is the list's path with ".png" in place of its
// extension. "offset" defaults to (0, 0), "rotated" to false, "sourceSize" to the frame's size.
// A malformed entry (a "frame" that is missing, not of that shape, of negative size or outside
// the picture; an "offset" or "sourceSize" not of its shape) is logged with the file and skipped,
// and the call returns false; the good entries are added all the same.
//
// The cache retains its frames; a sprite that shows a frame keeps its texture after the frame
// has been dropped.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  // Drops every frame (tests).
  static void purgeSharedSpriteFrameCache();

  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  // Retains the frame under the name (replacing an earlier one).
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // Null when there is no such frame.
  SpriteFrame* spriteFrameByName(const std::string& name) const;

  void removeSpriteFrameByName(const std::string& name);
  // The frames that the list added (by name).
  void removeSpriteFramesFromFile(const std::string& plist);
  // Frames that only the cache holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();
  size_t count() const { return m_frames.size(); }

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();
  bool addFrames(const std::string& plist, const std::string& textureFile, Texture2D* texture);

  std::map<std::string, SpriteFrame*> m_frames;
  // Frame names by list (full path) that added them.
  std::map<std::string, std::vector<std::string>> m_namesByFile;
};

}  // namespace engine
