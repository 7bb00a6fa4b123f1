#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// One call made on the audio engine, as kept by the recorder.
struct AudioCall {
  std::string call;  // the member's name, e.g. "playEffect"
  std::string path;  // as given (empty for calls without a path)
  bool loop = false;  // the loop argument (stopBackgroundMusic: its releaseData argument)
  unsigned int id = 0;  // effect id given or returned (0: none, or the file was missing)
};

// Sound for the game, as a recorder: it checks that files exist (paths resolve through
// FileUtils), keeps the playing state and every call, and plays nothing. A missing file is
// logged; it gives effect id 0, and music that plays keeps playing.
class AudioEngine {
 public:
  static AudioEngine* getInstance();

  void preloadBackgroundMusic(const std::string& path);
  void playBackgroundMusic(const std::string& path, bool loop = false);
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // Playing and not paused.
  bool isBackgroundMusicPlaying() const;
  std::string getBackgroundMusicPath() const;

  // Returns the new effect's id (from 1, increasing), or 0 when the file is missing.
  unsigned int playEffect(const std::string& path, bool loop = false);
  void stopEffect(unsigned int id);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void preloadEffect(const std::string& path);
  void unloadEffect(const std::string& path);
  // Started and not stopped (a recorder's effects never end by themselves).
  bool isEffectPlaying(unsigned int id) const;

  // The calls in the order they were made.
  std::vector<AudioCall> calls() const;
  void clearCalls();
  // Back to the state of a fresh engine (tests): no music, no effects, ids from 1, no calls.
  void reset();

 private:
  bool fileExistsLocked(const std::string& path, const char* call) const;
  void recordLocked(const char* call, const std::string& path, bool loop, unsigned int id);

  mutable std::mutex m_mutex;
  std::vector<AudioCall> m_calls;
  std::string m_musicPath;
  bool m_musicPlaying = false;
  bool m_musicPaused = false;
  unsigned int m_nextEffectId = 1;
  std::map<unsigned int, std::string> m_effects;
  bool m_effectsPaused = false;
};

}  // namespace engine
