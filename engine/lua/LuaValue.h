#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class Ref;
class LuaValue;

// Script values handed from native code to Lua (see LuaEngine::pushLuaValue).
using LuaValueArray = std::vector<LuaValue>;
using LuaValueDict = std::map<std::string, LuaValue>;

enum class LuaValueType { Integer, Float, Boolean, String, Dict, Array, Object };

// A number (integer or floating point), boolean, string, string-key dictionary, array, or an
// engine object tagged with its script type name. An object value keeps the object retained.
class LuaValue {
 public:
  static LuaValue intValue(int value);
  static LuaValue floatValue(double value);
  static LuaValue booleanValue(bool value);
  static LuaValue stringValue(const std::string& value);
  static LuaValue stringValue(const char* data, size_t length);
  static LuaValue dictValue(const LuaValueDict& value);
  static LuaValue arrayValue(const LuaValueArray& value);
  // typeName: the object's script type name ("Array", "Node" ...); "Ref" when empty.
  static LuaValue objectValue(Ref* object, const std::string& typeName);

  LuaValue();  // integer 0
  LuaValue(const LuaValue& other);
  LuaValue(LuaValue&& other) noexcept;
  LuaValue& operator=(const LuaValue& other);
  LuaValue& operator=(LuaValue&& other) noexcept;
  ~LuaValue();

  LuaValueType getType() const { return m_type; }
  double asNumber() const { return m_number; }
  bool asBoolean() const { return m_boolean; }
  const std::string& asString() const { return m_string; }
  const LuaValueDict& asDict() const { return m_dict; }
  const LuaValueArray& asArray() const { return m_array; }
  Ref* asObject() const { return m_object; }
  const std::string& objectTypeName() const { return m_string; }

 private:
  void setObject(Ref* object);

  LuaValueType m_type = LuaValueType::Integer;
  double m_number = 0;
  bool m_boolean = false;
  std::string m_string;  // the text, or an object's type name
  LuaValueDict m_dict;
  LuaValueArray m_array;
  Ref* m_object = nullptr;
};

}  // namespace engine
