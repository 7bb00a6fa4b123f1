#include "engine/audio/AudioEngine.h"

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
  static AudioEngine* engine = new AudioEngine();
  return engine;
}

bool AudioEngine::fileExistsLocked(const std::string& path, const char* call) const {
  if (FileUtils::getInstance()->isFileExist(path)) return true;
  log("AudioEngine: %s: file not found: %s", call, path.c_str());
  return false;
}

void AudioEngine::recordLocked(const char* call, const std::string& path, bool loop,
                               unsigned int id) {
  m_calls.push_back(AudioCall{call, path, loop, id});
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("preloadBackgroundMusic", path, false, 0);
  fileExistsLocked(path, "preloadBackgroundMusic");
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("playBackgroundMusic", path, loop, 0);
  // A missing file changes nothing: the music playing so far continues.
  if (!fileExistsLocked(path, "playBackgroundMusic")) return;
  m_musicPath = path;
  m_musicPlaying = true;
  m_musicPaused = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("stopBackgroundMusic", m_musicPath, releaseData, 0);
  m_musicPlaying = false;
  m_musicPaused = false;
  if (releaseData) m_musicPath.clear();
}

void AudioEngine::pauseBackgroundMusic() {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("pauseBackgroundMusic", m_musicPath, false, 0);
  if (m_musicPlaying) m_musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("resumeBackgroundMusic", m_musicPath, false, 0);
  m_musicPaused = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicPlaying && !m_musicPaused;
}

std::string AudioEngine::getBackgroundMusicPath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_musicPath;
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop) {
  std::lock_guard<std::mutex> lock(m_mutex);
  unsigned int id = 0;
  if (fileExistsLocked(path, "playEffect")) {
    id = m_nextEffectId++;
    m_effects[id] = path;
  }
  recordLocked("playEffect", path, loop, id);
  return id;
}

void AudioEngine::stopEffect(unsigned int id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_effects.find(id);
  recordLocked("stopEffect", found == m_effects.end() ? std::string() : found->second, false, id);
  if (found != m_effects.end()) m_effects.erase(found);
}

void AudioEngine::pauseAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("pauseAllEffects", std::string(), false, 0);
  m_effectsPaused = true;
}

void AudioEngine::resumeAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("resumeAllEffects", std::string(), false, 0);
  m_effectsPaused = false;
}

void AudioEngine::stopAllEffects() {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("stopAllEffects", std::string(), false, 0);
  m_effects.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("preloadEffect", path, false, 0);
  fileExistsLocked(path, "preloadEffect");
}

void AudioEngine::unloadEffect(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  recordLocked("unloadEffect", path, false, 0);
  // Unloading a sound stops its playing instances.
  for (auto it = m_effects.begin(); it != m_effects.end();)
    it = it->second == path ? m_effects.erase(it) : std::next(it);
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_effectsPaused && m_effects.count(id) != 0;
}

std::vector<AudioCall> AudioEngine::calls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

void AudioEngine::clearCalls() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.clear();
}

void AudioEngine::reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.clear();
  m_musicPath.clear();
  m_musicPlaying = false;
  m_musicPaused = false;
  m_nextEffectId = 1;
  m_effects.clear();
  m_effectsPaused = false;
}

}  // namespace engine
