#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Mat4.h"

namespace engine {

// A linked pair of GLSL ES 1.0 shaders with the engine's conventions: attributes "a_position",
// "a_color" and "a_texCoord" at indices 0, 1 and 2 (bound with addAttribute before link), the
// matrix uniform "u_MVPMatrix" (projection x model-view, set by setUniformsForBuiltins) and the
// sampler "u_texture" on unit 0.
//
// Compile and link errors are logged with the shader log and make the calls return false.
// Without a GL context nothing is compiled and the calls return false.
class GLProgram : public Ref {
 public:
  // Keys of the shader cache's standard programs.
  static const char* const kShaderPositionTextureColor;  // textured, tinted quads (sprites)
  static const char* const kShaderPositionTexture;       // textured, untinted
  static const char* const kShaderPositionColor;         // coloured, untextured (colour layers)
  // textured, tinted, fragments with alpha <= "u_alpha_value" discarded (clipping stencils)
  static const char* const kShaderPositionTextureColorAlphaTest;

  // Sources of the standard programs. The position-texture-colour vertex program passes
  // position, colour and texture coordinate through with u_MVPMatrix (varyings v_fragmentColor
  // and v_texCoord); other programs may reuse it.
  static const char* const kPositionTextureColorVert;
  static const char* const kPositionTextureColorFrag;
  static const char* const kPositionTextureVert;
  static const char* const kPositionTextureFrag;
  static const char* const kPositionColorVert;
  static const char* const kPositionColorFrag;
  static const char* const kPositionTextureColorAlphaTestFrag;

  static const char* const kAttributeNamePosition;  // "a_position"
  static const char* const kAttributeNameColor;     // "a_color"
  static const char* const kAttributeNameTexCoord;  // "a_texCoord"

  GLProgram();
  ~GLProgram() override;

  // Compiles both shaders. False (logged) when either does not compile.
  bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
  void addAttribute(const char* name, GLuint index);
  // Links; false (logged) on failure. The shaders are released after linking.
  bool link();
  // Looks up the engine's uniforms and sets the sampler to unit 0 (call after link).
  void updateUniforms();
  // Makes the program current (through the state cache).
  void use();
  // u_MVPMatrix = projection x model-view of the matrix stack.
  void setUniformsForBuiltins();
  void setUniformMVP(const Mat4& matrix);

  // -1 when the program has no such uniform.
  GLint getUniformLocationForName(const char* name);
  // The setters skip values that the uniform already holds. A location of -1 is ignored.
  void setUniformLocationWith1i(GLint location, GLint value);
  void setUniformLocationWith1f(GLint location, GLfloat value);
  void setUniformLocationWith4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d);
  void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix);

  GLuint getProgram() const { return m_program; }
  bool isLinked() const { return m_linked; }

 private:
  bool compile(GLuint* shader, GLenum type, const char* source);
  bool cacheUniform(GLint location, const void* data, size_t size);

  GLuint m_program = 0;
  GLuint m_vertShader = 0;
  GLuint m_fragShader = 0;
  bool m_linked = false;
  GLint m_uniformMVP = -1;
  GLint m_uniformSampler = -1;
  std::unordered_map<GLint, std::string> m_uniformValues;
};

}  // namespace engine
