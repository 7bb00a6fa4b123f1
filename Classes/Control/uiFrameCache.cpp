/*
 * Counts how many loads hold each sprite frame and remembers per resource what was loaded. load
 * turns the entries under "symbols" into addFrame or addFramesWithFile calls and records a key for
 * each; unLoad walks those records and gives the frames back through releaseFrame. A sheet has no
 * count of its own: its frames are counted one by one, under the names read from the sheet file.
 */
#include "Classes/Control/uiFrameCache.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/base/Dictionary.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

// The keys of a sheet's "frames" dictionary; empty when the sheet cannot be read.
std::vector<std::string> sheetFrameNames(const std::string& sheet) {
  // Loading and releasing a sheet both read its names here, so the file must list the same frames
  // both times, or the counts no longer match.
  std::string path = engine::FileUtils::getInstance()->fullPathForFilename(sheet);
  engine::Dictionary* plist = engine::Dictionary::createWithContentsOfFile(path);
  if (!plist) return {};
  auto* frames = dynamic_cast<engine::Dictionary*>(plist->objectForKey(std::string("frames")));
  return frames ? frames->stringKeys() : std::vector<std::string>{};
}

}  // namespace

uiFrameCache::~uiFrameCache() { engine::log("delete uiFrameCache"); }

engine::SpriteFrame* uiFrameCache::spriteFrameByName(const std::string& name) const {
  return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
}

bool uiFrameCache::load(const std::string& resource, const TiXmlElement* element) {
  if (!element) return true;
  const TiXmlElement* symbols = element->FirstChildElement("symbols");
  if (!symbols) return true;
  for (const TiXmlElement* item = symbols->FirstChildElement(); item;
       item = item->NextSiblingElement()) {
    // Stays 0, a sheet, when the attribute is missing or not a number.
    int type = 0;
    item->QueryIntAttribute("type", &type);
    const char* name = item->Attribute("name");
    const char* file = item->Attribute("file");
    engine::log("------>uiFrameCache:: load resource: %s, %s", name ? name : "", file ? file : "");
    std::string path = file ? file : "";
    // Paths may be written with backslashes: ui\a.plist becomes ui/a.plist. The changed path is
    // also the sheet's key, so that unLoad opens the same file.
    std::replace(path.begin(), path.end(), '\\', '/');
    SceneResInfo info;
    info.type = type;
    if (type == 1) {
      info.key = name ? name : "";
      addFrame(info.key, path);
    } else {
      info.key = path;
      addFramesWithFile(path);
    }
    // Loading the same resource twice appends a second set of records, which matches the counts
    // having been raised twice.
    m_resources[resource].push_back(info);
  }
  return true;
}

void uiFrameCache::addFrame(const std::string& name, const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  if (!texture) return;
  engine::Rect rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, rect), name);
  auto found = m_frames.find(name);
  if (found == m_frames.end()) {
    m_frames[name] = ResInfo{name, 1};
  } else {
    ++found->second.count;
  }
}

void uiFrameCache::addFramesWithFile(const std::string& sheet) {
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  for (const std::string& key : sheetFrameNames(sheet)) {
    auto found = m_frames.find(key);
    if (found == m_frames.end()) {
      m_frames[key] = ResInfo{key, 1};
    } else {
      ++found->second.count;
    }
  }
}

void uiFrameCache::releaseFrame(const std::string& name) {
  auto found = m_frames.find(name);
  if (found == m_frames.end()) return;
  // Holds the count before the decrement: with two holders the first release sees 2 and keeps the
  // frame, the second sees 1 and removes it. The entry stays in the table at 0, so the next load
  // brings it back to 1.
  int before = found->second.count--;
  if (before == 1) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(found->second.releaseName);
  }
}

void uiFrameCache::releaseFrameWithFile(const std::string& sheet) {
  for (const std::string& key : sheetFrameNames(sheet)) releaseFrame(key);
}

bool uiFrameCache::unLoad(const std::string& resource) {
  engine::log("------>uiFrameCache:: unLoad resource:%s", resource.c_str());
  engine::TextureCache::getInstance()->removeUnusedTextures();
  auto found = m_resources.find(resource);
  if (found == m_resources.end()) return false;
  for (const SceneResInfo& info : found->second) {
    if (info.type != 0) {
      releaseFrame(info.key);
    } else {
      releaseFrameWithFile(info.key);
    }
  }
  // With the records gone, a second unLoad of the same name returns false instead of releasing the
  // frames twice.
  m_resources.erase(found);
  return true;
}

int uiFrameCache::frameCount(const std::string& name) const {
  auto found = m_frames.find(name);
  return found == m_frames.end() ? 0 : found->second.count;
}
