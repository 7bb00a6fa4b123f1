#include "Classes/App/Platform/CGameSoundSystem.h"

#include "Classes/App/Platform/CommonHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"

namespace {

CGameSoundSystem* g_instance = nullptr;

// The path itself when the file exists, else the ".m4a" file of the same name when that exists;
// false when neither does.
bool resolveWithFallback(std::string& path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (files->isFileExist(path)) return true;
  SpecifyTheSuffix(path, ".m4a");
  return !path.empty() && files->isFileExist(path);
}

}  // namespace

CGameSoundSystem* CGameSoundSystem::SharedIntance() {
  if (!g_instance) g_instance = new CGameSoundSystem();
  return g_instance;
}

CGameSoundSystem* CGameSoundSystem::existingInstance() { return g_instance; }

void CGameSoundSystem::DestoryIntance() {
  delete g_instance;
  g_instance = nullptr;
}

CGameSoundSystem::CGameSoundSystem() : m_effects(new std::multimap<std::string, unsigned int>()) {
  PreLoadEffect();
}

CGameSoundSystem::~CGameSoundSystem() {
  if (g_instance == this) g_instance = nullptr;  // a script deleted the singleton
  delete m_effects;
  m_effects = nullptr;
  UnLoadEffect();
}

void CGameSoundSystem::PreLoadEffect() {}

void CGameSoundSystem::UnLoadEffect() {}

void CGameSoundSystem::PlayBgMusic(std::string path) {
  if (path == "bgm/901.mp3" && path == m_bgMusic) return;
  m_bgMusic = path;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::string full = files->fullPathForFilename(path);
  if (!files->isFileExist(full)) SpecifyTheSuffix(full, ".m4a");
  if (full.empty() || !files->isFileExist(full)) return;
  engine::AudioEngine::getInstance()->playBackgroundMusic(full, true);
}

void CGameSoundSystem::StopBgMusic() {
  engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}

void CGameSoundSystem::PlayEffect(std::string path, bool loop) {
  if (!resolveWithFallback(path)) return;
  StopEffect(path);
  unsigned int id = engine::AudioEngine::getInstance()->playEffect(path, loop);
  m_effects->emplace(path, id);
}

void CGameSoundSystem::StopEffect(std::string path) {
  if (!resolveWithFallback(path)) return;
  auto range = m_effects->equal_range(path);
  for (auto it = range.first; it != range.second; ++it) {
    engine::AudioEngine::getInstance()->stopEffect(it->second);
  }
  m_effects->erase(range.first, range.second);
}

bool loadEffect(std::string path) {
  if (!resolveWithFallback(path)) return false;
  engine::AudioEngine::getInstance()->preloadEffect(path);
  return true;
}

bool unloadEffect(std::string path) {
  if (!resolveWithFallback(path)) return false;
  engine::AudioEngine::getInstance()->unloadEffect(path);
  return true;
}
