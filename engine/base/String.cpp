#include "engine/base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

String* String::create(const std::string& text) {
  auto* object = new String(text);
  object->autorelease();
  return object;
}

String* String::createWithFormat(const char* format, ...) {
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed > 0) {
      std::vector<char> buffer(static_cast<size_t>(needed) + 1);
      std::vsnprintf(buffer.data(), buffer.size(), format, args);
      text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
  }
  return create(text);
}

int String::intValue() const { return std::atoi(m_string.c_str()); }

float String::floatValue() const { return static_cast<float>(std::atof(m_string.c_str())); }

double String::doubleValue() const { return std::strtod(m_string.c_str(), nullptr); }

bool String::boolValue() const {
  return !(m_string.empty() || m_string == "0" || m_string == "false");
}

bool String::isEqual(const Ref* other) const {
  auto* text = dynamic_cast<const String*>(other);
  return text && text->m_string == m_string;
}

}  // namespace engine
