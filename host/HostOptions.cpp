#include "host/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

bool parseLong(const char* text, long& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < 0) return false;
  out = v;
  return true;
}

bool parseSeconds(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !(v >= 0)) return false;
  out = v;
  return true;
}

}  // namespace

const char* hostUsage() {
  return "usage: velmor-host [options]\n"
         "  --root DIR            package root (default: the demo of the checkout)\n"
         "  --writable DIR        writable path (default: a folder under the user's data directory)\n"
         "  --package FILE        application package (zip) for the start-up unpack\n"
         "  --command-line CHUNK  Lua chunk handed to the application object\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of virtual time\n"
         "  --realtime            pace frames by the wall clock\n"
         "  --capture DIR         write frames as PNG\n"
         "  --seed N              seed the random draws with N (0..4294967295), given to the scripts\n"
         "                        as demo_seed\n"
         "  --help                this text\n";
}

bool parseHostOptions(int argc, char** argv, HostOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string("missing value for ") + name;
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--realtime") {
      o.realtime = true;
    } else if (arg == "--root") {
      if (!(v = value("--root"))) return false;
      o.root = v;
    } else if (arg == "--writable") {
      if (!(v = value("--writable"))) return false;
      o.writable = v;
    } else if (arg == "--package") {
      if (!(v = value("--package"))) return false;
      o.package = v;
    } else if (arg == "--command-line") {
      if (!(v = value("--command-line"))) return false;
      o.commandLine = v;
    } else if (arg == "--capture") {
      if (!(v = value("--capture"))) return false;
      o.capture = v;
    } else if (arg == "--seed") {
      if (!(v = value("--seed"))) return false;
      long seed = 0;
      if (!parseLong(v, seed) || seed > 4294967295L) {
        error = std::string("--seed needs a whole number from 0 to 4294967295, got '") + v + "'";
        return false;
      }
      o.seed = seed;
    } else if (arg == "--frames") {
      if (!(v = value("--frames"))) return false;
      if (!parseLong(v, o.frames)) {
        error = std::string("--frames needs a whole number, got '") + v + "'";
        return false;
      }
    } else if (arg == "--seconds") {
      if (!(v = value("--seconds"))) return false;
      if (!parseSeconds(v, o.seconds)) {
        error = std::string("--seconds needs a number of seconds, got '") + v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (o.frames >= 0 && o.seconds >= 0) {
    error = "give --frames or --seconds, not both";
    return false;
  }
  return true;
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.local/share";
  }
  return base + "/velmor";
}

}  // namespace host
