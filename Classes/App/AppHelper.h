#pragma once

#include "engine/base/Ref.h"

class GameApplication;

// The application-wide switches and services the scripts and the battle code share.
// Start-up hands it the application object for the continuation after the asset unpack.
class AppHelper : public engine::Ref {
 public:
  // The singleton, created on first use (main thread); it lives for the process.
  static AppHelper* sharedAppHelper();

  void setGameApplication(GameApplication* application) { m_application = application; }
  GameApplication* getGameApplication() const { return m_application; }

  // Native target of the start-up unpack: passes the message to the application's
  // continuation; dropped while no application is set.
  void appUnCompressCallback(engine::Ref* message);

 private:
  AppHelper() = default;

  GameApplication* m_application = nullptr;
};
