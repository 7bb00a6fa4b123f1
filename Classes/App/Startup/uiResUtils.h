#pragma once

#include <string>
#include <vector>

namespace engine {
class Dictionary;
}
class TiXmlNode;

// One screen-resolution profile.
struct PixelInfo {
  bool isDesignSize = false;  // on the chosen profile: exactly 960 x 640
  float width = 0;
  float height = 0;
  float scale = 0;  // on the chosen profile: the scale that selected it (-10: none)
  std::string resFolder;
};

// Where the game's files live: the writable update folder (searched before the packaged files),
// further search paths for the scripts, the game configuration values and the resolution
// profiles with the one chosen for the window. Singleton, main thread only.
class uiResUtils {
 public:
  static uiResUtils* sharedResUtils();
  static void purgeResUtils();

  virtual engine::Dictionary* getGameConfig();
  // Takes the dictionary over (retains it) and releases the previous one.
  virtual void setGameConfig(engine::Dictionary* config);

  // The text stored under the key in the game configuration; empty when absent.
  std::string getPath(const char* key);

  // The writable path with "/" ensured, then "update/".
  std::string getUpdatePath();

  // Chooses the profile for a window of width x height and logs the choice.
  void adjustPixelPath(float width, float height);
  PixelInfo getPixelInfo() const { return m_pixelInfo; }
  // Width, height, scale and resource folder (not the design size flag).
  static void copyPixeInfo(const PixelInfo& source, PixelInfo& target);

  // Inserts one search path at the position (0 = first). A relative path is taken under the
  // last current search path. Logs the new list, one "searchPaths : %s" per entry.
  void addSearchPath(const char* path, int position);
  // Puts the update folder in front of the search paths, once.
  void addSearchPaths();

  // Reads the XML configuration: attributes and texts into the game configuration, the
  // children of "pixels" as profiles. False when the XML does not parse.
  bool loadConfig(const char* path);
  void parseXmlElement(TiXmlNode* node, const std::vector<std::string>& excluded);

  const std::vector<PixelInfo>& getPixelInfos() const { return m_pixelInfos; }

 protected:
  uiResUtils();
  virtual ~uiResUtils();

 private:
  PixelInfo m_pixelInfo;
  std::vector<PixelInfo> m_pixelInfos;
  std::string m_elementName;
  bool m_searchPathsSet = false;
  engine::Dictionary* m_gameConfig = nullptr;
};
