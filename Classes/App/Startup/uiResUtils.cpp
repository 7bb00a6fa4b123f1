#include "Classes/App/Startup/uiResUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <tinyxml.h>

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/files/XmlText.h"
#include "engine/log/Log.h"

namespace {
uiResUtils* s_sharedResUtils = nullptr;

// |trunc(scale - 1)|: every scale between 0 and 2 is equally good. Kept in floating point: the
// scale of a small profile for a large window may lie beyond any integer.
float distanceFromOne(float scale) { return std::fabs(std::trunc(scale - 1.0f)); }
}  // namespace

uiResUtils* uiResUtils::sharedResUtils() {
  if (s_sharedResUtils == nullptr) s_sharedResUtils = new uiResUtils();
  return s_sharedResUtils;
}

void uiResUtils::purgeResUtils() {
  delete s_sharedResUtils;
  s_sharedResUtils = nullptr;
}

uiResUtils::uiResUtils() : m_gameConfig(new engine::Dictionary()) {}

uiResUtils::~uiResUtils() {
  if (m_gameConfig) {
    m_gameConfig->removeAllObjects();
    m_gameConfig->release();
  }
}

engine::Dictionary* uiResUtils::getGameConfig() { return m_gameConfig; }

void uiResUtils::setGameConfig(engine::Dictionary* config) {
  if (config == m_gameConfig) return;
  ENGINE_SAFE_RETAIN(config);
  ENGINE_SAFE_RELEASE(m_gameConfig);
  m_gameConfig = config;
}

std::string uiResUtils::getPath(const char* key) {
  if (m_gameConfig == nullptr || key == nullptr) return std::string();
  return m_gameConfig->valueForKey(key)->getString();
}

std::string uiResUtils::getUpdatePath() {
  std::string path = engine::FileUtils::getInstance()->getWritablePath();
  if (!path.empty() && path.back() != '/') path += '/';
  path += "update";
  path += "/";
  return path;
}

void uiResUtils::copyPixeInfo(const PixelInfo& source, PixelInfo& target) {
  target.width = source.width;
  target.height = source.height;
  target.scale = source.scale;
  target.resFolder = source.resFolder;
}

void uiResUtils::adjustPixelPath(float width, float height) {
  m_pixelInfo.scale = -10;
  const float aspect = width / height;
  bool sameAspectFound = false;
  for (const PixelInfo& profile : m_pixelInfos) {
    // A profile without a size gives no scale (a division by zero).
    if (!(profile.width > 0 && profile.height > 0)) {
      engine::log("screen fix: profile (%f, %f) skipped, its size is not positive", profile.width,
                  profile.height);
      continue;
    }
    if (profile.width == width && profile.height == height) {
      copyPixeInfo(profile, m_pixelInfo);
      m_pixelInfo.scale = 1;
      break;
    }
    if (profile.width / profile.height == aspect) {
      const float s = width / profile.width;
      if (distanceFromOne(m_pixelInfo.scale) > distanceFromOne(s) || !sameAspectFound) {
        copyPixeInfo(profile, m_pixelInfo);
        m_pixelInfo.scale = s;
      }
      sameAspectFound = true;
    } else if (!sameAspectFound) {
      const float s = std::min(width / profile.width, height / profile.height);
      if (distanceFromOne(m_pixelInfo.scale) > distanceFromOne(s)) {
        copyPixeInfo(profile, m_pixelInfo);
        m_pixelInfo.scale = s;
      }
    }
  }
  m_pixelInfo.isDesignSize = m_pixelInfo.width == 960 && m_pixelInfo.height == 640;
  engine::log("screen fix: window size(%f, %f), use config:(%f, %f), scale=%f", width, height,
              m_pixelInfo.width, m_pixelInfo.height, m_pixelInfo.scale);
}

void uiResUtils::addSearchPath(const char* path, int position) {
  if (path == nullptr) return;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::vector<std::string> paths = files->getSearchPaths();
  std::string entry;
  if (path[0] != '/') {
    if (paths.empty()) {
      engine::log("addSearchPath: no search path to put %s under", path);
      return;
    }
    entry = paths.back();
    if (entry.empty() || entry.back() != '/') entry += '/';
  }
  entry += path;
  if (entry.empty() || entry.back() != '/') entry += '/';
  if (position < 0 || static_cast<size_t>(position) > paths.size()) {
    engine::log("addSearchPath: position %d is outside 0..%zu", position, paths.size());
    return;
  }
  paths.insert(paths.begin() + position, entry);
  files->setSearchPaths(paths);
  for (const std::string& p : paths) engine::log("searchPaths : %s", p.c_str());
}

void uiResUtils::addSearchPaths() {
  if (m_searchPathsSet) return;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::vector<std::string> paths = files->getSearchPaths();
  paths.insert(paths.begin(), getUpdatePath());
  files->setSearchPaths(paths);
  m_searchPathsSet = true;
}

bool uiResUtils::loadConfig(const char* path) {
  unsigned long size = 0;
  unsigned char* data =
      path ? engine::FileUtils::getInstance()->getFileData(path, "rb", &size) : nullptr;
  const bool read = data != nullptr;
  TiXmlDocument document;
  if (read) {
    engine::parseXmlText(document, data, size);
    delete[] data;
  }
  TiXmlElement* root = document.RootElement();
  if (!read || document.Error() || root == nullptr) {
    engine::log("@@@@@@@@@@@@@@@@@@@@@@@@ Load xml failed");
    return false;
  }
  const std::vector<std::string> excluded{"pixels"};
  parseXmlElement(root, excluded);
  TiXmlElement* pixels = root->FirstChildElement("pixels");
  if (pixels != nullptr) {
    for (TiXmlElement* e = pixels->FirstChildElement(); e; e = e->NextSiblingElement()) {
      PixelInfo info;
      int width = 0;
      int height = 0;
      e->QueryIntAttribute("width", &width);
      e->QueryIntAttribute("height", &height);
      info.width = static_cast<float>(width);
      info.height = static_cast<float>(height);
      const char* res = e->Attribute("res");
      info.resFolder = res ? res : "";
      m_pixelInfos.push_back(info);
    }
  }
  return true;
}

void uiResUtils::parseXmlElement(TiXmlNode* node, const std::vector<std::string>& excluded) {
  if (node == nullptr) return;
  for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    if (TiXmlElement* element = child->ToElement()) {
      m_elementName = element->Value();
      engine::log("node value %s", m_elementName.c_str());
      if (std::find(excluded.begin(), excluded.end(), m_elementName) != excluded.end()) continue;
      for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        m_gameConfig->setObject(engine::String::create(a->Value()), a->Name());
        engine::log("xml attr %s=%s", a->Name(), a->Value());
      }
      parseXmlElement(element, excluded);
    } else if (TiXmlText* text = child->ToText()) {
      m_gameConfig->setObject(engine::String::create(text->Value()), m_elementName);
      engine::log("text value %s", text->Value());
    }
  }
}
