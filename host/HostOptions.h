#pragma once

#include <string>

namespace host {

// The options of velmor-host. Tests and users rely on their names.
struct HostOptions {
  std::string root;         // package root: "data/version.txt", "scripts/start.*"
  std::string writable;     // writable path: settings store, update folder
  std::string package;      // the application package (zip) for the start-up unpack
  std::string commandLine;  // Lua chunk handed to the application object
  long frames = -1;         // stop after N frames (-1: no limit)
  double seconds = -1;      // stop after S seconds of virtual time (-1: no limit)
  bool realtime = false;    // pace frames by the wall clock
  std::string capture;      // folder for PNG frames
  long long seed = -1;      // seed of the library's random source (-1: the clock seeds it)
  bool help = false;
};

// Parses argv. On a usage error returns false and sets `error`.
bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

const char* hostUsage();

// The writable path when none is given: a folder under the user's data directory.
std::string defaultWritablePath();

}  // namespace host
