/*
 * Reads property-list atlases into named sprite frames and hands them out by name. The three
 * loading overloads meet in addFrames, which reads the list, settles on a picture, checks each
 * entry against the texture's size and stores the good ones through addSpriteFrame. Two maps work
 * together: one owns a reference to each frame, the other remembers which names a list added, so
 * that the list can be unloaded later. Lists are keyed by resolved full path, both on loading and
 * on removal.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
SpriteFrameCache* g_frames = nullptr;

// The numbers of a text of the form "{a,b}" (count 2) or "{{a,b},{c,d}}" (count 4); false when
// the text is of another shape.
bool parseNumbers(const std::string& text, size_t count, float* out) {
  // The text is matched against this pattern character by character, where 'n' stands for a number
  // and the rest for itself. "{ 3, 4 }" passes for count 2, since blanks may stand before each
  // element.
  const std::string shape = count == 2 ? "{n,n}" : "{{n,n},{n,n}}";
  size_t at = 0, found = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  };
  for (char expected : shape) {
    skipBlanks();
    if (expected == 'n') {
      if (at >= text.size()) return false;
      const char* begin = text.c_str() + at;
      char* end = nullptr;
      const double value = std::strtod(begin, &end);
      // strtod also accepts words such as "nan" and "inf". A NaN would slip through the range
      // checks in addFrames, because each comparison with it is false.
      if (end == begin || !std::isfinite(value)) return false;
      out[found++] = static_cast<float>(value);
      at += static_cast<size_t>(end - begin);
    } else {
      if (at >= text.size() || text[at] != expected) return false;
      ++at;
    }
  }
  skipBlanks();
  // Text left over after the last brace makes the whole string fail. Numbers may have been written
  // to out by then, so callers must not use it after false.
  return at == text.size() && found == count;
}

// Keeps the slash, so that a file name can be appended directly: "atlas/hero.plist" gives
// "atlas/", and "hero.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "v1.2/hero" becomes "v1.2/hero.png", while
  // "v1.2/hero.plist" has its extension replaced.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
  return path.substr(0, dot) + ".png";
}

// Null both for a missing key and for a value of another type, so callers need one check for the
// two cases.
const String* stringIn(const Dictionary* dictionary, const std::string& key) {
  return dynamic_cast<const String*>(dictionary->objectForKey(key));
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  if (!g_frames) g_frames = new SpriteFrameCache();
  return g_frames;
}

// Pointers obtained from getInstance before this call dangle afterwards; the next getInstance
// builds an empty cache.
void SpriteFrameCache::purgeSharedSpriteFrameCache() {
  delete g_frames;
  g_frames = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return addFrames(plist, std::string(), nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
  if (textureFile.empty()) return addFrames(plist, std::string(), nullptr);
  return addFrames(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  // addFrames takes a null texture as a request to find the picture itself, so a null from the
  // caller has to be stopped here.
  if (!texture) {
    log("SpriteFrameCache: %s: no texture given", plist.c_str());
    return false;
  }
  return addFrames(plist, std::string(), texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string& textureFile,
                                 Texture2D* texture) {
  FileUtils* files = FileUtils::getInstance();
  const std::string fullPlist = files->fullPathForFilename(plist);
  Dictionary* root = Dictionary::createWithContentsOfFile(fullPlist);
  if (!root) {
    log("SpriteFrameCache: cannot read the frame list %s", fullPlist.c_str());
    return false;
  }
  // Keeps the list and the nested dictionaries read from it alive for the whole call; each return
  // below has to release it.
  root->retain();
  Dictionary* frames = dynamic_cast<Dictionary*>(root->objectForKey("frames"));
  if (!frames) {
    log("SpriteFrameCache: %s has no \"frames\" dictionary", fullPlist.c_str());
    root->release();
    return false;
  }
  // The picture is chosen in this order: the given texture, the given file name,
  // "textureFileName", then the list's own name with ".png".
  if (!texture) {
    std::string picture = textureFile;
    if (picture.empty()) {
      if (Dictionary* metadata = dynamic_cast<Dictionary*>(root->objectForKey("metadata"))) {
        if (const String* name = stringIn(metadata, "textureFileName")) {
          if (!name->getString().empty()) {
            picture = name->getString();
            // A relative name is joined to the folder of the path as the caller gave it:
            // "atlas/hero.plist" naming "hero.png" loads "atlas/hero.png". A name that starts with
            // a slash is taken as it is.
            if (picture[0] != '/') picture = folderOf(plist) + picture;
          }
        }
      }
    }
    if (picture.empty()) picture = withPngExtension(plist);
    texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) {
      log("SpriteFrameCache: %s: the picture %s is missing", fullPlist.c_str(), picture.c_str());
      root->release();
      return false;
    }
  }
  // Held across the loop, in which replaced frames are released, and given back after the last
  // frame is made.
  texture->retain();
  const float scale = Director::getInstance()->getContentScaleFactor();
  // Frame rectangles are compared in points, so the pixel size is divided by the scale: 2048
  // pixels at scale 2 allow coordinates up to 1024.
  const float textureWidth = texture->getPixelsWide() / scale;
  const float textureHeight = texture->getPixelsHigh() / scale;
  // A std::map reference stays valid while the loop runs. Loading a list again appends its names
  // again, and removal passes over the repeats.
  std::vector<std::string>& names = m_namesByFile[fullPlist];
  bool allGood = true;
  frames->forEach([&](const DictionaryKey& key, Ref* object) {
    const std::string& name = key.strKey;
    // Returning bad(...) leaves only the lambda for this entry; the remaining entries are still
    // visited.
    auto bad = [&](const char* why) {
      log("SpriteFrameCache: %s: frame \"%s\" skipped (%s)", fullPlist.c_str(), name.c_str(), why);
      allGood = false;
    };
    Dictionary* entry = dynamic_cast<Dictionary*>(object);
    if (!entry) return bad("not a dictionary");
    const String* frameText = stringIn(entry, "frame");
    float r[4];
    if (!frameText || !parseNumbers(frameText->getString(), 4, r)) return bad("bad \"frame\"");
    if (r[2] < 0 || r[3] < 0 || r[0] < 0 || r[1] < 0) return bad("negative \"frame\"");
    const bool rotated = entry->objectForKey("rotated") && entry->valueForKey("rotated")->boolValue();
    // A rotated frame lies on its side in the picture, with its listed width running down.
    // "{{10,20},{30,50}}" then covers 50 across and 30 down, ending at 60 and 50.
    const float extentX = rotated ? r[3] : r[2];
    const float extentY = rotated ? r[2] : r[3];
    if (r[0] + extentX > textureWidth || r[1] + extentY > textureHeight) {
      return bad("\"frame\" outside the picture");
    }
    float offset[2] = {0, 0};
    if (const Ref* o = entry->objectForKey("offset")) {
      const String* text = dynamic_cast<const String*>(o);
      if (!text || !parseNumbers(text->getString(), 2, offset)) return bad("bad \"offset\"");
    }
    float source[2] = {r[2], r[3]};
    if (const Ref* s = entry->objectForKey("sourceSize")) {
      const String* text = dynamic_cast<const String*>(s);
      if (!text || !parseNumbers(text->getString(), 2, source) || source[0] < 0 || source[1] < 0) {
        return bad("bad \"sourceSize\"");
      }
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(r[0], r[1], r[2], r[3]),
                                                        rotated, Point(offset[0], offset[1]),
                                                        Size(source[0], source[1]));
    // Reached only when all checks have passed, so a skipped entry neither replaces an existing
    // frame nor enters the list's names.
    addSpriteFrame(frame, name);
    names.push_back(name);
  });
  texture->release();
  root->release();
  return allGood;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  // Retained before the old frame is released: if the same frame is added again under its name,
  // releasing first could destroy it.
  frame->retain();
  auto it = m_frames.find(name);
  if (it != m_frames.end()) {
    it->second->release();
    it->second = frame;
  } else {
    m_frames[name] = frame;
  }
}

// The pointer is borrowed. A caller that keeps it beyond a removal from the cache has to retain
// it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = m_frames.find(name);
  if (it == m_frames.end()) return;
  SpriteFrame* frame = it->second;
  // The entry leaves the map before the release, so the map does not hold a pointer to a destroyed
  // frame.
  m_frames.erase(it);
  frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto it = m_namesByFile.find(FileUtils::getInstance()->fullPathForFilename(plist));
  if (it == m_namesByFile.end()) return;
  std::vector<std::string> names;
  // The names are moved out and the record erased first; the loop then works on its own copy.
  // Names already gone from the cache are ignored.
  names.swap(it->second);
  m_namesByFile.erase(it);
  for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    // A count of 1 is the cache's own reference. Erasing returns the next iterator, which keeps
    // the walk valid.
    if (it->second->retainCount() == 1) {
      SpriteFrame* frame = it->second;
      it = m_frames.erase(it);
      frame->release();
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  std::map<std::string, SpriteFrame*> frames;
  // The map is emptied before the first release, so anything that runs while a frame is destroyed
  // sees an empty cache.
  frames.swap(m_frames);
  m_namesByFile.clear();
  for (auto& entry : frames) entry.second->release();
}

}  // namespace engine
