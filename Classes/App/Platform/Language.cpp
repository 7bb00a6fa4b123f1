#include "Classes/App/Platform/Language.h"

#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/lua/LuaValue.h"

Language* Language::shareLanguage() {
  static Language* instance = new Language();
  return instance;
}

engine::String* Language::getValue(const std::string& key) {
  engine::Array* question = engine::Array::create();
  question->addObject(engine::String::create(key));
  zef::net::XClient::sharedClient()->executeScriptHandler(
      "language.get", engine::LuaValue::objectValue(question, "Array"));
  engine::String* answer =
      question->count() > 1 ? dynamic_cast<engine::String*>(question->objectAtIndex(1)) : nullptr;
  return engine::String::create(answer ? answer->getString() : std::string());
}

std::string Language::translate(const std::string& key) {
  engine::String* value = shareLanguage()->getValue(key);
  return value ? std::string(value->getCString()) : std::string();
}

void Language::readFile() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  engine::Dictionary* dictionary = engine::Dictionary::createWithContentsOfFile(
      files->fullPathForFilename("language/Chinese.plist"));
  if (dictionary) dictionary->retain();
  if (m_dictionary) m_dictionary->release();
  m_dictionary = dictionary;
}
