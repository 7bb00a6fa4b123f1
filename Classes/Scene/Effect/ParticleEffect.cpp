/*
 * Builds particle emitters from an XML description and then steers them as one group. LoadEffect
 * finds the effect element for an id, through the caller's cache or by parsing the file, and
 * addEmitters turns each of its children into a WeaponParticle stored in m_emitters. The emitters
 * start hidden, so Reset has to be called before they show. The cache holds bare pointers into the
 * parsed document, which is why keptDocuments keeps that document alive. The other methods loop
 * over m_emitters and do nothing while it is null.
 */
#include "Classes/Scene/Effect/ParticleEffect.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "Classes/Scene/Effect/WeaponParticle.h"
#include "Classes/Scene/SceneEvents.h"
#include "engine/base/Array.h"
#include "engine/files/FileUtils.h"
#include "engine/files/XmlText.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace {

// Parsed description documents: they live as long as the caches that point into them, that is
// for the process.
std::vector<std::unique_ptr<TiXmlDocument>>& keptDocuments() {
  // Allocated on the heap and not freed, so no destructor at exit pulls the elements from under a
  // cache that is still in use.
  static auto* documents = new std::vector<std::unique_ptr<TiXmlDocument>>();
  return *documents;
}

// The leading decimal number of an attribute, the default when it is missing, 0 when the text
// starts with none.
double number(const TiXmlElement* element, const char* name, double fallback) {
  const char* text = element->Attribute(name);
  if (text == nullptr) return fallback;
  return std::strtod(text, nullptr);
}

// Converting a NaN, negative or too large double to unsigned is undefined in C++, so such values
// are clamped first: -5 gives 0, and anything past the range gives the largest unsigned int.
unsigned int colourValue(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  if (value >= static_cast<double>(std::numeric_limits<unsigned int>::max())) {
    return std::numeric_limits<unsigned int>::max();
  }
  return static_cast<unsigned int>(value);
}

}  // namespace

// Writes terminators into the text and returns pointers into it, so the text must be writable and
// outlive the tokens. Neighbouring delimiters count as one: "a,,b" gives two tokens, not three.
std::vector<char*> split(char* text, const char* delimiters) {
  std::vector<char*> tokens;
  if (text == nullptr || delimiters == nullptr) return tokens;
  char* state = nullptr;
  for (char* token = strtok_r(text, delimiters, &state); token != nullptr;
       token = strtok_r(nullptr, delimiters, &state)) {
    tokens.push_back(token);
  }
  return tokens;
}

// Channels stay on a 0 to 255 scale, and alpha is expected on the same scale: 0xff8000 becomes
// 255, 128, 0. Bits above the lowest 24 are ignored. Zero stands for "no colour given" and yields
// grey, so pure black cannot be asked for.
engine::Color4F ccc4FromInt(unsigned int rgb, float alpha) {
  if (rgb == 0) return engine::Color4F(150, 150, 150, alpha);
  return engine::Color4F(static_cast<float>((rgb >> 16) & 0xff), static_cast<float>((rgb >> 8) & 0xff),
                         static_cast<float>(rgb & 0xff), alpha);
}

ParticleEffect::~ParticleEffect() { ENGINE_SAFE_RELEASE_NULL(m_emitters); }

bool ParticleEffect::Init(engine::Node* parent, int effectId, ParticleEffectCache& cache) {
  // Starts from an empty array, because LoadEffect appends to whatever is there. Emitters already
  // added to a node are not taken out of it; removeFromParent does that and needs the old array,
  // so it has to come first.
  ENGINE_SAFE_RELEASE_NULL(m_emitters);
  m_emitters = engine::Array::createWithCapacity(10);
  m_emitters->retain();
  return LoadEffect(parent, effectId, cache);
}

namespace {
// Holds a node for a scope: the script told of each emitter's picture may drop the node the
// emitters go to.
struct NodeHold {
  explicit NodeHold(engine::Node* node) : node(node) {
    if (node != nullptr) node->retain();
  }
  ~NodeHold() {
    if (node != nullptr) node->release();
  }
  // A copy would release the node a second time.
  NodeHold(const NodeHold&) = delete;
  NodeHold& operator=(const NodeHold&) = delete;
  engine::Node* node;
};
}  // namespace

