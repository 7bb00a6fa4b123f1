#include "engine/scene/ClippingNode.h"

#include <GLES2/gl2.h>

#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

namespace engine {
namespace {
// Stencil bits in use by the clipping nodes being drawn: bit n belongs to depth n.
constexpr int kStencilBits = 8;
int g_layer = -1;
bool g_deepLogged = false;

// The stencil state found, given back afterwards.
struct StencilState {
  GLboolean enabled = GL_FALSE;
  GLint writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, depthFail = 0, pass = 0;
  void save() {
    enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
  }
  void restore() const {
    glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
    glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(depthFail),
                static_cast<GLenum>(pass));
    glStencilMask(static_cast<GLuint>(writeMask));
    if (enabled) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
  }
};
}  // namespace

int ClippingNode::beginStencilScope() {
  const int saved = g_layer;
  g_layer = -1;
  return saved;
}

void ClippingNode::endStencilScope(int saved) { g_layer = saved; }

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* node = new ClippingNode();
  if (node->init(stencil)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

ClippingNode::~ClippingNode() { ENGINE_SAFE_RELEASE_NULL(m_stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
  if (!Node::init()) return false;
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == m_stencil) return;
  ENGINE_SAFE_RETAIN(stencil);
  if (m_stencil && m_running) m_stencil->onExit();
  ENGINE_SAFE_RELEASE(m_stencil);
  m_stencil = stencil;
  if (m_stencil && m_running) m_stencil->onEnter();
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onExit() {
  if (m_stencil) m_stencil->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (m_stencil) m_stencil->cleanup();
  Node::cleanup();
}

void ClippingNode::visit() {
  if (!m_visible) return;
  if (!m_stencil || !GLContext::getInstance()->isAvailable()) {
    Node::visit();
    return;
  }
  if (g_layer + 1 >= kStencilBits) {
    if (!g_deepLogged) log("ClippingNode: more than %d nested clipping nodes; drawn unclipped",
                           kStencilBits);
    g_deepLogged = true;
    Node::visit();
    return;
  }
  Renderer* renderer = Renderer::getInstance();
  renderer->flush();
  StencilState saved;
  saved.save();
  ++g_layer;
  const GLuint mask = 1u << g_layer;
  const GLuint maskAndBelow = mask | (mask - 1);

  // This node's bit: cleared (set when inverted), then set (cleared) where the stencil draws.
  glEnable(GL_STENCIL_TEST);
  glStencilMask(mask);
  glClearStencil(m_inverted ? 0xFF : 0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
  glStencilOp(m_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
  GLProgram* previousOverride = renderer->getProgramOverride();
  if (m_alphaThreshold < 1.0f) {
    GLProgram* alphaTest =
        ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionTextureColorAlphaTest);
    if (alphaTest) {
      alphaTest->use();
      alphaTest->setUniformLocationWith1f(alphaTest->getUniformLocationForName("u_alpha_value"),
                                          m_alphaThreshold);
      renderer->setProgramOverride(alphaTest);
    }
  }
  MatrixStack* stack = MatrixStack::getInstance();
  stack->pushModelView();
  transform();
  // The stencil may start actions or change its children while drawn.
  Node* stencil = m_stencil;
  stencil->retain();
  stencil->visit();
  stencil->release();
  stack->popModelView();
  renderer->setProgramOverride(previousOverride);
  renderer->flush();

  // The children: only where this bit and those of the clipping nodes around are set.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, static_cast<GLint>(maskAndBelow), maskAndBelow);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  Node::visit();
  renderer->flush();

  --g_layer;
  saved.restore();
}

}  // namespace engine
