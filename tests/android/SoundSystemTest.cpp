#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../engine_files/TempDir.h"
#include "Classes/App/Platform/CGameSoundSystem.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "TestSupport.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"

using ::testing::ElementsAre;

namespace {

class SoundSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.mkdir("sfx");
    m_dir.mkdir("bgm");
    m_dir.mkdir("effects.new");
    for (const char* f : {"sfx/a.m4a", "sfx/b.mp3", "sfx/b.m4a", "bgm/901.mp3", "bgm/902.mp3",
                          "bgm/903.m4a", "effects.m4a"}) {
      m_dir.write(f, "data");
    }
    engine::FileUtils::getInstance()->setSearchPaths({m_dir.path() + "/"});
    engine::AudioEngine::getInstance()->reset();
    CGameSoundSystem::DestoryIntance();
  }
  void TearDown() override {
    CGameSoundSystem::DestoryIntance();
    engine::AudioEngine::getInstance()->reset();
    engine::FileUtils::getInstance()->setSearchPaths({});
  }
  // The recorder's calls as "call path" (paths relative to the folder), effect ids after "#".
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    const std::string root = m_dir.path() + "/";
    for (const auto& c : engine::AudioEngine::getInstance()->calls()) {
      std::string path = c.path;
      if (path.compare(0, root.size(), root) == 0) path = path.substr(root.size());
      std::string line = c.call;
      if (!path.empty()) line += " " + path;
      if (c.call == "stopEffect" || c.call == "playEffect") line += " #" + std::to_string(c.id);
      out.push_back(line);
    }
    return out;
  }
  TempDir m_dir;
};

TEST_F(SoundSystem, MissingEffectFallsBackToM4aUnderTheSameKey) {
  CGameSoundSystem* sound = CGameSoundSystem::SharedIntance();
  sound->PlayEffect("sfx/a.mp3", false);
  ASSERT_EQ(sound->getEffectTable().count("sfx/a.m4a"), 1u);
  EXPECT_EQ(sound->getEffectTable().count("sfx/a.mp3"), 0u);
  const unsigned int id = sound->getEffectTable().find("sfx/a.m4a")->second;
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(id));
  sound->StopEffect("sfx/a.mp3");
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(id));
  EXPECT_TRUE(sound->getEffectTable().empty());
  EXPECT_THAT(calls(), ElementsAre("playEffect sfx/a.m4a #1", "stopEffect sfx/a.m4a #1"));
}

TEST_F(SoundSystem, AnExistingFileIsPlayedAsItIsAndNeitherFileMeansNothing) {
  CGameSoundSystem* sound = CGameSoundSystem::SharedIntance();
  sound->PlayEffect("sfx/b.mp3", false);
  sound->PlayEffect("sfx/none.mp3", true);
  sound->StopEffect("sfx/none.mp3");
  EXPECT_THAT(calls(), ElementsAre("playEffect sfx/b.mp3 #1"));
  EXPECT_EQ(sound->getEffectTable().size(), 1u);
}

TEST_F(SoundSystem, PlayingAPathAgainStopsItsEarlierInstancesFirst) {
  CGameSoundSystem* sound = CGameSoundSystem::SharedIntance();
  sound->PlayEffect("sfx/b.mp3", true);
  sound->PlayEffect("sfx/a.mp3", true);
  sound->PlayEffect("sfx/b.mp3", true);
  EXPECT_THAT(calls(), ElementsAre("playEffect sfx/b.mp3 #1", "playEffect sfx/a.m4a #2",
                                   "stopEffect sfx/b.mp3 #1", "playEffect sfx/b.mp3 #3"));
  EXPECT_EQ(sound->getEffectTable().count("sfx/b.mp3"), 1u);
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(1));
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(2));
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(3));
}

TEST_F(SoundSystem, FallbackCutsAtAFoldersDot) {
  CGameSoundSystem* sound = CGameSoundSystem::SharedIntance();
  sound->PlayEffect("effects.new/boom", false);
  EXPECT_THAT(calls(), ElementsAre("playEffect effects.m4a #1"));
}

TEST_F(SoundSystem, Track901IsNotRestartedOtherTracksAre) {
  CGameSoundSystem* sound = CGameSoundSystem::SharedIntance();
  sound->PlayBgMusic("bgm/901.mp3");
  sound->PlayBgMusic("bgm/901.mp3");
  sound->PlayBgMusic("bgm/902.mp3");
  sound->PlayBgMusic("bgm/902.mp3");
  sound->PlayBgMusic("bgm/901.mp3");  // not the current track any more: plays
  EXPECT_THAT(calls(), ElementsAre("playBackgroundMusic bgm/901.mp3", "playBackgroundMusic bgm/902.mp3",
                                   "playBackgroundMusic bgm/902.mp3",
                                   "playBackgroundMusic bgm/901.mp3"));
  for (const auto& c : engine::AudioEngine::getInstance()->calls()) EXPECT_TRUE(c.loop);
}

TEST_F(SoundSystem, MusicFallbackAndAMissingTrackLeavesTheMusicPlaying) {
  CGameSoundSystem* sound = CGameSoundSystem::SharedIntance();
  sound->PlayBgMusic("bgm/903.mp3");
  sound->PlayBgMusic("bgm/none.mp3");
  EXPECT_EQ(sound->getBgMusicPath(), "bgm/none.mp3");  // the request is remembered
  EXPECT_THAT(calls(), ElementsAre("playBackgroundMusic bgm/903.m4a"));
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
  sound->StopBgMusic();
  EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(SoundSystem, DestroyingTheSystemStopsNothing) {
  CGameSoundSystem::SharedIntance()->PlayEffect("sfx/b.mp3", true);
  CGameSoundSystem::DestoryIntance();
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(1));
  // A new singleton starts with an empty table.
  EXPECT_TRUE(CGameSoundSystem::SharedIntance()->getEffectTable().empty());
}

TEST_F(SoundSystem, LoadAndUnloadEffectWithTheFallback) {
  EXPECT_TRUE(loadEffect("sfx/a.mp3"));
  EXPECT_TRUE(unloadEffect("sfx/b.mp3"));
  EXPECT_FALSE(loadEffect("sfx/none.mp3"));
  EXPECT_FALSE(unloadEffect("nothing"));
  EXPECT_THAT(calls(), ElementsAre("preloadEffect sfx/a.m4a", "unloadEffect sfx/b.mp3"));
}

// From a script, PlayEffect without its loop argument plays the effect once.
TEST_F(SoundSystem, ScriptPlayEffectLoopsOnlyWhenAsked) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  runLua("local s = CGameSoundSystem:SharedIntance()\n"
         "s:PlayEffect('sfx/b.mp3')\n"
         "s:PlayEffect('sfx/a.mp3', true)\n"
         "s:PlayEffect('sfx/b.mp3', false)");
  std::vector<std::string> loops;
  for (const auto& c : engine::AudioEngine::getInstance()->calls())
    if (c.call == "playEffect") loops.push_back(c.path.substr(c.path.size() - 5) + (c.loop ? " loop" : " once"));
  EXPECT_THAT(loops, ElementsAre("b.mp3 once", "a.m4a loop", "b.mp3 once"));
}

}  // namespace
