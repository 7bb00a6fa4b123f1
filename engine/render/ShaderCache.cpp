/*
 * Keeps one reference to each program in a map by key, building the standard programs on first
 * request. programForKey looks in the map and falls back to makeStandard, while addProgram puts a
 * caller's program in the same map. The cache object itself is created on demand and can be
 * purged, after which the next getInstance starts an empty one.
 */
#include "engine/render/ShaderCache.h"

#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/GLStateCache.h"

namespace engine {
namespace {
ShaderCache* g_cache = nullptr;
}  // namespace

ShaderCache* ShaderCache::getInstance() {
  if (!g_cache) g_cache = new ShaderCache();
  return g_cache;
}

void ShaderCache::purgeSharedShaderCache() {
  delete g_cache;
  g_cache = nullptr;
}

ShaderCache::~ShaderCache() {
  for (auto& entry : m_programs) entry.second->release();
}

// The returned pointer carries no reference for the caller, who must retain it to keep it past a
// purge or replacement. A failed build is not stored, so a later call with the same key tries
// again, for instance once a context exists.
GLProgram* ShaderCache::programForKey(const std::string& key) {
  auto it = m_programs.find(key);
  if (it != m_programs.end()) return it->second;
  GLProgram* program = makeStandard(key);
  if (program) m_programs[key] = program;
  return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
  if (!program) {
    log("ShaderCache: no program to add under '%s'", key.c_str());
    return;
  }
  // Retaining before releasing the old entry keeps the program alive when the same one is added
  // again under its key.
  program->retain();
  auto it = m_programs.find(key);
  if (it != m_programs.end()) {
    it->second->release();
    it->second = program;
  } else {
    m_programs[key] = program;
  }
}

// Returns a program whose initial reference passes to the map, or null for an unknown key or a
// failed compile or link. The keys are compared by content, not by pointer.
GLProgram* ShaderCache::makeStandard(const std::string& key) {
  const char* vert = nullptr;
  const char* frag = nullptr;
  unsigned attribs = 0;
  if (key == GLProgram::kShaderPositionTextureColor) {
    vert = GLProgram::kPositionTextureColorVert;
    frag = GLProgram::kPositionTextureColorFrag;
    attribs = kVertexAttribFlagPosColorTex;
  } else if (key == GLProgram::kShaderPositionTexture) {
    vert = GLProgram::kPositionTextureVert;
    frag = GLProgram::kPositionTextureFrag;
    attribs = kVertexAttribFlagPosition | kVertexAttribFlagTexCoords;
  } else if (key == GLProgram::kShaderPositionColor) {
    vert = GLProgram::kPositionColorVert;
    frag = GLProgram::kPositionColorFrag;
    attribs = kVertexAttribFlagPosition | kVertexAttribFlagColor;
  } else if (key == GLProgram::kShaderPositionTextureColorAlphaTest) {
    vert = GLProgram::kPositionTextureColorVert;
    frag = GLProgram::kPositionTextureColorAlphaTestFrag;
    attribs = kVertexAttribFlagPosColorTex;
  } else {
    return nullptr;
  }
  GLProgram* program = new GLProgram();
  if (!program->initWithVertexShaderByteArray(vert, frag)) {
    program->release();
    return nullptr;
  }
  // Attribute indices take effect only at link time, so they are bound first. They must match the
  // indices the renderer uses for its vertex pointers.
  if (attribs & kVertexAttribFlagPosition)
    program->addAttribute(GLProgram::kAttributeNamePosition, kVertexAttribPosition);
  if (attribs & kVertexAttribFlagColor)
    program->addAttribute(GLProgram::kAttributeNameColor, kVertexAttribColor);
  if (attribs & kVertexAttribFlagTexCoords)
    program->addAttribute(GLProgram::kAttributeNameTexCoord, kVertexAttribTexCoords);
  if (!program->link()) {
    program->release();
    return nullptr;
  }
  // Uniform locations exist only once the program is linked, so this step comes last.
  program->updateUniforms();
  return program;
}

}  // namespace engine
