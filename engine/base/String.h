#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// Immutable-by-convention text object held in containers and handed to scripts.
class String : public Ref {
 public:
  String() = default;
  explicit String(std::string text) : m_string(std::move(text)) {}

  static String* create(const std::string& text);
  // printf form; the text may be of any length.
  static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

  const char* getCString() const { return m_string.c_str(); }
  const std::string& getString() const { return m_string; }
  unsigned int length() const { return static_cast<unsigned int>(m_string.size()); }

  // Numeric readings of the text: atoi, atof and strtod forms (0 for text that is no number).
  int intValue() const;
  float floatValue() const;
  double doubleValue() const;
  // false for "", "0" and "false"; true for any other text.
  bool boolValue() const;

  // True when other is a String with the same text.
  bool isEqual(const Ref* other) const;

 private:
  std::string m_string;
};

}  // namespace engine
