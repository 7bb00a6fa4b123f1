#pragma once

#include <cstddef>
#include <string>

#include <tinyxml.h>

namespace engine {

// The text to hand the XML parser (TinyXML) for a file's bytes. The parser steps over a whole
// UTF-8 sequence by its lead byte, so a text that ends inside a sequence would be read past its
// end: the text is followed by zero bytes for the longest sequence (four), and the parser always
// stops inside the buffer.
inline std::string xmlParserText(const void* data, size_t size) {
  std::string text(static_cast<const char*>(data), size);
  text.append(4, '\0');
  return text;
}

// Parses a file's bytes into the document through the padded text: the one way the library
// hands TinyXML a text. Gives false when the text does not parse (the document tells why).
inline bool parseXmlText(TiXmlDocument& document, const void* data, size_t size,
                         TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING) {
  const std::string text = xmlParserText(data, size);
  document.Parse(text.c_str(), nullptr, encoding);
  return !document.Error();
}

}  // namespace engine
