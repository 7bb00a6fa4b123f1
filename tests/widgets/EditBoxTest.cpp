// An edit box reporting to a Lua delegate, typed into through the Java keyboard stand-in.

#include <memory>

#include "Classes/UE/Widget/EditBoxDelegate.h"
#include "WidgetTestSupport.h"
#include "engine/editbox/EditBox.h"
#include "platform/JniHelper.h"
#include "platform/keyboard/JavaKeyboard.h"

namespace widgettest {
namespace {

constexpr const char* kKeyboard = "com/kestro/velmor/engine/KeyboardHelper";

// Calls a static boolean method of the stand-in (with a text when given).
bool keyboard(const char* method, const char* text = nullptr) {
  platform::JniMethodInfo m;
  const char* signature = text ? "(Ljava/lang/String;)Z" : "()Z";
  EXPECT_TRUE(platform::JniHelper::getStaticMethodInfo(m, kKeyboard, method, signature));
  if (!m.env) return false;
  jboolean result;
  if (text) {
    jstring jtext = platform::JniHelper::newStringUTF(m.env, text);
    result = m.env->CallStaticBooleanMethod(m.classID, m.methodID, jtext);
    m.env->DeleteLocalRef(jtext);
  } else {
    result = m.env->CallStaticBooleanMethod(m.classID, m.methodID);
  }
  platform::JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
  return result == JNI_TRUE;
}

class EditBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    platform::JavaKeyboard::install();
    run(R"(
      function boxEvents(ev)
        record(ev.event, ev.editBox and tolua.type(ev.editBox), ev.text)
      end
    )");
    delegate.reset(EditBoxDelegate::create());
    delegate->setScriptHandler(handler("boxEvents"));
    box = engine::EditBox::create(engine::Size(200, 40));
    box->setPosition(240, 160);
    box->setDelegate(delegate.get());
    scene->addChild(box);
  }
  void TearDown() override {
    engine::Director::getInstance()->purge();
    delegate.reset();
    WidgetTest::TearDown();
  }
  std::unique_ptr<EditBoxDelegate> delegate;
  engine::EditBox* box = nullptr;
};

// A tap opens the keyboard; UTF-8 text typed arrives unchanged, an empty text as ""; return
// ends the editing and closes the keyboard.
TEST_F(EditBoxTest, TypingThroughTheJavaKeyboard) {
  EXPECT_FALSE(keyboard("typeText", "too early"));
  down(1, 240, 160);
  up(1, 240, 160);
  EXPECT_TRUE(box->isEditing());
  EXPECT_TRUE(keyboard("isOpen"));
  EXPECT_TRUE(keyboard("typeText", "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C"));
  EXPECT_EQ(box->getText(), "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C");
  EXPECT_TRUE(keyboard("typeText", ""));
  EXPECT_TRUE(keyboard("pressReturn"));
  EXPECT_FALSE(keyboard("isOpen"));
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(heard(),
            "editBoxEditingDidBegin EditBox nil|"
            "editBoxTextChanged EditBox h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C|"
            "editBoxTextChanged EditBox |editBoxEditingDidEnd EditBox nil|"
            "editBoxReturn EditBox nil");
}

// A maximum length counts characters; a tap outside the box opens nothing.
TEST_F(EditBoxTest, MaxLengthAndTapsOutside) {
  down(1, 20, 20);
  up(1, 20, 20);
  EXPECT_FALSE(box->isEditing());
  box->setMaxLength(3);
  ASSERT_TRUE(box->openKeyboard());
  EXPECT_TRUE(keyboard("typeText", "\xE4\xB8\x96\xE7\x95\x8C\xE4\xB8\x96\xE7\x95\x8C"));
  EXPECT_EQ(box->getText(), "\xE4\xB8\x96\xE7\x95\x8C\xE4\xB8\x96");
}

// A delegate deleted while the box refers to it is detached; a box that goes closes the
// keyboard, and later keys reach nobody.
TEST_F(EditBoxTest, DeletedDelegateAndBox) {
  const int id = delegate->getScriptHandler();
  delegate.reset();
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, id));
  EXPECT_EQ(box->getDelegate(), nullptr);
  ASSERT_TRUE(box->openKeyboard());
  EXPECT_TRUE(keyboard("typeText", "abc"));
  EXPECT_EQ(box->getText(), "abc");
  box->removeFromParent();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(keyboard("isOpen"));
  EXPECT_FALSE(keyboard("pressReturn"));
  EXPECT_EQ(heard(), "");
}

}  // namespace
}  // namespace widgettest
