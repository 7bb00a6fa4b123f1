#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Point.h"
#include "engine/base/Ref.h"

class TiXmlElement;

namespace engine {
class Action;
class Array;
class Node;
}  // namespace engine

// A value line: point key (text, ordered byte-wise) to value.
using ParticleTimeLine = std::map<std::string, double>;
// Effect elements of the parsed description file by effect id.
using ParticleEffectCache = std::map<int, TiXmlElement*>;

// A group of emitters that travels with a shell, built from one effect of
// "particles/particles.xml". Not a node: its emitters are children of the node passed to Init,
// and the effect moves, turns, shows and removes them. Its owner calls removeFromParent before
// releasing it (the destructor leaves the emitters where they are).
class ParticleEffect : public engine::Ref {
 public:
  static constexpr const char* kDescriptionFile = "particles/particles.xml";

  ParticleEffect() = default;
  ~ParticleEffect() override;

  // Creates the emitter array and loads the effect (see LoadEffect).
  bool Init(engine::Node* parent, int effectId, ParticleEffectCache& cache);
  // Builds the effect's emitters, hidden at (500, 500), and adds them to the parent. The file
  // is read once, when the cache is empty; an id it does not hold gives the document's first
  // effect then and the smallest cached id later. False (logged "rootElement==NULL") when the
  // file gives no root element.
  bool LoadEffect(engine::Node* parent, int effectId, ParticleEffectCache& cache);
  // One emitter from one emitter element (none when its picture is missing).
  void addEmitters(TiXmlElement* emitter);

  // The points of a "key:value,key:value" text (the text itself is not changed).
  static ParticleTimeLine getTimeLine(const char* text);

  void setPosition(const engine::Point& point);
  const engine::Point& getPosition() const { return m_position; }
  // Shows every emitter at the point (the remembered position stays).
  void Reset(const engine::Point& point);
  // Start spin = angle, end spin = angle + 10 x the emitter's spin factor.
  void setAngle(float angle);
  // Some emitter still emits or has live particles.
  bool IsActive() const;
  // Takes every emitter out of its parent (with clean-up).
  void removeFromParent();
  void runAction(engine::Action* action);

  virtual int getTag() { return m_tag; }
  virtual void setTag(int tag) { m_tag = tag; }

  engine::Array* getEmitters() const { return m_emitters; }

 private:
  int m_tag = 0;
  engine::Point m_position{0, 0};
  engine::Array* m_emitters = nullptr;
};

// The tokens of the text, cut in place at runs of the delimiters (pointers into the text).
std::vector<char*> split(char* text, const char* delimiters);
// A colour on a 0..255 scale from 0xRRGGBB; 0 gives grey (150, 150, 150).
engine::Color4F ccc4FromInt(unsigned int rgb, float alpha);
