#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class ProgressTimer;
}

// A horizontal progress bar: a background sprite frame with a foreground frame on it that is
// revealed from the left in proportion to value / maximum; every change animates the bar. A
// maximum of 0 shows 0 %.
class ProcessBar : public engine::Node {
 public:
  // Null (logged) when the sprite-frame cache lacks either frame.
  static ProcessBar* BarWithImage(int value, int maximum, const std::string& foreFrame,
                                  const std::string& backFrame);

  // Value = min(v, maximum); animates from the old to the new fill in 0.5 s.
  void setValue(int value);
  // Sets both; animates to the whole-number percentage in 0.1 s.
  void reset(int value, int maximum);
  // Shows another foreground frame when the cache holds it.
  void setForeImage(const std::string& frameName);

  int getValue() const { return m_value; }
  int getMaxValue() const { return m_maximum; }
  bool isFull() const { return m_value == m_maximum; }
  engine::ProgressTimer* getBar() const { return m_bar; }

  // Tag of the foreground sprite.
  static constexpr int kForegroundTag = 1001;

 private:
  bool initWithImage(int value, int maximum, const std::string& foreFrame,
                     const std::string& backFrame);
  // value x 100 / maximum (floating point), 0 for a maximum of 0.
  float percentOf(int value) const;

  engine::ProgressTimer* m_bar = nullptr;  // a descendant
  int m_value = 0;
  int m_maximum = 0;
};
