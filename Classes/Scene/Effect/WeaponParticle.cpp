/*
 * Builds emitters through factories that allocate an object, run one init function and hand the
 * result to the autorelease pool. The init functions here all end in initWithTotalParticles, which
 * sets up the engine system first and then writes the preset over it. The preset's picture is
 * shared through the texture cache. setFile works apart from the emitters and replaces the
 * class-wide document.
 */
#include "Classes/Scene/Effect/WeaponParticle.h"

#include <tinyxml.h>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/XmlText.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/render/TextureCache.h"
#include "scene/BuiltinParticlePicture.h"

// Owned by setFile; starting at null makes its first delete a no-op.
TiXmlDocument* WeaponParticle::xmlDoc = nullptr;

namespace {

// On failure nothing else refers to the object yet, so it is deleted directly instead of going
// through autorelease.
template <typename Init>
WeaponParticle* createWith(Init init) {
  auto* emitter = new WeaponParticle();
  if (!init(emitter)) {
    delete emitter;
    return nullptr;
  }
  emitter->autorelease();
  return emitter;
}

// The first call decodes the embedded bytes and stores the texture under the key, so later calls
// return at the lookup. Null when the picture does not decode.
engine::Texture2D* builtinTexture() {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  engine::Texture2D* texture = cache->textureForKey(WeaponParticle::kBuiltinTextureKey);
  if (texture != nullptr) return texture;
  engine::Image* image = new engine::Image();
  if (image->initWithImageData(kBuiltinParticlePng, sizeof(kBuiltinParticlePng))) {
    texture = cache->addUIImage(image, WeaponParticle::kBuiltinTextureKey);
  } else {
    engine::log("WeaponParticle: the built-in particle picture does not decode");
  }
  image->release();
  return texture;
}

}  // namespace

WeaponParticle::~WeaponParticle() = default;

WeaponParticle* WeaponParticle::create() {
  return createWith([](WeaponParticle* e) { return e->init(); });
}

WeaponParticle* WeaponParticle::createWithTotalParticles(unsigned int total) {
  return createWith([total](WeaponParticle* e) { return e->initWithTotalParticles(total); });
}

WeaponParticle* WeaponParticle::createWithFile(int id) {
  return createWith([id](WeaponParticle* e) { return e->initWithFile(id); });
}

bool WeaponParticle::init() { return initWithTotalParticles(40); }

bool WeaponParticle::initWithFile(int id) {
  (void)id;
  return initWithTotalParticles(70);
}

bool WeaponParticle::initWithTotalParticles(unsigned int total) {
  if (!QuadParticleSystem::initWithTotalParticles(total)) return false;
  setEmitterMode(EmitterMode::Gravity);
  setDuration(kDurationInfinity);
  setGravity(engine::Point{0, -300});
  setRadialAccel(0);
  setRadialAccelVar(0);
  setSpeed(80);
  setSpeedVar(10);
  setAngle(90);
  setAngleVar(40);
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  setPosition(window.width / 2, 60);
  setPosVar(engine::Point{5, 5});
  setLife(0.6f);
  setLifeVar(0.8f);
  setStartSize(14);
  setStartSizeVar(0);
  setEndSize(8);
  setStartColor(engine::Color4F(1, 1, 1, 1));
  setStartColorVar(engine::Color4F(0, 0, 0, 0));
  setEndColor(engine::Color4F(1, 1, 1, 0));
  setEndColorVar(engine::Color4F(0, 0, 0, 0));
  // Rate is count divided by the base life of 0.6 s: 40 particles give about 66.7 per second, 70
  // give about 116.7.
  setEmissionRate(static_cast<float>(total) / 0.6f);
  engine::Texture2D* texture = builtinTexture();
  // Without a picture the emitter still initialises, just with no texture set here.
  if (texture != nullptr) setTexture(texture);
  setBlendAdditive(false);
  return true;
}

void WeaponParticle::setFile(const std::string& path) {
  const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
  auto* doc = new TiXmlDocument(full.c_str());
  unsigned long size = 0;
  unsigned char* data = engine::FileUtils::getInstance()->getFileData(full, "rb", &size);
  if (data == nullptr || !engine::parseXmlText(*doc, data, size)) {
    engine::log("WeaponParticle::setFile: \"%s\" does not parse", full.c_str());
  }
  delete[] data;
  delete xmlDoc;
  // The new document is stored even when the parse failed, so the previous one is gone either way.
  xmlDoc = doc;
}
