#include "Classes/EngineExt/tiled/BitmapCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// A float coordinate as a whole pixel, kept far inside the int range.
long long whole(float v) {
  if (std::isnan(v)) return 0;
  const double clamped = std::max(-1e12, std::min(1e12, static_cast<double>(v)));
  return static_cast<long long>(clamped);
}
}  // namespace

void bitmapcpy(const unsigned char* source, unsigned char* target, const engine::Rect& rect,
               const engine::Size& targetSize, const engine::Point& position,
               const engine::Size& sourceSize) {
  if (!source || !target) return;
  const long long tw = whole(targetSize.width), th = whole(targetSize.height);
  const long long sw = whole(sourceSize.width), sh = whole(sourceSize.height);
  const long long w = whole(rect.size.width), h = whole(rect.size.height);
  if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
  const long long sx = whole(rect.origin.x), sy = whole(rect.origin.y);
  const long long px = whole(position.x);
  // The target row that receives the rectangle's first row.
  const long long top = th - whole(position.y) - h;
  // Columns that lie inside both pictures.
  const long long k0 = std::max({0LL, -sx, -px});
  const long long k1 = std::min({w, sw - sx, tw - px});
  if (k1 <= k0) return;
  // Rows that lie inside both pictures.
  const long long i0 = std::max({0LL, -sy, -top});
  const long long i1 = std::min({h, sh - sy, th - top});
  for (long long i = i0; i < i1; ++i) {
    const unsigned char* from = source + ((sy + i) * sw + sx + k0) * 4;
    unsigned char* to = target + ((top + i) * tw + px + k0) * 4;
    std::memcpy(to, from, static_cast<size_t>(k1 - k0) * 4);
  }
}
