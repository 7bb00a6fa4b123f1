#pragma once

#include <string>

class TiXmlElement;

// Attribute reading of layout documents. Numbers are decimal: the leading decimal number of
// the text, so "010" is 10 and "0x10" is 0. A missing attribute gives the default; a value that
// does not parse as a number counts as 0; NaN counts as 0.
namespace layout {

float readFloat(const TiXmlElement* element, const char* name, float fallback = 0.0f);
// Integers outside the 32-bit range are clamped to it.
int readInt(const TiXmlElement* element, const char* name, int fallback = 0);
// The low 24 bits of an integer attribute, taken before any clamping (a colour 0xBBGGRR whose
// higher bits are ignored: 4278190335 is 0xFF0000FF, red); 0 when missing.
unsigned int readLow24Bits(const TiXmlElement* element, const char* name);
// The attribute's text, or the fallback when it is missing.
std::string readText(const TiXmlElement* element, const char* name, const char* fallback = "");
bool hasAttribute(const TiXmlElement* element, const char* name);
// A real number as an int: clamped to the 32-bit range, then truncated toward zero (NaN 0).
int toInt(double value);

}  // namespace layout
