#pragma once

namespace engine {

// A node that shows a text.
class LabelProtocol {
 public:
  virtual ~LabelProtocol() = default;
  // UTF-8; null shows nothing.
  virtual void setString(const char* text) = 0;
  virtual const char* getString() const = 0;
};

}  // namespace engine
