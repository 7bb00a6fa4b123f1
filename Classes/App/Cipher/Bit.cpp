#include "Classes/App/Cipher/Bit.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace {

const char kWrongForm[] = "WRONG FROM OF THE SEQUENCE";
const char kMissing[] = "MISSING FROM THE SEQUENCE";

void diagnose(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

}  // namespace

int Bit::getBitValue(int value, int position) {
  if (position < 1 || position > 32) return 0;
  return static_cast<int>((static_cast<uint32_t>(value) >> (position - 1)) & 1u);
}

int Bit::setBitValue(int value, int position, int bit) {
  if (position < 1 || position > 32) return value;
  const uint32_t mask = 1u << (position - 1);
  const uint32_t v = static_cast<uint32_t>(value);
  return static_cast<int>(bit != 0 ? (v | mask) : (v & ~mask));
}

bool Bit::isType(engine::Node* node, const char* type) {
  if (node == nullptr) return false;
  const char* name = typeid(*node).name();
  if (*name == '*') ++name;
  engine::log("%s", name);
  if (std::strstr(name, type != nullptr ? type : "") == nullptr) return false;
  engine::log("is true %s", name);
  return true;
}

int Bit::leadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xF8 && lead <= 0xFB) return 5;
  if (lead == 0xFC || lead == 0xFD) return 6;
  return 0;
}

engine::Array* Bit::parse(const std::string& text) {
  engine::Array* pieces = engine::Array::create();
  const size_t size = text.size();
  size_t at = 0;
  int previous = 1;  // an invalid lead byte at the very start makes a piece of one byte
  // every piece is at least one byte long, so this runs at most `size` times
  while (at < size) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    int length = leadLength(lead);
    if (length == 0) {
      diagnose(kWrongForm);
      length = previous;
    }
    size_t take = static_cast<size_t>(length);
    if (size - at < take) {
      diagnose(kMissing);
      take = size - at;
    } else if (leadLength(lead) > 1) {
      const unsigned char second = static_cast<unsigned char>(text[at + 1]);
      bool wrong = false;
      for (size_t k = 1; k < take && !wrong; ++k)
        wrong = !isContinuation(static_cast<unsigned char>(text[at + k]));
      if (!wrong) {
        wrong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90) ||
                (length == 5 && second < 0x88) || (lead == 0xFC && second < 0x84);
      }
      if (wrong) diagnose(kWrongForm);
    }
    pieces->addObject(engine::String::create(text.substr(at, take)));
    at += take;
    previous = length;
  }
  return pieces;
}
