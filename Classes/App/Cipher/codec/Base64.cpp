#include "Classes/App/Cipher/codec/Base64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const unsigned char kSkip = 0xff;
const unsigned char kPad = 0xfe;

struct DecodeTable {
  unsigned char map[256];
  DecodeTable() {
    std::memset(map, kSkip, sizeof(map));
    for (int i = 0; i < 64; ++i) map[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    map[static_cast<unsigned char>('=')] = kPad;
  }
};
const DecodeTable kTable;

void encodeInto(const unsigned char* bytes, unsigned long length, char* out) {
  unsigned long o = 0, i = 0;
  for (; i + 2 < length; i += 3) {
    unsigned long v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = kAlphabet[(v >> 6) & 63];
    out[o++] = kAlphabet[v & 63];
  }
  if (i < length) {
    unsigned long v = bytes[i] << 16;
    if (i + 1 < length) v |= bytes[i + 1] << 8;
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = (i + 1 < length) ? kAlphabet[(v >> 6) & 63] : '=';
    out[o++] = '=';
  }
}

}  // namespace

bool CBase64::Encode(const unsigned char* bytes, unsigned long length, std::string& out) {
  out.assign(EncodedLength(length), '\0');
  if (length > 0) encodeInto(bytes, length, &out[0]);
  return true;
}

bool CBase64::Encode(const unsigned char* bytes, unsigned long length, char* buffer, unsigned long* capacity) {
  if (buffer == nullptr || capacity == nullptr || *capacity == 0) return false;
  unsigned long needed = EncodedLength(length);
  if (*capacity < needed + 1) return false;
  if (length > 0) encodeInto(bytes, length, buffer);
  buffer[needed] = '\0';
  *capacity = needed;
  return true;
}

bool CBase64::Decode(const char* text, unsigned char* buffer, unsigned long* capacity) {
  if (text == nullptr || buffer == nullptr || capacity == nullptr) return false;
  // Bytes per group: 3, lowered by each padding mark; never below 0, so a text with many "="
  // can neither write a byte the capacity check did not allow nor wrap the count.
  long perGroup = 3;
  unsigned long written = 0;
  unsigned long group = 0;
  int counted = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    unsigned char v = kTable.map[*p];
    if (v == kSkip) continue;
    if (v == kPad) {
      v = 0;
      if (perGroup > 0) --perGroup;
    }
    group = (group << 6) | v;
    if (++counted < 4) continue;
    counted = 0;
    if (written + static_cast<unsigned long>(perGroup) > *capacity) return false;
    if (perGroup >= 1) buffer[written++] = static_cast<unsigned char>(group >> 16);
    if (perGroup >= 2) buffer[written++] = static_cast<unsigned char>(group >> 8);
    if (perGroup >= 3) buffer[written++] = static_cast<unsigned char>(group);
    group = 0;
  }
  *capacity = written;
  return true;
}

unsigned char* CBase64::Decode(const char* text, unsigned long* length) {
  unsigned long room = text != nullptr ? std::strlen(text) * 3 / 4 : 0;
  unsigned char* buffer = new unsigned char[room + 1];
  unsigned long capacity = room;
  if (text == nullptr || !Decode(text, buffer, &capacity)) capacity = 0;
  if (length != nullptr) *length = capacity;
  return buffer;
}
