#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace {

using engine::AudioEngine;

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->purge();
    root.mkdir("bgm");
    root.mkdir("sound");
    ASSERT_TRUE(root.write("bgm/battle.mp3", "ID3"));
    ASSERT_TRUE(root.write("sound/hit.ogg", "OggS"));
    ASSERT_TRUE(root.write("sound/fire.ogg", "OggS"));
    engine::FileUtils::getInstance()->setPackageRoot(root.path());
    audio->reset();
    listener = engine::addLogListener([this](const std::string& l) { lines.push_back(l); });
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    engine::removeLogListener(listener);
    audio->reset();
    engine::FileUtils::getInstance()->purge();
  }
  std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const auto& c : audio->calls()) names.push_back(c.call);
    return names;
  }

  AudioEngine* audio = AudioEngine::getInstance();
  TempDir root;
  int listener = 0;
  std::vector<std::string> lines;
};

TEST_F(AudioEngineTest, BackgroundMusicStates) {
  audio->preloadBackgroundMusic("bgm/battle.mp3");
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->playBackgroundMusic("bgm/battle.mp3", true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();  // stopped music does not come back
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getBackgroundMusicPath(), "bgm/battle.mp3");
  audio->stopBackgroundMusic(true);
  EXPECT_EQ(audio->getBackgroundMusicPath(), "");

  std::vector<engine::AudioCall> calls = audio->calls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[1].call, "playBackgroundMusic");
  EXPECT_EQ(calls[1].path, "bgm/battle.mp3");
  EXPECT_TRUE(calls[1].loop);
  EXPECT_EQ(calls[6].call, "stopBackgroundMusic");
  EXPECT_TRUE(lines.empty());
  audio->clearCalls();
  EXPECT_TRUE(audio->calls().empty());
}

TEST_F(AudioEngineTest, MissingMusicIsLoggedAndThePreviousOneContinues) {
  audio->playBackgroundMusic("bgm/missing.mp3", false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  lines.clear();
  audio->playBackgroundMusic("bgm/battle.mp3", true);
  audio->playBackgroundMusic("bgm/missing.mp3", false);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getBackgroundMusicPath(), "bgm/battle.mp3");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bgm/missing.mp3"), std::string::npos);
  EXPECT_EQ(callNames(), (std::vector<std::string>{"playBackgroundMusic", "playBackgroundMusic",
                                                    "playBackgroundMusic"}));
}

TEST_F(AudioEngineTest, EffectIdsAndStates) {
  unsigned int hit = audio->playEffect("sound/hit.ogg");
  unsigned int missing = audio->playEffect("sound/none.ogg", true);
  unsigned int fire = audio->playEffect("sound/fire.ogg", true);
  EXPECT_EQ(hit, 1u);
  EXPECT_EQ(missing, 0u);
  EXPECT_EQ(fire, 2u);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(audio->isEffectPlaying(hit));
  EXPECT_FALSE(audio->isEffectPlaying(missing));
  audio->pauseAllEffects();
  EXPECT_FALSE(audio->isEffectPlaying(fire));
  audio->resumeAllEffects();
  EXPECT_TRUE(audio->isEffectPlaying(fire));
  audio->stopEffect(hit);
  audio->stopEffect(99);  // unknown id: recorded, nothing else
  EXPECT_FALSE(audio->isEffectPlaying(hit));
  EXPECT_TRUE(audio->isEffectPlaying(fire));
  audio->unloadEffect("sound/fire.ogg");
  EXPECT_FALSE(audio->isEffectPlaying(fire));
  unsigned int again = audio->playEffect("sound/hit.ogg");
  EXPECT_EQ(again, 3u);  // ids are never reused
  audio->stopAllEffects();
  EXPECT_FALSE(audio->isEffectPlaying(again));
  audio->preloadEffect("sound/hit.ogg");

  std::vector<engine::AudioCall> calls = audio->calls();
  ASSERT_EQ(calls.size(), 11u);
  EXPECT_EQ(calls[1].call, "playEffect");
  EXPECT_EQ(calls[1].path, "sound/none.ogg");
  EXPECT_TRUE(calls[1].loop);
  EXPECT_EQ(calls[1].id, 0u);
  EXPECT_EQ(calls[2].id, 2u);
  EXPECT_EQ(calls[5].call, "stopEffect");
  EXPECT_EQ(calls[5].path, "sound/hit.ogg");
  EXPECT_EQ(calls[5].id, 1u);
  EXPECT_EQ(calls[10].call, "preloadEffect");
}

TEST_F(AudioEngineTest, PathsResolveThroughSearchPaths) {
  engine::FileUtils::getInstance()->setSearchPaths({"sound/"});
  EXPECT_EQ(audio->playEffect("hit.ogg"), 1u);
  EXPECT_EQ(audio->playEffect("sound/hit.ogg"), 0u);  // not under a search path
  EXPECT_EQ(audio->playEffect(root / "sound/fire.ogg"), 2u);
}

}  // namespace
