#include "engine/lua/LuaValue.h"

#include <utility>

#include "engine/base/Ref.h"

namespace engine {

LuaValue LuaValue::intValue(int value) {
  LuaValue v;
  v.m_type = LuaValueType::Integer;
  v.m_number = value;
  return v;
}

LuaValue LuaValue::floatValue(double value) {
  LuaValue v;
  v.m_type = LuaValueType::Float;
  v.m_number = value;
  return v;
}

LuaValue LuaValue::booleanValue(bool value) {
  LuaValue v;
  v.m_type = LuaValueType::Boolean;
  v.m_boolean = value;
  return v;
}

LuaValue LuaValue::stringValue(const std::string& value) {
  LuaValue v;
  v.m_type = LuaValueType::String;
  v.m_string = value;
  return v;
}

LuaValue LuaValue::stringValue(const char* data, size_t length) {
  return stringValue(data ? std::string(data, length) : std::string());
}

LuaValue LuaValue::dictValue(const LuaValueDict& value) {
  LuaValue v;
  v.m_type = LuaValueType::Dict;
  v.m_dict = value;
  return v;
}

LuaValue LuaValue::arrayValue(const LuaValueArray& value) {
  LuaValue v;
  v.m_type = LuaValueType::Array;
  v.m_array = value;
  return v;
}

LuaValue LuaValue::objectValue(Ref* object, const std::string& typeName) {
  LuaValue v;
  v.m_type = LuaValueType::Object;
  v.m_string = typeName.empty() ? std::string("Ref") : typeName;
  v.setObject(object);
  return v;
}

LuaValue::LuaValue() = default;

LuaValue::LuaValue(const LuaValue& other)
    : m_type(other.m_type),
      m_number(other.m_number),
      m_boolean(other.m_boolean),
      m_string(other.m_string),
      m_dict(other.m_dict),
      m_array(other.m_array) {
  setObject(other.m_object);
}

LuaValue::LuaValue(LuaValue&& other) noexcept
    : m_type(other.m_type),
      m_number(other.m_number),
      m_boolean(other.m_boolean),
      m_string(std::move(other.m_string)),
      m_dict(std::move(other.m_dict)),
      m_array(std::move(other.m_array)),
      m_object(other.m_object) {
  other.m_object = nullptr;
}

LuaValue& LuaValue::operator=(const LuaValue& other) {
  if (this != &other) {
    LuaValue copy(other);
    *this = std::move(copy);
  }
  return *this;
}

LuaValue& LuaValue::operator=(LuaValue&& other) noexcept {
  if (this != &other) {
    if (m_object) m_object->release();
    m_type = other.m_type;
    m_number = other.m_number;
    m_boolean = other.m_boolean;
    m_string = std::move(other.m_string);
    m_dict = std::move(other.m_dict);
    m_array = std::move(other.m_array);
    m_object = other.m_object;
    other.m_object = nullptr;
  }
  return *this;
}

LuaValue::~LuaValue() {
  if (m_object) m_object->release();
}

void LuaValue::setObject(Ref* object) {
  if (object) object->retain();
  if (m_object) m_object->release();
  m_object = object;
}

}  // namespace engine
