#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Mat4.h"

namespace engine {

// The model-view and projection matrices of the drawing in progress, each a stack. Nodes push
// the model-view matrix while they visit their subtree; render textures push the projection
// while they draw into themselves. Pops are balanced by their pushes; a pop of the last entry
// is refused (logged).
class MatrixStack {
 public:
  static MatrixStack* getInstance();

  void pushModelView();
  void popModelView();
  void loadModelView(const Mat4& matrix);
  // top = top x matrix
  void multiplyModelView(const Mat4& matrix);
  const Mat4& getModelView() const { return m_modelView.back(); }

  void pushProjection();
  void popProjection();
  // Pending batched quads are drawn first (they were made for the old projection).
  void loadProjection(const Mat4& matrix);
  const Mat4& getProjection() const { return m_projection.back(); }

  Mat4 getModelViewProjection() const { return getProjection() * getModelView(); }

  // Both stacks back to one identity entry.
  void reset();
  size_t modelViewDepth() const { return m_modelView.size(); }

 private:
  MatrixStack();
  std::vector<Mat4> m_modelView;
  std::vector<Mat4> m_projection;
};

}  // namespace engine
