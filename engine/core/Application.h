#pragma once

namespace engine {

// The application object. The host constructs exactly one (a subclass), then calls
// applicationDidFinishLaunching once and drives the director's frames; it calls the background
// and foreground hooks when the application leaves and returns.
class Application {
 public:
  Application();
  virtual ~Application();

  // Start-up; false when the application could not start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // The application constructed last and not yet destroyed, or null.
  static Application* getInstance();

 private:
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
};

}  // namespace engine
