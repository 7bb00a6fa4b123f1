#pragma once

#include "engine/base/Point.h"
#include "engine/scene/Layer.h"

namespace engine {
class Array;
}
namespace zef {
namespace logic {
namespace message {
class BaseMessage;
}
}  // namespace logic
}  // namespace zef

// What the opening title tells its listener when it ends: (null, null).
using SEL_OpenAnimationListener = void (engine::Ref::*)(const char*, zef::logic::message::BaseMessage*);

// The opening title of a scripted battle: the battle layer darkens and a row of names comes up
// one every 0.5 s in outlined yellow letters; 2 s after the last the title removes itself and
// tells its listener. While on the stage it claims every touch (priority -300, swallowing).
class OpenAnimation : public engine::Layer {
 public:
  static constexpr int kDimTag = 8101;

  // The title, autoreleased, or null. The names (engine strings) are copied; the parent layer
  // is held until the title goes.
  static OpenAnimation* create(engine::Array* names, const engine::Point& startPoint, int gap,
                               engine::Layer* parentLayer);
  bool init(engine::Array* names, const engine::Point& startPoint, int gap, engine::Layer* parentLayer);
  ~OpenAnimation() override;

  virtual void setListener(engine::Ref* target, SEL_OpenAnimationListener func);
  virtual void Play();
  virtual void Stop() {}
  virtual void Pause() {}
  virtual void Remove();

  using engine::Node::runAction;
  void runAction(float elapsed);
  void end(float elapsed);
  void funEnd() { Remove(); }

  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;

  engine::Array* getLabels() const { return m_labels; }
  engine::Ref* getListenerTarget() const { return m_listenerTarget; }

 private:
  OpenAnimation() = default;

  engine::Array* m_names = nullptr;
  engine::Array* m_labels = nullptr;
  engine::Point m_nextPosition{0, 0};
  int m_gap = 0;
  engine::Node* m_dimLayer = nullptr;
  engine::Layer* m_parentLayer = nullptr;
  engine::Ref* m_listenerTarget = nullptr;
  SEL_OpenAnimationListener m_listenerFunc = nullptr;
  bool m_touchRegistered = false;
};