// Reads text such as "0:1,1:0.5" into key and value pairs, here 0 with 1 and 1 with 0.5. Parts
// after a second colon are ignored, and a value that is not a number reads as 0. Null text gives
// an empty line.
ParticleTimeLine ParticleEffect::getTimeLine(const char* text) {
  ParticleTimeLine line;
  if (text == nullptr) return line;
  // a copy: the text may be the cached document's attribute
  std::vector<char> copy(text, text + std::strlen(text) + 1);
  // The outer split has finished before the inner one cuts up a piece, so the two do not disturb
  // each other.
  for (char* piece : split(copy.data(), ",")) {
    std::vector<char*> parts = split(piece, ":");
    if (parts.size() < 2) {
      engine::log("ParticleEffect: value point \"%s\" has no \":\", skipped", piece);
      continue;
    }
    line.emplace(parts[0], std::strtod(parts[1], nullptr));  // a repeated key keeps its first value
  }
  return line;
}

// Returns false just when the description has no root element; an effect that cannot be found
// still gives true, with no emitters added. Call it through Init when loading again: the loop at
// the end adds everything in m_emitters to the parent, including emitters left from an earlier
// load.
bool ParticleEffect::LoadEffect(engine::Node* parent, int effectId, ParticleEffectCache& cache) {
  const NodeHold hold(parent);
  if (m_emitters == nullptr) {
    m_emitters = engine::Array::createWithCapacity(10);
    m_emitters->retain();
  }
  TiXmlElement* effect = nullptr;
  auto found = cache.find(effectId);
  if (found != cache.end()) {
    effect = found->second;
  } else if (!cache.empty()) {
    // A filled cache means the file has been parsed, so an unknown id takes a substitute instead
    // of reading the file again.
    effect = cache.begin()->second;  // the smallest id
  } else {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(kDescriptionFile);
    unsigned long size = 0;
    unsigned char* data = files->getFileData(full, "rb", &size);
    auto doc = std::make_unique<TiXmlDocument>();
    if (data != nullptr) {
      engine::parseXmlText(*doc, data, size);
      delete[] data;
    }
    TiXmlElement* root = doc->RootElement();
    // Covers an unreadable file as well as a malformed one, since the document then stays empty.
    // Nothing has been cached at this point, so the next call tries the file again.
    if (root == nullptr) {
      engine::log("rootElement==NULL");
      return false;
    }
    bool met = false;
    for (TiXmlElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
      const char* idText = e->Attribute("id");
      if (idText == nullptr) {
        engine::log("ParticleEffect: an effect without \"id\" in %s, skipped", kDescriptionFile);
        continue;
      }
      const int id = static_cast<int>(std::strtol(idText, nullptr, 10));
      cache.emplace(id, e);  // the first effect of an id wins
      if (id == effectId) met = true;
    }
    if (met) {
      effect = cache[effectId];
    } else {
      // The substitute on the first load is the first element in the file, whereas later loads
      // take the first cache entry. With ids 7 and 3 in that order, asking for 9 gives 7 at first
      // and 3 afterwards.
      effect = root->FirstChildElement();
    }
    // Has to happen before returning, as the cache already points into the document. Moving the
    // unique_ptr leaves the document at its address, so those pointers stay valid.
    keptDocuments().push_back(std::move(doc));
    if (effect == nullptr) engine::log("ParticleEffect: %s holds no effect", kDescriptionFile);
  }
  if (effect == nullptr) return true;

  (void)number(effect, "life", 0);
  (void)number(effect, "endAngle", 0);
  (void)number(effect, "beginAngle", 0);
  (void)number(effect, "interval", 0);
  for (TiXmlElement* e = effect->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    addEmitters(e);
  }
  if (parent != nullptr) {
    for (unsigned int i = 0; i < m_emitters->count(); ++i) {
      parent->addChild(static_cast<engine::Node*>(m_emitters->objectAtIndex(i)));
    }
  }
  return true;
}

