#include "engine/label/BMFontConfiguration.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::map<std::string, BMFontConfiguration*>& cache() {
  static std::map<std::string, BMFontConfiguration*>* c =
      new std::map<std::string, BMFontConfiguration*>();
  return *c;
}

// The fields of one record line: key=value, values bare or in double quotes.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t from) {
  std::map<std::string, std::string> fields;
  size_t i = from;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t keyStart = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key = line.substr(keyStart, i - keyStart);
    if (i >= n || line[i] != '=') continue;
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) end = n;
      value = line.substr(i + 1, end - i - 1);
      i = end < n ? end + 1 : n;
    } else {
      size_t start = i;
      while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
      value = line.substr(start, i - start);
    }
    if (!key.empty()) fields[key] = value;
  }
  return fields;
}

// The integer of a field; fallback when absent or not a number (held within the int range).
long long number(const std::map<std::string, std::string>& fields, const char* key,
                 long long fallback) {
  auto it = fields.find(key);
  if (it == fields.end() || it->second.empty()) return fallback;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(it->second.c_str(), &end, 10);
  if (end == it->second.c_str()) return fallback;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return v;
}

// A glyph metric: the field's integer bounded to +-kMaxMetric; bounded is set when it was beyond.
int metric(const std::map<std::string, std::string>& fields, const char* key, bool& bounded) {
  const long long v = number(fields, key, 0);
  const long long limit = BMFontConfiguration::kMaxMetric;
  if (v > limit || v < -limit) {
    bounded = true;
    return static_cast<int>(v > 0 ? limit : -limit);
  }
  return static_cast<int>(v);
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
  const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
  auto it = cache().find(fullPath);
  if (it != cache().end()) {
    it->second->retain();
    it->second->autorelease();
    return it->second;
  }
  BMFontConfiguration* config = new BMFontConfiguration();
  if (!config->initWithFNTfile(fullPath)) {
    config->release();
    return nullptr;
  }
  cache()[fullPath] = config;  // the cache's reference
  config->retain();
  config->autorelease();
  return config;
}

void BMFontConfiguration::purgeCachedData() {
  std::map<std::string, BMFontConfiguration*> held;
  held.swap(cache());
  for (auto& entry : held) entry.second->release();
}

bool BMFontConfiguration::initWithFNTfile(const std::string& fntFile) {
  FileUtils* files = FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(fntFile);
  const std::string text = files->getStringFromFile(fullPath);
  if (text.empty()) {
    log("BMFontConfiguration: cannot read %s", fullPath.c_str());
    return false;
  }
  const size_t slash = fullPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : fullPath.substr(0, slash + 1);
  if (!initWithString(text, folder)) {
    log("BMFontConfiguration: %s is not a bitmap font description", fullPath.c_str());
    return false;
  }
  return true;
}

bool BMFontConfiguration::initWithString(const std::string& text, const std::string& folder) {
  m_commonHeight = 0;
  m_atlasName.clear();
  m_characterSet.clear();
  m_fontDefs.clear();
  m_kerning.clear();
  bool skipped = false;
  bool bounded = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t space = line.find_first_of(" \t");
    const std::string kind = line.substr(0, space);
    const size_t from = space == std::string::npos ? line.size() : space;
    if (kind == "common") {
      const auto f = fieldsOf(line, from);
      m_commonHeight = metric(f, "lineHeight", bounded);
    } else if (kind == "page") {
      const auto f = fieldsOf(line, from);
      auto file = f.find("file");
      if (number(f, "id", 0) == 0 && file != f.end() && !file->second.empty()) {
        m_atlasName = file->second[0] == '/' ? file->second : folder + file->second;
      }
    } else if (kind == "char") {
      if (m_fontDefs.size() >= kMaxEntries) {
        skipped = true;
        continue;
      }
      const auto f = fieldsOf(line, from);
      const long long id = number(f, "id", -1);
      if (id < 0 || id > 0x10FFFF) continue;
      BMFontDef def;
      def.charID = static_cast<uint32_t>(id);
      def.rect = Rect(static_cast<float>(metric(f, "x", bounded)), static_cast<float>(metric(f, "y", bounded)),
                      static_cast<float>(metric(f, "width", bounded)),
                      static_cast<float>(metric(f, "height", bounded)));
      def.xOffset = metric(f, "xoffset", bounded);
      def.yOffset = metric(f, "yoffset", bounded);
      def.xAdvance = metric(f, "xadvance", bounded);
      m_fontDefs[def.charID] = def;
      m_characterSet.insert(def.charID);
    } else if (kind == "kerning") {
      if (m_kerning.size() >= kMaxEntries) {
        skipped = true;
        continue;
      }
      const auto f = fieldsOf(line, from);
      const long long first = number(f, "first", -1);
      const long long second = number(f, "second", -1);
      if (first < 0 || second < 0 || first > 0xFFFF || second > 0xFFFF) continue;
      m_kerning[kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] =
          metric(f, "amount", bounded);
    }
  }
  if (skipped) log("BMFontConfiguration: more than %zu entries, the rest skipped", kMaxEntries);
  if (bounded) log("BMFontConfiguration: metrics beyond %d bounded to it", kMaxMetric);
  return m_commonHeight > 0 && !m_atlasName.empty();
}

const BMFontDef* BMFontConfiguration::fontDefFor(uint32_t charID) const {
  auto it = m_fontDefs.find(charID);
  return it == m_fontDefs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerningAmount(uint32_t first, uint32_t second) const {
  auto it = m_kerning.find(kerningKey(first, second));
  return it == m_kerning.end() ? 0 : it->second;
}

}  // namespace engine
