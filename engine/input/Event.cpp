#include "engine/input/Event.h"

namespace engine {

Event* Event::create() {
  auto* event = new Event();
  event->autorelease();
  return event;
}

}  // namespace engine
