#include "Classes/Control/LayoutAttributes.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace layout {

float readFloat(const TiXmlElement* element, const char* name, float fallback) {
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return fallback;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || std::isnan(value)) return 0.0f;
  if (value > 3.4e38) return 3.4e38f;
  if (value < -3.4e38) return -3.4e38f;
  return static_cast<float>(value);
}

int readInt(const TiXmlElement* element, const char* name, int fallback) {
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return fallback;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string readText(const TiXmlElement* element, const char* name, const char* fallback) {
  const char* text = element ? element->Attribute(name) : nullptr;
  return text ? text : fallback;
}

bool hasAttribute(const TiXmlElement* element, const char* name) {
  return element && element->Attribute(name) != nullptr;
}

int toInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace layout
