#include "Classes/Control/LayoutAttributes.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace layout {

namespace {
// Whether the text, after white space and a sign, starts with a hexadecimal prefix (which the
// C library's reading of real numbers would take; of such a text only the "0" is decimal).
bool hasHexPrefix(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+' || *text == '-') ++text;
  return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}
}  // namespace

float readFloat(const TiXmlElement* element, const char* name, float fallback) {
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return fallback;
  if (hasHexPrefix(text)) return 0.0f;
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

unsigned int readLow24Bits(const TiXmlElement* element, const char* name) {
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return 0;
  char* end = nullptr;
  errno = 0;
  // Negative values wrap as two's complement; values beyond 64 bits saturate.
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text) return 0;
  return static_cast<unsigned int>(value & 0xffffffULL);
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
