/*
 * Holds two stacks whose top entries are the current model-view and projection matrices, neither
 * of which ever becomes empty. Projection changes draw the renderer's batch first, while
 * model-view changes need not, because quads are transformed as they are added.
 */
#include "engine/render/MatrixStack.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
MatrixStack* MatrixStack::getInstance() {
  static MatrixStack* stack = new MatrixStack();
  return stack;
}

MatrixStack::MatrixStack() { reset(); }

void MatrixStack::reset() {
  m_modelView.assign(1, Mat4());
  m_projection.assign(1, Mat4());
}

void MatrixStack::pushModelView() {
  const Mat4 top = m_modelView.back();
  m_modelView.push_back(top);
}

void MatrixStack::popModelView() {
  if (m_modelView.size() <= 1) {
    log("MatrixStack: model-view pop without push");
    return;
  }
  m_modelView.pop_back();
}

void MatrixStack::loadModelView(const Mat4& matrix) { m_modelView.back() = matrix; }

// Multiplying on the right applies the new matrix to points first and the inherited one after,
// which is what nested node transforms need.
void MatrixStack::multiplyModelView(const Mat4& matrix) {
  m_modelView.back() = m_modelView.back() * matrix;
}

// No flush is needed, since the copied top leaves the current projection unchanged.
void MatrixStack::pushProjection() {
  const Mat4 top = m_projection.back();
  m_projection.push_back(top);
}

void MatrixStack::popProjection() {
  if (m_projection.size() <= 1) {
    log("MatrixStack: projection pop without push");
    return;
  }
  Renderer::getInstance()->flush();
  m_projection.pop_back();
}

void MatrixStack::loadProjection(const Mat4& matrix) {
  Renderer::getInstance()->flush();
  m_projection.back() = matrix;
}

}  // namespace engine
