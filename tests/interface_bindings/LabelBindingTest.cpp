// The label bindings against the real Java side and the GL: what a script's setter call costs in
// text bitmaps (the four stored-only setters, the style setters' update flag), the create and
// initWithString forms as the scripts reach them, and a grey sprite drawn from a script.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"
#include "platform/text/JavaTextRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/LuaCheckHelpers.h"
#include "tests/text/RecordedRequests.h"

// Installed before Java2D first looks up a font, so that the font configuration library stays
// open (as the label tests do).
static platform::JavaTextRenderer* const g_renderer = platform::JavaTextRenderer::install();

namespace {

struct LabelBindings : render_test::RenderTest {
  void SetUp() override {
    RenderTest::SetUp();
    android_side::reset();
    text_test::startRecording();
    L = engine::LuaEngine::getInstance()->getLuaState();
    static bool opened = false;
    if (!opened) {
      engine::openEngineBindings(L);
      tolua_EngineExt_open(L);
      tolua_Velmor_open(L);
      ASSERT_EQ(luaL_dostring(L, kLuaCheckHelpers), 0);
      opened = true;
    }
    lua_pushcfunction(L, [](lua_State* S) {
      lua_pushinteger(S, static_cast<lua_Integer>(text_test::recorded().size()));
      return 1;
    });
    lua_setglobal(L, "requests");
    lua_pushcfunction(L, [](lua_State* S) {
      const auto calls = text_test::recorded();
      const int field = static_cast<int>(luaL_checkinteger(S, 1));
      if (calls.empty() || field >= static_cast<int>(calls.back().size())) return 0;
      lua_pushstring(S, calls.back()[field].c_str());
      return 1;
    });
    lua_setglobal(L, "lastRequestField");
  }
  void TearDown() override {
    lua_gc(L, LUA_GCCOLLECT, 0);
    android_side::reset();
    RenderTest::TearDown();
  }
  void lua(const char* chunk) {
    if (luaL_dostring(L, chunk) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  lua_State* L = nullptr;
};

TEST_F(LabelBindings, StoredOnlySettersWaitForTheNextRenderingAndStyleSettersTakeTheirFlag) {
  lua(R"lua(
    local label = Kestro.Ext.LabelTTFExt:create("Hi", "DejaVu Sans", 20)
    local n = requests()
    check(n >= 1, "create renders")
    for _, call in ipairs({
      function() label:setFontSize(30) end,
      function() label:setDimensions(engine.Size(60, 30)) end,
      function() label:setHorizontalAlignment(engine.TextHAlignment(2)) end,
      function() label:setVerticalAlignment(engine.TextVAlignment(1)) end,
      function() label:setString("Hi") end,
      function() label:enableShadow(engine.Size(1, -1), 0.5, 2, false) end,
      function() label:enableStroke(engine.Color3B(255, 0, 0), 2, false) end,
    }) do
      call()
      checkEquals(requests(), n, "no rendering")
    end
    label:setString("Hello")
    checkEquals(requests(), n + 1)
    checkEquals(lastRequestField(3), "30", "the stored size is used")
    label:enableShadow(engine.Size(2, -2), 0.5, 2)
    checkEquals(requests(), n + 2, "the update flag defaults to true")
    label:disableShadow()
    checkEquals(requests(), n + 3)
    label:setFontFillColor(engine.Color3B(1, 2, 3), false)
    checkEquals(requests(), n + 3)
  )lua");
}

TEST_F(LabelBindings, CreateAndInitialiserFormsAreTriedLastFirst) {
  lua(R"lua(
    local Label = Kestro.Ext.LabelTTFExt
    local empty = Label:create()
    checkEquals(empty:getString(), "")
    checkEquals(empty:getHorizontalAlignment().code, 0, "the empty label is left aligned")
    local three = Label:create("abc", "DejaVu Sans", 18)
    checkEquals(three:getString(), "abc")
    checkEquals(three:getFontSize(), 18)
    checkEquals(three:getHorizontalAlignment().code, 1, "centred without a box")
    local five = Label:create("abc", "DejaVu Sans", 18, engine.Size(80, 20), engine.TextHAlignment(2))
    checkEquals(five:getHorizontalAlignment().code, 2)
    checkEquals(five:getDimensions().width, 80)
    local six = Label:create("abc", "DejaVu Sans", 18, engine.Size(80, 20), engine.TextHAlignment(0),
                             engine.TextVAlignment(2))
    checkEquals(six:getVerticalAlignment().code, 2)
    checkError(function() Label:create("abc", "DejaVu Sans", 18, engine.Size(80, 20), 2) end,
               "error in function 'create'.")

    local own = Label:new_local()
    checkEquals(own:initWithString("x", "DejaVu Sans", 12, engine.Size(10, 10), engine.TextHAlignment(0),
                                   engine.TextVAlignment(1)), true)
    checkEquals(own:getVerticalAlignment().code, 1)
    checkEquals(own:initWithString("y", "DejaVu Sans", 14), true)
    checkEquals(own:getString(), "y")

    local definition = Kestro.Ext.FontDefinition()
    definition.m_fontName = "DejaVu Sans"
    definition.m_fontSize = 22
    definition.m_hasBold = true
    local styled = Label:createWithFontDefinition("styled", definition)
    local copy = styled:getTextDefinition()
    checkEquals(copy.m_fontSize, 22)
    checkEquals(copy.m_hasBold, true)
    checkEquals(lastRequestField(3), "22")
  )lua");
}

TEST_F(LabelBindings, RichAndBitmapFontLabelsFromScripts) {
  lua(R"lua(
    local rich = RichLabelTTF:create("rich", "DejaVu Sans", 16, engine.Size(0, 0), 1)
    checkEquals(tolua.type(rich), "RichLabelTTF")
    checkEquals(rich:getString(), "rich")
    rich:setString("richer")
    checkEquals(rich:getString(), "richer")
    checkEquals(tolua.type(rich.__LabelProtocol__), "LabelProtocol")

    local bm = LabelBMFontMultiline:create()
    checkEquals(tolua.type(bm), "LabelBMFontMultiline")
    bm:setString("one", false)
    bm:setCString("two")
    checkError(function() bm:setString("one", 1) end, "error in function 'setString'.")
    checkEquals(LabelBMFontMultiline:create("x", "no such font.fnt"), nil)
    checkEquals(tolua.type(bm.__ColorOpacityProtocol__), "ColorOpacityProtocol")
    LabelBMFontMultiline:purgeCachedData()
  )lua");
}

}  // namespace
