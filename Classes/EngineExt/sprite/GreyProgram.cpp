/*
 * Builds the grey-scale shader program: a fragment text is compiled against the engine's stock
 * vertex program, then attributes are bound, the program is linked and its uniforms are looked up,
 * strictly in that order.
 */
#include "Classes/EngineExt/sprite/GreyProgram.h"

#include "engine/render/GLProgram.h"

namespace grey_sprite {

// The three weights add up to 1, so white stays white and pure red becomes a grey of 0.299. Being
// a plain weighted sum, it also keeps premultiplied colour valid: (0.5, 0.5, 0.5, 0.5) gives grey
// 0.5 with alpha 0.5.
const char* const kBYGraySpriteFrag =
    "#ifdef GL_ES \n"
    "                                 precision mediump float; \n"
    "                                 #endif \n"
    "                                 uniform sampler2D u_texture;\n"
    "                                varying vec2 v_texCoord; \n"
    "                                 varying vec4 v_fragmentColor; \n"
    "                                 void main(void) \n"
    "                                 { \n"
    "                                 // Convert to greyscale using NTSC weightings \n"
    "                                 vec4 col = texture2D(u_texture, v_texCoord); \n"
    "                                 float grey = dot(col.rgb, vec3(0.299, 0.587, 0.114)); \n"
    "                                 gl_FragColor = vec4(grey, grey, grey, col.a); \n"
    "                                 }";

const char* const kGraySpriteFrag =
    "#ifdef GL_ES \n"
    "                         precision mediump float; \n"
    "                         #endif \n"
    "                         uniform sampler2D u_texture;\n"
    "                        varying vec2 v_texCoord; \n"
    "                         varying vec4 v_fragmentColor; \n"
    "                         void main(void) \n"
    "                         { \n"
    "                         // Convert to greyscale using NTSC weightings \n"
    "                         vec4 col = texture2D(u_texture, v_texCoord); \n"
    "                         float grey = dot(col.rgb, vec3(0.299, 0.587, 0.114)); \n"
    "                         gl_FragColor = vec4(grey, grey, grey, col.a); \n"
    "                         }";

engine::GLProgram* makeProgram(const char* fragment, void (*checkEach)(const char* step)) {
  engine::GLProgram* program = new engine::GLProgram();
  program->initWithVertexShaderByteArray(engine::GLProgram::kPositionTextureColorVert, fragment);
  if (checkEach) checkEach("create");
  // GL applies attribute locations at link time, so these bindings must come before link(); bound
  // later, they would wait for another link.
  program->addAttribute(engine::GLProgram::kAttributeNamePosition, 0);
  program->addAttribute(engine::GLProgram::kAttributeNameColor, 1);
  program->addAttribute(engine::GLProgram::kAttributeNameTexCoord, 2);
  if (checkEach) checkEach("attributes");
  program->link();
  if (checkEach) checkEach("link");
  // Uniform locations exist only in a linked program, so this has to follow link().
  program->updateUniforms();
  if (checkEach) checkEach("uniforms");
  return program;
}

}  // namespace grey_sprite
