#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// Colour and opacity of a node.
//
// Each node has its own ("real") colour and opacity, white and 255 when made, and the values it
// is drawn with ("displayed"). A node's displayed opacity is its own opacity times the displayed
// opacity of its parent / 255 when the parent cascades opacity, else its own; the same holds for
// each channel of the colour. Cascading is off when a node is made. Products are cut to whole
// numbers (255 x 180 / 255 = 180).
class ColorOpacityProtocol {
 public:
  virtual ~ColorOpacityProtocol() = default;

  virtual void setColor(const Color3B& color) = 0;
  virtual const Color3B& getColor() const = 0;
  virtual const Color3B& getDisplayedColor() const = 0;

  virtual void setOpacity(uint8_t opacity) = 0;
  virtual uint8_t getOpacity() const = 0;
  virtual uint8_t getDisplayedOpacity() const = 0;

  // Whether the colour channels are multiplied by the opacity when drawn (pictures with
  // premultiplied alpha). False unless a drawing node says otherwise.
  virtual void setOpacityModifyRGB(bool modify) = 0;
  virtual bool isOpacityModifyRGB() const = 0;

  virtual void setCascadeColorEnabled(bool enabled) = 0;
  virtual bool isCascadeColorEnabled() const = 0;
  virtual void setCascadeOpacityEnabled(bool enabled) = 0;
  virtual bool isCascadeOpacityEnabled() const = 0;

  // Recomputes the displayed value from the parent's displayed one (255 / white: no parent
  // influence) and passes it on to the children when this node cascades.
  virtual void updateDisplayedColor(const Color3B& parentColor) = 0;
  virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

}  // namespace engine
