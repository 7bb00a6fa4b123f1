#pragma once

#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Array;
class String;

// A key of a dictionary: text for string-key dictionaries, a number for integer-key ones.
struct DictionaryKey {
  bool isInt = false;
  int intKey = 0;
  std::string strKey;
};

// Map from keys to retained engine objects. One dictionary holds either string keys or integer
// keys (the first setObject decides; the other kind is refused while it holds entries).
// Iteration order: string keys in insertion order (replacing a value keeps the key's place),
// integer keys ascending.
class Dictionary : public Ref {
 public:
  enum class KeyType { None, String, Int };

  Dictionary() = default;
  ~Dictionary() override;

  static Dictionary* create();
  // A new dictionary holding the same objects under the same keys (objects are shared).
  static Dictionary* createWithDictionary(const Dictionary* other);
  // Reads an XML property list whose top value is a dict (path resolved through FileUtils).
  // Values: dict -> Dictionary (string keys), array -> Array, string -> String; integer and
  // real -> String with the number's text; true/false -> String "1"/"0", so that valueForKey
  // reads every scalar. Null (with a log line) when the file is missing or no such list.
  static Dictionary* createWithContentsOfFile(const std::string& path);

  KeyType keyType() const { return m_keyType; }
  unsigned int count() const;

  // Retains the object; an existing value under the key is replaced and released.
  void setObject(Ref* object, const std::string& key);
  void setObject(Ref* object, int key);

  Ref* objectForKey(const std::string& key) const;
  Ref* objectForKey(int key) const;
  // The String under the key; an empty String object when the key is absent or holds another
  // kind of object.
  const String* valueForKey(const std::string& key) const;
  const String* valueForKey(int key) const;

  void removeObjectForKey(const std::string& key);
  void removeObjectForKey(int key);
  void removeAllObjects();

  // Keys in iteration order: an Array of String (string keys) or Integer (integer keys).
  Array* allKeys() const;
  std::vector<std::string> stringKeys() const;
  std::vector<int> intKeys() const;
  // Calls fn for every entry in iteration order over a snapshot: the callback may change the
  // dictionary; every object and the dictionary stay alive while the calls run.
  void forEach(const std::function<void(const DictionaryKey& key, Ref* object)>& fn) const;

 private:
  bool acceptKeyType(KeyType type);

  struct StringEntry {
    std::string key;
    Ref* object;
  };
  KeyType m_keyType = KeyType::None;
  std::list<StringEntry> m_stringEntries;
  std::unordered_map<std::string, std::list<StringEntry>::iterator> m_stringIndex;
  std::map<int, Ref*> m_intEntries;
};

}  // namespace engine