// Sets up one emitter from the element's attributes, then lets its line children override the size
// or colour. A missing attribute takes the default given here, while one whose text is not a
// number counts as 0.
void ParticleEffect::addEmitters(TiXmlElement* element) {
  if (element == nullptr || m_emitters == nullptr) return;
  const char* name = element->Attribute("name");
  if (name == nullptr) {
    engine::log("ParticleEffect: an emitter without \"name\", skipped");
    return;
  }
  const std::string path = std::string("particles/") + name + ".png";
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // A picture that does not exist skips the emitter without a log entry, unlike one that exists
  // but fails to decode.
  if (!files->isFileExist(files->fullPathForFilename(path))) return;

  const double lifeOrient = number(element, "lifeOrient", 0.4);
  const double lifeSize = number(element, "lifeSize", 0);
  const double vOrient = number(element, "vOrient", 117);
  const double vSize = number(element, "vSize", 0);
  const double weightOrient = number(element, "weightOrient", 12.5);
  const double countOrient = number(element, "countOrient", 1);
  const double sizeOrient = number(element, "sizeOrient", 1.1);
  const double sizeSize = number(element, "sizeSize", 0.2);
  const double spinSize = number(element, "spinSize", 0);
  const double spinOrient = number(element, "spinOrient", 5);
  const unsigned int colorOrient = colourValue(number(element, "colorOrient", 0));

  WeaponParticle* emitter = WeaponParticle::create();
  if (emitter == nullptr) return;
  emitter->setPosition(500, 500);
  emitter->setPosVar(engine::Point{0, 0});
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
  if (texture == nullptr) {
    engine::log("ParticleEffect: picture \"%s\" does not decode, emitter skipped", path.c_str());
    return;
  }
  // The script told of the picture may drop it from the cache: the emitter holds it first.
  emitter->setTexture(texture);
  scene::reportBattleResource(path);

  const float width = static_cast<float>(texture->getPixelsWide());
  emitter->setEmitterMode(engine::QuadParticleSystem::EmitterMode::Gravity);
  emitter->setDuration(engine::QuadParticleSystem::kDurationInfinity);
  // Weight pulls downwards: the default 12.5 gives a vertical gravity of -375.
  emitter->setGravity(engine::Point{0, static_cast<float>(-30 * weightOrient)});
  emitter->setAngle(0);
  // A variance of 360 around angle 0 sends particles out in all directions.
  emitter->setAngleVar(360);
  emitter->setSpeed(static_cast<float>(vOrient));
  emitter->setSpeedVar(static_cast<float>(vSize));
  emitter->setRadialAccel(0);
  emitter->setRadialAccelVar(0);
  emitter->setTangentialAccel(0);
  emitter->setTangentialAccelVar(0);
  emitter->setLife(static_cast<float>(lifeOrient));
  emitter->setLifeVar(static_cast<float>(lifeSize));
  emitter->setEmissionRate(static_cast<float>(countOrient));
  emitter->setBlendAdditive(true);
  emitter->setStartSpin(0);
  emitter->setStartSpinVar(static_cast<float>(10 * spinSize));
  emitter->setEndSpin(static_cast<float>(10 * spinOrient));
  // Kept on the emitter because setAngle needs it later to work out the end spin again.
  emitter->m_spinOrient = spinOrient;
  // Defaults for an emitter without an alphaLine: grey, fading from alpha 178.5, which is 70% of
  // 255, to 0. colorOrient has no effect in that case, as it is used just for an alphaLine.
  emitter->setStartColor(engine::Color4F(150, 150, 150, 178.5f));
  emitter->setEndColor(engine::Color4F(150, 150, 150, 0));
  // Sizes are multiples of the picture's width: a 32 pixel picture with the default 1.1 gives
  // 35.2.
  emitter->setStartSize(static_cast<float>(width * sizeOrient));
  emitter->setStartSizeVar(static_cast<float>(sizeSize));
  emitter->setEndSize(static_cast<float>(width * sizeOrient));

  // Lines: the child elements from the second on.
  TiXmlElement* first = element->FirstChildElement();
  // Runs after the defaults are set, so a valid line replaces them. If the same line name occurs
  // twice, the later one wins.
  for (TiXmlElement* line = first != nullptr ? first->NextSiblingElement() : nullptr; line != nullptr;
       line = line->NextSiblingElement()) {
    const char* lineName = line->Attribute("name");
    if (lineName == nullptr) {
      engine::log("ParticleEffect: a line without \"name\" in emitter \"%s\", skipped", name);
      continue;
    }
    const bool size = std::strcmp(lineName, "sizeLine") == 0;
    const bool alpha = std::strcmp(lineName, "alphaLine") == 0;
    if (!size && !alpha) continue;
    const char* value = line->Attribute("value");
    if (value == nullptr) {
      engine::log("ParticleEffect: line \"%s\" without \"value\" in emitter \"%s\", skipped", lineName, name);
      continue;
    }
    if (*value == '\0') continue;
    const ParticleTimeLine points = getTimeLine(value);
    // A line needs a start and an end value; with fewer points the defaults stay in force.
    if (points.size() < 2) {
      engine::log("ParticleEffect: line \"%s\" of emitter \"%s\" has fewer than two points, skipped",
                  lineName, name);
      continue;
    }
    auto it = points.begin();
    // The first two points become the start and end of a particle's life, and further points are
    // ignored. For a 32 pixel picture and sizeOrient 1.1, values 1 and 0.5 give sizes 35.2 and
    // 17.6; as an alphaLine they give alphas 255 and 127.5.
    const double firstValue = it->second;
    const double secondValue = (++it)->second;
    if (size) {
      emitter->setStartSize(static_cast<float>(width * sizeOrient * firstValue));
      emitter->setEndSize(static_cast<float>(width * sizeOrient * secondValue));
    } else {
      emitter->setStartColor(ccc4FromInt(colorOrient, static_cast<float>(255 * firstValue)));
      emitter->setEndColor(ccc4FromInt(colorOrient, static_cast<float>(255 * secondValue)));
    }
  }

  emitter->setAnchorPoint(engine::Point{1, 0});
  emitter->setVisible(false);
  // Reached just by emitters that are fully set up, so a skipped one leaves no gap. The casts to
  // WeaponParticle in setAngle and IsActive rely on this array holding nothing else.
  m_emitters->addObject(emitter);
  emitter->setPositionType(engine::QuadParticleSystem::PositionType::Relative);
}

