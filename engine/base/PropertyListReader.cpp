// Reads XML property lists (dict, array, string, integer, real, true, false) into engine
// containers for Dictionary::createWithContentsOfFile.
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/files/XmlText.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

const char* textOf(const TiXmlElement* element) {
  const char* text = element->GetText();
  return text ? text : "";
}

Ref* readValue(const TiXmlElement* element, const std::string& path);

Dictionary* readDict(const TiXmlElement* element, const std::string& path) {
  auto* dictionary = new Dictionary();
  const TiXmlElement* child = element->FirstChildElement();
  while (child) {
    if (std::strcmp(child->Value(), "key") != 0) {
      log("Dictionary: %s: <%s> where a <key> was expected; skipped", path.c_str(),
          child->Value());
      child = child->NextSiblingElement();
      continue;
    }
    std::string key = textOf(child);
    const TiXmlElement* valueElement = child->NextSiblingElement();
    if (!valueElement) {
      log("Dictionary: %s: key \"%s\" has no value", path.c_str(), key.c_str());
      break;
    }
    if (Ref* value = readValue(valueElement, path)) {
      dictionary->setObject(value, key);
      value->release();
    }
    child = valueElement->NextSiblingElement();
  }
  return dictionary;
}

Array* readArray(const TiXmlElement* element, const std::string& path) {
  auto* array = new Array();
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (Ref* value = readValue(child, path)) {
      array->addObject(value);
      value->release();
    }
  }
  return array;
}

// A new object (count 1, not autoreleased), or null for an unknown element.
Ref* readValue(const TiXmlElement* element, const std::string& path) {
  const char* name = element->Value();
  if (std::strcmp(name, "dict") == 0) return readDict(element, path);
  if (std::strcmp(name, "array") == 0) return readArray(element, path);
  if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
      std::strcmp(name, "real") == 0)
    return new String(textOf(element));
  if (std::strcmp(name, "true") == 0) return new String("1");
  if (std::strcmp(name, "false") == 0) return new String("0");
  log("Dictionary: %s: unsupported value <%s> skipped", path.c_str(), name);
  return nullptr;
}

}  // namespace

Dictionary* Dictionary::createWithContentsOfFile(const std::string& path) {
  FileUtils* files = FileUtils::getInstance();
  std::string fullPath = files->fullPathForFilename(path);
  unsigned long size = 0;
  unsigned char* data = files->getFileData(fullPath, "rb", &size);
  if (!data) {
    log("Dictionary: cannot read property list %s", path.c_str());
    return nullptr;
  }
  TiXmlDocument document;
  parseXmlText(document, data, size, TIXML_ENCODING_UTF8);
  delete[] data;
  if (document.Error()) {
    log("Dictionary: %s is no valid XML: %s (line %d)", path.c_str(), document.ErrorDesc(),
        document.ErrorRow());
    return nullptr;
  }
  const TiXmlElement* top = document.RootElement();
  if (top && std::strcmp(top->Value(), "plist") == 0) top = top->FirstChildElement();
  if (!top || std::strcmp(top->Value(), "dict") != 0) {
    log("Dictionary: %s holds no property-list dictionary", path.c_str());
    return nullptr;
  }
  Dictionary* dictionary = readDict(top, path);
  dictionary->autorelease();
  return dictionary;
}

}  // namespace engine
