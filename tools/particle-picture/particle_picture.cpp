// velmor-particle-picture OUT.h: writes a C++ header holding the built-in particle picture, a
// 32 x 32 RGBA PNG of our own (a soft round glow: white, alpha falling off from the centre),
// as the byte array kBuiltinParticlePng.
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the most significant byte first, as PNG wants its integers, so 32 becomes 00 00 00 20.
void put32(std::vector<unsigned char>& out, unsigned long v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, while the CRC covers type and data, so those two are joined in
// body first. type must point to at least four characters.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, data.size());
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(0, body.data(), static_cast<uInt>(body.size())));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmor-particle-picture OUT.h\n");
    return 1;
  }
  const int side = 32;
  std::vector<unsigned char> raw;
  for (int y = 0; y < side; ++y) {
    // Each row carries this byte ahead of its pixels, so raw ends up as 32 * (1 + 32 * 4) = 4128
    // bytes.
    raw.push_back(0);  // filter: none
    for (int x = 0; x < side; ++x) {
      // The 0.5 measures from pixel centres, which keeps the glow symmetric: columns 15 and 16
      // give dx -0.5 and 0.5.
      const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
      const double d = std::sqrt(dx * dx + dy * dy) / (side / 2.0);
      // Without the cut at 1.0 the square would rise again in the corners, where d is about 1.37.
      // At x = y = 16, d is about 0.044 and alpha comes out as 233.
      const double a = d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
      raw.push_back(255);
      raw.push_back(255);
      raw.push_back(255);
      raw.push_back(static_cast<unsigned char>(std::lround(a * 255.0)));
    }
  }
  // packedSize goes into compress2 as the buffer's capacity and comes back as the bytes used,
  // hence the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return 1;
  packed.resize(packedSize);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  put32(header, side);
  put32(header, side);
  // The zeros select deflate, the standard filter set and no interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});

  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "// Made by velmor-particle-picture at build time.\n#pragma once\n\n");
  std::fprintf(out, "static const unsigned char kBuiltinParticlePng[%zu] = {", png.size());
  for (size_t i = 0; i < png.size(); ++i) std::fprintf(out, "%s%u,", i % 16 == 0 ? "\n  " : "", png[i]);
  std::fprintf(out, "\n};\n");
  // Closing flushes buffered text, so a failure in that last write still gives exit status 1.
  return std::fclose(out) == 0 ? 0 : 1;
}