void ParticleEffect::setPosition(const engine::Point& point) {
  m_position = point;
  if (m_emitters == nullptr) return;
  for (unsigned int i = 0; i < m_emitters->count(); ++i) {
    static_cast<engine::Node*>(m_emitters->objectAtIndex(i))->setPosition(point);
  }
}

// Shows the hidden emitters and moves them to the point. m_position keeps the value from the last
// setPosition.
void ParticleEffect::Reset(const engine::Point& point) {
  if (m_emitters == nullptr) return;
  for (unsigned int i = 0; i < m_emitters->count(); ++i) {
    auto* emitter = static_cast<engine::Node*>(m_emitters->objectAtIndex(i));
    emitter->setVisible(true);
    emitter->setPosition(point);
  }
}

void ParticleEffect::setAngle(float angle) {
  if (m_emitters == nullptr) return;
  for (unsigned int i = 0; i < m_emitters->count(); ++i) {
    auto* emitter = static_cast<WeaponParticle*>(m_emitters->objectAtIndex(i));
    emitter->setStartSpin(angle);
    // Keeps the same turn over a particle's life that addEmitters set up, moved to the new start:
    // angle 90 with spinOrient 5 spins from 90 to 140.
    emitter->setEndSpin(static_cast<float>(angle + 10 * emitter->m_spinOrient));
  }
}

bool ParticleEffect::IsActive() const {
  if (m_emitters == nullptr) return false;
  for (unsigned int i = 0; i < m_emitters->count(); ++i) {
    auto* emitter = static_cast<WeaponParticle*>(m_emitters->objectAtIndex(i));
    // An emitter that has stopped still counts while some of its particles are alive, so the
    // effect is not reported finished too early.
    if (emitter->isActive() || emitter->getParticleCount() > 0) return true;
  }
  return false;
}

// Takes the emitters out of their node but leaves them in m_emitters, so later calls on this
// effect still reach them.
void ParticleEffect::removeFromParent() {
  if (m_emitters == nullptr) return;
  for (unsigned int i = 0; i < m_emitters->count(); ++i) {
    static_cast<engine::Node*>(m_emitters->objectAtIndex(i))->removeFromParentAndCleanup(true);
  }
}

void ParticleEffect::runAction(engine::Action* action) {
  if (m_emitters == nullptr || action == nullptr) return;
  for (unsigned int i = 0; i < m_emitters->count(); ++i) {
    static_cast<engine::Node*>(m_emitters->objectAtIndex(i))->runAction(action);
  }
}
