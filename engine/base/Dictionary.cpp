#include "engine/base/Dictionary.h"

#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"

namespace engine {

Dictionary::~Dictionary() { removeAllObjects(); }

Dictionary* Dictionary::create() {
  auto* dictionary = new Dictionary();
  dictionary->autorelease();
  return dictionary;
}

Dictionary* Dictionary::createWithDictionary(const Dictionary* other) {
  auto* copy = create();
  if (!other) return copy;
  for (const auto& entry : other->m_stringEntries) copy->setObject(entry.object, entry.key);
  for (const auto& entry : other->m_intEntries) copy->setObject(entry.second, entry.first);
  return copy;
}

unsigned int Dictionary::count() const {
  return static_cast<unsigned int>(m_keyType == KeyType::Int ? m_intEntries.size()
                                                             : m_stringEntries.size());
}

bool Dictionary::acceptKeyType(KeyType type) {
  if (m_keyType == KeyType::None) m_keyType = type;
  if (m_keyType == type) return true;
  ENGINE_ASSERT(false, "Dictionary: string and integer keys cannot be mixed");
  return false;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
  ENGINE_ASSERT(object != nullptr, "Dictionary::setObject: object must not be null");
  if (!object || !acceptKeyType(KeyType::String)) return;
  object->retain();
  auto found = m_stringIndex.find(key);
  if (found != m_stringIndex.end()) {
    Ref* old = found->second->object;
    found->second->object = object;
    old->release();
    return;
  }
  m_stringEntries.push_back(StringEntry{key, object});
  m_stringIndex.emplace(key, std::prev(m_stringEntries.end()));
}

void Dictionary::setObject(Ref* object, int key) {
  ENGINE_ASSERT(object != nullptr, "Dictionary::setObject: object must not be null");
  if (!object || !acceptKeyType(KeyType::Int)) return;
  object->retain();
  auto found = m_intEntries.find(key);
  if (found != m_intEntries.end()) {
    Ref* old = found->second;
    found->second = object;
    old->release();
    return;
  }
  m_intEntries.emplace(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
  auto found = m_stringIndex.find(key);
  return found == m_stringIndex.end() ? nullptr : found->second->object;
}

Ref* Dictionary::objectForKey(int key) const {
  auto found = m_intEntries.find(key);
  return found == m_intEntries.end() ? nullptr : found->second;
}

namespace {
const String* asString(Ref* object) {
  if (auto* text = dynamic_cast<String*>(object)) return text;
  return String::create("");
}
}  // namespace

const String* Dictionary::valueForKey(const std::string& key) const {
  return asString(objectForKey(key));
}

const String* Dictionary::valueForKey(int key) const { return asString(objectForKey(key)); }

void Dictionary::removeObjectForKey(const std::string& key) {
  auto found = m_stringIndex.find(key);
  if (found == m_stringIndex.end()) return;
  Ref* object = found->second->object;
  m_stringEntries.erase(found->second);
  m_stringIndex.erase(found);
  if (m_stringEntries.empty()) m_keyType = KeyType::None;
  object->release();
}

void Dictionary::removeObjectForKey(int key) {
  auto found = m_intEntries.find(key);
  if (found == m_intEntries.end()) return;
  Ref* object = found->second;
  m_intEntries.erase(found);
  if (m_intEntries.empty()) m_keyType = KeyType::None;
  object->release();
}

void Dictionary::removeAllObjects() {
  // Detach first: a released object's destructor may look at this dictionary again.
  std::list<StringEntry> strings;
  strings.swap(m_stringEntries);
  m_stringIndex.clear();
  std::map<int, Ref*> ints;
  ints.swap(m_intEntries);
  m_keyType = KeyType::None;
  for (auto& entry : strings) entry.object->release();
  for (auto& entry : ints) entry.second->release();
}

Array* Dictionary::allKeys() const {
  auto* keys = Array::createWithCapacity(count());
  for (const auto& entry : m_stringEntries) keys->addObject(String::create(entry.key));
  for (const auto& entry : m_intEntries) keys->addObject(Integer::create(entry.first));
  return keys;
}

std::vector<std::string> Dictionary::stringKeys() const {
  std::vector<std::string> keys;
  keys.reserve(m_stringEntries.size());
  for (const auto& entry : m_stringEntries) keys.push_back(entry.key);
  return keys;
}

std::vector<int> Dictionary::intKeys() const {
  std::vector<int> keys;
  keys.reserve(m_intEntries.size());
  for (const auto& entry : m_intEntries) keys.push_back(entry.first);
  return keys;
}

void Dictionary::forEach(
    const std::function<void(const DictionaryKey& key, Ref* object)>& fn) const {
  std::vector<std::pair<DictionaryKey, Ref*>> snapshot;
  snapshot.reserve(count());
  for (const auto& entry : m_stringEntries) {
    DictionaryKey key;
    key.strKey = entry.key;
    snapshot.emplace_back(std::move(key), entry.object);
  }
  for (const auto& entry : m_intEntries) {
    DictionaryKey key;
    key.isInt = true;
    key.intKey = entry.first;
    snapshot.emplace_back(std::move(key), entry.second);
  }
  // The dictionary itself stays alive too, should a callback drop the last hold on it.
  auto* self = const_cast<Dictionary*>(this);
  self->retain();
  for (auto& item : snapshot) item.second->retain();
  for (auto& item : snapshot) {
    fn(item.first, item.second);
    item.second->release();
  }
  self->release();
}

}  // namespace engine
