#pragma once

#include <map>
#include <string>

// The game's layer over the engine's audio: background music and effects by file path, with a
// fallback from a missing file to the same name with the extension ".m4a", and the sound ids of
// the effects it started, by path, so that an effect can be stopped and so that starting it
// again stops its earlier instances first. Main thread.
class CGameSoundSystem {
 public:
  static CGameSoundSystem* SharedIntance();
  static void DestoryIntance();
  // The shared instance when there is one (never creates it).
  static CGameSoundSystem* existingInstance();

  CGameSoundSystem();
  // Stops nothing.
  ~CGameSoundSystem();

  // Plays the music looping; "bgm/901.mp3" requested while it is the current music is left to
  // play on, any other track restarts. A missing file leaves the current music alone.
  void PlayBgMusic(std::string path);
  void StopBgMusic();
  void PlayEffect(std::string path, bool loop = false);
  // Stops every instance of the path that this object started.
  void StopEffect(std::string path);

  // The effect ids recorded under a path (after the fallback), in the order they were started.
  std::multimap<std::string, unsigned int>& getEffectTable() { return *m_effects; }
  const std::string& getBgMusicPath() const { return m_bgMusic; }

 private:
  void PreLoadEffect();
  void UnLoadEffect();

  std::multimap<std::string, unsigned int>* m_effects;
  std::string m_bgMusic;
};

// Preload / unload an effect (with the ".m4a" fallback); false when neither file exists.
bool loadEffect(std::string path);
bool unloadEffect(std::string path);
