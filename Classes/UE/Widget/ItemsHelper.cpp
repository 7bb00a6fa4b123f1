#include "Classes/UE/Widget/ItemsHelper.h"

#include <string>

#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "velmor/BuildSettings.h"

namespace {
// The path pattern after "Items/<category>/<folder>/<name>", or null for no rule.
const char* suffixFor(int category, int variant) {
  switch (category) {
    case 4: case 5: case 9: case 31: case 32: case 34: case 50: case 99:
      return ".png";
    case 21:
      return variant == 4 ? "/1.png" : "/2.png";
    case 23: case 24: case 25: case 26: case 27: case 28: case 29:
      return "/icon_1.png";
    case 30:
      return "/icon.png";
    default:
      return nullptr;
  }
}
}  // namespace

ItemsHelper* ItemsHelper::shareItemsHelper() {
  static ItemsHelper* instance = new ItemsHelper();
  return instance;
}

const char* ItemsHelper::fallbackPicture() { return VELMOR_ITEM_FALLBACK_PICTURE; }

const char* ItemsHelper::getPic_Path(int category, int folder, const char* name, int variant) {
  const char* suffix = suffixFor(category, variant);
  std::string path;
  if (suffix && name) {
    path = "Items/" + std::to_string(category) + "/" + std::to_string(folder) + "/" + name + suffix;
    if (!engine::FileUtils::getInstance()->isFileExist(path)) path.clear();
  }
  if (path.empty()) path = fallbackPicture();
  return engine::String::create(path)->getCString();
}
