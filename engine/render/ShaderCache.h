#pragma once

#include <map>
#include <string>

#include "engine/render/GLProgram.h"

namespace engine {

// Shared programs by key: the standard ones (GLProgram::kShader... keys, made on first use when
// there is a GL context) and any that code adds with addProgram.
class ShaderCache {
 public:
  static ShaderCache* getInstance();
  // Releases every program (tests).
  static void purgeSharedShaderCache();

  // The program, or null (unknown key, or a standard one without a GL context).
  GLProgram* programForKey(const std::string& key);
  // Retains the program under the key, replacing (and releasing) an earlier one.
  void addProgram(GLProgram* program, const std::string& key);

 private:
  ShaderCache() = default;
  ~ShaderCache();
  GLProgram* makeStandard(const std::string& key);

  std::map<std::string, GLProgram*> m_programs;
};

}  // namespace engine
