#pragma once

#include <string>

#include "engine/core/Application.h"

namespace host {

// Temporary application object: runs "scripts/start.lua" from the package root after the
// command-line chunk. The game's application object takes its place.
class HostApplication : public engine::Application {
 public:
  void setCommandLine(const std::string& chunk) { m_commandLine = chunk; }

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  std::string m_commandLine;
};

}  // namespace host
