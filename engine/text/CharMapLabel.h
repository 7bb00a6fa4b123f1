#pragma once

#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A text drawn from a character map: a picture of equal cells, read row by row from its top
// left, the first cell showing startChar and each next one the next character code. Each
// character is one quad of its cell (all in one draw call); the content size is the text's
// length in cells. Characters without a cell leave their place empty.
class CharMapLabel : public Node, public LabelProtocol {
 public:
  // Null (logged) when the picture cannot be loaded or a cell side is not positive.
  static CharMapLabel* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);
  ~CharMapLabel() override;

  virtual bool initWithString(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);

  void setString(const char* text) override;
  const char* getString() const override { return m_text.c_str(); }
  Texture2D* getTexture() const { return m_texture; }

  void draw() override;

 protected:
  void updateColor() override;

 private:
  void updateQuads();

  std::string m_text;
  Texture2D* m_texture = nullptr;
  int m_itemWidth = 0;
  int m_itemHeight = 0;
  int m_startChar = 0;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  std::vector<V3F_C4B_T2F_Quad> m_quads;
};

}  // namespace engine
