#pragma once

#include <string>

namespace engine {
class Dictionary;
class String;
}  // namespace engine

// Texts of the current language, asked of the scripts over the script channel. Main thread.
class Language {
 public:
  // The singleton, created on first use; it lives for the process.
  static Language* shareLanguage();

  // The text for the key (an autoreleased engine string): the scripts answer the event
  // "language.get" by appending it to the array they receive (after the key). Without an
  // answer the text is empty.
  engine::String* getValue(const std::string& key);
  // getValue's text as a plain string (the message box's translator, Tips::setTranslator).
  static std::string translate(const std::string& key);

  // Loads "language/Chinese.plist" and keeps it; getValue does not consult it.
  void readFile();
  engine::Dictionary* getDictionary() const { return m_dictionary; }

 private:
  Language() = default;

  engine::Dictionary* m_dictionary = nullptr;
};
