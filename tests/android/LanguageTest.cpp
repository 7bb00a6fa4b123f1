#include <gtest/gtest.h>

#include "Classes/App/Platform/Language.h"
#include "Classes/net/XClient.h"
#include "TestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/bindings/EngineBindings.h"

namespace {

class LanguageTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::openEngineBindings(engine::LuaEngine::getInstance()->getLuaState());
    lua_settop(engine::LuaEngine::getInstance()->getLuaState(), 0);
  }
  void TearDown() override {
    zef::net::XClient::sharedClient()->registerScriptHandler(0);
    engine::AutoreleasePool::getInstance()->clear();
  }
  void handle(const std::string& function) {
    zef::net::XClient::sharedClient()->registerScriptHandler(luaHandler(function));
  }
  std::string lookUp(const std::string& key) {
    engine::String* text = Language::shareLanguage()->getValue(key);
    EXPECT_NE(text, nullptr);
    return text ? text->getString() : "<null>";
  }
};

TEST_F(LanguageTexts, TheScriptsAnswerByAppendingToTheArray) {
  handle(
      "function(name, question)\n"
      "  if name ~= 'language.get' then return 0 end\n"
      "  local texts = { ['tip.hello'] = '你好', ['tip.bye'] = 'bye' }\n"
      "  local key = tolua.cast(question:objectAtIndex(0), 'String'):getString()\n"
      "  if texts[key] then question:addObject(engine.String:create(texts[key])) end\n"
      "  return 1\n"
      "end");
  EXPECT_EQ(lookUp("tip.hello"), "你好");
  EXPECT_EQ(lookUp("tip.bye"), "bye");
  EXPECT_EQ(lookUp("tip.unknown"), "");  // nothing appended
}

TEST_F(LanguageTexts, NoAnswerGivesTheEmptyText) {
  EXPECT_EQ(lookUp("tip.hello"), "");  // no channel handler
  handle("function(name, question) error('broken script') end");
  EXPECT_EQ(lookUp("tip.hello"), "");
  handle("function(name, question) question:addObject(engine.Integer:create(5)) end");
  EXPECT_EQ(lookUp("tip.hello"), "");  // not a string
  handle("function(name, question) question:removeObjectAtIndex(0) end");
  EXPECT_EQ(lookUp("tip.hello"), "");  // the key taken away
}

TEST(LanguageFile, ReadFileKeepsTheDictionary) {
  // Without the file there is no dictionary; getValue never consults it.
  Language::shareLanguage()->readFile();
  EXPECT_EQ(Language::shareLanguage()->getDictionary(), nullptr);
}

}  // namespace
