#include "engine/core/Application.h"

#include "engine/log/Log.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application() {
  ENGINE_ASSERT(g_application == nullptr, "only one application object may exist");
  g_application = this;
}

Application::~Application() {
  if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

}  // namespace engine
