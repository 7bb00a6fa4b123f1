#include "engine/render/GLProgram.h"

#include <cstring>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"

namespace engine {

const char* const GLProgram::kShaderPositionTextureColor = "ShaderPositionTextureColor";
const char* const GLProgram::kShaderPositionTexture = "ShaderPositionTexture";
const char* const GLProgram::kShaderPositionColor = "ShaderPositionColor";
const char* const GLProgram::kShaderPositionTextureColorAlphaTest =
    "ShaderPositionTextureColorAlphaTest";

const char* const GLProgram::kAttributeNamePosition = "a_position";
const char* const GLProgram::kAttributeNameColor = "a_color";
const char* const GLProgram::kAttributeNameTexCoord = "a_texCoord";

const char* const GLProgram::kPositionTextureColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "  gl_Position = u_MVPMatrix * a_position;\n"
    "  v_fragmentColor = a_color;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";

const char* const GLProgram::kPositionTextureColorFrag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main()\n"
    "{\n"
    "  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

const char* const GLProgram::kPositionTextureVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec2 v_texCoord;\n"
    "void main()\n"
    "{\n"
    "  gl_Position = u_MVPMatrix * a_position;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";

const char* const GLProgram::kPositionTextureFrag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main()\n"
    "{\n"
    "  gl_FragColor = texture2D(u_texture, v_texCoord);\n"
    "}\n";

const char* const GLProgram::kPositionColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "void main()\n"
    "{\n"
    "  gl_Position = u_MVPMatrix * a_position;\n"
    "  v_fragmentColor = a_color;\n"
    "}\n";

const char* const GLProgram::kPositionColorFrag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "void main()\n"
    "{\n"
    "  gl_FragColor = v_fragmentColor;\n"
    "}\n";

const char* const GLProgram::kPositionTextureColorAlphaTestFrag =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alpha_value;\n"
    "void main()\n"
    "{\n"
    "  vec4 texColor = texture2D(u_texture, v_texCoord);\n"
    "  if (texColor.a <= u_alpha_value)\n"
    "    discard;\n"
    "  gl_FragColor = texColor * v_fragmentColor;\n"
    "}\n";

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() {
  if (!GLContext::getInstance()->isAvailable()) return;
  if (m_vertShader) glDeleteShader(m_vertShader);
  if (m_fragShader) glDeleteShader(m_fragShader);
  GLStateCache::deleteProgram(m_program);
}

bool GLProgram::compile(GLuint* shader, GLenum type, const char* source) {
  *shader = glCreateShader(type);
  glShaderSource(*shader, 1, &source, nullptr);
  glCompileShader(*shader);
  GLint status = GL_FALSE;
  glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) return true;
  GLint length = 0;
  glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
  glGetShaderInfoLog(*shader, static_cast<GLsizei>(text.size() - 1), nullptr, text.data());
  log("GLProgram: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
      text.data());
  glDeleteShader(*shader);
  *shader = 0;
  return false;
}

bool GLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource) {
  if (!GLContext::getInstance()->ensure()) return false;
  if (m_program != 0) {
    log("GLProgram: program already initialised");
    return false;
  }
  if (!vertexSource || !fragmentSource) {
    log("GLProgram: shader source missing");
    return false;
  }
  m_program = glCreateProgram();
  if (!compile(&m_vertShader, GL_VERTEX_SHADER, vertexSource) ||
      !compile(&m_fragShader, GL_FRAGMENT_SHADER, fragmentSource)) {
    return false;
  }
  glAttachShader(m_program, m_vertShader);
  glAttachShader(m_program, m_fragShader);
  return true;
}

void GLProgram::addAttribute(const char* name, GLuint index) {
  if (m_program == 0 || !name) return;
  glBindAttribLocation(m_program, index, name);
}

bool GLProgram::link() {
  if (m_program == 0 || !m_vertShader || !m_fragShader) {
    log("GLProgram: nothing to link");
    return false;
  }
  glLinkProgram(m_program);
  glDetachShader(m_program, m_vertShader);
  glDetachShader(m_program, m_fragShader);
  glDeleteShader(m_vertShader);
  glDeleteShader(m_fragShader);
  m_vertShader = m_fragShader = 0;
  GLint status = GL_FALSE;
  glGetProgramiv(m_program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1) + 1, '\0');
    glGetProgramInfoLog(m_program, static_cast<GLsizei>(text.size() - 1), nullptr, text.data());
    log("GLProgram: program does not link: %s", text.data());
    return false;
  }
  m_linked = true;
  return true;
}

void GLProgram::updateUniforms() {
  if (!m_linked) return;
  m_uniformMVP = glGetUniformLocation(m_program, "u_MVPMatrix");
  m_uniformSampler = glGetUniformLocation(m_program, "u_texture");
  m_uniformValues.clear();
  use();
  setUniformLocationWith1i(m_uniformSampler, 0);
}

void GLProgram::use() {
  if (m_linked) GLStateCache::useProgram(m_program);
}

void GLProgram::setUniformsForBuiltins() {
  setUniformMVP(MatrixStack::getInstance()->getModelViewProjection());
}

void GLProgram::setUniformMVP(const Mat4& matrix) {
  setUniformLocationWithMatrix4fv(m_uniformMVP, matrix.m);
}

GLint GLProgram::getUniformLocationForName(const char* name) {
  if (!m_linked || !name) return -1;
  return glGetUniformLocation(m_program, name);
}

bool GLProgram::cacheUniform(GLint location, const void* data, size_t size) {
  std::string value(static_cast<const char*>(data), size);
  auto it = m_uniformValues.find(location);
  if (it != m_uniformValues.end() && it->second == value) return false;
  m_uniformValues[location] = std::move(value);
  return true;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint value) {
  if (location < 0 || !m_linked || !cacheUniform(location, &value, sizeof value)) return;
  use();
  glUniform1i(location, value);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat value) {
  if (location < 0 || !m_linked || !cacheUniform(location, &value, sizeof value)) return;
  use();
  glUniform1f(location, value);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat a, GLfloat b, GLfloat c,
                                         GLfloat d) {
  const GLfloat v[4] = {a, b, c, d};
  if (location < 0 || !m_linked || !cacheUniform(location, v, sizeof v)) return;
  use();
  glUniform4fv(location, 1, v);
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix) {
  if (location < 0 || !m_linked || !cacheUniform(location, matrix, sizeof(GLfloat) * 16)) return;
  use();
  glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

}  // namespace engine
